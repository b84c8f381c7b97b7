#pragma once
// The frame the three print-option windows share: the print kind whose
// printer and margins they open, the printer label, the margin and printer
// buttons, and check boxes and option groups bound to their settings keys.
// A bound control is set from its key (with the window's own default) while
// the window loads, and written when it changes — only while the window is
// visible, so loading writes nothing — or, for controls bound without
// writing at once, by the window itself.
#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class CommonDialog;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ZRText;

namespace printing {

class SealPicture;

class PrnOptionWindow : public QDialog {
    Q_OBJECT
public:
    // The dialogs the window opens (tests stand in; not owned).
    void setCommonDialog(CommonDialog* dlg) { m_dialogs = dlg; }
    int printKind() const { return m_kind; }

    QLabel* lblPrinter = nullptr;
    QPushButton* btnMargin = nullptr;
    QPushButton* btnPrinter = nullptr;
    // The seal controls of the windows that keep a seal picture (else nullptr).
    QPushButton* cmdSeal = nullptr;
    QLabel* imgPic = nullptr;
    QLabel* picSign = nullptr;
    SealPicture& seal() { return *m_seal; }

public slots:
    // The printer label: "프린터: " and the kind's printer.
    void DispDestPrinter();
    // The margin window of the kind, modally.
    void openMarginWindow();
    // The printer window of the kind, modally; then the label again.
    void openPrinterWindow();

protected:
    PrnOptionWindow(int kind, const QString& printerCaption, QWidget* parent);
    ~PrnOptionWindow() override;

    // Writes happen only while the window is visible.
    bool writable() const { return isVisible(); }
    // However the window closes (its button, its key, Escape, the close box),
    // the box being typed in is left first, so what leaving it writes is written.
    void done(int r) override;
    CommonDialog& dialogs() { return *m_dialogs; }

    // A check box of a key: "1" ticked; written at once on every change when asked.
    QCheckBox* bindCheck(const QString& name, const QString& caption, const QString& key, const QString& def,
                         bool writeAtOnce = true, const QString& section = QStringLiteral("Config"));
    // The seal's diameter box (centimetres, one decimal), written when it
    // loses the focus after a change, as the plain decimal text of its number.
    ZRText* bindSealWidth(const QString& key);
    // The seal button, its small preview and the enlarged box of a seal key;
    // the enlarged box opens on the seal button. Call LoadSealImg once laid out.
    void makeSealControls(const QString& caption, const QString& key);
    // An option group of a key (the index of the chosen button).
    QList<QRadioButton*> bindOptions(const QString& name, const QStringList& captions, const QString& key,
                                     const QString& def, bool writeAtOnce = true);

private:
    int m_kind;
    SealPicture* m_seal = nullptr;
    std::unique_ptr<CommonDialog> m_ownDialogs;
    CommonDialog* m_dialogs = nullptr;
};

// The index of the chosen button of a group (0 when none is chosen).
int ChosenIndex(const QList<QRadioButton*>& group);

} // namespace printing
