/*
 * Edits one estimate: a header of single fields above a grid of lines, with the total also written
 * out in Korean words. While a code is shown, a header field is saved by itself when it is left:
 * its value on entry is remembered, compared on leaving, and a difference goes through
 * headerFieldLeft to UpdateMaster. Without a code nothing is written from the header. m_doc holds
 * the loaded estimate that changes and the delete are made against, and m_loading keeps a load
 * from being taken for user input. DispData replaces what is shown, and NewEstimate and a newly
 * found customer clear it.
 */
#include "estimates/FrmSlip_esti.h"

#include "controls/CommandGate.h"
#include "controls/DateBox.h"
#include "controls/FocusVisit.h"
#include "controls/FormHelpers.h"
#include "controls/TabOrder.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/text/CKoreanString.h"
#include "core/text/Cp949.h"
#include "core/text/mdlCommonVL.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FindPick.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modFrmCtrl.h"
#include "documents/DocumentForm.h"
#include "estimates/EstimateStore.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/MasterFormParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QValidator>

namespace estimates {

namespace {

const QString kFormName = QStringLiteral("FrmSlip_esti");
const QString kPickWindow = QStringLiteral("FrmEsti_sel");
const QString kOptionWindow = QStringLiteral("FrmSlip_esti_prnopt");
// The unit the header's load errors are reported under.
const QString kLoadUnit = QStringLiteral("FrmEstimateNew");

constexpr int kHangul = 10;
constexpr int kMinWidthTwips = 4635;
constexpr int kMinHeightTwips = 4635;
constexpr int kRaisedHeightTwips = 5000;

QRect twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

// A free-text combo holds at most its column's width in CP949 bytes.
class ByteLimit : public QValidator {
public:
    ByteLimit(int bytes, QObject* parent) : QValidator(parent), m_bytes(bytes) {}
    State validate(QString& input, int&) const override
    {
        // Invalid, not Intermediate, makes the edit field refuse the keystroke that would go over.
        // The count is in bytes: a Hangul syllable takes two in CP949, so a limit of 20 admits ten
        // of them.
        return cp949::byteLength(input) <= m_bytes ? Acceptable : Invalid;
    }

private:
    int m_bytes;
};

} // namespace

FrmSlip_esti::FrmSlip_esti(QWidget* parent) : QWidget(parent)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("견적서"));
    // The total moves with the stored lines inside each of their changes.
    m_doc.setFigures(EstimateFigures(&m_storedTotal), true);
    pick::ListenToOfficeSaves(this, this);
    resize(TwipsToPx(11055), TwipsToPx(8790));
    buildControls();
    wireEvents();

    // Load, in its order.
    SetFormStyle(this, true);
    fbCust->setFilterVal(QStringLiteral("1"));
    m_sealPath.clear();
    picSign->clear();
    // A missing supplier does not stop the window from opening: an empty result and a database
    // error both end in a message, and the set-up goes on.
    try {
        m_rsSupplier = ReadSupplierOffice(SupplierOfficeCode());
        if (m_rsSupplier->isEOF()) {
            CloseRecordset(m_rsSupplier);
            ShowInfoMsg(QStringLiteral("공급자정보를 구할수 없습니다."));
        }
    } catch (const AppError&) {
        m_rsSupplier.reset();   // the database client has shown its box
        ShowInfoMsg(QStringLiteral("공급자정보를 구할수 없습니다."));
    }
    cboField[0]->addItems({QStringLiteral("현금"), QStringLiteral("어음"), QStringLiteral("1.계약금:  2.중도금:  3.잔금: ")});
    cboField[1]->addItems({QStringLiteral("1개월"), QStringLiteral("2개월"), QStringLiteral("3개월")});
    for (QComboBox* c : cboField) c->setCurrentIndex(-1);
    InitSheet();
    m_layout.load(this);
    // The window is not visible yet, so NewEstimate clears the fields and the grid here without
    // moving the focus.
    if (code().isEmpty()) NewEstimate();
}

FrmSlip_esti::~FrmSlip_esti() = default;

// Reads into a local recordset first and swaps it in after a row was found. When the office is
// missing or the read fails, the supplier row held before stays in use and false is returned.
bool FrmSlip_esti::ReloadSupplier()
{
    try {
        RecordsetPtr rs = ReadSupplierOffice(SupplierOfficeCode());
        if (rs->isEOF()) {
            CloseRecordset(rs);
            return false;
        }
        CloseRecordset(m_rsSupplier);
        m_rsSupplier = rs;
        return true;
    } catch (const AppError&) {
        return false;   // the database client has shown its box
    }
}

