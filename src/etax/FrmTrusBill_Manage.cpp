/*
 * Runs a list window that asks the TrusBill relay for issued invoices and acts on the rows that
 * come back. A query turns the chosen conditions into relay codes, obtains a login, fetches an XML
 * answer and hands it to the functions of trusbilllist, which fill the grid and later read its
 * ticks. Sending, printing and exporting all work from that same grid. m_busy and the enabled
 * state of the buttons guard against starting a query or a transmission while one is under way.
 */
#include "etax/FrmTrusBill_Manage.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "core/AppState.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/modGoURL.h"
#include "etax/FrmTrusBill_Login.h"
#include "etax/TrusBillStatusList.h"
#include "etax/modTrusBill.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "platform/AppDefaults.h"
#include "printing/cFpPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

using namespace trusbilllist;

namespace {

const QString kName = QStringLiteral("FrmTrusBill_Manage");
constexpr int kWidthTwips = 15300;
constexpr int kHeightTwips = 9195;
constexpr int kTopTwips = 900;
// A list item shows its label and carries the relay's code as its data, so
// the code is never seen (nor cut off) in the list.
void addCodedItems(QComboBox* combo, std::initializer_list<std::pair<const char*, const char*>> items)
{
    for (const auto& [label, code] : items) combo->addItem(QString::fromUtf8(label), QString::fromLatin1(code));
}

// With nothing selected currentData is an invalid QVariant, so the code comes back as an empty
// string.
QString itemCode(const QComboBox* combo) { return combo->currentData().toString(); }

} // namespace

FrmTrusBill_Manage::FrmTrusBill_Manage(QWidget* parent) : ListWindow(parent, kName, kWidthTwips, kHeightTwips)
{
    setWindowTitle(QStringLiteral("전자세금계산서(트러스빌)"));
    // Creates spList, hmDate and the lists. The calls below use them without a null test, so
    // nothing that touches a control may move above this line.
    buildLayout();
    SetFormStyle(this, true);
    SetupStatusGrid(list());
    hmDate->ThisMonth();
    fillLists();
    connectGrid();
}

FrmTrusBill_Manage::~FrmTrusBill_Manage() = default;

spread::Spread& FrmTrusBill_Manage::list() { return spList->spread(); }

