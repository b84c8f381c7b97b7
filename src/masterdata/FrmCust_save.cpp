/*
 * Builds the customer edit window, moves one customer between its boxes and a CustomerRecord, and
 * stores it through SaveCustomer. SetFormMode decides between new and edit after construction:
 * edit loads the record through DispRec and fill, new starts from the boxes that ClearFields
 * emptied. Pressing Save runs saveSteps, which checks the boxes, completes the code, collects the
 * record and writes it; a true result lets save note the added record and then tell the owner.
 * m_mode steers the handling of the code, and m_loading marks the times when the program, not the
 * user, changes the boxes.
 */
#include "masterdata/FrmCust_save.h"

#include "controls/DateBox.h"
#include "controls/FormHelpers.h"
#include "controls/ZRCombo.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/db/ReadTrap.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/LeadingNumber.h"
#include "core/text/MduETC.h"
#include "core/ui/MsgBox.h"
#include "core/ui/SyncOwners.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modFrmCtrl.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/MasterCodes.h"
#include "masterdata/MasterFormParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace masterdata {

namespace {

const QString kUnit = QStringLiteral("FrmCust_save");
// Table against which a typed code is handled, both on leaving the code box and when saving.
const QString kTable = QStringLiteral("customer");
constexpr int kHangul = 10;
constexpr int kLatin = 8;
const long kPaleYellow = RGBWin(255, 255, 192);

// Field index, label, byte limit (0 none), input kind.
struct FieldDef {
    // Slot in htField, and the number by which the pick window reads the box. It does not follow
    // the screen order: the alias, 16, stands in the row above field 2.
    int index;
    const char* label;
    int maxBytes;
    int ime;
    // Set for fields 3, 4 and 5, whose boxes get accept type 3.
    bool telephone;
};

} // namespace

