/*
 * Sums one office's invoices into a grid by the chosen filters and hands its rows to the tax-table
 * print. LoadSummary gathers the filters into a SummaryFilter and lets LoadSummaryRows fill the
 * sheet; the print, the export and the total row then work from that sheet without reading the
 * invoices again. The print goes through a working file opened in the constructor and closed on
 * release, and its steps must run in order: submitter, period, rows, print. m_nSubmitter remembers
 * whose data that file holds, so an office is written again only when it changes.
 */
#include "taxinvoice/FrmTax_tot.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "core/AppError.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "platform/Paths.h"
#include "printing/modVBPrint.h"
#include "taxinvoice/TaxTotLogic.h"
#include "taxinvoice/modSumBill.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace taxinvoice {

namespace {
const QString kUnit = QStringLiteral("FrmTax_tot");
constexpr int kWidth = 15300;
constexpr int kHeight = 9195;
} // namespace

FrmTax_tot::FrmTax_tot(QWidget* parent) : ListWindow(parent, kUnit, kWidth, kHeight)
{
    setWindowTitle(QStringLiteral("계산서 합계표"));
    buildLayout();
    SetFormStyle(this, true);
    btnPrint->setToolTip(QStringLiteral("Ctrl + 클릭: 여백설정/프린터선택"));
    hmDate->ThisMonth();
    // Setting these indexes can emit currentIndexChanged, but the handler queries only while the
    // window is visible, so the defaults cause no query here.
    cboRoot->setCurrentIndex(0);
    // Starts on taxable only, a choice PrintSummary accepts; index 0, both kinds together, would
    // be turned away there.
    cboTaxType->setCurrentIndex(2);
    cboBMode->setCurrentIndex(0);
    // A failed office list is reported and the window still opens, because the remaining set-up
    // does not depend on the list.
    try {
        FillOfficeCombo(cboBPlace, false, false);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, kUnit);
    }
    InitSummarySheet(list());
    watchGrid(spList);
    // The working file of the print lives as long as the window.
    SumBill_Init(paths::installDataDir(), SumBillTemplateName());
}

// A window destroyed without being closed gives its working file back too.
FrmTax_tot::~FrmTax_tot() { SumBill_Close(); }

spread::Spread& FrmTax_tot::list() { return spList->spread(); }

void FrmTax_tot::buildLayout()
{
    auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };
    auto combo = [](QWidget* parent, const char* name, const QStringList& items) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };

    pnlTop0 = new QFrame(this);
    pnlTop0->setObjectName(QStringLiteral("pnlTop_0"));
    pnlTop0->setFrameShape(QFrame::StyledPanel);
    cboRoot = combo(pnlTop0, "cboRoot", {QStringLiteral("일반,임의"), QStringLiteral("일반만"), QStringLiteral("임의만")});
    // The order of the items is their meaning: 0 is both, 1 tax-free, 2 taxable. The index goes
    // into the filter as it is, and PrintSummary tests for 0 and 1, so reordering the texts would
    // change the query and the print.
    cboTaxType = combo(pnlTop0, "cboTaxType", {QStringLiteral("과세,면세"), QStringLiteral("면세만"), QStringLiteral("과세만")});
    cboBMode = combo(pnlTop0, "cboBMode", {QStringLiteral("매입,매출"), QStringLiteral("매입만"), QStringLiteral("매출만")});
    cboBPlace = new QComboBox(pnlTop0);
    cboBPlace->setObjectName(QStringLiteral("cboBPlace"));
    cboBPlace->setMinimumWidth(TwipsToPx(3000));
    btnQuery = MakeButton(pnlTop0, "btnQuery", QStringLiteral("조회 F5"));
    btnPrint = MakeButton(pnlTop0, "btnPrint", QStringLiteral("인쇄 F7"));
    btnExcel = MakeButton(pnlTop0, "btnExcel", QStringLiteral("엑셀 F8"));
    btnClose = MakeButton(pnlTop0, "btnClose", QStringLiteral("닫기 &C"));
    auto* first = new QHBoxLayout(pnlTop0);
    first->setContentsMargins(4, 3, 4, 3);
    first->addWidget(label(pnlTop0, QStringLiteral("사업장:")));
    first->addWidget(cboBPlace);
    first->addSpacing(8);
    first->addWidget(label(pnlTop0, QStringLiteral("구분:")));
    for (QComboBox* c : {cboRoot, cboTaxType, cboBMode}) first->addWidget(c);
    first->addStretch();
    for (QPushButton* b : {btnQuery, btnPrint, btnExcel, btnClose}) first->addWidget(b);

    pnlTop1 = new QFrame(this);
    pnlTop1->setObjectName(QStringLiteral("pnlTop_1"));
    pnlTop1->setFrameShape(QFrame::StyledPanel);
    hmDate = new ZRTerm(pnlTop1);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setFixedSize(hmDate->size());
    btnMargin = MakeButton(pnlTop1, "btnMargin", QStringLiteral("여백설정"));
    auto* second = new QHBoxLayout(pnlTop1);
    second->setContentsMargins(4, 3, 4, 3);
    second->addWidget(label(pnlTop1, QStringLiteral("기간:")));
    second->addWidget(hmDate);
    second->addStretch();
    second->addWidget(btnMargin);

    // Has to come before stackPanels, since this call supplies the pnlList that is stacked there.
    spList = makeListPanel(pnlList);
    stackPanels({pnlTop0, pnlTop1, pnlList}, pnlList);

    connect(btnQuery, &QPushButton::clicked, this, &FrmTax_tot::query);
    // A click with Ctrl held prints as a plain click does.
    connect(btnPrint, &QPushButton::clicked, this, &FrmTax_tot::PrintSummary);
    connect(btnExcel, &QPushButton::clicked, this, &FrmTax_tot::ExportSummary);
    connect(btnMargin, &QPushButton::clicked, this, &FrmTax_tot::OpenMargins);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Choices made while the window loads query nothing.
    for (QComboBox* c : {cboRoot, cboTaxType, cboBMode, cboBPlace})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (isVisible()) query();
        });
    addKey(Qt::Key_F3, [this] { hmDate->setFocus(Qt::ShortcutFocusReason); });
    addKey(Qt::Key_F5, [this] { query(); });
    addKey(Qt::Key_F7, [this] { PrintSummary(); });
    addKey(Qt::Key_F8, [this] { ExportSummary(); });

    // The total row leaves before a sort and comes back after it.
    RemakeTotalRowAroundSort(this, list(), [this] { ShowTotal(); });
}

