/*
 * Collects period, office, customer, product, returns filter and grouping into
 * SaleReportConditions and lets FillSaleReport fill the grid with them. Query is the way in for
 * the buttons, keys and options: it calls Refresh_Sheet and then moves the focus to the list if
 * there are rows. The chosen grouping outlasts the window through SaveSaleGrouping and
 * StoredSaleGrouping; the other conditions start from fixed values each time. Printing and
 * exporting use the grid as last filled.
 */
#include "cashbook/FrmRPT_sale_date.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "printing/cFpPreview.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {
const QString kUnit = QStringLiteral("FrmRPT_sale_date");
constexpr int kWidth = 15300;
constexpr int kHeight = 9195;
} // namespace

// The order matters: the controls are built, then given their starting values, and connectEvents
// comes last, so that none of these settings can start a query. StoredSaleGrouping indexes the
// four grouping buttons directly and must therefore answer 0 to 3. A failure to fill the office
// list is reported, and the window opens with the rest set up.
FrmRPT_sale_date::FrmRPT_sale_date(QWidget* parent) : CashListWindow(parent, kUnit, kWidth, kHeight)
{
    setWindowTitle(QStringLiteral("일자별 매출현황"));
    buildLayout();
    SetFormStyle(this, true);
    fbCust->setText(QString());
    fbCust->setCode(QString());
    fbCust->setFilterVal(QStringLiteral("1"));
    fbProd->setText(QString());
    fbProd->setCode(QString());
    try {
        FillOfficeCombo(cboBPlace, true, false);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, kUnit);
    }
    // The first entry stands for no particular office: Conditions passes 0 for it. The check skips
    // the selection when the list could not be filled.
    if (cboBPlace->count() > 0) cboBPlace->setCurrentIndex(0);
    hmDate->ToDay();
    // Not shown yet: choosing the remembered grouping neither saves nor queries.
    optSUMType[StoredSaleGrouping()]->setChecked(true);
    InitSpread();
    connectEvents();
}

FrmRPT_sale_date::~FrmRPT_sale_date() = default;

spread::Spread& FrmRPT_sale_date::list() { return spList->spread(); }