FrmCust_save::FrmCust_save(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromUtf8(pick::kCustEditWindow));
    setWindowTitle(QStringLiteral("거래처 추가, 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildLayout();
    wireEvents();

    // Load: style, the remembered auto-code state, the two lists, an empty window.
    SetFormStyle(this, true);
    m_mode = 0;
    // A setting of "0" leaves the box unticked; other text ticks it.
    chkAutoCode->setChecked(cfg::Get(QString::fromUtf8(cfg::kNewCustAutoCode)) != QStringLiteral("0"));
    applyAutoCode(false);
    FillCustTypeCombo(cmbField, false);
    FillVatTypeCombo(cmbVatType, false);
    // Comes after the lists are filled, because it selects entry 1 of the VAT list.
    ClearFields();
}

FrmCust_save::~FrmCust_save() = default;

void FrmCust_save::buildLayout()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    // Creates a box and files it in htField[i] in one step, so later code can address it by field
    // number. Indices 14 and 15 are not used here and stay null.
    auto box = [this](int i, int maxBytes, int ime) { return htField[i] = MakeFieldBox(this, i, maxBytes, ime); };
    auto label = [this](const QString& caption) { return MakeLabelPanel(this, caption); };

    // Row 0: code (with 자동) | side.
    box(0, 6, kLatin);
    htField[0]->setConvertCase(1);
    htField[0]->setBackColor(ColorFromWin(kPaleYellow));
    auto* codeRow = MakeAutoCodeRow(this, htField[0], chkAutoCode);
    grid->addWidget(label(QStringLiteral("*코    드")), 0, 0);
    grid->addLayout(codeRow, 0, 1);
    cmbField = new ZRCombo(this);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    cmbField->setBackColor(ColorFromWin(kPaleYellow));
    grid->addWidget(label(QStringLiteral("*거래구분")), 0, 2);
    grid->addWidget(cmbField, 0, 3);

    // Row 1: company name | VAT mode.
    grid->addWidget(label(QStringLiteral("*상 호 명")), 1, 0);
    grid->addWidget(box(1, 40, kHangul), 1, 1);
    cmbVatType = new ZRCombo(this);
    cmbVatType->setObjectName(QStringLiteral("cmbVatType"));
    for (ZRCombo* c : {cmbField, cmbVatType}) c->setMinimumHeight(c->cmbMain()->sizeHint().height());
    grid->addWidget(label(QStringLiteral(" 부 가 세")), 1, 2);
    grid->addWidget(cmbVatType, 1, 3);

    // Rows 2-6: two columns of boxes.
    const FieldDef left[] = {
        {16, "*약    칭", 0, kHangul, false},
        {2, " 성    명", 20, kHangul, false},
        {3, " 전화번호", 14, 0, true},
        {4, " 팩스번호", 14, 0, true},
        {5, " 휴대폰No", 14, 0, true},
    };
    // Three rows, 2 to 4. The date and postcode boxes placed below take rows 5 and 6 of this side,
    // level with the last two rows of the left column.
    const FieldDef right[] = {
        {6, " 사업.주민번호", 15, kHangul, false},
        {7, " 업    태", 40, kHangul, false},
        {8, " 종    목", 40, kHangul, false},
    };
    int row = 2;
    for (const FieldDef& f : left) {
        ZRText* t = box(f.index, f.maxBytes, f.ime);
        if (f.telephone) t->setAcceptType(3);
        grid->addWidget(label(QString::fromUtf8(f.label)), row, 0);
        grid->addWidget(t, row, 1);
        ++row;
    }
    // Back to row 2, so the right column stands beside the left one and not under it.
    row = 2;
    for (const FieldDef& f : right) {
        grid->addWidget(label(QString::fromUtf8(f.label)), row, 2);
        grid->addWidget(box(f.index, f.maxBytes, f.ime), row, 3);
        ++row;
    }
    hdField0 = new ZRDate(this);
    MakeCtlArrayMember(hdField0, QStringLiteral("hdField"), 0);
    // The date is optional, and ClearFields sets the box to empty text.
    hdField0->SetAllowEmpty(true);
    hdField0->setMinimumHeight(htField[0]->minimumHeight());
    grid->addWidget(label(QStringLiteral(" 기 념 일")), 5, 2);
    grid->addWidget(hdField0, 5, 3);
    box(10, 14, kHangul);
    btnZipcode = new QPushButton(QStringLiteral("우편번호"), this);
    btnZipcode->setObjectName(QStringLiteral("btnZipcode"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press the postcode
    // button. The click-only focus set next keeps it out of the Tab chain.
    btnZipcode->setAutoDefault(false);
    btnZipcode->setFocusPolicy(Qt::ClickFocus);
    auto* zipRow = new QHBoxLayout;
    zipRow->addWidget(htField[10]);
    zipRow->addWidget(btnZipcode);
    grid->addWidget(label(QStringLiteral(" 우편번호")), 6, 2);
    grid->addLayout(zipRow, 6, 3);

    // Rows 7-10: the wide boxes.
    grid->addWidget(label(QStringLiteral(" 주    소")), 7, 0);
    grid->addWidget(box(11, 60, kHangul), 7, 1, 1, 3);
    grid->addWidget(box(12, 40, kHangul), 8, 1, 1, 3);
    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(box(9, 40, kLatin), 1);
    auto* mailNote = new QLabel(QStringLiteral("전자세금계산서 전송시 필수입니다."), this);
    mailNote->setObjectName(QStringLiteral("lblMailNote"));
    mailRow->addWidget(mailNote);
    grid->addWidget(label(QStringLiteral(" E - Mail")), 9, 0);
    grid->addLayout(mailRow, 9, 1, 1, 3);
    grid->addWidget(label(QStringLiteral(" 메    모")), 10, 0);
    grid->addWidget(box(13, 50, kHangul), 10, 1, 1, 3);

    chkHidden = new QCheckBox(QStringLiteral("관리안함(숨김)"), this);
    chkHidden->setObjectName(QStringLiteral("chkHidden"));
    QPalette red = chkHidden->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    chkHidden->setPalette(red);
    QFont bold = chkHidden->font();
    bold.setBold(true);
    chkHidden->setFont(bold);
    grid->addWidget(chkHidden, 11, 1);

    for (int c : {1, 3}) grid->setColumnMinimumWidth(c, TwipsToPx(2700));

    // Has to run before the Tab chain below, which needs btnSave to exist.
    auto* bottom = MakeEditWindowButtons(this, chkContinueAdd, btnSave, btnClose);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bottom);

    // The Tab order of the screen: left column, then right column, row by row.
    const QList<QWidget*> order = {htField[0], cmbField, htField[1], cmbVatType, htField[16], htField[6], htField[2],
                                   htField[7], htField[3], htField[8], htField[4], hdField0, htField[5], htField[10],
                                   htField[11], htField[12], htField[9], htField[13], chkHidden, btnSave};
    // Links each widget to the one before it, 20 entries giving 19 links. Without the chain Qt
    // would follow creation order, which runs down the left column (16, 2, 3, 4, 5) before it
    // reaches the right one (6, 7, 8).
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Connects the boxes to their handlers. The mode and the loading flag are passed as lambdas
// because both change after this has run; each call then reads the current value.
void FrmCust_save::wireEvents()
{
    WireSaveAndClose(this, btnSave, btnClose, [this] { save(); });
    connect(chkAutoCode, &QCheckBox::clicked, this, [this] { applyAutoCode(true); });

    RefuseCodeTyping(this, htField[0], [this] { return m_mode == pick::kModeEdit; });
    connect(htField[0], &ZRText::LostFocus, this, &FrmCust_save::codeBoxLeft);
    connect(htField[1], &ZRText::LostFocus, this, [this] {
        // The alias is derived again only after a changed name, so passing through the box keeps
        // an alias typed by hand. A changed name replaces it, in edit mode too.
        if (htField[1]->bChanged()) htField[16]->setText(StripCompanyPrefix(htField[1]->Text()));
    });
    connect(htField[6], &ZRText::LostFocus, this, &FrmCust_save::compSnLeft);
    WireZipcodeBoxes(this, htField[10], htField[11], htField[12], htField[9], btnZipcode, [this] { return m_loading; });
}

void FrmCust_save::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shownOnce) return;
    m_shownOnce = true;
    // The first focus is set once; later show events leave it alone. With a locked code box the
    // name box is the first one to type in.
    FocusLater(this, htField[0]->Locked() ? static_cast<QWidget*>(htField[1]) : htField[0]);
}


