/*
 * Shows a chart window whose controls and chart child are kept in step with stored settings. The
 * constructor builds the controls, loads the options into both controls and chart, and only then
 * connects the handlers. A caller empties the chart, adds items one at a time and asks for a
 * redraw, which ends in RefreshGraph. RefreshGraph is where m_page is brought into range and the
 * paging controls follow it; the page buttons, Enter in a number box and the refresh button all go
 * through it. The option, list and title handlers do nothing while the window is hidden.
 */
#include "cashbook/FrmVLGraph.h"
#include "cashbook/VLGraph.h"

#include "controls/FormHelpers.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modCMDialog.h"
#include "core/ui/modFrmCtrl.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace cashbook {

namespace {

// The chart options live under a settings application of their own.
const QString kApp = QStringLiteral("벨란GraphOCX");
const QString kSection = QStringLiteral("Config");

// Keys and defaults are UTF-8 literals and several are Korean, so they go through fromUtf8; a
// Latin-1 conversion would look up a different key.
QString option(const char* key, const char* def)
{
    return settings::GetSetting(kApp, kSection, QString::fromUtf8(key), QString::fromUtf8(def));
}
void saveOption(const char* key, const QString& value) { settings::SaveSetting(kApp, kSection, QString::fromUtf8(key), value); }

// A number box's or setting's text as a whole number (a half to the even
// neighbour), within [lo, hi]; 0 for a text that does not begin with a number.
long wholeNumber(const QString& text, long lo = LONG_MIN, long hi = INT_MAX)
{
    // The clamp is done in double, before the cast, because casting a double outside the range of
    // long is undefined. With hi = SHRT_MAX, "99999" gives 32767; "2.5" gives 2 and "3.5" gives 4.
    // A text without a number gives 0, which a lo of 1 then lifts to 1.
    const double x = std::nearbyint(LeadingNumber(text));
    return long(std::clamp(x, double(lo), double(hi)));
}

// Indexed like htMax. Entry 1 is null because that box does not exist, so index 1 must never reach
// saveOption.
const char* const kNumberKeys[3] = {"MaxCols", nullptr, "MGBottom"};
// Same order as chkGrpStat and the switch in optionClicked. These are stored keys, not captions:
// the fourth has no space, while the caption in buildLayout has one. Changing a key loses the
// user's saved choice.
const char* const kOptionKeys[4] = {"값보기", "가로선", "막대채움", "세로글자회전"};
const char* const kOptionDefaults[4] = {"0", "1", "1", "0"};
const char* const kColorKeys[2] = {"막대색", "꺾은선색"};
// Decimal colour values with red in the lowest byte: 255 is pure red for the bars, 16711680
// (0xFF0000) pure blue for the line.
const char* const kColorDefaults[2] = {"255", "16711680"};
// The floor for both the width and the height of the window.
constexpr int kMinTwips = 5000;

} // namespace

