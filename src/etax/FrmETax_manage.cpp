/*
 * Lists the invoices of one office for a period, a buyer's number and an acceptance state, and
 * works on that list. Buttons, function keys and changed combo boxes lead to the same few methods;
 * Query splits the chosen office into number and name, and RefreshList checks the membership
 * before it fills the grid. DeleteRow, PrintList and ExportList then work on what the grid holds.
 * Membership and the service connection belong to the shared g_oETaxDB, which may be null and is
 * tested before each use.
 */
#include "etax/FrmETax_manage.h"
#include "etax/ETaxManageLogic.h"

#include "controls/FormHelpers.h"
#include "controls/ZRTerm.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "printing/cFpPreview.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

namespace etax {

namespace {
const QString kUnit = QStringLiteral("FrmETax_manage");
constexpr int kWidth = 15300;
constexpr int kHeight = 9195;
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// The controls have to exist before they are given values. The combo boxes get their first
// selection while the window is still hidden, so their change handlers run no query yet;
// firstShown starts the first one.
FrmETax_manage::FrmETax_manage(QWidget* parent) : ListWindow(parent, kUnit, kWidth, kHeight)
{
    setWindowTitle(QStringLiteral("전자계산서 관리"));
    buildLayout();
    SetFormStyle(this, true);
    hmDate->ToDay();
    cmbAdmission->setCurrentIndex(0);
    txtCompNo->clear();
    FillBPlaceLocal();
    InitManageSheet(list());
    watchGrid(spList);
}

FrmETax_manage::~FrmETax_manage() = default;

// Valid once buildLayout has created spList; the constructor keeps to that order.
spread::Spread& FrmETax_manage::list() { return spList->spread(); }

void FrmETax_manage::buildLayout()
{
    auto label = [](QWidget* parent, const QString& text) { return new QLabel(text, parent); };

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::StyledPanel);
    cboBPlace = new QComboBox(pnlTop);
    cboBPlace->setObjectName(QStringLiteral("cboBPlace"));
    cboBPlace->setMinimumWidth(TwipsToPx(3300));
    btnETaxPwdChange = MakeButton(pnlTop, "btnETaxPwdChange", QStringLiteral("전자계산서용 암호변경"));
    hmDate = new ZRTerm(pnlTop);
    hmDate->setObjectName(QStringLiteral("hmDate"));
    // Pins the period control to the size it gave itself, so the row's layout neither stretches
    // nor squeezes it.
    hmDate->setFixedSize(hmDate->size());
    txtCompNo = new QLineEdit(pnlTop);
    txtCompNo->setObjectName(QStringLiteral("txtCompNo"));
    txtCompNo->setFixedWidth(TwipsToPx(1500));
    // Sends the box's events through eventFilter, which looks for the moment it gets the focus.
    txtCompNo->installEventFilter(this);
    cmbAdmission = new QComboBox(pnlTop);
    cmbAdmission->setObjectName(QStringLiteral("cmbAdmission"));
    // The order of the entries is their meaning: RefreshList passes the index on as the admission
    // filter, 0 for all, 1 not approved, 2 approved, 3 returned. A new entry in the middle would
    // shift the numbers behind it.
    cmbAdmission->addItems({QStringLiteral("전체"), QStringLiteral("비승인"), QStringLiteral("승인"), QStringLiteral("반송")});
    btnRecDel = MakeButton(pnlTop, "btnRecDel", QStringLiteral("삭제 F4"));
    btnExcel = MakeButton(pnlTop, "btnExcel", QStringLiteral("엑셀 F8"));
    btnQuery = MakeButton(pnlTop, "btnQuery", QStringLiteral("조회 F5"));
    btnPrint = MakeButton(pnlTop, "btnPrint", QStringLiteral("인쇄 F7"));
    btnClose = MakeButton(pnlTop, "btnClose", QStringLiteral("닫기 &C"));