void FrmSlip_esti::SyncUpdateBPlace(QWidget*, int eUpdateMode)
{
    // A newly added office cannot alter the supplier row already held, so that mode reads nothing.
    if (eUpdateMode != pick::kModeNew) ReloadSupplier();
}

// Places the controls at fixed twip positions instead of in Qt layouts; layoutPanels therefore has
// to stretch the two panels and the grid when the window changes size. Each control has a Qt
// parent, which owns and deletes it.
void FrmSlip_esti::buildControls()
{
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::Panel);
    pnlTop->setFrameShadow(QFrame::Raised);
    pnlTop->setGeometry(twips(0, 0, 11040, 3405));

    auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, pnlTop);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(twips(left, 90, 1215, 375));
        return b;
    };
    btnFind = button("btnFind", QStringLiteral("검색 F3"), 180);
    btnPrnterSetup = button("btnPrnterSetup", QStringLiteral("인쇄설정"), 4680);
    btnNew = button("btnNew", QStringLiteral("새 견적서(&N)"), 5940);
    btnRecDel = button("btnRecDel", QStringLiteral("전체삭제"), 7200);
    btnRecDel->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #FF0000; }"));
    btnPrint = button("btnPrint", QStringLiteral("인쇄 F7"), 8460);
    btnClose = button("btnClose", QStringLiteral("닫기 &C"), 9720);
    // Both start disabled, as there is no estimate yet; the codeChanged handler in wireEvents
    // switches them with the code.
    btnNew->setEnabled(false);
    btnRecDel->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(pnlTop);
        line->setObjectName(QStringLiteral("Line_%1").arg(i));
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, i == 0 ? QColor(128, 128, 128) : Qt::white);
        line->setPalette(p);
        line->setGeometry(0, TwipsToPx(i == 0 ? 540 : 555), TwipsToPx(11040), 1);
    }

    auto label = [this](const QString& caption, int left, int top) {
        QLabel* l = masterdata::MakeLabelPanel(pnlTop, caption, 1110);
        l->setFixedSize(TwipsToPx(1110), TwipsToPx(330));
        l->move(TwipsToPx(left), TwipsToPx(top));
        return l;
    };
    label(QStringLiteral("견적번호"), 135, 630);
    lblCode = new QLabel(pnlTop);
    lblCode->setObjectName(QStringLiteral("lblCode"));
    lblCode->setFrameShape(QFrame::Box);
    lblCode->setAlignment(Qt::AlignCenter);
    QFont codeFont = lblCode->font();
    codeFont.setPointSizeF(11.25);
    lblCode->setFont(codeFont);
    lblCode->setGeometry(twips(1305, 630, 1845, 330));   // a code of twelve digits whole

    label(QStringLiteral("견적일자"), 5310, 630);
    label(QStringLiteral("납품예정일"), 8190, 630);
    for (int i = 0; i < 2; ++i) {
        hdField[i] = new ZRDate(pnlTop);
        MakeCtlArrayMember(hdField[i], QStringLiteral("hdField"), i);
        hdField[i]->setGeometry(twips(i == 0 ? 6480 : 9360, 630, 1545, 330));
    }
    // An estimate must have its own date, while the expected delivery date may be left blank.
    hdField[0]->SetAllowEmpty(false);
    hdField[1]->SetAllowEmpty(true);

    label(QStringLiteral("*거래처명"), 135, 990);
    fbCust = new ucFindBox(pnlTop);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    fbCust->setFindType(ucFindBox::Customer);
    fbCust->setBAddNew(true);
    fbCust->setCodeShow(false);
    fbCust->setIMEMode(kHangul);
    fbCust->setGeometry(twips(1305, 990, 3840, 330));

    label(QStringLiteral("전    화"), 5310, 990);
    label(QStringLiteral("팩    스"), 8190, 990);
    for (int i = 0; i < 2; ++i) {
        pnlInfo[i] = new QLabel(pnlTop);
        MakeCtlArrayMember(pnlInfo[i], QStringLiteral("pnlInfo"), i);
        pnlInfo[i]->setFrameShape(QFrame::Panel);
        pnlInfo[i]->setFrameShadow(QFrame::Sunken);
        pnlInfo[i]->setGeometry(twips(i == 0 ? 6480 : 9360, 990, 1635, 300));   // a telephone number of 14 characters whole
    }

    // The index is the place in htField, not the position on screen. Indexes 0, 3 and 4 are made
    // here, which is why ClearForm tests each entry for null.
    auto textBox = [this](int index, int left, int top, int width, int bytes) {
        auto* t = new ZRText(pnlTop);
        MakeCtlArrayMember(t, QStringLiteral("htField"), index);
        t->setMaxLength(bytes);
        t->setIMEMode(kHangul);
        t->setGeometry(twips(left, top, width, 330));
        htField[index] = t;
        return t;
    };
    label(QStringLiteral("참    조"), 135, 1350);
    textBox(0, 1305, 1350, 3840, kReferBytes);
    label(QStringLiteral("견적내용"), 135, 1710);
    textBox(3, 1305, 1710, 3840, kTitleBytes);
    label(QStringLiteral("견적금액"), 135, 2070);
    ZRText* total = textBox(4, 1305, 2070, 1635, 0);
    // The byte limit of 0 given above is replaced by the numeric box's own length of 15.
    // AcceptType 1 is also what ClearForm looks at to reset this box to "0" instead of to empty
    // text.
    total->ReadProperties({{QStringLiteral("AcceptType"), 1}, {QStringLiteral("ShowSeparate"), true},
                           {QStringLiteral("DecPlace"), 0}, {QStringLiteral("MaxLength"), 15}});
    total->setIMEMode(0);
    total->setForeColor(Qt::red);

    label(QStringLiteral("유효기간"), 5310, 1335);
    label(QStringLiteral("결제조건"), 5310, 1710);
    for (int i = 0; i < 2; ++i) {
        auto* c = new QComboBox(pnlTop);
        MakeCtlArrayMember(c, QStringLiteral("cboField"), i);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Index 0 is the payment terms and index 1 the validity period, although index 1 stands
        // higher on the screen. The limits, the items and the saved columns all follow the index.
        c->lineEdit()->setValidator(new ByteLimit(i == 0 ? kPayTypeBytes : kValidateBytes, c));
        cboField[i] = c;
    }
    cboField[0]->setGeometry(twips(6480, 1725, 4425, 300));
    cboField[1]->setGeometry(twips(6480, 1350, 1545, 300));

    lblHanKum = new QLabel(pnlTop);
    lblHanKum->setObjectName(QStringLiteral("lblHanKum"));
    lblHanKum->setFrameShape(QFrame::Box);
    lblHanKum->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    QFont wordsFont = lblHanKum->font();
    wordsFont.setPointSizeF(12);
    lblHanKum->setFont(wordsFont);
    lblHanKum->setStyleSheet(QStringLiteral("color: #FF0000;"));
    lblHanKum->setGeometry(twips(2970, 2070, 5025, 315));

    const char* vatCaptions[] = {"부가세 포함", "별도", "면세"};
    const QRect vatPlaces[] = {twips(8055, 2145, 1290, 255), twips(9360, 2145, 720, 255), twips(10080, 2160, 825, 255)};
    for (int i = 0; i < 3; ++i) {
        OptVat[i] = new QRadioButton(QString::fromUtf8(vatCaptions[i]), pnlTop);
        MakeCtlArrayMember(OptVat[i], QStringLiteral("OptVat"), i);
        OptVat[i]->setGeometry(vatPlaces[i]);
    }
    OptVat[0]->setChecked(true);

    label(QStringLiteral("비    고"), 135, 2415);
    txtBigo = new QPlainTextEdit(pnlTop);
    txtBigo->setObjectName(QStringLiteral("txtBigo"));
    txtBigo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtBigo->setTabChangesFocus(true);
    txtBigo->setGeometry(twips(1305, 2430, 9600, 915));

    // The seal picture of the print, never shown.
    picSign = new QLabel(this);
    picSign->setObjectName(QStringLiteral("picSign"));
    picSign->hide();

    pnlList = new QFrame(this);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    pnlList->setFrameShape(QFrame::Panel);
    pnlList->setFrameShadow(QFrame::Raised);
    pnlList->setGeometry(twips(0, 3420, 11040, 5340));
    spList = new spread::SpreadView(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(twips(45, 45, 10950, 5220));

    // The order of the header's fields.
    const QList<QWidget*> order = {fbCust,      hdField[0],  hdField[1], htField[0], cboField[1], htField[3],
                                   cboField[0], htField[4], OptVat[0],  OptVat[1],  OptVat[2],   txtBigo,
                                   spList};
    taborder::Set(this, order);
}