FrmVLGraph::FrmVLGraph(QWidget* parent) : QWidget(parent), m_ownDialog(std::make_unique<QtCommonDialog>(this))
{
    // m_dialog only points; m_ownDialog owns. A dialog given through setCommonDialog replaces the
    // pointer and must outlive its use here.
    m_dialog = m_ownDialog.get();
    setObjectName(QStringLiteral("FrmVLGraph"));
    // With this flag the widget is a window of its own even when it has a parent, which still owns
    // it.
    setWindowFlag(Qt::Window, true);
    setWindowTitle(QStringLiteral("그래프"));
    buildLayout();
    SetFormStyle(this, true);
    loadOptions();
    // Never narrower than the options above the chart need to show whole
    // (their lists are filled now).
    setMinimumSize(std::max(TwipsToPx(kMinTwips), minimumSizeHint().width()), TwipsToPx(kMinTwips));
    // Centred on the screen when restored; opened maximised.
    resize(std::max(TwipsToPx(13500), minimumWidth()), TwipsToPx(9000));
    // Both centres are points, so their difference is the new top left corner. On a free area of
    // 1920 x 1040 at the origin, a 900 x 600 window goes to (959 - 449, 519 - 299) = (510, 220).
    // It is done before maximising, so that this is the place the window is restored to.
    if (const QScreen* scr = QGuiApplication::primaryScreen()) move(scr->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
    // Connected last, so the values loadOptions puts into the controls raise no handler. The
    // isVisible checks cover changes made between here and the first showing.
    connectEvents();
}

// Defined here because the header only forward-declares CommonDialog, and the unique_ptr needs the
// complete type to delete it.
FrmVLGraph::~FrmVLGraph() = default;

// Creates each control with its panel as parent, so Qt deletes them with the window, then arranges
// them in nested layouts. It must run before anything else touches the controls, since the
// pointers are null until then.
void FrmVLGraph::buildLayout()
{
    auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);

    Label2 = label(pnlTop, QStringLiteral("Page:"));
    Label2->setObjectName(QStringLiteral("Label2"));
    for (int i = 0; i < 2; ++i) {
        cmdMovePage[i] = new QPushButton(i == 0 ? QStringLiteral("<") : QStringLiteral(">"), pnlTop);
        MakeCtlArrayMember(cmdMovePage[i], QStringLiteral("cmdMovePage"), i);
        cmdMovePage[i]->setFixedWidth(TwipsToPx(400));
        cmdMovePage[i]->setAutoDefault(false);
        cmdMovePage[i]->setEnabled(false);   // until the first drawing
    }
    lblPage = label(pnlTop, QString());
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setAlignment(Qt::AlignCenter);
    lblPage->setMinimumWidth(TwipsToPx(900));
    lblDataCnt = label(pnlTop, QString());
    lblDataCnt->setObjectName(QStringLiteral("lblDataCnt"));
    lblDataCnt->setMinimumWidth(TwipsToPx(1200));
    // htMax[1] stays null; a loop over this array has to name 0 and 2 as here.
    for (int i : {0, 2}) {
        htMax[i] = new QLineEdit(pnlTop);
        MakeCtlArrayMember(htMax[i], QStringLiteral("htMax"), i);
        htMax[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        htMax[i]->setFixedWidth(TwipsToPx(700));
    }
    cmdRefresh = new QToolButton(pnlTop);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdRefresh->setToolTip(QStringLiteral("적용"));
    for (int i = 0; i < 2; ++i) {
        btnColor[i] = new QPushButton(pnlTop);
        MakeCtlArrayMember(btnColor[i], QStringLiteral("btnColor"), i);
        btnColor[i]->setFixedSize(TwipsToPx(600), TwipsToPx(300));
        btnColor[i]->setAutoDefault(false);
    }
    const char* const checks[4] = {"값보기", "가로선", "막대채움", "세로글자 회전"};
    for (int i = 0; i < 4; ++i) {
        chkGrpStat[i] = new QCheckBox(QString::fromUtf8(checks[i]), pnlTop);
        MakeCtlArrayMember(chkGrpStat[i], QStringLiteral("chkGrpStat"), i);
    }
    cboGraphType = new QComboBox(pnlTop);
    cboGraphType->setObjectName(QStringLiteral("cboGraphType"));
    cboUnit = new QComboBox(pnlTop);
    cboUnit->setObjectName(QStringLiteral("cboUnit"));
    // As wide as their longest entry at every size of the window.
    for (QComboBox* c : {cboGraphType, cboUnit}) c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtTitle = new QLineEdit(pnlTop);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setMinimumWidth(TwipsToPx(3000));
    btnPrint = MakeButton(pnlTop, "btnPrint", QStringLiteral("인쇄 F7"));
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C"));

    // Two rows of options; the close button at the right edge with print under it.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(6);
    auto* paging = new QHBoxLayout;
    paging->setSpacing(2);
    // The casts give the list a single element type; labels and buttons mixed would not compile in
    // this loop.
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(cmdMovePage[0]), static_cast<QWidget*>(lblPage),
                       static_cast<QWidget*>(cmdMovePage[1])})
        paging->addWidget(w);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(label(pnlTop, QStringLiteral("칼럼수:")));
    numbers->addWidget(htMax[0]);
    numbers->addWidget(label(pnlTop, QStringLiteral("하단여백:")));
    numbers->addWidget(htMax[2]);
    numbers->addWidget(cmdRefresh);
    auto* colours = new QHBoxLayout;
    colours->addWidget(label(pnlTop, QStringLiteral("막대색상:")));
    colours->addWidget(btnColor[0]);
    colours->addWidget(label(pnlTop, QStringLiteral("꺾은선색:")));
    colours->addWidget(btnColor[1]);
    auto* options = new QHBoxLayout;
    for (QCheckBox* c : chkGrpStat) options->addWidget(c);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(label(pnlTop, QStringLiteral("그래프형:")));
    kinds->addWidget(cboGraphType);
    kinds->addWidget(label(pnlTop, QStringLiteral("자료단위:")));
    kinds->addWidget(cboUnit);
    auto* title = new QHBoxLayout;
    title->addWidget(label(pnlTop, QStringLiteral("제목:")));
    title->addWidget(txtTitle, 1);
    rows->addLayout(paging, 0, 0);
    rows->addWidget(lblDataCnt, 0, 1);
    rows->addLayout(numbers, 0, 2);
    rows->addLayout(colours, 0, 3);
    // Spans two columns, so the four check boxes lie under both the paging and the count.
    rows->addLayout(options, 1, 0, 1, 2);
    rows->addLayout(kinds, 1, 2);
    rows->addLayout(title, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(btnClose);
    buttons->addWidget(btnPrint);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(6, 4, TwipsToPx(30), 4);
    top->addLayout(rows);
    // Takes up the spare width, which keeps the options at the left and the two buttons at the
    // right edge.
    top->addStretch();
    top->addLayout(buttons);

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    picBoard = new QFrame(pnlList);
    picBoard->setObjectName(QStringLiteral("picBoard"));
    picBoard->setAutoFillBackground(true);
    // A copy of the palette is changed and set back. The white shows only because
    // autoFillBackground is on; a plain child widget does not paint its Window colour otherwise.
    QPalette pal = picBoard->palette();
    pal.setColor(QPalette::Window, Qt::white);
    picBoard->setPalette(pal);
    VLGraph1 = new VLGraph(picBoard);
    VLGraph1->setObjectName(QStringLiteral("VLGraph"));
    auto* board = new QVBoxLayout(picBoard);
    board->setContentsMargins(0, 0, 0, 0);
    board->addWidget(VLGraph1);
    auto* list = new QVBoxLayout(pnlList);
    list->setContentsMargins(4, 4, 4, 4);
    list->addWidget(picBoard);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(pnlTop);
    // The stretch of 1 gives all additional height to the chart; the option panel keeps its own.
    outer->addWidget(pnlList, 1);
}

