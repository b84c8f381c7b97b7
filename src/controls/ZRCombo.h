#pragma once
// ZRCombo: the program's pick-only drop-down list with a hidden code for every
// item (cmbExtItem, same positions as the visible list cmbMain). Hosts add items
// with their codes, then read the picked item's text (Text), code (Text2) or
// number (ItemData) and select an item by its code (FindCODE). The list drops
// open when the focus arrives (not when a command gives the keyboard back);
// Enter and Right move to the next field, Left to the previous one.
//
// Key events follow core/ui/VbKeys.h: the signals carry the key by reference and
// KeyDown is raised before the combo acts, so a host may cancel a key (0).
// Item data is kept in the visible list's kItemDataRole (core/ui/modComboBox.h),
// so the Cmb… routines work on cmbMain() too.
#include <QColor>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QComboBox;
class ZRComboBox;

class ZRCombo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE setText)

public:
    explicit ZRCombo(QWidget* parent = nullptr);
    ~ZRCombo() override;

    // The item data a code gives: a code that reads as a number (digits with an optional
    // sign and decimal point) of at most 2147483647 in size, rounded to a whole number with
    // halves to the even neighbour; any other code gives 0.
    static long ItemDataOfCode(const QString& code);

    void ReadProperties(const QVariantMap& design);
    QVariantMap WriteProperties() const;

    // Adds an item with its code at index (at the end when index is -1).
    void AddItem(const QString& item, int index = -1, const QString& item2 = QString());
    void Clear();
    int ListCount() const;
    int ListIndex() const;
    // Selects the item in both lists (-1: none); an index outside the list throws AppError 380.
    void setListIndex(int index);
    int NewIndex() const { return m_newIndex; }

    QString Text() const;
    // Selects the item with that text (the selection stays when no item has it).
    void setText(const QString& text);
    QString Text2() const { return m_extText; }
    // Overwrites the hidden list's current text only.
    void setText2(const QString& code) { m_extText = code; }

    // Items by index; an index outside the list throws AppError 381.
    QString List(int index) const;
    void setList(int index, const QString& text);
    QString List2(int index) const;
    void setList2(int index, const QString& code);
    // Item data of an item; index -2 means the selected item.
    long ItemData(int index = -2) const;
    void setItemData(int index, long value);

    int FindItemData(long nItem) const;
    int FindCODE(const QString& code, bool bMoveListidx);

    // Dropped list size in twips: at least TwipWidth wide, reaching TwipHeight (closed box included).
    void SetListSize(long TwipWidth, long TwipHeight);

    bool AutoTab() const { return m_autoTab; }
    void setAutoTab(bool on) { m_autoTab = on; }
    bool AutoShowItem() const { return m_autoShowItem; }
    void setAutoShowItem(bool on) { m_autoShowItem = on; }
    bool FocusEffect() const { return m_focusEffect; }
    void setFocusEffect(bool on) { m_focusEffect = on; }
    QColor FocusEffectParam() const { return m_focusColor; }
    void setFocusEffectParam(const QColor& c) { m_focusColor = c; }
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& c);
    QColor ForeColor() const;
    void setForeColor(const QColor& c);
    bool Enabled() const { return isEnabled(); }
    // Kept and persisted; they change nothing on screen.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v) { m_borderStyle = v; }
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int v) { m_backStyle = v; }

    QComboBox* cmbMain() const;
    // The hidden code list, in item order.
    const QStringList& codes() const { return m_codes; }

signals:
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    // After every change of the selection (by the user, ListIndex or FindCODE).
    void Click();
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class ZRComboBox;
    bool listKeyPress(QKeyEvent* e, bool inPopup);
    void listKeyRelease(QKeyEvent* e);
    void listFocusIn(Qt::FocusReason reason);
    void listFocusOut();
    void onIndexChanged(int index);
    void setListColor(const QColor& c);
    void checkIndex(int index) const;
    void moveFocus(bool next);
    bool ownListHasKeyboard() const;

    ZRComboBox* m_list = nullptr;
    QStringList m_codes;
    QString m_extText;
    int m_newIndex = -1;
    bool m_silent = false;
    bool m_autoTab = true;
    bool m_autoShowItem = true;
    bool m_focusEffect = false;
    QColor m_focusColor;
    QColor m_backColor;
    int m_borderStyle = 0;
    int m_backStyle = 0;
};