void FrmSlip_esti::wireEvents()
{
    connect(btnFind, &QPushButton::clicked, this, &FrmSlip_esti::openPickWindow);
    connect(btnPrnterSetup, &QPushButton::clicked, this, &FrmSlip_esti::openPrintOptions);
    // A new estimate and the delete leave the estimate shown, and their buttons
    // take no focus from a cell being edited: that edit ends first.
    documents::ConnectCommandButton(btnNew, this, [this] { NewEstimate(); });
    documents::ConnectCommandButton(btnRecDel, this, [this] { DeleteEstimate(); });
    // The print reads the estimate as stored: the edit the user is in ends first (F7 clicks it).
    documents::ConnectCommandButton(btnPrint, this, [this] { PrintEsti(); });
    // The close leaves the box being typed in as a close: a date it put in
    // itself is not written.
    commandgate::MarkCloses(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // F3 and F7 act as their buttons, and only while those are enabled.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] {
        if (btnFind->isEnabled()) btnFind->click();
    });
    auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    f7->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f7, &QShortcut::activated, this, [this] {
        if (btnPrint->isEnabled()) btnPrint->click();
    });
    // Sets the two buttons for what is registered now; the connection below keeps them right when
    // the registry changes later.
    followRegistry();
    connect(&winreg::notifier(), &winreg::Notifier::changed, this, &FrmSlip_esti::followRegistry);

    connect(fbCust, &ucFindBox::AfterFind, this, &FrmSlip_esti::customerFound);
    for (int i : {0, 3, 4}) {
        // m_entryValue is shared by the header fields, since one of them has the focus at a time.
        // It must be taken on entry, as headerFieldLeft puts it back when a save fails.
        connect(htField[i], &ZRText::GotFocus, this, [this, i] { m_entryValue = htField[i]->Text(); });
        connect(htField[i], &ZRText::LostFocus, this, [this, i] { headerFieldLeft(htField[i]); });
    }
    connect(htField[4], &ZRText::Change, this, &FrmSlip_esti::updateHanKum);
    for (int i = 0; i < 3; ++i) {
        // The clicked signal is sent for the user's choice but not for setChecked, so DispMaster
        // can set the option without causing a save.
        connect(OptVat[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on) vatChosen(i);
        });
        OptVat[i]->installEventFilter(this);
    }
    // A date is written when its box says it was left with a date it
    // accepted, or a day was picked in its calendar: the box keeps the focus,
    // and what it then holds is the date compared with when it is left.
    for (ZRDate* d : hdField) {
        connect(d, &ZRDateBase::leftWithDate, this, [this, d] { headerFieldLeft(d->box()); });
        connect(d, &ZRDateBase::DateClick, this, [this, d] {
            headerFieldLeft(d->box());
            d->box()->restartVisit();
        });
    }
    // Focus events are judged on the combo itself, but typed keys can arrive at its inner edit
    // field, so both are filtered.
    for (QComboBox* c : cboField) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    txtBigo->installEventFilter(this);
    connect(txtBigo, &QPlainTextEdit::textChanged, this, [this] {
        // The memo holds at most its column's width.
        const QString t = memoText();
        // Measured in the stored form, where a line break is CR LF: two Hangul syllables on two
        // lines count 2 + 2 + 2 = 6 bytes.
        if (cp949::byteLength(t) <= kBigoBytes) return;
        // Without the block, setting the shortened text would send textChanged and enter this
        // handler again.
        const QSignalBlocker quiet(txtBigo);
        setMemoText(LeftByte(t, kBigoBytes));
        txtBigo->moveCursor(QTextCursor::End);
    });

    spread::Spread& sp = sheet();
    connect(&sp, &spread::Spread::EditMode, this, &FrmSlip_esti::onEditMode);
    connect(&sp, &spread::Spread::KeyDown, this, [this](int& keyCode, int shift) { onGridKeyDown(keyCode, shift); });
    connect(&sp, &spread::Spread::LeaveCell, this, &FrmSlip_esti::onLeaveCell);
    connect(this, &FrmSlip_esti::codeChanged, this, [this](const QString& c) {
        const bool shown = !c.trimmed().isEmpty();
        btnNew->setEnabled(shown);
        btnRecDel->setEnabled(shown);
    });
}