void FrmTrusBill_Manage::buildLayout()
{
    const auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };
    const auto combo = [](QWidget* parent, const char* name, int widthTwips) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        // The codes after the blanks stay out of the visible part of the box.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setFixedWidth(TwipsToPx(widthTwips));
        return c;
    };

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    pnlTop->setFixedHeight(TwipsToPx(kTopTwips));
    hmDate = new ZRTerm(pnlTop);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    // Pins the control at the size it gave itself, so the row layout can neither stretch nor
    // squeeze it.
    hmDate->setFixedSize(hmDate->size());
    cmbStatus = combo(pnlTop, "cmbStatus", 1300);
    cmbVatType = combo(pnlTop, "cmbVatType", 1300);
    txtCompNo = new QLineEdit(pnlTop);
    txtCompNo->setObjectName(QStringLiteral("txtCompNo"));
    QFont compNoFont(QStringLiteral("굴림"));
    compNoFont.setPointSizeF(9.75);
    txtCompNo->setFont(compNoFont);
    txtCompNo->setFixedWidth(TwipsToPx(1700));
    // Sends the box's events through eventFilter, which formats the number when the focus leaves.
    txtCompNo->installEventFilter(this);
    cmbNts = combo(pnlTop, "cmbNts", 1300);
    lblPubType = label(pnlTop, QStringLiteral("발행구분:"));
    // Hidden but still read: QueryStatus takes its index as the kind of document to ask for.
    cmbPubType = combo(pnlTop, "cmbPubType", 1500);
    // Every query asks for sales documents.
    lblPubType->hide();
    cmbPubType->hide();

    chkSelectAll = new QCheckBox(QStringLiteral("전체선택(&A)"), pnlTop);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    btnQuery = MakeButton(pnlTop, "btnQuery", QStringLiteral("조회 F5  "));
    btnNtsSend = MakeButton(pnlTop, "btnNtsSend", QStringLiteral("국세청전송      "));
    btnPrint = MakeButton(pnlTop, "btnPrint", QStringLiteral("인쇄 F7  "));
    btnExcel = MakeButton(pnlTop, "btnExcel", QStringLiteral("엑셀 F8  "));
    btnTrusBill = MakeButton(pnlTop, "btnTrusBill", QStringLiteral("트러스빌 홈페이지        "));
    QFont bold = btnTrusBill->font();
    bold.setBold(true);
    btnTrusBill->setFont(bold);
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C   "));

    auto* conditions = new QHBoxLayout;
    const std::pair<const char*, QWidget*> fields[] = {
        {"발행일자:", hmDate}, {"상태:", cmbStatus}, {"과세구분:", cmbVatType},
        {"거래처 사업자번호:", txtCompNo}, {"국세청전송상태:", cmbNts},
    };
    for (const auto& [caption, field] : fields) {
        conditions->addWidget(label(pnlTop, QString::fromUtf8(caption)));
        conditions->addWidget(field);
    }
    conditions->addWidget(lblPubType);
    conditions->addWidget(cmbPubType);
    conditions->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSelectAll);
    buttons->addStretch();
    for (QPushButton* b : {btnQuery, btnNtsSend, btnPrint, btnExcel, btnTrusBill, btnClose}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    top->setSpacing(2);
    top->addLayout(conditions);
    top->addLayout(buttons);

    spList = makeListPanel(pnlList);
    stackPanels({pnlTop, pnlList}, pnlList);

    connect(btnQuery, &QPushButton::clicked, this, [this] { QueryStatus(); });
    connect(btnNtsSend, &QPushButton::clicked, this, &FrmTrusBill_Manage::SendToNts);
    connect(btnPrint, &QPushButton::clicked, this, &FrmTrusBill_Manage::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &FrmTrusBill_Manage::ExportList);
    connect(btnTrusBill, &QPushButton::clicked, this, &FrmTrusBill_Manage::OpenTrusBillSite);
    connect(btnClose, &QPushButton::clicked, this, &FrmTrusBill_Manage::closeWindow);
    // clicked, unlike toggled, fires only for the user's own action, so code that calls setChecked
    // would leave the ticks of the rows alone.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool ticked) { TickAll(list(), ticked); });
    // The window sees these keys before its controls.
    addKey(Qt::Key_F5, [this] { QueryStatus(); });
    addKey(Qt::Key_F7, [this] { PrintList(); });
    addKey(Qt::Key_F8, [this] { ExportList(); });
}

// The lists are read in two ways. cmbStatus and cmbNts carry a code with each item, while
// cmbVatType and cmbPubType carry none and are read by position, so a change in their order needs
// the same change in kVatCodes and kPubCodes of QueryStatus.
void FrmTrusBill_Manage::fillLists()
{
    cmbStatus->clear();
    addCodedItems(cmbStatus, {{"전    체", "01"}, {"미 확 인", "30"}, {"미 승 인", "35"}, {"수신승인", "50"},
                              {"수신거부", "60"}, {"취소요청", "65"}, {"발행취소", "99"}});
    cmbVatType->clear();
    cmbVatType->addItems({QStringLiteral("전    체"), QStringLiteral("과    세"), QStringLiteral("면    세"),
                          QStringLiteral("영    세")});
    cmbNts->clear();
    // The two blanks of the first item stand for no filter and must equal kAllNts in
    // TrusBillStatusList.cpp; otherwise they would be compared with each invoice's state and hide
    // the rows. This choice is not part of the request: it is applied while the answer fills the
    // grid, so a change takes effect with the next query.
    addCodedItems(cmbNts, {{"전    체", "  "}, {"전송불가", "00"}, {"미 전 송", "10"}, {"전송요청", "11"},
                           {"접 수 중", "20"}, {"전송성공", "30"}, {"전송실패", "40"}});
    cmbPubType->clear();
    cmbPubType->addItems({QStringLiteral("전체"), QStringLiteral("매출"), QStringLiteral("매입"),
                          QStringLiteral("매출(역발행)"), QStringLiteral("매입(역발행)")});
    // Position 1 becomes "S" through kPubCodes in QueryStatus.
    cmbPubType->setCurrentIndex(1);
    cmbStatus->setCurrentIndex(0);
    cmbVatType->setCurrentIndex(0);
    cmbNts->setCurrentIndex(0);
    txtCompNo->clear();
    // Connected after the first selections: no query while the window loads.
    connect(cmbStatus, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible()) QueryStatus(true);
    });
    connect(cmbVatType, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible()) QueryStatus();
    });
}

