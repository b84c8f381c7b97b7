/*
 * Lets the user settle which part of a grid is printed and how, then hands the shared job
 * g_oPrintJob to PrintGrid. Choices reach the job at different moments: a toggled option is saved
 * and applied at once while the dialog is visible, the printer name when it is chosen, the range
 * only in PrintSpread. Stored options are loaded before their handlers are connected. A successful
 * print marks the preview as printed and closes both windows, while a refused or failed one leaves
 * them open.
 */
#include "printing/FrmSPPrint_PrintDlg.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/Printers.h"
#include "printing/FrmSPPrint_PageSetup.h"
#include "printing/FrmSPPrint_Preview.h"
#include "printing/SpreadPrintLayout.h"
#include "printing/modSpreadPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

namespace {

// With no printers installed, or when the list is cancelled, the answer is nullopt and the job's
// printer stays as it was. The job's own printer is preselected if it names one, otherwise the
// current printer.
std::optional<QString> defaultChoosePrinter(QWidget* owner)
{
    const QStringList names = printers::PrinterNames();
    if (names.isEmpty()) return std::nullopt;
    const QString current = g_oPrintJob && !g_oPrintJob->printer.isEmpty() ? g_oPrintJob->printer
                                                                           : printers::CurrentPrinterName();
    bool ok = false;
    // indexOf gives -1 for a printer that is no longer listed, and max turns that into row 0. The
    // false makes the list read-only, so only a listed name can come back.
    const QString chosen = QInputDialog::getItem(owner, QStringLiteral("프린터 설정"), QStringLiteral("프린터:"), names,
                                                 std::max(0, int(names.indexOf(current))), false, &ok);
    if (!ok) return std::nullopt;
    return chosen;
}

} // namespace

QString FrmSPPrint_PrintDlg::PageRangeText() { return QStringLiteral("인쇄할 페이지 범위가 올바르지 않습니다."); }

