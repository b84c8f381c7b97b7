/*
 * Turns the chosen options into InvoiceGraphConditions, has LoadInvoiceGraph sum the invoice lines
 * into buckets, and passes those to the graph window, which does the drawing. Query drives this:
 * it finds the graph window by name, clears it, loads it through LoadGraphData and redraws it. The
 * options hold the only state; Conditions reads them afresh for every load. Around a query, and
 * whenever the focus enters or leaves the period box, the window switches its place in the
 * stacking order through SetTopMost.
 */
#include "cashbook/FrmRPT_graphA.h"
#include "cashbook/FrmVLGraph.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowNames.h"
#include "core/ui/modComboBox.h"
#include "core/ui/modFrmCtrl.h"
#include "core/ui/modOptionBtn.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace cashbook {

namespace {

const QString kUnit = QStringLiteral("FrmRPT_graphA");
// In twips, 1/1440 of an inch. At 15 twips to the pixel this is 358 by 257; expandedTo takes the
// larger value for width and height separately, so a size hint of 400 by 200 would give a window
// of 400 by 257.
constexpr int kWidth = 5370;
constexpr int kHeight = 3855;

// Taking the array by reference lets the compiler deduce N, so the same helper serves groups of
// two, three and four options. The list keeps the array's order, which makes a position in it the
// option's number.
template <std::size_t N>
QList<QAbstractButton*> buttons(QRadioButton* const (&group)[N])
{
    QList<QAbstractButton*> out;
    for (QRadioButton* b : group) out << b;
    return out;
}

} // namespace

FrmRPT_graphA::FrmRPT_graphA(QWidget* parent) : QWidget(parent)
{
    setObjectName(kUnit);
    // A small window of its own: a fixed border, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("계산서 발행 분석 그래프"));
    buildLayout();
    SetFormStyle(this, true);
    // The design size, or what the controls need in this font.
    setFixedSize(sizeHint().expandedTo(QSize(TwipsToPx(kWidth), TwipsToPx(kHeight))));
    move(0, TwipsToPx(200));
    try {
        FillStoreCombo();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("Form_Load"), UnitKind::Form, kUnit);
    }
    // Connected last, because periodFocus uses htDate, which buildLayout creates. The signal comes
    // from the whole application, since the focus lands on widgets inside the period box; Qt drops
    // the connection when this window is destroyed.
    connect(qApp, &QApplication::focusChanged, this, &FrmRPT_graphA::periodFocus);
}

FrmRPT_graphA::~FrmRPT_graphA() = default;

void FrmRPT_graphA::buildLayout()
{
    // The lambda reads pnlTop when it is called, not when it is defined, so the panel must be
    // created before the first group.
    auto group = [this](const char* name, const QString& title) {
        auto* g = new QGroupBox(title, pnlTop);
        g->setObjectName(QString::fromLatin1(name));
        return g;
    };
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));

    fraType = group("fraType", QStringLiteral(" 분석기준 "));
    auto* types = new QGridLayout(fraType);
    const char* const typeTexts[] = {"일  별", "주  별", "월  별", "년도별"};
    // The index is the basis given to LoadInvoiceGraph, so the texts must keep this order. The
    // grid has two columns: i = 2 (월  별) lands in row 1, column 0.
    for (int i = 0; i < 4; ++i) {
        optType[i] = new QRadioButton(QString::fromUtf8(typeTexts[i]), fraType);
        MakeCtlArrayMember(optType[i], QStringLiteral("optType"), i);
        types->addWidget(optType[i], i / 2, i % 2);
    }
    optType[kDaily]->setChecked(true);

    fraInOut = group("fraInOut", QStringLiteral(" 거래구분 "));
    auto* inOut = new QVBoxLayout(fraInOut);
    const char* const inOutTexts[] = {"매입", "매출"};
    // Radio buttons exclude each other within one parent. Each group has its own box as parent, so
    // a choice here leaves the basis and the tax option alone.
    for (int i = 0; i < 2; ++i) {
        opInOut[i] = new QRadioButton(QString::fromUtf8(inOutTexts[i]), fraInOut);
        MakeCtlArrayMember(opInOut[i], QStringLiteral("opInOut"), i);
        inOut->addWidget(opInOut[i]);
    }
    opInOut[0]->setChecked(true);

    fraTax = group("fraTax", QStringLiteral(" 과세/면세 "));
    auto* tax = new QVBoxLayout(fraTax);
    const char* const taxTexts[] = {"전체", "과세", "면세"};
    for (int i = 0; i < 3; ++i) {
        opTax[i] = new QRadioButton(QString::fromUtf8(taxTexts[i]), fraTax);
        MakeCtlArrayMember(opTax[i], QStringLiteral("opTax"), i);
        tax->addWidget(opTax[i]);
    }
    opTax[kAllTaxLines]->setChecked(true);

    fraFind = group("fraFind", QStringLiteral(" 검색조건 "));
    cmbStore = new QComboBox(fraFind);
    cmbStore->setObjectName(QStringLiteral("cmbStore"));
    htDate = new ZRTerm(fraFind);
    htDate->setObjectName(QStringLiteral("htDate"));
    htDate->setFixedSize(htDate->size());
    auto* find = new QGridLayout(fraFind);
    auto* storeLabel = new QLabel(QStringLiteral("사업장 :"), fraFind);
    MakeCtlArrayMember(storeLabel, QStringLiteral("Label1"), 0);
    auto* dateLabel = new QLabel(QStringLiteral("기   간 :"), fraFind);
    MakeCtlArrayMember(dateLabel, QStringLiteral("Label1"), 2);
    find->addWidget(storeLabel, 0, 0);
    find->addWidget(cmbStore, 0, 1);
    find->addWidget(dateLabel, 1, 0);
    find->addWidget(htDate, 1, 1);

    // An etched separator above the buttons: a grey line with a white one under it.
    auto* etched = new QFrame(pnlTop);
    etched->setObjectName(QStringLiteral("Line1"));
    etched->setFrameShape(QFrame::HLine);
    etched->setFrameShadow(QFrame::Sunken);
    btnQuery = MakeButton(pnlTop, "btnQuery", QStringLiteral("조회 F5  "));
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C   "));

    auto* options = new QHBoxLayout;
    options->addWidget(fraType, 1);
    options->addWidget(fraInOut);
    options->addWidget(fraTax);
    auto* buttonsRow = new QHBoxLayout;
    buttonsRow->addStretch();
    buttonsRow->addWidget(btnQuery);
    buttonsRow->addWidget(btnClose);
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(6, 6, 6, 6);
    top->addLayout(options);
    top->addWidget(fraFind);
    top->addStretch();
    top->addWidget(etched);
    top->addLayout(buttonsRow);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlTop);

    connect(btnQuery, &QPushButton::clicked, this, &FrmRPT_graphA::Query);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // clicked comes from the user's click and not from setChecked, so the defaults set above start
    // no query. Clicking an option that is already chosen queries again.
    for (QRadioButton* b : optType) connect(b, &QRadioButton::clicked, this, &FrmRPT_graphA::Query);
    for (QRadioButton* b : opInOut) connect(b, &QRadioButton::clicked, this, &FrmRPT_graphA::Query);
    for (QRadioButton* b : opTax) connect(b, &QRadioButton::clicked, this, &FrmRPT_graphA::Query);
    auto key = [this](Qt::Key k, auto act) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, act);
    };
    key(Qt::Key_F3, [this] { htDate->setFocus(Qt::ShortcutFocusReason); });
    key(Qt::Key_F5, [this] { Query(); });
}