// Gives nullptr outside 0 to 16, and also for 14 and 15, which are in range but have no box.
ZRText* FrmCust_save::field(int i) const { return i >= 0 && i < 17 ? htField[i] : nullptr; }
QString FrmCust_save::Code() const { return htField[0]->Text(); }
QString FrmCust_save::CompName() const { return htField[1]->Text(); }
QString FrmCust_save::CompAlias() const { return htField[16]->Text(); }
QString FrmCust_save::CeoName() const { return htField[2]->Text(); }
QString FrmCust_save::TelNo() const { return htField[3]->Text(); }
QString FrmCust_save::Addr1() const { return htField[11]->Text(); }
QString FrmCust_save::Addr2() const { return htField[12]->Text(); }
QString FrmCust_save::Memo() const { return htField[13]->Text(); }
// The list index is the stored part value itself (fill and collect use it unconverted), so the
// order of the entries must not change.
int FrmCust_save::Side() const { return cmbField->ListIndex(); }
int FrmCust_save::VatType() const { return cmbVatType->ListIndex(); }
bool FrmCust_save::Hidden() const { return chkHidden->isChecked(); }

void FrmCust_save::ShowContinueAdd(bool checked)
{
    chkContinueAdd->setVisible(true);
    chkContinueAdd->setChecked(checked);
}

// store is true when the user clicks the tick box; the constructor passes false, since it has just
// read the setting.
void FrmCust_save::applyAutoCode(bool store)
{
    ApplyAutoCode(this, chkAutoCode, htField[0], cfg::kNewCustAutoCode, store);
}

// Adds or removes the third side entry, index 2, which is offered while a customer stored with
// part 2 is shown. Removing it means refilling the list, so the choice is noted first and put back
// if it was 0 or 1. A choice of 2 has no entry any more, and the selection left by the refill
// stays.
void FrmCust_save::setBothSideEntry(bool present)
{
    const bool has = cmbField->ListCount() > 2;
    if (present == has) return;
    if (present) {
        cmbField->AddItem(QStringLiteral("매입/매출"), -1, QStringLiteral("2"));
    } else {
        const int keep = cmbField->ListIndex();
        FillCustTypeCombo(cmbField, false);
        if (keep >= 0 && keep < 2) cmbField->setListIndex(keep);
    }
}