    auto* first = new QHBoxLayout;
    first->addWidget(label(pnlTop, QStringLiteral("공급자:")));
    first->addWidget(cboBPlace);
    first->addWidget(btnETaxPwdChange);
    first->addStretch();
    for (QPushButton* b : {btnRecDel, btnExcel, btnQuery, btnPrint, btnClose}) first->addWidget(b);
    auto* second = new QHBoxLayout;
    second->addWidget(label(pnlTop, QStringLiteral("기간:")));
    second->addWidget(hmDate);
    second->addWidget(label(pnlTop, QStringLiteral("거래처 사업자 번호:")));
    second->addWidget(txtCompNo);
    second->addWidget(label(pnlTop, QStringLiteral("승인:")));
    second->addWidget(cmbAdmission);
    second->addStretch();
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(4, 3, 4, 3);
    top->addLayout(first);
    top->addLayout(second);

    spList = makeListPanel(pnlList);
    stackPanels({pnlTop, pnlList}, pnlList);

    connect(btnQuery, &QPushButton::clicked, this, &FrmETax_manage::Query);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmETax_manage::DeleteRow);
    connect(btnPrint, &QPushButton::clicked, this, &FrmETax_manage::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &FrmETax_manage::ExportList);
    connect(btnETaxPwdChange, &QPushButton::clicked, this, &FrmETax_manage::ChangePassword);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    for (QComboBox* c : {cboBPlace, cmbAdmission})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Filling the lists in the constructor also changes the index; without this test each
            // such change would query, and could open the login window, before the window is up.
            if (isVisible()) Query();
        });
    connect(txtCompNo, &QLineEdit::returnPressed, this, &FrmETax_manage::Query);
    addKey(Qt::Key_F3, [this] { hmDate->setFocus(Qt::ShortcutFocusReason); });
    addKey(Qt::Key_F4, [this] { DeleteRow(); });
    addKey(Qt::Key_F5, [this] { Query(); });
    addKey(Qt::Key_F7, [this] { PrintList(); });
    addKey(Qt::Key_F8, [this] { ExportList(); });
}

bool FrmETax_manage::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the buyer's number selects it, so a new one replaces it.
    if (watched == txtCompNo && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtCompNo, [box = txtCompNo] { box->selectAll(); });
    // The event is passed on in either case, so the box still handles its focus normally.
    return ListWindow::eventFilter(watched, event);
}

void FrmETax_manage::FillBPlaceLocal()
{
    try {
        // "number name" per office, ordered by name; the item data is the code.
        FillOfficeCombo(cboBPlace, false, true);
        // An index of -1 means no selection; officeNumber then works on an empty text.
        cboBPlace->setCurrentIndex(cboBPlace->count() > 0 ? 0 : -1);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("FillBPlaceLocal"), UnitKind::Form, kUnit);
    }
}

// The entry reads "number name", so "123-45-67890 ABC" gives "123-45-67890". The number is taken
// from the text, not from the item data, which holds the office code.
QString FrmETax_manage::officeNumber() const { return GetFirstWord(cboBPlace->currentText()); }

void FrmETax_manage::firstShown()
{
    // The first activation lists today's invoices once the window stands.
    QTimer::singleShot(0, this, [this] { Query(); });
}

void FrmETax_manage::released()
{
    // Ends the connection that the queries and the password change of this window may have used.
    if (g_oETaxDB) g_oETaxDB->ETaxDBClose();
}

void FrmETax_manage::focusGrid()
{
    // The grid takes the focus only while it can be seen; callers need no test of their own.
    if (spList->isVisible()) spList->setFocus(Qt::OtherFocusReason);
}

void FrmETax_manage::Query()
{
    const QString text = cboBPlace->currentText();
    // Both halves come from the one text read above: "123-45-67890 ABC" is passed as the number
    // "123-45-67890" and the name "ABC".
    RefreshList(GetFirstWord(text), GetAfterFirstWord(text));
    if (list().maxRows() > 0) focusGrid();
}