// The period is set first, so it holds this month even if filling the office list throws. For a
// login other than ADMIN the list is narrowed by a condition on the office code: with
// g_nOfficeCode 3 it reads "code = 3".
void FrmRPT_graphA::FillStoreCombo()
{
    htDate->ThisMonth();
    // Only the administrator's login chooses among the offices.
    if (g_sLoginID == QLatin1String("ADMIN"))
        FillComboFromSQL(cmbStore, QStringLiteral("office"), QStringLiteral("compname"), true);
    else
        FillComboFromSQL(cmbStore, QStringLiteral("office"), QStringLiteral("compname"), false,
                         QStringLiteral("code = ") + QString::number(g_nOfficeCode));
    if (cmbStore->count() > 0) cmbStore->setCurrentIndex(0);
}

// For 전체 the office keeps the value InvoiceGraphConditions starts with. The three option numbers
// pass unchanged: weekly, sales and taxed give basis 1, part 1 and taxLines 1.
InvoiceGraphConditions FrmRPT_graphA::Conditions() const
{
    InvoiceGraphConditions c;
    c.from = htDate->Text1();
    c.to = htDate->Text2();
    if (cmbStore->currentText() != QStringLiteral("전체")) c.office = CmbGetData(cmbStore, -1);
    c.part = GetSelOptionIdx(buttons(opInOut));
    c.taxLines = GetSelOptionIdx(buttons(opTax));
    c.basis = GetSelOptionIdx(buttons(optType));
    return c;
}

// Only adds to the graph; clearing before and drawing after are the caller's part. The buckets are
// collected in a local list first, so when the query throws, the error is reported and none of
// them reaches the graph.
void FrmRPT_graphA::LoadGraphData(FrmVLGraph& graph)
{
    try {
        QList<GraphBucket> buckets;
        const long n = LoadInvoiceGraph(Conditions(), buckets);
        if (n == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
        for (const GraphBucket& b : buckets) graph.AddData(b.value, b.label);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("LoadGraphData"), UnitKind::Form, kUnit);
    }
}

void FrmRPT_graphA::Query()
{
    SetTopMost(this, true);
    {
        // The inner block ends the wait cursor before the window is restacked and raised.
        WaitCursor wait;
        // The cast gives null when the name yields no FrmVLGraph; the query then draws nothing,
        // but the stacking is still switched back below.
        if (auto* graph = qobject_cast<FrmVLGraph*>(FormFocus(QString::fromUtf8(winname::kGraph)))) {
            // Clearing comes first because loading only adds buckets. LoadGraphData catches its
            // own errors, so the redraw follows a failed load too and the former query's graph
            // does not stay on screen.
            graph->ClearGraph();
            LoadGraphData(*graph);
            graph->ReDrawGraph();
        }
    }
    // Above the maximised graph window it has just brought up.
    SetTopMost(this, false);
    raise();
}

// Acts only when the focus crosses the edge of the period box. Moving from one field inside it to
// another makes both flags true and changes nothing. Qt passes null for a side without a widget,
// as when the user switches to another program; that counts as outside, hence the null checks.
void FrmRPT_graphA::periodFocus(QWidget* old, QWidget* now)
{
    const bool was = old && (old == htDate || htDate->isAncestorOf(old));
    const bool is = now && (now == htDate || htDate->isAncestorOf(now));
    if (is && !was) SetTopMost(this, true);
    else if (was && !is) SetTopMost(this, false);
}

} // namespace cashbook