// The "tag" property holds the colour as decimal text and is what loadOptions and chooseColor read
// back; the style sheet only paints it. Setting one without the other would make the button show a
// colour that the chart does not use.
void FrmVLGraph::showColor(int index, long bgr)
{
    btnColor[index]->setProperty("tag", QString::number(bgr));
    btnColor[index]->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                                       .arg(ColorFromWin(bgr).name()));
}

// Puts each stored option into its control and into the chart, so both start equal. Nothing is
// drawn here; the first drawing comes with RefreshGraph.
void FrmVLGraph::loadOptions()
{
    // Not shown yet: the handlers neither save nor draw.
    txtTitle->setText(cfg::Get(QString::fromUtf8(cfg::kGraphPrintTitle)));
    // A stored 0 or a text without a number becomes 1 column, and 40000 becomes 32767. The stored
    // text itself is not corrected.
    const long cols = wholeNumber(option("MaxCols", "50"), LONG_MIN, SHRT_MAX);
    htMax[0]->setText(QString::number(cols < 1 ? 1 : cols));
    VLGraph1->SetColumnsPerPage(int(cols < 1 ? 1 : cols));
    const long bottom = wholeNumber(option("MGBottom", "500"));
    htMax[2]->setText(QString::number(bottom));
    VLGraph1->SetBottomMargin(bottom);
    // Only a value that rounds to 1 ticks the box; "-1" and "2" leave it clear.
    for (int i = 0; i < 4; ++i) chkGrpStat[i]->setChecked(wholeNumber(option(kOptionKeys[i], kOptionDefaults[i])) == 1);
    VLGraph1->SetShowValues(chkGrpStat[0]->isChecked());
    VLGraph1->SetShowHLines(chkGrpStat[1]->isChecked());
    VLGraph1->SetFillBars(chkGrpStat[2]->isChecked());
    VLGraph1->SetRotateLabels(chkGrpStat[3]->isChecked());
    VLGraph1->FillGraphTypeList(cboGraphType);
    const long g = wholeNumber(option("GraphType", "0"));
    // The list has to be filled first, because its count is the upper limit. An index outside it
    // is ignored, leaving the entry and the chart type as they were.
    if (g >= 0 && g < cboGraphType->count()) {
        cboGraphType->setCurrentIndex(int(g));
        VLGraph1->SetGraphType(g);
    }
    VLGraph1->FillDataUnitList(cboUnit);
    const long u = wholeNumber(option("DataUnit", "0"));
    if (u >= 0 && u < cboUnit->count()) {
        cboUnit->setCurrentIndex(int(u));
        VLGraph1->SetDataUnit(u);
    }
    // Limited to 24 bits, so a damaged setting still gives a colour. The chart then takes its
    // colours from the button tags and thus gets the limited values.
    for (int i = 0; i < 2; ++i) showColor(i, wholeNumber(option(kColorKeys[i], kColorDefaults[i]), 0, 0xFFFFFF));
    VLGraph1->SetBarColor(btnColor[0]->property("tag").toString().toLong());
    VLGraph1->SetLineColor(btnColor[1]->property("tag").toString().toLong());
    m_page = 1;
}

