/*
 * Gathers the conditions from the top and bottom strips into a ReportConditions and has FillReport
 * write the matching rows into the grid. The constructor builds the controls, gives them starting
 * values and designs the sheet, but runs no query; RefreshReport does that on the button, F5 or a
 * choice in one of the bottom combos. Printing and exporting work on the grid as it stands,
 * without querying again. The settlement names in m_names go along with each fill and are cleared
 * in released().
 */
#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/CashReport.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modComboBox.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "printing/cFpPreview.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {
const QString kUnit = QStringLiteral("FrmRPT_cashbook");
constexpr int kWidth = 11160;
constexpr int kHeight = 9195;
} // namespace

// The controls must exist before they are filled, so buildLayout comes first. If one of the fills
// throws, the error is reported and the rest of the try block is skipped: when the office list
// fails, the period and the account list stay unset too. InitSheet stands outside the block, so
// the grid gets its columns even then.
FrmRPT_cashbook::FrmRPT_cashbook(QWidget* parent) : CashListWindow(parent, kUnit, kWidth, kHeight)
{
    setWindowTitle(QStringLiteral("계정별 입출현황"));
    buildLayout();
    SetFormStyle(this, true);
    try {
        cmbGubun->setCurrentIndex(kBoth);
        FillOfficeCombo(hcmbBPlace, true, false);
        hmDate->ThisMonth();
        FillAccountBox(cmbAcnt);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, kUnit);
    }
    InitSheet();
}

FrmRPT_cashbook::~FrmRPT_cashbook() = default;

spread::Spread& FrmRPT_cashbook::list() { return spList->spread(); }