void FrmTax_tot::query()
{
    // The focus moves to the list only if rows came back, so after an empty result the user stays
    // on the filter just changed.
    LoadSummary();
    if (list().maxRows() > 0 && spList->isVisible()) spList->setFocus(Qt::OtherFocusReason);
}

void FrmTax_tot::LoadSummary()
{
    spread::Spread& sp = list();
    WaitCursor wait;
    sp.setReDraw(false);
    // Read before the refill, which replaces the rows; LoadSummaryRows receives it along with the
    // filter.
    const int remembered = sp.activeRow();
    SummaryFilter f;
    f.from = hmDate->Text1();
    f.to = hmDate->Text2();
    f.office = CmbGetData(cboBPlace, 0);
    // A combo box without a selection answers -1. Raising that to 0 makes it the first item, which
    // means no restriction, so the filter never carries a negative index.
    f.root = std::max(0, cboRoot->currentIndex());
    f.taxType = std::max(0, cboTaxType->currentIndex());
    f.bMode = std::max(0, cboBMode->currentIndex());
    int found = 0;
    try {
        found = LoadSummaryRows(sp, f, remembered);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("LoadSummary"), UnitKind::Form, kUnit);
        // Keeps a failure apart from an empty result: the error has been reported already, and
        // only 0 shows the "nothing found" notice. Drawing is turned on again after either.
        found = -1;
    }
    if (found == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    sp.setReDraw(true);
}

// Builds only the total from the rows in the grid, without a query, so the order produced by a
// sort survives.
void FrmTax_tot::ShowTotal() { ShowSummaryTotal(list()); }

void FrmTax_tot::SetSubmitter(int nOfficeCode)
{
    // Printing twice for the same office reads and writes its data once: the second call ends
    // here. The start value of -1 lets the first print through for an office code of 0 or more.
    if (nOfficeCode == m_nSubmitter) return;
    RecordsetPtr rs;
    if (GetRecordset(rs, QStringLiteral("SELECT compsn, compname, ceoname, addr1, addr2 FROM office WHERE code = ")
                             + QString::number(nOfficeCode))
        > 0) {
        // Remembered only once written, so a failed write is tried again at the next print.
        if (SumBill_EditUser((*rs)[QStringLiteral("compsn")], (*rs)[QStringLiteral("compname")],
                             (*rs)[QStringLiteral("ceoname")], (*rs)[QStringLiteral("addr1")], (*rs)[QStringLiteral("addr2")]))
            m_nSubmitter = nOfficeCode;
    }
    // Reached whether or not a record was found or the write succeeded, so keep it outside the
    // condition.
    CloseRecordset(rs);
}

void FrmTax_tot::PrintSummary()
{
    const spread::Spread& sp = list();
    // The total row counts as a row, so one customer gives two rows and passes, while fewer than
    // two means there is no customer to print.
    if (sp.maxRows() < 2) {
        ShowInfoMsg(QStringLiteral("인쇄할 자료가 없습니다."));
        return;
    }
    if (!printing::PrinterInstalled()) return;
    // The rows are handed over under a single tax-free or taxable flag, which a mixed list could
    // not satisfy; the focus goes to the box the user has to change.
    if (cboTaxType->currentIndex() == 0) {
        ShowInfoMsg(QStringLiteral("과세,면세를 동시에 인쇄할 수 없습니다.\r\n둘중 하나를 선택하세요."));
        cboTaxType->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The submitter goes into the working file before the period and the rows. If either of the
    // two steps after it answers false, nothing is printed.
    SetSubmitter(int(CmbGetData(cboBPlace, 0)));
    QString writingDate;
    if (!SumBill_QueryInit(hmDate->Text1(), hmDate->Text2(), writingDate)) return;
    // The flag is true for tax-free only (index 1). Index 0 has been turned away above, so false
    // here means taxable only.
    if (!HandSummaryToPrint(sp, cboTaxType->currentIndex() == 1)) return;
    SumBill_Print();
}

QString FrmTax_tot::ExportSummary()
{
    return ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

void FrmTax_tot::OpenMargins()
{
    // The margin window is made by its registered name, so this code needs no header of it.
    // QPointer turns null if the window deletes itself while it is shown, and the delete at the
    // end then does nothing.
    QPointer<QWidget> w = winreg::create(QString::fromUtf8(winname::kPrintMargins), forms::find(QStringLiteral("frmMain")));
    if (!w) return;
    // InitForm is called by name because only a QWidget is known here; the direct connection runs
    // it at once, before the window is shown.
    QMetaObject::invokeMethod(w, "InitForm", Qt::DirectConnection, Q_ARG(int, 3));
    pick::ShowModal(w);
    delete w.data();
}

// The destructor calls SumBill_Close as well, so a window that is released and then destroyed
// calls it twice; it has to bear the repeat.
void FrmTax_tot::released() { SumBill_Close(); }

} // namespace taxinvoice