// Wires controls to handlers. Typing in a number box only stores the value; the chart takes it on
// Enter or the refresh button, so half-typed numbers are not drawn.
void FrmVLGraph::connectEvents()
{
    // The window context makes the key work whichever control has the focus. The shortcut is a
    // child of the window and goes with it.
    auto key = [this](const QKeySequence& seq, auto act) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, act);
    };
    key(QKeySequence(Qt::Key_F7), [this] { PrintGraph(); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    connect(btnPrint, &QPushButton::clicked, this, &FrmVLGraph::PrintGraph);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdRefresh, &QToolButton::clicked, this, &FrmVLGraph::RefreshGraph);
    for (int i : {0, 2}) {
        connect(htMax[i], &QLineEdit::returnPressed, this, &FrmVLGraph::RefreshGraph);
        connect(htMax[i], &QLineEdit::textChanged, this, [this, i] { numberChanged(i); });
    }
    connect(cmdMovePage[0], &QPushButton::clicked, this, [this] { movePage(-1); });
    connect(cmdMovePage[1], &QPushButton::clicked, this, [this] { movePage(1); });
    for (int i = 0; i < 4; ++i) connect(chkGrpStat[i], &QCheckBox::toggled, this, [this, i] { optionClicked(i); });
    // Stores the index, sets it and redraws the current page. The paging controls are not touched,
    // as the number of items per page stays the same.
    connect(cboGraphType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!isVisible()) return;
        saveOption("GraphType", QString::number(index));
        VLGraph1->SetGraphType(index);
        VLGraph1->Redraw(m_page);
    });
    connect(cboUnit, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!isVisible()) return;
        saveOption("DataUnit", QString::number(index));
        VLGraph1->SetDataUnit(index);
        VLGraph1->Redraw(m_page);
    });
    for (int i = 0; i < 2; ++i) connect(btnColor[i], &QPushButton::clicked, this, [this, i] { chooseColor(i); });
    // Stored at each change of the text; the chart is not redrawn, since the title is read from
    // the box when printing.
    connect(txtTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (isVisible()) cfg::Save(QString::fromUtf8(cfg::kGraphPrintTitle), text);
    });
}

// Keeps m_page; the next RefreshGraph brings it into the range of the new data.
void FrmVLGraph::ClearGraph()
{
    lblDataCnt->clear();
    VLGraph1->ClearData();
}