// A click flips one row and a dragged block sets a range. The two sort handlers work as a pair
// through m_totalParked: the first puts the last row aside, the second brings it back below the
// sorted rows.
void FrmTrusBill_Manage::connectGrid()
{
    spread::Spread& sp = list();
    connect(&sp, &spread::Spread::Click, this, [this](int, int row) { FlipTick(list(), row); });
    connect(&sp, &spread::Spread::BlockSelected, this,
            [this](int, int row, int, int row2) { TickBlock(list(), row, row2); });
    // The total row stays last whatever the sort.
    connect(&sp, &spread::Spread::BeforeUserSort, this, [this](int, int, int&) {
        // An empty grid has no total row to put aside. The flag remembers that, so AfterUserSort
        // does not restore a row that was not saved.
        m_totalParked = list().maxRows() > 0;
        if (m_totalParked) SaveLastRow(list());
    });
    connect(&sp, &spread::Spread::AfterUserSort, this, [this](int) {
        if (!m_totalParked) return;
        m_totalParked = false;
        spread::Spread& s = list();
        RestoreLastRow(s);
        // Column -1 addresses the whole row, the row header included, which is why column 0 is set
        // back to normal weight afterwards.
        s.setFontBold(-1, s.maxRows(), true);
        if (s.rowHeadersShow()) s.setFontBold(0, s.maxRows(), false);
    });
    watchGrid(spList, true);
}

void FrmTrusBill_Manage::QueryStatus(bool fromStatusList)
{
    // F5 and the two lists call this directly, past the disabled button, so the state is tested
    // here as well.
    if (!btnQuery->isEnabled() || m_busy) return;
    // F5 does not move the focus, so the box may still hold a number that eventFilter has not
    // formatted.
    txtCompNo->setText(FormatRegNo(txtCompNo->text()));
    // Emptied before the login and the request, so that a refused login or a failed request leaves
    // no rows from earlier conditions on screen.
    list().setMaxRows(0);
    if (!modTrusBill::EnsureTrusBillLogin(0)) return;

    m_busy = true;
    btnQuery->setEnabled(false);
    if (fromStatusList) cmbStatus->setEnabled(false);
    {
        WaitCursor wait;
        static const char* const kVatCodes[] = {"", "T", "N", "Z"};
        static const char* const kPubCodes[] = {"TOT", "S", "R", "RS", "RR"};
        // The position selects the code: 2 (면세) gives "N", and 0 gives an empty code for all
        // kinds. A list without a selection reports -1, which the clamp turns into 0.
        const int vat = std::clamp(cmbVatType->currentIndex(), 0, 3);
        const int pub = std::clamp(cmbPubType->currentIndex(), 0, 4);
        QString from = hmDate->Text1(), to = hmDate->Text2(), coRegNo = txtCompNo->text();
        // The relay gets bare digits: 2024-05-01 goes out as 20240501, and 123-45-67890 as
        // 1234567890.
        from.remove(QLatin1Char('-'));
        to.remove(QLatin1Char('-'));
        coRegNo.remove(QLatin1Char('-'));
        QString answer;
        // An empty path means there is no answer to show; the grid then stays empty.
        const QString path =
            modTrusBill::GetEbillStatus(from, to, QString::fromLatin1(kVatCodes[vat]), coRegNo, itemCode(cmbStatus),
                                        QString::fromLatin1(kPubCodes[pub]), &answer);
        if (!path.isEmpty()) FillFromXml(answer);
    }
    // Cleared only after the grid is filled, so a query started by an event during the request or
    // the filling is dropped by the test at the top.
    m_busy = false;
    btnQuery->setEnabled(true);
    cmbStatus->setEnabled(true);
}

