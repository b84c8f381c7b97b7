/*
 * Shows one period's invoice amounts per office in a grid and lets the user print, export or sort
 * them. The constructor lays out the widgets, prepares the sheet, sets the current month and only
 * then runs the first query, because each step uses what the one before it made. Buttons and
 * function keys lead to the same methods: LoadAmount refills the grid through LoadAmountRows,
 * while printing and exporting take the grid as it stands and query nothing. The graph button
 * depends on the window registry and follows its changes while the window is open.
 */
#include "taxinvoice/FrmTax_Amount.h"

#include "controls/FormHelpers.h"
#include "controls/TabOrder.h"
#include "controls/ZRTerm.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "grid/Spread.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "printing/cFpPreview.h"
#include "taxinvoice/TaxAmountLogic.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace taxinvoice {

namespace {
// One name for the list window base, the error reports and the print preview, so all three refer
// to this window by the same key.
const QString kUnit = QStringLiteral("FrmTax_Amount");
constexpr int kWidth = 15300;
constexpr int kHeight = 9195;
constexpr int kTopHeight = 480;
} // namespace

FrmTax_Amount::FrmTax_Amount(QWidget* parent) : ListWindow(parent, kUnit, kWidth, kHeight)
{
    setWindowTitle(QStringLiteral("계산서 발행 집계"));
    // Has to run before list() or htDate is used: both pointers are null until the layout creates
    // their widgets.
    buildLayout();
    SetFormStyle(this, true);
    InitAmountSheet(list());
    // The period must be set before LoadAmount below, which reads both of its ends for the query.
    htDate->ThisMonth();
    watchGrid(spList);
    // Sets the state once for what is registered now; the connection below repeats it at each
    // registry change, so a graph window registered later enables the button without reopening
    // this one.
    updateGraphButton();
    connect(&winreg::notifier(), &winreg::Notifier::changed, this, &FrmTax_Amount::updateGraphButton);
    // Built while the window is not shown yet: an empty period shows no notice.
    LoadAmount();
}

FrmTax_Amount::~FrmTax_Amount() = default;

// Dereferences spList, so it is valid only once buildLayout has created the view.
spread::Spread& FrmTax_Amount::list() { return spList->spread(); }

void FrmTax_Amount::buildLayout()
{
    pnlTop0 = new QFrame(this);
    pnlTop0->setObjectName(QStringLiteral("pnlTop_0"));
    pnlTop0->setFrameShape(QFrame::StyledPanel);
    pnlTop0->setFixedHeight(TwipsToPx(kTopHeight));
    Label1_1 = new QLabel(QStringLiteral("기간:"), pnlTop0);
    Label1_1->setObjectName(QStringLiteral("Label1_1"));
    Label1_1->move(TwipsToPx(135), TwipsToPx(150));
    htDate = new ZRTerm(pnlTop0);
    htDate->setObjectName(QStringLiteral("htDate"));
    htDate->setGeometry(TwipsToPx(585), TwipsToPx(45), TwipsToPx(3885), TwipsToPx(390));
    btnGraph0 = MakeButton(pnlTop0, "btnGraph_0", QStringLiteral("그래프   "));
    QFont bold = btnGraph0->font();
    bold.setBold(true);
    btnGraph0->setFont(bold);
    btnQuery = MakeButton(pnlTop0, "btnQuery", QStringLiteral("조회 F5  "));
    btnPrint = MakeButton(pnlTop0, "btnPrint", QStringLiteral("인쇄 F7  "));
    btnExcel = MakeButton(pnlTop0, "btnExcel", QStringLiteral("엑셀 F8  "));
    btnClose = MakeButton(pnlTop0, "btnClose", QStringLiteral("닫기 &C   "));
    // 1125 twips wide against the step of 1155 in placeButtons, which leaves a gap of 30 twips
    // between neighbours; change both together.
    for (QPushButton* b : {btnGraph0, btnQuery, btnPrint, btnExcel, btnClose})
        b->setFixedSize(TwipsToPx(1125), TwipsToPx(375));

    pnlTop2 = new QFrame(this);
    pnlTop2->setObjectName(QStringLiteral("pnlTop_2"));
    spList = new spread::SpreadView(pnlTop2);
    spList->setObjectName(QStringLiteral("spList"));
    auto* lay = new QVBoxLayout(pnlTop2);
    lay->setContentsMargins(TwipsToPx(45), TwipsToPx(45), TwipsToPx(45), TwipsToPx(45));
    lay->addWidget(spList);
    stackPanels({pnlTop0, pnlTop2}, pnlTop2);
    // The summary is built as the window opens: it starts there.
    taborder::SetStart(this, {spList});
    placeButtons();

    // The keys added below call the same methods as these buttons, so a change inside a method
    // reaches both ways in.
    connect(btnGraph0, &QPushButton::clicked, this, &FrmTax_Amount::OpenGraph);
    connect(btnQuery, &QPushButton::clicked, this, &FrmTax_Amount::LoadAmount);
    connect(btnPrint, &QPushButton::clicked, this, &FrmTax_Amount::PrintAmount);
    connect(btnExcel, &QPushButton::clicked, this, &FrmTax_Amount::ExportAmount);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    addKey(Qt::Key_F5, [this] { LoadAmount(); });
    addKey(Qt::Key_F7, [this] { PrintAmount(); });
    addKey(Qt::Key_F8, [this] { ExportAmount(); });

    spread::Spread& sp = list();
    connect(&sp, &spread::Spread::KeyDown, this, [&sp](int& key, int shift) { SpreadHotKey(sp, key, shift); });
    // The total row leaves before a sort and comes back, as it was, after it.
    connect(&sp, &spread::Spread::BeforeUserSort, this, [&sp](int, int, int&) {
        // An empty grid carries no total row, so there is nothing to take out before the sort.
        if (sp.maxRows() > 0) SaveLastRow(sp);
    });
    connect(&sp, &spread::Spread::AfterUserSort, this, [&sp](int) { RestoreLastRow(sp); });
}

