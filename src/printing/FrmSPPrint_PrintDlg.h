#pragma once
// The grid print dialog "Print": what to print (all, the selected cells, the
// preview's current page, a page range), the print options (each stored and
// applied the moment the user changes it), the printer of this print, the
// page set-up, and the print itself, after which the preview closes too.
#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace printing {

class FrmSPPrint_Preview;

class FrmSPPrint_PrintDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmSPPrint_PrintDlg(FrmSPPrint_Preview* preview = nullptr);

    QList<QRadioButton*> Option1;     // 0 all, 1 selected cells, 2 current page, 3 pages
    QLineEdit* Text1[2] = {nullptr, nullptr};
    QList<QCheckBox*> Check1;         // the print options 0 to 8
    QPushButton* Command2 = nullptr;  // 인쇄
    QPushButton* Command4 = nullptr;  // 프린터 설정
    QPushButton* Command1 = nullptr;  // 세부설정
    QPushButton* Command3 = nullptr;  // 닫기

    // Chooses the printer of this print (the default lists the printer list);
    // nullopt when cancelled. Tests stand in.
    std::function<std::optional<QString>(QWidget*)> choosePrinter;

    // Sets the print type from the range choice and prints; false (the dialog
    // stays open, after a message) when the range is refused or the device failed.
    bool PrintSpread();
    static QString PageRangeText();

public slots:
    void printClicked();
    void printerClicked();
    void setupClicked();

private:
    void rangeChosen();
    FrmSPPrint_Preview* m_preview;
};

} // namespace printing