void FrmRPT_sale_date::buildLayout()
{
    auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };
    auto panel = [this](const char* name) {
        auto* p = new QFrame(this);
        p->setObjectName(QString::fromLatin1(name));
        p->setFrameShape(QFrame::StyledPanel);
        return p;
    };

    pnlTop = panel("pnlTop");
    pnlTop1 = new QFrame(pnlTop);
    pnlTop1->setObjectName(QStringLiteral("pnlTop1"));
    pnlTop1->setFrameShape(QFrame::StyledPanel);
    auto* groupings = new QHBoxLayout(pnlTop1);
    groupings->setContentsMargins(6, 2, 6, 2);
    const char* const sumTypes[] = {"상세내역", "업체별 집계", "상품별 집계", "업체/상품별 집계"};
    // The index is the grouping itself: it is what Grouping answers, what is stored for the next
    // opening and what FillSaleReport receives. Changing the order would give groupings already
    // stored another meaning.
    for (int i = 0; i < 4; ++i) {
        optSUMType[i] = new QRadioButton(QString::fromUtf8(sumTypes[i]), pnlTop1);
        MakeCtlArrayMember(optSUMType[i], QStringLiteral("optSUMType"), i);
        groupings->addWidget(optSUMType[i]);
    }
    hmDate = new ZRTerm(pnlTop);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    hmDate->setFixedSize(hmDate->size());   // the period box keeps its design size in the layout
    btnQuery = MakeButton(pnlTop, "btnQuery", QStringLiteral("조회 F5  "));
    btnPrint = MakeButton(pnlTop, "btnPrint", QStringLiteral("인쇄 F7  "));
    btnExcel = MakeButton(pnlTop, "btnExcel", QStringLiteral("엑셀 F8  "));
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C   "));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->addWidget(pnlTop1);
    top->addSpacing(8);
    top->addWidget(label(pnlTop, QStringLiteral("기간:")));
    top->addWidget(hmDate);
    top->addStretch();
    // Buttons as wide as their captions need, so that every grouping shows whole.
    for (QPushButton* b : {btnQuery, btnPrint, btnExcel, btnClose}) {
        b->setFixedWidth(TwipsToPx(1050));
        top->addWidget(b);
    }

    pnlBottom = panel("pnlBottom");
    cboBPlace = new QComboBox(pnlBottom);
    cboBPlace->setObjectName(QStringLiteral("cboBPlace"));
    cboBPlace->setMinimumWidth(TwipsToPx(2400));
    fbCust = new ucFindBox(pnlBottom);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setCodeShow(false);
    fbCust->setAutoTab(false);
    fbCust->setMinimumWidth(TwipsToPx(2400));
    fbProd = new ucFindBox(pnlBottom);
    fbProd->setObjectName(QStringLiteral("fbProd"));
    fbProd->setFindType(ucFindBox::Product);
    fbProd->setCodeShow(false);
    fbProd->setAutoTab(false);
    fbProd->setMinimumWidth(TwipsToPx(2400));
    for (ucFindBox* box : {fbCust, fbProd}) box->setMinimumHeight(TwipsToPx(300));
    pnlFilter = new QFrame(pnlBottom);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    pnlFilter->setFrameShape(QFrame::StyledPanel);
    auto* filters = new QHBoxLayout(pnlFilter);
    filters->setContentsMargins(6, 2, 6, 2);
    const char* const filterTexts[] = {"전체", "반품제외", "반품만 보기"};
    // Here too the index is the value used: 0 all lines, 1 without returns, 2 returns only. The
    // buttons have pnlFilter as parent and the groupings pnlTop1, so choosing in one group does
    // not uncheck the other.
    for (int i = 0; i < 3; ++i) {
        optFilter[i] = new QRadioButton(QString::fromUtf8(filterTexts[i]), pnlFilter);
        MakeCtlArrayMember(optFilter[i], QStringLiteral("optFilter"), i);
        filters->addWidget(optFilter[i]);
    }
    optFilter[kAllLines]->setChecked(true);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(4, 3, 4, 3);
    bottom->addWidget(label(pnlBottom, QStringLiteral("사업장:")));
    bottom->addWidget(cboBPlace);
    bottom->addSpacing(8);
    bottom->addWidget(label(pnlBottom, QStringLiteral("거래처:")));
    bottom->addWidget(fbCust);
    bottom->addSpacing(8);
    bottom->addWidget(label(pnlBottom, QStringLiteral("상품:")));
    bottom->addWidget(fbProd);
    bottom->addSpacing(8);
    bottom->addWidget(pnlFilter);
    bottom->addStretch();

    // Sets pnlList as well, which stackPanels needs in the next line.
    spList = makeListPanel(pnlList);
    stackPanels({pnlTop, pnlBottom, pnlList}, pnlList);
}

void FrmRPT_sale_date::connectEvents()
{
    connect(btnQuery, &QPushButton::clicked, this, &FrmRPT_sale_date::Query);
    connect(btnPrint, &QPushButton::clicked, this, &FrmRPT_sale_date::PrintReport);
    connect(btnExcel, &QPushButton::clicked, this, &FrmRPT_sale_date::ExportReport);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // activated reports only the user's choice, also when the same office is picked again, which
    // then repeats the query.
    connect(cboBPlace, &QComboBox::activated, this, [this] {
        if (isVisible()) Query();
    });
    // The returns filter is not stored; a new window starts with all lines.
    for (int i = 0; i < 3; ++i) connect(optFilter[i], &QRadioButton::clicked, this, &FrmRPT_sale_date::Query);
    for (int i = 0; i < 4; ++i)
        connect(optSUMType[i], &QRadioButton::clicked, this, [this, i] {
            // i is captured by value, so each button keeps its own number after the loop has
            // ended. The grouping is stored before the query, so the choice is kept even if the
            // query fails.
            if (!isVisible()) return;
            SaveSaleGrouping(i);
            Query();
        });
    addKey(Qt::Key_F3, [this] { hmDate->setFocus(Qt::ShortcutFocusReason); });
    addKey(Qt::Key_F5, [this] { Query(); });
    addKey(Qt::Key_F7, [this] { PrintReport(); });
    addKey(Qt::Key_F8, [this] { ExportReport(); });
}