void FrmTax_Amount::placeFirst()
{
    // At the left top corner of the main window's client area.
    const int w = TwipsToPx(widthTwips()), h = TwipsToPx(heightTwips());
    // Inside an MDI frame the frame gets the geometry, so the given size includes its title bar
    // and borders; without a frame only the size is set and the position is left alone.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setGeometry(0, 0, w, h);
    else resize(w, h);
}

void FrmTax_Amount::placeButtons()
{
    // From the right edge: 닫기, 엑셀, 인쇄, 조회, 그래프.
    const int inner = PxToTwips(width());
    // Works in twips from the window's present width. At 15300 the close button (n = 1) starts at
    // 15300 - 30 - 1155 = 14115 and ends at 15240; the graph button (n = 5) starts at 15300 - 30 -
    // 5775 = 9495.
    int n = 1;
    for (QPushButton* b : {btnClose, btnExcel, btnPrint, btnQuery, btnGraph0}) {
        b->move(TwipsToPx(inner - 30 - n * 1155), TwipsToPx(45));
        // On a narrow window the buttons slide over the period field; raising them keeps them
        // visible and clickable.
        b->raise();
        ++n;
    }
}

void FrmTax_Amount::resizeEvent(QResizeEvent* e)
{
    ListWindow::resizeEvent(e);
    // The buttons sit in no layout, so they have to be moved by hand after each change of size.
    placeButtons();
}

void FrmTax_Amount::updateGraphButton()
{
    btnGraph0->setEnabled(winreg::hasFactory(QString::fromUtf8(winname::kInvoiceGraph)));
}

void FrmTax_Amount::LoadAmount()
{
    spread::Spread& sp = list();
    WaitCursor wait;
    // Drawing stays off while rows are added and recalculated. Both the normal path and the caught
    // error run on to the line that turns it on again, so do not return in between.
    sp.setReDraw(false);
    int rows = 0;
    try {
        rows = LoadAmountRows(sp, htDate->Text1(), htDate->Text2());
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("LoadAmount"), UnitKind::Form, kUnit);
        // An exception can leave the grid half filled, so it is emptied. The -1 keeps a failure
        // apart from an empty period: only 0 brings up the "nothing found" notice.
        sp.setMaxRows(0);
        rows = -1;
    }
    if (rows == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    sp.setReDraw(true);
}

void FrmTax_Amount::PrintAmount()
{
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spList, kUnit, QStringLiteral("계산서 발행 집계"), g_sOfficeName, QString(), 1, 0.3, 0.2, 0.5,
                                0.5, false, 1, QString(), false);
}

QString FrmTax_Amount::ExportAmount()
{
    return ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

void FrmTax_Amount::OpenGraph()
{
    // Asks the registry again although the button is disabled without a factory, because this
    // method is public and can be called without the button.
    if (winreg::hasFactory(QString::fromUtf8(winname::kInvoiceGraph))) FormFocus(QString::fromUtf8(winname::kInvoiceGraph));
}

} // namespace taxinvoice
