#pragma once
// ucFindBox: the field in which a window takes a customer (or a product) by
// name. The user types part of a name and presses Enter; the box runs the pick
// driver (core/ui/FindPick.h) and then shows the chosen record's name in txtName
// and its code in the panel pnlCCode. AfterFind tells the host whether the box
// now holds a found record: any change of the name clears the code and raises
// AfterFind(false); a successful pick raises AfterFind(true) once the code is set.
//
// KeyPress follows core/ui/VbKeys.h: raised for every typed character before the
// field takes it, by reference, so a host may change or cancel it (0).
#include <QColor>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class FindBoxEdit;
class QLineEdit;

class ucFindBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE setText)

public:
    // What the box looks up (FindType).
    enum Kind : int { Customer = 0, Product = 1, User = 2, DeliveryCar = 5, ConstructionSite = 6 };

    explicit ucFindBox(QWidget* parent = nullptr);
    ~ucFindBox() override;

    // Design values under their persisted names; a missing one keeps its default.
    void ReadProperties(const QVariantMap& design);
    QVariantMap WriteProperties() const;

    // The name; setting a different text is a change of the name.
    QString Text() const;
    void setText(const QString& text);
    // The code of the found record ("" while none); setting it writes the panel only.
    QString code() const;
    void setCode(const QString& code);

    QString FilterVal() const { return m_filterVal; }
    void setFilterVal(const QString& v) { m_filterVal = v; }
    int FindType() const { return m_findType; }
    void setFindType(int v) { m_findType = v; }
    bool bAddNew() const { return m_addNew; }
    void setBAddNew(bool on) { m_addNew = on; }
    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    bool CodeShow() const { return m_codeShow; }
    void setCodeShow(bool on);
    bool Enabled() const;
    void setEnabled(bool on);
    // Input-method mode of the name field (0 no control, 3 off, 8 Latin, 10 Hangul).
    int IMEMode() const { return m_imeMode; }
    void setIMEMode(int mode);
    int Appearance() const { return m_appearance; }
    void setAppearance(int v);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& c);

    // Shows the name of a stored code (the look-up of the box's kind) and holds the code,
    // even when the look-up finds nothing. Raises AfterFind(false) when the name changes.
    void FindName(const QString& CCode);
    // Enter in the name field: a box that holds a code only moves on; otherwise the
    // pick of the box's kind runs (customers and products; the other kinds have none).
    void ProcFind();

    QLineEdit* txtName() const;
    QLabel* pnlCCode() const { return m_panel; }

signals:
    void KeyPress(int& KeyAscii);
    void AfterFind(bool Succ);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class FindBoxEdit;
    void editKeyPress(QKeyEvent* e);
    void editInputMethod(class QInputMethodEvent* e);
    void editFocusIn();
    void editFocusOut();
    void onNameChanged();
    // The character the host leaves of a typed one (0: cancelled).
    int raiseKeyPress(int ch);
    void moveFocus(bool next);
    void layoutBox();
    void applyInputHints();

    FindBoxEdit* m_edit = nullptr;
    QLabel* m_panel = nullptr;
    QString m_filterVal = QStringLiteral("0");
    int m_findType = Customer;
    bool m_addNew = false;
    bool m_autoTab = true;
    bool m_codeShow = true;
    int m_imeMode = 0;
    int m_imeRemembered = 0;
    int m_appearance = 1;
    QColor m_backColor;
};