void FrmRPT_sale_date::InitSpread()
{
    InitSaleReportSheet(list());
    watchGrid(spList);
}

// Answers the position of the checked button, or the detail listing if none is checked, so the
// result is always a valid grouping.
int FrmRPT_sale_date::Grouping() const
{
    for (int i = 0; i < 4; ++i)
        if (optSUMType[i]->isChecked()) return i;
    return kSaleDetail;
}

int FrmRPT_sale_date::Returns() const
{
    for (int i = 0; i < 3; ++i)
        if (optFilter[i]->isChecked()) return i;
    return kAllLines;
}

// The customer goes over as both code and text, the product as text only. The office is read only
// for an index above 0; the first entry (0) and an empty combo (-1) both give 0.
SaleReportConditions FrmRPT_sale_date::Conditions() const
{
    SaleReportConditions c;
    c.from = hmDate->Text1();
    c.to = hmDate->Text2();
    c.custCode = fbCust->code();
    c.custText = fbCust->Text();
    c.office = cboBPlace->currentIndex() > 0 ? CmbGetData(cboBPlace, 0) : 0;
    c.product = fbProd->Text();
    c.returns = Returns();
    c.grouping = Grouping();
    return c;
}

void FrmRPT_sale_date::Refresh_Sheet()
{
    WaitCursor wait;
    spread::Spread& sp = list();
    sp.setReDraw(false);
    // Must be read before the rows are removed, because the active row belongs to the old
    // contents; FillSaleReport receives it along with the conditions.
    const int r0 = sp.activeRow();
    sp.setMaxRows(0);
    // Keeps three outcomes apart: -1 means the fill failed and has been reported, 0 that nothing
    // matched, more that there are rows. Starting at 0 would show the "no results" message after
    // an error as well.
    long n = -1;
    try {
        n = FillSaleReport(sp, Conditions(), r0);
    } catch (const std::exception& e) {
        // An error may come when part of the rows is already written; they are removed so that
        // half a report is not taken for a whole one. Execution then goes on to the end, where
        // drawing is switched on again.
        sp.setMaxRows(0);
        ReportError(e, QStringLiteral("Refresh_Sheet"), UnitKind::Form, kUnit);
    }
    if (n == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    sp.setReDraw(true);
}

// With an empty result the focus stays where it was, so the user can go on changing the
// conditions.
void FrmRPT_sale_date::Query()
{
    Refresh_Sheet();
    if (list().maxRows() > 0 && spList->isVisible()) spList->setFocus(Qt::OtherFocusReason);
}

// The title depends on the returns filter, through SaleReportTitle, with the window title as its
// other argument. Filter and period are both read at the moment of printing.
void FrmRPT_sale_date::PrintReport()
{
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spList, kUnit, SaleReportTitle(Returns(), windowTitle()), g_sOfficeName,
                                QStringLiteral("( 기간: ") + hmDate->Text1() + QStringLiteral(" ~ ") + hmDate->Text2()
                                    + QStringLiteral(" )"),
                                2, 0.4, 0.3, 0.5, 0.5, true, 1, QString(), false);
}

// Exports the rows now in the grid and passes on the answer of ExportToExcelFile; the button and
// F8 ignore it.
QString FrmRPT_sale_date::ExportReport()
{
    return ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

} // namespace cashbook