void FrmRPT_cashbook::buildLayout()
{
    auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    hmDate = new ZRTerm(pnlTop);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setFixedSize(hmDate->size());   // the period box keeps its design size in the layout
    cmbAcnt = new QComboBox(pnlTop);
    cmbAcnt->setObjectName(QStringLiteral("cmbAcnt"));
    cmbAcnt->setEditable(true);
    // The user may type an account that is not in the list; NoInsert keeps Enter from adding it as
    // a new item. RefreshReport reads the text, not the index, so a typed word counts as a
    // condition.
    cmbAcnt->setInsertPolicy(QComboBox::NoInsert);
    cmbAcnt->setMinimumWidth(TwipsToPx(1200));
    ZRTxtDetail = new ZRText(pnlTop);
    ZRTxtDetail->setObjectName(QStringLiteral("ZRTxtDetail"));
    ZRTxtDetail->setMinimumWidth(TwipsToPx(1200));
    ZRTxtDetail->setMinimumHeight(ZRTxtDetail->txtBox()->sizeHint().height());
    btnQuery = MakeButton(pnlTop, "btnQuery", QStringLiteral("조회 F5"));
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->addWidget(label(pnlTop, QStringLiteral("기간:")));
    top->addWidget(hmDate);
    // The two boxes share the room the period box and the buttons leave, so
    // that the strip fits the window's opening width.
    top->addWidget(label(pnlTop, QStringLiteral("계정:")));
    top->addWidget(cmbAcnt, 1);
    top->addWidget(label(pnlTop, QStringLiteral("내역:")));
    top->addWidget(ZRTxtDetail, 1);
    top->addWidget(btnQuery);
    top->addWidget(btnClose);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFrameShape(QFrame::StyledPanel);
    hcmbBPlace = new QComboBox(pnlBottom);
    hcmbBPlace->setObjectName(QStringLiteral("hcmbBPlace"));
    hcmbBPlace->setMinimumWidth(TwipsToPx(2400));
    cmbGubun = new QComboBox(pnlBottom);
    cmbGubun->setObjectName(QStringLiteral("cmbGubun"));
    // The position of each item is the kind handed to FillReport: 0 income only, 1 expense only, 2
    // both. Reordering or inserting items changes what the report selects.
    cmbGubun->addItems({QStringLiteral("수입만"), QStringLiteral("지출만"), QStringLiteral("수입지출")});
    btnPrint = MakeButton(pnlBottom, "btnPrint", QStringLiteral("인쇄 F7"));
    btnExcel = MakeButton(pnlBottom, "btnExcel", QStringLiteral("엑셀 F8"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(4, 3, 4, 3);
    bottom->addWidget(label(pnlBottom, QStringLiteral("사업장:")));
    bottom->addWidget(hcmbBPlace);
    bottom->addWidget(cmbGubun);
    bottom->addStretch();
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnExcel);

    // pnlList is null until makeListPanel sets it, so this must come before stackPanels, which
    // takes the pointer by value in its list.
    spList = makeListPanel(pnlList);
    stackPanels({pnlTop, pnlBottom, pnlList}, pnlList);

    connect(btnQuery, &QPushButton::clicked, this, &FrmRPT_cashbook::query);
    connect(btnPrint, &QPushButton::clicked, this, &FrmRPT_cashbook::PrintReport);
    connect(btnExcel, &QPushButton::clicked, this, &FrmRPT_cashbook::ExportReport);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // activated is emitted only for a choice made by the user, so the constructor's
    // setCurrentIndex starts no query. The account and description boxes are not connected; what
    // is entered there counts from the next query on.
    for (QComboBox* c : {hcmbBPlace, cmbGubun})
        connect(c, &QComboBox::activated, this, [this] {
            if (isVisible()) RefreshReport();
        });
    addKey(Qt::Key_F3, [this] { hmDate->setFocus(Qt::ShortcutFocusReason); });
    addKey(Qt::Key_F5, [this] { query(); });
    addKey(Qt::Key_F7, [this] { PrintReport(); });
    addKey(Qt::Key_F8, [this] { ExportReport(); });
}

void FrmRPT_cashbook::InitSheet()
{
    spread::Spread& sp = list();
    CommonSpreadDesign(sp, true, true, false, true, true);
    sp.setMaxCols(RptColCount);
    const QString headers[] = {QStringLiteral("계정명"), QStringLiteral("일자"), QStringLiteral("구분"),
                               QStringLiteral("내역"), QStringLiteral("수입금액"), QStringLiteral("지출금액")};
    // The amounts hold fifteen digits whole; the description gives up what they
    // take, so that the printed list keeps its width.
    const double widths[] = {15.5, 10.12, 16.75, 7.87, 19, 19};
    // Columns count from 1 and row 0 is the heading, while the arrays count from 0: c = 5 takes
    // headers[4] (수입금액) and width 19. Both arrays hold six entries, so a larger RptColCount needs
    // an entry more in each.
    for (int c = 1; c <= RptColCount; ++c) {
        sp.setText(c, 0, headers[c - 1]);
        sp.setColWidth(c, widths[c - 1]);
    }
    sp.setColMergeMode(RptAcnt, spread::MergeAlways);
    sp.setColMergeMode(RptDate, spread::MergeRestricted);
    sp.setColMergeMode(RptSettle, spread::MergeRestricted);
    // The hidden column's width goes to the description, so the visible columns together stay as
    // wide as before: 16.75 and 7.87 make 24.62. The sum is taken before the column is hidden,
    // while its width is certain to be the one set above.
    sp.setColWidth(RptDetail, sp.colWidth(RptDetail) + sp.colWidth(RptSettle));
    sp.setColHidden(RptSettle, true);
    SetSpreadNumCol(sp, RptIncome, g_nDecAmount, true, -1, true);
    SetSpreadNumCol(sp, RptOutlay, g_nDecAmount, true, -1, true);

    watchGrid(spList);
}

void FrmRPT_cashbook::RefreshReport()
{
    WaitCursor wait;
    spread::Spread& sp = list();
    sp.setMaxRows(0);
    sp.setReDraw(false);
    ReportConditions c;
    c.from = hmDate->Text1();
    c.to = hmDate->Text2();
    c.office = CmbGetData(hcmbBPlace, 0);
    c.account = cmbAcnt->currentText();
    c.detail = ZRTxtDetail->Text();
    // With nothing selected the index is -1, which is no kind; the report then shows both income
    // and expense.
    c.kind = cmbGubun->currentIndex() < 0 ? kBoth : cmbGubun->currentIndex();
    long n = 0;
    try {
        n = FillReport(sp, c, m_names);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("RefreshReport"), UnitKind::Form, kUnit);
    }
    // A caller may fill the report while the window is hidden; the message is for a user who is
    // looking at it.
    if (n == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    sp.setActiveCell(RptAcnt, 1);
    if (spList->isVisible()) spList->setFocus(Qt::OtherFocusReason);
    sp.setReDraw(true);
}

void FrmRPT_cashbook::query()
{
    RefreshReport();
    if (list().maxRows() > 0 && spList->isVisible()) spList->setFocus(Qt::OtherFocusReason);
}

// Without a preview object there is nothing to print with, and the call ends silently. The period
// in the heading is read from hmDate at the moment of printing.
void FrmRPT_cashbook::PrintReport()
{
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spList, kUnit, windowTitle(), g_sOfficeName,
                                QStringLiteral("( 기간: ") + hmDate->Text1() + QStringLiteral(" ~ ") + hmDate->Text2()
                                    + QStringLiteral(" )"),
                                1, 0.2, 0.2, 0.5, 0.5, true, 1, QString(), false);
}

QString FrmRPT_cashbook::ExportReport() { return ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true); }

} // namespace cashbook