// A button is usable while a window is registered under its name, so F3, which checks the find
// button, does nothing when there is no search window.
void FrmSlip_esti::followRegistry()
{
    btnFind->setEnabled(winreg::hasFactory(kPickWindow));
    btnPrnterSetup->setEnabled(winreg::hasFactory(kOptionWindow));
}

// ---- state -------------------------------------------------------------------------

QString FrmSlip_esti::code() const { return lblCode->text().trimmed(); }

// Changes of the code go through here because codeChanged switches the new and delete buttons.
// Setting the same text again sends no signal.
void FrmSlip_esti::setCode(const QString& c)
{
    if (lblCode->text() == c) return;
    lblCode->setText(c);
    emit codeChanged(c);
}

// Gives the index of the checked option. With none checked it falls back to 0, the option checked
// when the window is built.
int FrmSlip_esti::vatOption() const
{
    for (int i = 0; i < 3; ++i)
        if (OptVat[i]->isChecked()) return i;
    return 0;
}

Decimal FrmSlip_esti::totalAmount() const { return Decimal::fromText(htField[4]->Text()); }

QString FrmSlip_esti::memoText() const
{
    // Lines of the memo are stored as the program's other texts are: joined by CR LF.
    return txtBigo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The reverse of memoText: CR LF becomes the single LF the edit box works with. Both directions
// must match, or an untouched memo would look changed when it is left.
void FrmSlip_esti::setMemoText(const QString& text)
{
    QString t = text;
    txtBigo->setPlainText(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void FrmSlip_esti::updateHanKum() { lblHanKum->setText(AmountToKorean(htField[4]->Text())); }

// ---- header ------------------------------------------------------------------------

void FrmSlip_esti::ClearForm(bool bKeepCust)
{
    // The code goes first. headerFieldLeft and vatChosen write nothing without one, so clearing
    // the fields below cannot reach the estimate that was shown. The grid is not touched here;
    // NewEstimate and customerFound empty it themselves.
    setCode(QString());
    m_doc.clear();
    m_storedTotal.reset();
    m_lineSave.clear();
    for (ZRDate* d : hdField) d->ToDay();
    for (QComboBox* c : cboField) c->setEditText(QString());
    // A numeric box is reset to "0" and a text box to empty; unused places in the array are null
    // and skipped.
    for (ZRText* t : htField)
        if (t) t->setText(t->AcceptType() == 1 ? QStringLiteral("0") : QString());
    txtBigo->clear();
    // customerFound passes true, because the customer just found and the telephone numbers just
    // shown belong to the next estimate.
    if (!bKeepCust) {
        fbCust->setText(QString());
        for (QLabel* p : pnlInfo) p->clear();
    }
}

void FrmSlip_esti::NewEstimate()
{
    ClearForm(false);
    sheet().setMaxRows(0);
    if (isVisible()) SetFocusSafe(fbCust);
}

// The labels are emptied before the read, so an empty code or an unknown customer leaves blanks
// and not the previous customer's numbers. Errors from the read pass to the caller, and both
// callers report them.
void FrmSlip_esti::ShowCustInfo()
{
    for (QLabel* p : pnlInfo) p->clear();
    const QString ccode = fbCust->code();
    if (ccode.isEmpty()) return;
    QString telno, fax;
    if (!ReadCustomerPhones(ccode, telno, fax)) return;
    pnlInfo[0]->setText(telno);
    pnlInfo[1]->setText(fax);
}

void FrmSlip_esti::customerFound(bool bSucc)
{
    // DispMaster sets the code before it looks up the customer. Without the m_loading test, a find
    // announced during that lookup would reach ClearForm below and wipe the estimate being loaded.
    if (!bSucc || m_loading) return;
    try {
        ShowCustInfo();
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("fbCust_AfterFind"), UnitKind::Form, kFormName);
    }
    // The customer of a saved estimate never changes: another customer begins
    // the next estimate.
    if (!code().isEmpty()) {
        ClearForm(true);
        sheet().setMaxRows(0);
    }
    // Gives the user a line to type in at once; existing lines are left alone when no estimate was
    // shown.
    if (sheet().maxRows() == 0) AddEmptyRow();
}

// The header must come first, as it sets the code and the revision. If DispMaster gives up early,
// the code is empty by the time DispDetail runs.
void FrmSlip_esti::DispData(const QString& sCode)
{
    DispMaster(sCode);
    DispDetail();
}

// Clears the window, then loads the revision and the header row and fills the fields from it. An
// empty code, a failed read or a missing estimate leaves the cleared window with no code, so
// nothing can be saved from it.
void FrmSlip_esti::DispMaster(const QString& sCode)
{
    ClearForm(false);
    if (sCode.isEmpty()) return;
    RecordsetPtr rs;
    // The revision first, then what it vouches for.
    const documents::StoredDocument::Read rev = m_doc.load(sCode);
    if (rev == documents::StoredDocument::Read::Failed) return;
    try {
        // The lost connection is told once, by the report below.
        const LostReadsTold told;
        rs = ReadEstimateHeader(sCode);
    } catch (const std::exception& e) {
        // The revision was already loaded. It is dropped, so that m_doc does not stand for an
        // estimate whose header is not on the screen.
        m_doc.clear();
        ReportError(e, QStringLiteral("DispMaster"), UnitKind::Form, kLoadUnit);
        return;
    }
    // The revision and the header are separate reads, so an estimate deleted between them has a
    // revision but no row. Either one missing counts as not found.
    if (rs->isEOF() || rev == documents::StoredDocument::Read::Missing) {
        m_doc.clear();
        CloseRecordset(rs);
        ShowInfoMsg(QStringLiteral("견적서 자료를 찾을 수 없습니다.(코드:") + sCode + QLatin1Char(')'));
        return;
    }
    // Loading writes nothing back: none of these is a user's choice.
    m_loading = true;
    const Recordset& r = *rs;
    // Each field is filled under its own guard: a column that fails is reported and the rest are
    // still shown. It also means an error cannot skip the line that ends m_loading.
    const auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportError(e, QStringLiteral("DispMaster"), UnitKind::Form, kLoadUnit);
        }
    };
    step([&] { setCode(r[QStringLiteral("code")]); });
    step([&] { fbCust->FindName(r[QStringLiteral("ccode")]); });
    step([&] { ShowCustInfo(); });
    step([&] { hdField[0]->SetText(r[QStringLiteral("estidate")]); });
    step([&] { hdField[1]->SetText(r[QStringLiteral("derivedate")]); });
    step([&] { htField[3]->setText(r[QStringLiteral("title")]); });
    // Passes through Decimal to drop the decimals of the stored amount: "12500.00" goes into the
    // box as "12500".
    step([&] { htField[4]->setText(Decimal::fromText(r[QStringLiteral("amount")]).toString(0)); });
    step([&] { OptVat[OptionOfVatType(r[QStringLiteral("vattype")])]->setChecked(true); });
    step([&] { htField[0]->setText(r[QStringLiteral("refer")]); });
    step([&] { cboField[0]->setEditText(r[QStringLiteral("paytype")]); });
    step([&] { cboField[1]->setEditText(r[QStringLiteral("validate")]); });
    step([&] { setMemoText(r[QStringLiteral("bigo")]); });
    // Must be reached after a load; while it is set, headerFieldLeft, vatChosen and customerFound
    // all return at once.
    m_loading = false;
    CloseRecordset(rs);
}

