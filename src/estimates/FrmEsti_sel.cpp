/*
 * Fills a grid with the estimates that match a period and a customer, and hands the chosen one to
 * the estimate window. The constructor builds the controls, sets the search defaults and prepares
 * the columns, but runs no query; DoReport, the find button and F5 lead to Refresh_Sheet. Return
 * on a row, a double click and the select button lead to Choose, which takes the code from the
 * active row's last column. That code is kept in m_result and passed to DispData of the estimate
 * window, which is opened first if need be.
 */
#include "estimates/FrmEsti_sel.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "estimates/EstimateStore.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/Spread.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modSpread60.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace estimates {

namespace {

const QString kFormName = QStringLiteral("FrmEsti_sel");
const QString kEstimateWindow = QStringLiteral("FrmSlip_esti");

// Grid columns count from 1. kCols must stay equal to the last of them, kCode = 8, and the
// captions and widths in initGrid follow the same order.
enum Col : int { kDate = 1, kCust, kAmount, kState, kCount, kTitle, kDelivery, kCode };
constexpr int kCols = 8;

} // namespace

FrmEsti_sel::FrmEsti_sel(QWidget* parent) : QWidget(parent)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("견적서 검색"));
    setFocusPolicy(Qt::StrongFocus);
    resize(TwipsToPx(12300), TwipsToPx(6600));
    buildControls();

    // Load, in its order.
    SetFormStyle(this, true);
    m_result.clear();
    htDate->ThisMonth();
    fbCust->setText(QString());
    fbCust->setFilterVal(QStringLiteral("1"));
    // The default column widths are set here, before the layout is loaded and before width changes
    // are watched, so these defaults do not count as the user's changes.
    initGrid();
    m_layout.load(this);
    m_layout.watchColWidths(this, spList);
}

FrmEsti_sel::~FrmEsti_sel() = default;

spread::Spread& FrmEsti_sel::list() const { return spList->spread(); }