void FrmETax_manage::RefreshList(const QString& sCompSN, const QString& sCompName)
{
    spread::Spread& sp = list();
    // The old rows go first, so that a return below leaves an empty grid and not the invoices of
    // the office chosen before.
    sp.setMaxRows(0);
    if (!g_oETaxDB) return;
    // A number already verified goes straight to the query. Otherwise a business that never joined
    // gets a message, and one that joined has to prove its password in the member window; if that
    // fails, nothing is queried.
    if (!g_oETaxDB->IsPassMember(sCompSN)) {
        if (!g_oETaxDB->IsJoinedMember(sCompSN)) {
            ShowInfoMsg(QStringLiteral("전자계산서에 가입되지 않은 사업장입니다.") + kCrLf + sCompSN);
            return;
        }
        if (!ShowETaxMemberWindow(sCompSN, sCompName)) return;
    }
    WaitCursor wait;
    // Drawing is off while the rows are filled. The catch below keeps an error from skipping the
    // line that turns it on again.
    sp.setReDraw(false);
    const int remembered = sp.activeRow();
    ManageQuery q;
    q.from = hmDate->Text1();
    q.to = hmDate->Text2();
    // An empty selection has index -1 and counts as 0, which is "all".
    q.admission = std::max(0, cmbAdmission->currentIndex());
    q.buyerNumber = txtCompNo->text();
    q.officeNumber = sCompSN;
    long n = 0;
    try {
        n = FillManageList(sp, q, remembered);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("RefreshList"), UnitKind::Form, kUnit);
    }
    if (n == 0 && isVisible()) ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
    sp.setReDraw(true);
}

void FrmETax_manage::DeleteRow()
{
    spread::Spread& sp = list();
    const int row = sp.activeRow();
    const long idx = ManageRowIdx(sp, row);
    // An index of 0 means that the active row stands for no invoice that could be deleted.
    if (idx == 0) {
        ShowInfoMsg(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
        focusGrid();
        return;
    }
    QString question = QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?");
    // State 2 is an invoice the buyer has approved; it can still be deleted, but the question says
    // so first.
    if (sp.text(MngAdmission, row) == QLatin1String("2"))
        question = QStringLiteral("상대방이 승인한 자료입니다.") + kCrLf + kCrLf + question;
    if (AskYesNo(question) != msg::vbYes) {
        focusGrid();
        return;
    }
    UnitResult r;
    // The row leaves the grid only after the service data is gone. On any other answer the grid
    // stays as it was, and r carries the details for the message.
    if (DeletePublished(idx, officeNumber(), &r) != ManageDelete::Deleted) {
        TellWriteNotDone(r,
                         QStringLiteral("자료를 삭제 할 수 없습니다.") + kCrLf + kCrLf
                             + QStringLiteral("이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."),
                         QStringLiteral("자료 삭제"), true);
        return;
    }
    // Takes out the one row without a new query, so the rest of the list keeps its place.
    SpreadDelRow(sp, row, true, true);
    focusGrid();
}

void FrmETax_manage::PrintList()
{
    if (!g_oFpPreview) return;
    g_oFpPreview->SpreadPreview(*spList, kUnit, windowTitle(), g_sOfficeName,
                                QStringLiteral("( 검색기간: ") + hmDate->Text1() + QStringLiteral(" ~ ") + hmDate->Text2()
                                    + QStringLiteral(" )"),
                                2, 0.4, 0.3, 0.5, 0.5, true, 1, QString(), false);
}

QString FrmETax_manage::ExportList() { return ExportToExcelFile(list(), QStringLiteral("Sheet1"), true, false, false, true, true); }

void FrmETax_manage::ChangePassword()
{
    if (!g_oETaxDB) return;
    const QString number = officeNumber();
    // Either answer is enough: a number verified in this run is not looked up again, and a joined
    // one may change its password without logging in here.
    if (!g_oETaxDB->IsPassMember(number) && !g_oETaxDB->IsJoinedMember(number)) {
        ShowInfoMsg(QStringLiteral("전자계산서에 가입되지 않은 사업장이기 때문에 암호변경이 필요없습니다.") + kCrLf + kCrLf + number);
        return;
    }
    // The callback sets the number by property name, so this code needs no header of that window.
    // It holds number by reference and therefore has to run before this method returns.
    ShowETaxWindow(QStringLiteral("FrmETaxPwdCng"), [&number](QWidget* w) {
        w->setProperty("m_sCompSN", number);
        return true;
    });
}

} // namespace etax