void FrmCust_save::SetFormMode(int Mode, const QString& kind, QWidget* owner, const QString& param)
{
    m_mode = Mode;
    // A null owner keeps the one given before.
    if (owner) m_owner = owner;
    if (Mode == pick::kModeNew) {
        setWindowTitle(QStringLiteral("거래처 - 『신규입력』"));
        // Done before the index is set, because removing the entry refills the list.
        setBothSideEntry(false);
        const int side = int(LeadingNumber(kind));
        // An empty kind has its own test, so it cannot count as side 0. A kind of 2, which the
        // pick window can send, changes nothing either.
        if (!kind.isEmpty() && (side == 0 || side == 1)) cmbField->setListIndex(side);
        if (!param.isEmpty()) {
            htField[1]->setText(param);
            // The alias is derived here as well, because the handler that does it for typed names
            // waits for the name box to lose the focus.
            htField[16]->setText(StripCompanyPrefix(param));
        }
    } else if (Mode == pick::kModeEdit) {
        setWindowTitle(QStringLiteral("거래처 - 『수정』"));
        LockCodeForEdit(htField[0], chkAutoCode);
        DispRec(param);
    }
}

// Empties the window for the next entry. The trade side is left as it is, so customers added in a
// row keep it, while the VAT list returns to entry 1.
void FrmCust_save::ClearFields()
{
    m_loading = true;
    for (ZRText* t : htField)
        if (t) t->setText(QString());
    chkHidden->setChecked(false);
    hdField0->SetText(QString());
    cmbVatType->setListIndex(1);
    m_loading = false;
    // While the constructor runs the window is not visible, and the first focus is left to
    // showEvent.
    if (isVisible()) (htField[0]->Locked() ? htField[1] : htField[0])->setFocus(Qt::OtherFocusReason);
}

void FrmCust_save::fill(const CustomerRecord& r)
{
    // WireZipcodeBoxes was given this flag, so the postcode handlers can tell these fills from
    // typing.
    m_loading = true;
    chkHidden->setChecked(r.hidden);
    // The third entry must exist before the index is set. Otherwise a part of 2 would fail the
    // range test on the next line (2 < 2) and the earlier side would stay on screen.
    setBothSideEntry(r.part == 2);
    if (r.part >= 0 && r.part < cmbField->ListCount()) cmbField->setListIndex(r.part);
    htField[0]->setText(r.code);
    htField[1]->setText(r.compname);
    htField[2]->setText(r.ceoname);
    htField[3]->setText(r.telno1);
    htField[4]->setText(r.fax);
    htField[5]->setText(r.hpno);
    if (r.taxmode >= 0 && r.taxmode < cmbVatType->ListCount()) cmbVatType->setListIndex(r.taxmode);
    htField[6]->setText(r.compsn);
    htField[7]->setText(r.status);
    htField[8]->setText(r.item);
    htField[10]->setText(r.zipcode);
    htField[11]->setText(r.addr1);
    htField[12]->setText(r.addr2);
    htField[9]->setText(r.email);
    htField[13]->setText(r.bigo);
    htField[16]->setText(r.compalias);
    hdField0->SetText(r.opendate);
    m_loading = false;
}

// Shows the customer stored under the code. When ReadCustomer finds none, the boxes stay as they
// are.
void FrmCust_save::DispRec(const QString& code)
{
    try {
        const LostReadsTold told;
        CustomerRecord rec;
        if (ReadCustomer(code, rec)) fill(rec);
    } catch (const AppError& e) {
        // An error thrown inside fill skips its last line, and the flag would stay set.
        m_loading = false;
        ReportError(e, QStringLiteral("DispRec"), UnitKind::Form, kUnit);
    }
}

// The counterpart of fill: a field added to one belongs in the other too, or an edit would save a
// record without the stored value.
CustomerRecord FrmCust_save::collect() const
{
    CustomerRecord r;
    r.code = htField[0]->Text();
    r.compname = htField[1]->Text();
    r.compalias = htField[16]->Text();
    r.ceoname = htField[2]->Text();
    r.compsn = htField[6]->Text();
    r.telno1 = htField[3]->Text();
    r.fax = htField[4]->Text();
    r.hpno = htField[5]->Text();
    // Without a choice the index is negative and 0 is stored; the side below is treated the same
    // way.
    r.taxmode = qMax(0, cmbVatType->ListIndex());
    r.zipcode = htField[10]->Text();
    r.addr1 = htField[11]->Text();
    r.addr2 = htField[12]->Text();
    r.status = htField[7]->Text();
    r.item = htField[8]->Text();
    r.opendate = hdField0->Text();
    r.part = qMax(0, cmbField->ListIndex());
    r.email = htField[9]->Text();
    r.bigo = htField[13]->Text();
    r.hidden = chkHidden->isChecked();
    return r;
}