// Writes one header column of the shown estimate and tells whether it was written, so the caller
// can put the old value back. bQuote selects the literal: true makes a text, as for "title", and
// false parses the value as a decimal number, as for "amount". The column name is lowered before
// it is looked up.
bool FrmSlip_esti::UpdateMaster(const QString& sColName, const QString& vValue, bool bQuote)
{
    return documents::UpdateShownHeader(
        m_doc, m_reload,
        [&](documents::ColumnValues& values, QList<MasterRef>& refs) {
            const QString literal = bQuote ? SqlText(vValue) : SqlNumber(Decimal::forField(vValue, sColName));
            return EstimateHeaderValue(sColName.toLower(), literal, values, refs);
        },
        QStringLiteral("UpdateMaster"), kFormName, QStringLiteral("견적서 저장"),
        QStringLiteral("자료 저장중 Master에서 오류가 발생했습니다."));
}

// The common end of a header field's visit, reached from the text boxes, the dates, the combos and
// the memo. It finds the column from the widget, skips an unchanged value, writes a changed one
// and restores the old one if the write fails.
void FrmSlip_esti::headerFieldLeft(QWidget* field)
{
    // Fields are written only while an estimate is shown; before its first
    // line they go in with the header.
    if (m_loading || code().isEmpty()) return;
    if (field == htField[0] || field == htField[3] || field == htField[4]) {
        auto* t = static_cast<ZRText*>(field);
        // The text boxes know themselves whether they were changed; the other fields are compared
        // with their value on entry below.
        if (!t->bChanged()) return;
        const bool written = t == htField[4]
            ? UpdateMaster(QStringLiteral("amount"), t->Text(), false)
            : UpdateMaster(t == htField[0] ? QStringLiteral("refer") : QStringLiteral("title"), t->Text(), true);
        // Not written: the box shows what the estimate has.
        if (!written) t->setText(m_entryValue);
        return;
    }
    QString text;
    QString column;
    QString entered = m_entryValue;
    if (field == hdField[0]->box() || field == hdField[1]->box()) {
        auto* box = static_cast<DateBox*>(field);
        text = box->dateText();
        // A date box keeps its own value on entry, so m_entryValue is not used for dates, neither
        // for the comparison nor for putting the old date back.
        entered = box->enteredText();
        column = field == hdField[0]->box() ? QStringLiteral("estidate") : QStringLiteral("derivedate");
    } else if (field == cboField[0] || field == cboField[1]) {
        text = static_cast<QComboBox*>(field)->currentText();
        column = field == cboField[0] ? QStringLiteral("paytype") : QStringLiteral("validate");
    } else if (field == txtBigo) {
        text = memoText();
        column = QStringLiteral("bigo");
    } else {
        return;
    }
    // The order matters: an equal text ends here without touching the database, and the restore
    // below is reached after a refused write alone. Entering with "1개월" and leaving with "1개월"
    // writes nothing; leaving with "2개월" writes the validate column.
    if (text == entered || UpdateMaster(column, text, true)) return;
    // Not written: the field shows what the estimate has.
    if (field == hdField[0]->box() || field == hdField[1]->box())
        (field == hdField[0]->box() ? hdField[0] : hdField[1])->SetText(entered);
    else if (auto* c = qobject_cast<QComboBox*>(field)) c->setEditText(m_entryValue);
    else setMemoText(m_entryValue);
}