// The count label is not updated per item; ReDrawGraph must follow the last one.
void FrmVLGraph::AddData(double value, const QString& label) { VLGraph1->AddItem(value, label); }

void FrmVLGraph::ReDrawGraph()
{
    lblDataCnt->setText(QStringLiteral("총 ") + QString::number(VLGraph1->DataCount()) + QStringLiteral("건"));
    RefreshGraph();
}

// Both settings are applied before PageCount is asked, because the items per page decide it. With
// 120 items at 50 a page there are 3 pages, so a page of 4 becomes 3 and one of 0 becomes 1.
void FrmVLGraph::RefreshGraph()
{
    WaitCursor wait;
    // An empty box counts as 1 here; the text in the box is left alone.
    VLGraph1->SetColumnsPerPage(int(wholeNumber(htMax[0]->text(), 1, SHRT_MAX)));
    VLGraph1->SetBottomMargin(wholeNumber(htMax[2]->text(), 0));
    const int pages = VLGraph1->PageCount();
    if (m_page >= pages) m_page = pages;
    else if (m_page <= 1) m_page = 1;
    // Each button is off at its end of the range, so a click cannot ask for a page outside it.
    cmdMovePage[0]->setEnabled(m_page > 1);
    cmdMovePage[1]->setEnabled(m_page < pages);
    lblPage->setText(QString::number(m_page) + QLatin1Char('/') + QString::number(pages));
    VLGraph1->Redraw(m_page);
}

// Steps without a check and relies on RefreshGraph to bring the page back into range.
void FrmVLGraph::movePage(int step)
{
    m_page += step;
    RefreshGraph();
}

// Runs at every change of the text, for both boxes, which share the lower limit of 1. The rounded
// number is stored: "2.5" is saved as "2". Deleting the last digit gives 0, so the message appears
// and the box goes to 1.
void FrmVLGraph::numberChanged(int index)
{
    if (!isVisible() || m_resetting) return;
    const long x = wholeNumber(htMax[index]->text());
    if (x >= 1) {
        saveOption(kNumberKeys[index], QString::number(x));
        return;
    }
    ShowInfoMsg(QStringLiteral("1이상의 수치만 입력가능합니다."));
    // setText emits textChanged at once and would enter this handler again; the flag makes that
    // call return, and the 1 is stored once, below.
    m_resetting = true;
    htMax[index]->setText(QStringLiteral("1"));
    m_resetting = false;
    saveOption(kNumberKeys[index], QStringLiteral("1"));
}

void FrmVLGraph::optionClicked(int index)
{
    if (!isVisible()) return;
    const bool ticked = chkGrpStat[index]->isChecked();
    switch (index) {
    case 0: VLGraph1->SetShowValues(ticked); break;
    case 1: VLGraph1->SetShowHLines(ticked); break;
    case 2: VLGraph1->SetFillBars(ticked); break;
    default: VLGraph1->SetRotateLabels(ticked); break;
    }
    saveOption(kOptionKeys[index], ticked ? QStringLiteral("1") : QStringLiteral("0"));
    VLGraph1->Redraw(m_page);
}

void FrmVLGraph::chooseColor(int index)
{
    const QString name = QString::fromUtf8(kColorKeys[index]);
    const long chosen = SelectColor(*m_dialog, name + QStringLiteral(" 선택"), btnColor[index]->property("tag").toString().toLong());
    // -1 means no colour was chosen. It cannot be mistaken for one, as colours are not negative,
    // and nothing is changed or stored.
    if (chosen == -1) return;
    showColor(index, chosen);
    saveOption(kColorKeys[index], QString::number(chosen));
    if (index == 0) VLGraph1->SetBarColor(chosen);
    else VLGraph1->SetLineColor(chosen);
    VLGraph1->Redraw();
}

// Uses the title as it stands in the box now. The result is the chart's; F7 and the button do not
// look at it.
bool FrmVLGraph::PrintGraph() { return VLGraph1->PrintGraph(txtTitle->text()); }

} // namespace cashbook