void FrmEsti_sel::buildControls()
{
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::Panel);
    pnlTop->setFrameShadow(QFrame::Raised);
    auto* dateLabel = new QLabel(QStringLiteral("검색기간:"), pnlTop);
    htDate = new ZRTerm(pnlTop);
    htDate->setObjectName(QStringLiteral("htDate"));
    htDate->setMinimumWidth(TwipsToPx(4200));
    auto* custLabel = new QLabel(QStringLiteral("거래처:"), pnlTop);
    fbCust = new ucFindBox(pnlTop);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setFindType(ucFindBox::Customer);
    fbCust->setAutoTab(false);
    fbCust->setCodeShow(false);
    fbCust->setIMEMode(10);
    fbCust->setMinimumWidth(TwipsToPx(2400));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    btnFind = button("btnFind", QStringLiteral("검색 F5  "));
    btnSel = button("btnSel", QStringLiteral("선택 &S   "));
    btnClose = button("btnClose", QStringLiteral("닫기 &C   "));
    auto* bar = new QHBoxLayout(pnlTop);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(dateLabel);
    bar->addWidget(htDate);
    bar->addSpacing(8);
    bar->addWidget(custLabel);
    bar->addWidget(fbCust);
    bar->addStretch();
    bar->addWidget(btnFind);
    bar->addWidget(btnSel);
    bar->addWidget(btnClose);
    // Raises the customer box to the taller of the date box and the button, so the bar's fields
    // line up; a greater minimum height it already has is kept.
    for (int h : {htDate->sizeHint().height(), btnFind->sizeHint().height()}) fbCust->setMinimumHeight(std::max(fbCust->minimumHeight(), h));

    spList = new spread::SpreadView(this);
    spList->setObjectName(QStringLiteral("spList"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(pnlTop);
    lay->addWidget(spList, 1);

    connect(btnFind, &QPushButton::clicked, this, [this] { Refresh_Sheet(); });
    connect(btnSel, &QPushButton::clicked, this, &FrmEsti_sel::Choose);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { htDate->setFocus(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { Refresh_Sheet(); });

    spread::Spread& sp = spList->spread();
    // The key comes by reference and is set to 0 before Choose, which marks the Return as used up.
    // With an empty list or no active row the key is left alone.
    connect(&sp, &spread::Spread::KeyDown, this, [this](int& key, int) {
        if (key == vbkey::vbKeyReturn && list().maxRows() > 0 && list().activeRow() > 0) {
            key = 0;
            Choose();
        }
    });
    // Row 0 holds the captions, so a double click there chooses nothing.
    connect(&sp, &spread::Spread::DblClick, this, [this](int, int row) {
        if (row > 0) Choose();
    });
    connect(&sp, &spread::Spread::RightClick, this,
            [this](int, int, int, int) { ShowSpreadMenu(this, spList, false, QString(), false, true); });
}

void FrmEsti_sel::initGrid()
{
    spread::Spread& sp = list();
    sp.setMaxCols(kCols);
    CommonSpreadDesign(sp, true, true, true, true, true);
    const char* captions[] = {"견적일자", "거래처명", "견적금액", "상태", "건수", "견적내용", "납품예정일", "견적서코드"};
    // Amounts of fifteen digits show whole.
    const double widths[] = {10, 15, 17.5, 6, 5, 17.5, 10, 13};
    // The arrays count from 0 and the columns from 1: column 3, kAmount, takes captions[2] and a
    // width of 17.5.
    for (int c = 1; c <= kCols; ++c) {
        sp.setText(c, 0, QString::fromUtf8(captions[c - 1]));
        sp.setColWidth(c, widths[c - 1]);
    }
    SetSpreadNumCol(sp, kAmount, 0);
    SetSpreadNumCol(sp, kCount, 0);
    for (int c : {kDate, kState, kDelivery, kCode}) sp.setHAlign(c, -1, spread::HAlignCenter);
}

void FrmEsti_sel::DoReport() { Refresh_Sheet(); }

// Empties the grid, runs the query with the current period and customer and fills one row per
// record. The return keeps a failure (-1) apart from an empty result (0), though both leave the
// grid empty.
long FrmEsti_sel::Refresh_Sheet()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spread::Spread& sp = list();
    // Drawing is held while rows are replaced and must be switched on again below, as must the
    // cursor; an early return added between would leave both as they are here.
    sp.setReDraw(false);
    sp.setMaxRows(0);
    RecordsetPtr rs;
    const long n = GetRecordset(rs, EstimateListSql(g_nOfficeCode, htDate->Text1(), htDate->Text2(), fbCust->code()));
    // A negative count, a zero count and a null recordset all become 0 rows, so the fill below
    // runs on a usable recordset.
    const int rows = n > 0 && rs ? rs->RecordCount() : 0;
    if (rows > 0) {
        const Recordset& r = *rs;
        sp.setMaxRows(rows);
        // Result columns: estidate, ccode, compname, amount, cnt, title, derivedate, code, state.
        for (int i = 0; i < rows; ++i) {
            const int row = i + 1;
            sp.setText(kDate, row, r, i, 0);
            sp.setText(kCust, row, r, i, 2);
            sp.setText(kAmount, row, r, i, 3);
            // The state is the one column turned into words. Grid order differs from result order:
            // result column 8 lands in grid column 4, and ccode, result column 1, is not shown.
            sp.setText(kState, row, EstimateStateText(r.rawValue(i, 8)));
            sp.setText(kCount, row, r, i, 4);
            sp.setText(kTitle, row, r, i, 5);
            sp.setText(kDelivery, row, r, i, 6);
            sp.setText(kCode, row, r, i, 7);
        }
        // Makes the first row active, so Return or the select button works at once without a click
        // in the list.
        sp.setActiveCell(kCode, 1);
    }
    CloseRecordset(rs);
    sp.setReDraw(true);
    QApplication::restoreOverrideCursor();
    // Quiet while the window is hidden: the first listing, run by DoReport before the window is
    // shown, raises no message.
    if (rows == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    return n < 0 ? -1 : rows;
}

void FrmEsti_sel::Choose()
{
    const spread::Spread& sp = list();
    if (sp.maxRows() == 0 || sp.activeRow() <= 0) {
        ShowInfoMsg(QStringLiteral("리스트에서 자료를 선택하세요."));
        return;
    }
    m_result = sp.text(kCode, sp.activeRow());
    // A loaded estimate window is just looked up; otherwise FormFocus opens it. If that gives no
    // such window, the cast yields null and Choose ends with m_result already set.
    QWidget* w = IsFormLoaded(kEstimateWindow) ? forms::find(kEstimateWindow) : FormFocus(kEstimateWindow);
    auto* esti = qobject_cast<FrmSlip_esti*>(w);
    if (!esti) return;
    esti->DispData(m_result);
    // The estimate window comes to the front; this one stays open behind it.
    FormFocus(esti);
}

void FrmEsti_sel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Placement belongs to the first showing. Later showings leave the window where the user put
    // it.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // In the main window's frame: a fixed border, centred on the client area's
    // width, 10 twips from its top; the frame carries the saved place.
    if (PlaceChildFrame(this, TwipsToPx(10))) m_layout.load(this);
}

void FrmEsti_sel::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Brought to the front with rows in the list: the list takes the keys.
    if (list().maxRows() > 0) spList->setFocus();
    else htDate->setFocus();
}

void FrmEsti_sel::closeEvent(QCloseEvent* e)
{
    m_layout.save();
    e->accept();
}

} // namespace estimates