// Handles a typed code when the focus moves on. In edit mode the code is fixed and with automatic
// codes none is typed, so both return at once.
void FrmCust_save::codeBoxLeft()
{
    if (m_mode != pick::kModeNew || chkAutoCode->isChecked()) return;
    // Save and Close do their own steps: Save completes the code itself.
    QWidget* next = QApplication::focusWidget();
    if (next == btnSave || next == btnClose) return;
    CodeBoxLeft(htField[0], kTable, kUnit);
}

// Puts a valid registration number into its written form. Thirteen characters that pass IDNo_Check
// are split 6-7, and a business number is split 3-2-5. A personal number that already has its
// hyphen is longer than 13, so it matches neither branch and stays unchanged without a warning.
void FrmCust_save::compSnLeft()
{
    const QString s = htField[6]->Text();
    if (s.isEmpty()) return;
    if (IDNo_Check(s) && s.size() == 13) {
        htField[6]->setText(s.left(6) + QLatin1Char('-') + s.right(7));
    } else if (BizNo_Check(s)) {
        QString d = s.trimmed();
        // Hyphens go first, so 1234567890 and 123-45-67890 both end up as 123-45-67890.
        d.remove(QLatin1Char('-'));
        htField[6]->setText(d.left(3) + QLatin1Char('-') + d.mid(3, 2) + QLatin1Char('-') + d.mid(5));
    } else if (!IDNo_Check(s)) {
        WarnInvalidRegNo(this, htField[6]);
    }
}

void FrmCust_save::save()
{
    if (!RunSaveSteps([this] { return saveSteps(); }, kUnit)) return;
    // The steps after a written save: the added record, the owner, the notice.
    if (m_mode == pick::kModeNew) m_addedRec = htField[0]->Text() + QChar(0) + htField[1]->Text();
    // The owner may be gone (the QPointer is then null) or may not be a CustOwner; both cases skip
    // the call. It comes before FinishSave, whose callback empties the boxes that the owner reads.
    if (auto* owner = dynamic_cast<pick::CustOwner*>(m_owner.data())) owner->SyncUpdateCust(this, m_mode);
    FinishSave(this, chkContinueAdd, [this] { ClearFields(); });
}

// Stops with false at the first check that fails, before anything is written. The name is checked
// first because the alias is derived from it.
bool FrmCust_save::saveSteps()
{
    if (CheckRequired(htField[1], QStringLiteral("상호명"))) return false;
    if (htField[16]->Text().trimmed().isEmpty()) {
        QString alias = StripCompanyPrefix(htField[1]->Text());
        // A name that is nothing but a company prefix strips to blank; the full name then serves
        // as the alias.
        if (alias.trimmed().isEmpty()) alias = htField[1]->Text();
        htField[16]->setText(alias);
    }
    if (!ConfirmMailFormat(htField[9])) return false;
    // A date left half typed (Save pressed in the box) is no date: told, not stored.
    if (!hdField0->box()->check()) {
        hdField0->box()->takeFocus();
        return false;
    }
    // In edit mode this is false whatever the tick box shows.
    const bool autoCode = m_mode == pick::kModeNew && chkAutoCode->isChecked();
    // A typed code is completed (and checked) as on leaving its box, also when
    // Save is pressed while the focus is still in it.
    if (m_mode == pick::kModeNew && !CodeForSave(htField[0], kTable, autoCode)) return false;
    // In edit mode, where CodeForSave is skipped, this is the one test of the code.
    if (CheckRequired(htField[0], QStringLiteral("코드"))) return false;

    // Collected only now: a copy taken earlier would miss the alias and code filled in above.
    CustomerRecord rec = collect();
    if (!SaveCustomer(m_mode, rec, autoCode, &m_pending)) {
        // The earlier entry kept as stored on the user's No: shown as the server holds it.
        if (m_pending.kept()) {
            // A named object, so it lives until DispRec has read the record; a temporary would be
            // gone before the call.
            const ReadsWhereWritten asStored;
            DispRec(m_pending.key());
        }
        return false;
    }
    // The code actually stored (another user may have taken the first one).
    htField[0]->setText(rec.code);
    return true;
}

} // namespace masterdata