void FrmSlip_esti::vatChosen(int option)
{
    // Without a code the choice just stays on the buttons. With one, the option's index is turned
    // into the stored VAT type, the reverse of OptionOfVatType in DispMaster.
    if (m_loading || !isVisible() || code().isEmpty()) return;
    UpdateMaster(QStringLiteral("vattype"), QString::number(VatTypeOfOption(option)), false);
}

// Asks first, then deletes the whole estimate through m_doc. Success leaves an empty new estimate,
// a failure gives a message and keeps the estimate on the screen, and other outcomes go to
// takeChange.
void FrmSlip_esti::DeleteEstimate()
{
    const QString c = code();
    if (c.isEmpty()) {
        ShowInfoMsg(QStringLiteral("삭제할 자료를 먼저 검색하세요."));
        return;
    }
    const QString question = QStringLiteral("현재 견적서를 삭제하시겠습니까?\r\n삭제시 모든 내역이 한꺼번에 삭제 됩니다.\r\n\r\n"
                                            "※한 줄만 삭제 할 경우는 삭제할 줄에 커서를 두고 [F4]키를 누르세요.");
    if (AskYesNo(question, QStringLiteral("견적서 삭제")) != msg::vbYes) {
        // After a No the focus goes to the lines, where the F4 key named in the question deletes a
        // single one.
        spList->setFocus();
        return;
    }
    // The estimate as this window loaded it: another user's change since is refused.
    const documents::ChangeResult r = m_doc.deleteDocument();
    if (r.done()) {
        NewEstimate();
    } else if (r.outcome == documents::Change::Failed) {
        // A lost connection gets a text built from the unit's result, while other failures get the
        // plain message.
        if (r.unit.connectionLost)
            ShowWarnMsg(documents::DeleteNotDoneText(r.unit, QStringLiteral("삭제도중 오류가 발생하였습니다."),
                                                     QStringLiteral("견적서 삭제")));
        else ShowInfoMsg(QStringLiteral("삭제도중 오류가 발생하였습니다."));
    } else {
        takeChange(r, QString());
    }
}