// The preview is both the Qt parent and the window closed after printing. It may be null, and then
// only this dialog closes.
FrmSPPrint_PrintDlg::FrmSPPrint_PrintDlg(FrmSPPrint_Preview* preview) : QDialog(preview), m_preview(preview)
{
    setObjectName(QStringLiteral("FrmSPPrint_PrintDlg"));
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    choosePrinter = defaultChoosePrinter;
    forms::add(this, objectName());

    auto* range = new QGroupBox(QStringLiteral("인쇄 범위"), this);
    auto* rangeGrid = new QGridLayout(range);
    const QStringList ranges = {QStringLiteral("전체"), QStringLiteral("선택된 셀들"), QStringLiteral("현재 페이지"),
                                QStringLiteral("Pages")};
    // The position of a button is its meaning: rangeChosen and PrintSpread test Option1 by index,
    // so captions cannot be reordered here alone.
    for (int i = 0; i < ranges.size(); ++i) {
        auto* b = new QRadioButton(ranges.at(i), range);
        MakeCtlArrayMember(b, QStringLiteral("Option1"), i);
        Option1.append(b);
        rangeGrid->addWidget(b, i, 0);
    }
    auto* pages = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(QStringLiteral("1"), range);
        MakeCtlArrayMember(Text1[i], QStringLiteral("Text1"), i);
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->setEnabled(false);
        // After each key a text that is no number becomes "1".
        connect(Text1[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            // textEdited is not emitted by setText, so the correction does not run this handler
            // again. A cleared field fails to parse and goes back to 1, while 0 parses, stays, and
            // is refused later in PrintSpread.
            bool ok = false;
            t.toLongLong(&ok);
            if (!ok) Text1[i]->setText(QStringLiteral("1"));
        });
    }
    pages->addWidget(Text1[0]);
    pages->addWidget(new QLabel(QStringLiteral("to"), range));
    pages->addWidget(Text1[1]);
    rangeGrid->addLayout(pages, 3, 1);
    // Checked before rangeChosen is connected, so the page fields keep the disabled state given
    // above.
    Option1[0]->setChecked(true);

    auto* options = new QGroupBox(QStringLiteral("인쇄 옵션"), this);
    auto* optGrid = new QGridLayout(options);
    const QStringList captions = {QStringLiteral("열 헤더"), QStringLiteral("행 헤더"), QStringLiteral("그리드 라인"),
                                  QStringLiteral("테두리"), QStringLiteral("데이터셀만"), QStringLiteral("색상"),
                                  QStringLiteral("그림자"), QStringLiteral("페이지 맞춤"), QStringLiteral("꼬릿말")};
    // n serves as caption index, control index and option number for loading and saving, so the
    // captions must follow the order of the Opt constants.
    for (int n = 0; n < OptionCount; ++n) {
        auto* c = new QCheckBox(captions.at(n), options);
        MakeCtlArrayMember(c, QStringLiteral("Check1"), n);
        Check1.append(c);
    }
    QFont bold = Check1[OptFitToPage]->font();
    bold.setBold(true);
    Check1[OptFitToPage]->setFont(bold);
    // Hidden and placed in neither column, but kept in Check1 so that the indexes of the other
    // options hold. Its stored value is still loaded.
    Check1[OptDataOnly]->hide();
    const int leftCol[] = {OptColHeaders, OptRowHeaders, OptGridLines, OptFitToPage};
    const int rightCol[] = {OptBorder, OptColor, OptShadow, OptFooter};
    for (int i = 0; i < 4; ++i) {
        optGrid->addWidget(Check1[leftCol[i]], i, 0);
        optGrid->addWidget(Check1[rightCol[i]], i, 1);
    }

    Command2 = new QPushButton(QStringLiteral("인쇄"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setDefault(true);
    QFont b2 = Command2->font();
    b2.setBold(true);
    Command2->setFont(b2);
    Command4 = new QPushButton(QStringLiteral("프린터 설정"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command1 = new QPushButton(QStringLiteral("세부설정"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("닫기"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    // Push buttons in a QDialog are auto-default and would take over the Enter key when focused.
    // Switching that off keeps Enter on Command2.
    for (QPushButton* b : {Command4, Command1, Command3}) b->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command2, Command4, Command1, Command3}) buttons->addWidget(b);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(range);
    left->addWidget(options);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left);
    outer->addLayout(buttons);

    // Load: the stored options; no fit to page where the caller does not offer it.
    for (int n = 0; n < OptionCount; ++n) Check1[n]->setChecked(StoredPrintOption(n) != 0);
    // Clearing the box before the toggled handlers exist leaves the stored option untouched for
    // callers that do offer scaling.
    if (g_nPrintScaling == 0) {
        Check1[OptFitToPage]->setChecked(false);
        Check1[OptFitToPage]->setEnabled(false);
    }
    for (int n = 0; n < OptionCount; ++n)
        connect(Check1[n], &QCheckBox::toggled, this, [this, n](bool on) {
            if (!isVisible()) return;   // loading stores and applies nothing
            // The key ends in the option number, so option 7 is stored under CheckBox_7. The
            // setting is saved even without a job; the job is changed only if there is one.
            SavePrintSetting(QStringLiteral("CheckBox_") + QString::number(n), on ? QStringLiteral("1") : QStringLiteral("0"));
            if (g_oPrintJob) ApplyPrintOption(*g_oPrintJob, n, on);
        });
    // A change of choice toggles two buttons, the one losing the check and the one gaining it.
    // rangeChosen can run for both because it reads the state afresh each time.
    for (QRadioButton* b : Option1) connect(b, &QRadioButton::toggled, this, &FrmSPPrint_PrintDlg::rangeChosen);
    connect(Command2, &QPushButton::clicked, this, &FrmSPPrint_PrintDlg::printClicked);
    connect(Command4, &QPushButton::clicked, this, &FrmSPPrint_PrintDlg::printerClicked);
    connect(Command1, &QPushButton::clicked, this, &FrmSPPrint_PrintDlg::setupClicked);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void FrmSPPrint_PrintDlg::rangeChosen()
{
    const bool pagesChosen = Option1[3]->isChecked();
    Text1[0]->setEnabled(pagesChosen);
    Text1[1]->setEnabled(pagesChosen);
    // Focus follows enabling, since a disabled field cannot take it.
    if (pagesChosen) Text1[0]->setFocus();
}

// Writes the range into the job only after it has passed the checks, so a refused page range
// leaves printType and the page numbers as they were.
bool FrmSPPrint_PrintDlg::PrintSpread()
{
    if (!g_oPrintJob) return false;
    SpreadPrintJob& job = *g_oPrintJob;
    if (Option1[1]->isChecked()) {
        job.printType = PrintCellRange;
        // The selection is copied at the moment of printing, so a later change of it has no effect
        // on this range.
        job.cellRange = job.selection;
    } else if (Option1[2]->isChecked()) {
        job.printType = PrintCurrentPage;
    } else if (Option1[3]->isChecked()) {
        bool ok1 = false, ok2 = false;
        const qlonglong from = Text1[0]->text().toLongLong(&ok1);
        const qlonglong to = Text1[1]->text().toLongLong(&ok2);
        // The limit comes from laying out the job with its present options. With 5 pages, 2 to 5
        // is accepted, while 0 to 3, 4 to 2 and 1 to 6 are refused.
        const int count = LayoutGridPages(job).pageCount();
        // Refused: not numbers, zero, out of order, past the last page or beyond 16 bits.
        if (!ok1 || !ok2 || from < 1 || to < from || to > 32767 || to > count) {
            ShowInfoMsg(PageRangeText());
            return false;
        }
        job.printType = PrintPageRange;
        job.pageFrom = int(from);
        job.pageTo = int(to);
    } else {
        job.printType = PrintAll;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = PrintGrid(job);
    // Override cursors are stacked in Qt, so the restore comes before the result is tested and
    // covers both outcomes, and the failure message appears with the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!printed) {
        ShowInfoMsg(PrintFailedText());
        return false;
    }
    return true;
}

void FrmSPPrint_PrintDlg::printClicked()
{
    if (!PrintSpread()) return;
    // The flag is set before the preview is accepted, so code that continues once the preview
    // closes finds it already true.
    if (m_preview) m_preview->m_bPrintedOK = true;
    hide();
    if (m_preview) m_preview->accept();
    accept();
}

void FrmSPPrint_PrintDlg::printerClicked()
{
    // An empty function or a missing job makes the button do nothing. The chosen name goes into
    // the job only and is not saved as a setting here.
    if (!choosePrinter || !g_oPrintJob) return;
    if (const auto chosen = choosePrinter(this)) g_oPrintJob->printer = *chosen;
}

void FrmSPPrint_PrintDlg::setupClicked()
{
    FrmSPPrint_PageSetup dlg(this);
    dlg.exec();
}

} // namespace printing