// FillStatusRows returns an empty text on success, so a box appears only for an answer that could
// not be parsed. An answer without invoices is not an error.
void FrmTrusBill_Manage::FillFromXml(const QString& answer)
{
    const QString error = FillStatusRows(list(), answer, itemCode(cmbNts));
    if (!error.isEmpty()) msg::showBox(error, QString(), msg::vbOKOnly);
}

QString FrmTrusBill_Manage::FormatRegNo(const QString& text) { return trusbilllist::FormatRegNo(text); }

void FrmTrusBill_Manage::SendToNts()
{
    if (!btnNtsSend->isEnabled()) return;
    if (!modTrusBill::EnsureTrusBillLogin(0)) return;
    btnNtsSend->setEnabled(false);
    // Collected before the closing QueryStatus, which empties the grid and the ticks with it.
    const QStringList codes = UnsentTickedCodes(list());
    if (codes.isEmpty()) {
        // Nothing goes to the relay: the login made for it is let go.
        modTrusBill::ReleaseConnector();
        ShowInfoMsg(QStringLiteral("국세청 전송 가능한 내역이 없습니다.\r\n\r\n국세청전송상태가 [미전송]인 항목을 선택해주세요."));
    } else {
        WaitCursor wait;
        modTrusBill::NtsSend(codes);
    }
    btnNtsSend->setEnabled(true);
    // Runs whether or not anything was sent. It asks for a login of its own, and the rows it
    // brings back start unticked.
    QueryStatus();
}

bool FrmTrusBill_Manage::PrintList()
{
    // Without a preview object nothing is printed and the caller gets false, with no message.
    if (!g_oFpPreview) return false;
    // The heading takes the period from hmDate at the moment of printing.
    return g_oFpPreview->SpreadPreview(*spList, kName, windowTitle(), g_sOfficeName,
                                       QStringLiteral("( 검색기간: ") + hmDate->Text1() + QStringLiteral(" ~ ")
                                           + hmDate->Text2() + QStringLiteral(" )"),
                                       2, 0.4, 0.3, 0.5, 0.5, true, 1, QString(), false);
}

QString FrmTrusBill_Manage::ExportList()
{
    return ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true);
}

void FrmTrusBill_Manage::OpenTrusBillSite()
{
    const QString question = QStringLiteral("트러스빌 홈페이지로 이동하시겠습니까?");
    const QString site = FrmTrusBill_Login::SiteAddress(QString());
    // With a site set, the question is handed to GoURL together with the address. Without one it
    // is asked here, and a yes leads to the message naming the settings file and the entry to fill
    // in.
    if (!site.isEmpty()) {
        GoURL(site, question);
        return;
    }
    if (msg::showBox(question, QString(), msg::vbQuestion | msg::vbYesNo) == msg::vbNo) return;
    ShowInfoMsg(QStringLiteral("트러스빌 홈페이지 주소가 설정되어 있지 않습니다.\r\n\r\n설정 파일 ") + defaults::FilePath()
                + QStringLiteral("의 [Config] 항목 TrusBillURL에 주소를 입력하세요."));
}

void FrmTrusBill_Manage::closeWindow()
{
    // Inside the main window the form sits in an MDI frame, and the frame is what has to close;
    // standing alone, the form closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// Only looks on: the focus event still travels to the base class. A number that fails the check
// empties the box, because FormatRegNo then returns an empty string.
bool FrmTrusBill_Manage::eventFilter(QObject* watched, QEvent* e)
{
    // The partner number is checked when the user leaves its box (not when a
    // message box of the window takes the focus away).
    if (watched == txtCompNo && e->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        txtCompNo->setText(FormatRegNo(txtCompNo->text()));
    return ListWindow::eventFilter(watched, e);
}