void FrmSlip_esti::openPickWindow()
{
    // A search window that is already open is just brought forward, so its list and search terms
    // stay as the user left them.
    if (QWidget* w = forms::find(kPickWindow)) {
        FormFocus(w);
        return;
    }
    QWidget* w = forms::load(kPickWindow);
    if (!w) return;
    // Called by name, since the window is known here as a plain QWidget. The direct call fills the
    // list before the window is brought up, and as it is still hidden an empty result shows no
    // message.
    QMetaObject::invokeMethod(w, "DoReport", Qt::DirectConnection);
    FormFocus(w);
}

void FrmSlip_esti::openPrintOptions()
{
    // Made anew for each use and deleted here after the modal run; a null from the registry means
    // there is nothing to show.
    QWidget* w = winreg::create(kOptionWindow, forms::find(QStringLiteral("frmMain")));
    if (!w) return;
    pick::ShowModal(w);
    delete w;
}

// ---- events ---------------------------------------------------------------------------

bool FrmSlip_esti::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    QWidget* field = w;
    // An event of a combo's inner edit field is treated as the combo's. The focus branches also
    // demand o == field, so one visit is not counted twice, while the key branch accepts keys from
    // either widget.
    if (auto* c = qobject_cast<QComboBox*>(w ? w->parentWidget() : nullptr); c && w == c->lineEdit()) field = c;

    // A list holds the focus itself (its edit field sees its focus events
    // passed on): the list's own count. A window switch, and the return from
    // it, is no visit to a field (FocusVisit.h).
    if (e->type() == QEvent::FocusIn && o == field) {
        if (focusvisit::EnteringReturns(field, static_cast<QFocusEvent*>(e)->reason())) return false;
        if (auto* c = qobject_cast<QComboBox*>(field)) {
            // Taken before the list opens, so a choice made in the popup differs from it and is
            // saved on leaving.
            m_entryValue = c->currentText();
            // A list opens when its box is entered (not when the keyboard
            // comes back to it after a command).
            if (isVisible() && !commandgate::GivingBack()) c->showPopup();
        } else if (field == txtBigo) m_entryValue = memoText();
        else if (auto* opt = qobject_cast<QRadioButton*>(field)) m_entryValue = QString::number(CtlIndex(opt));
    } else if (e->type() == QEvent::FocusOut && o == field) {
        if (focusvisit::LeavingSwitches(field, static_cast<QFocusEvent*>(e)->reason())) return false;
        if (qobject_cast<QComboBox*>(field) || field == txtBigo) headerFieldLeft(field);
    } else if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const int key = vbkey::fromQt(ke);
        if (qobject_cast<QRadioButton*>(field)) {
            // Up and Down leave the option like Tab. Returning true keeps them from Qt, whose
            // radio buttons would otherwise move the check to a neighbour; Left and Right still do
            // that.
            if (key == vbkey::vbKeyReturn || key == vbkey::vbKeyDown || key == vbkey::vbKeyUp) {
                EnterToTab(key);
                return true;
            }
        } else if (field == cboField[0]) {
            // Here Return alone moves on, so the arrow keys keep their usual work in the list and
            // in the long free text.
            if (key == vbkey::vbKeyReturn) {
                EnterToTab(key);
                return true;
            }
        } else if (field == cboField[1]) {
            // In this short field Left and Right move between fields as well, so they do not move
            // the text cursor; Up and Down still step through the list.
            if (key == vbkey::vbKeyReturn || key == vbkey::vbKeyRight || key == vbkey::vbKeyLeft) {
                EnterToTabLR(key);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void FrmSlip_esti::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later showings, such as after hiding, keep the place the user gave the window.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // In the main window's frame: a fixed border, in the middle of the client
    // area's width; the frame carries the saved place.
    if (PlaceChildFrame(this)) m_layout.load(this);
}

void FrmSlip_esti::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The size of a minimized window says nothing about the wanted one, so it is neither raised
    // nor laid out.
    if (isMinimized()) return;
    // Too small a window is raised: the width to 4635 twips, a height under
    // 4635 twips to 5000.
    int w = width(), h = height();
    if (w < TwipsToPx(kMinWidthTwips)) w = TwipsToPx(kMinWidthTwips);
    if (h < TwipsToPx(kMinHeightTwips)) h = TwipsToPx(kRaisedHeightTwips);
    if (w != width() || h != height()) {
        // This resize brings another resizeEvent, and that one lays out the panels. It ends there:
        // a window of 4000 by 4600 twips becomes 4635 by 5000, and neither side is then under its
        // limit.
        resize(w, h);
        return;
    }
    layoutPanels();
}

void FrmSlip_esti::layoutPanels()
{
    // The constructor sets the window's size before the panels are made, so this must cope with
    // having none yet.
    if (!pnlTop) return;
    pnlTop->resize(width(), pnlTop->height());
    // The header keeps its height and the list panel takes what is left below it. The grid's
    // offset serves as the margin on both sides: 3 pixels in a panel 300 high give a grid of 294.
    // The lower bound of 0 keeps a low window from giving negative sizes.
    pnlList->setGeometry(pnlList->x(), pnlList->y(), pnlTop->width(), std::max(0, height() - pnlList->y()));
    spList->resize(std::max(0, pnlList->width() - 2 * spList->x()), std::max(0, pnlList->height() - 2 * spList->y()));
}

void FrmSlip_esti::closeEvent(QCloseEvent* e)
{
    // The supplier row is held from the constructor on, or from the last ReloadSupplier, and is
    // released here. Nothing in this handler refuses the close.
    CloseRecordset(m_rsSupplier);
    m_layout.save();
    e->accept();
}

} // namespace estimates
