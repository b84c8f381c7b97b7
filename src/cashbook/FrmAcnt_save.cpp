/*
 * Edits one account, its name and its section, and stores it as a new row or as a change of an
 * existing one. SetFormMode chooses between the two and fills the fields; save checks the name,
 * SaveAcnt writes, and the owner is then told the code, name and section. m_code holds the account
 * being edited or just stored, 0 for a blank form. m_pending carries a write whose outcome is
 * unknown over to the next save, which has to settle it before anything else is written.
 */
#include "cashbook/FrmAcnt_save.h"
#include "cashbook/AccountStore.h"
#include "cashbook/AcntOwner.h"
#include "cashbook/CashbookForms.h"

#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/db/ReadsWhereWritten.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"
#include "core/ui/VbKeys.h"
#include "core/ui/modFrmCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace cashbook {

namespace {
const QString kUnit = QStringLiteral("FrmAcnt_save");
constexpr int kHangul = 10;
} // namespace

FrmAcnt_save::FrmAcnt_save(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("계정등록 및 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildLayout();

    // Load.
    SetFormStyle(this, true);
    m_mode = fmNone;
    htField1->setMaxLength(50);
    // A new account starts as an expense; DispRec replaces this with the stored section when
    // editing.
    cboGubun->setCurrentIndex(kExpense);
    ClearFields();
}

FrmAcnt_save::~FrmAcnt_save() = default;

void FrmAcnt_save::buildLayout()
{
    pnlMain = new QFrame(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(pnlMain);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    QLabel* label0 = MakeLabelPanel(pnlMain, QStringLiteral("*구    분"));
    MakeCtlArrayMember(label0, QStringLiteral("pnlLabel"), 0);
    cboGubun = new QComboBox(pnlMain);
    cboGubun->setObjectName(QStringLiteral("cboGubun"));
    cboGubun->addItems({QStringLiteral("수입"), QStringLiteral("지출")});
    QLabel* label2 = MakeLabelPanel(pnlMain, QStringLiteral("*계 정 명"));
    MakeCtlArrayMember(label2, QStringLiteral("pnlLabel"), 2);
    htField1 = new ZRText(pnlMain);
    MakeCtlArrayMember(htField1, QStringLiteral("htField"), 1);
    htField1->setIMEMode(kHangul);
    htField1->setMinimumHeight(htField1->txtBox()->sizeHint().height());
    htField1->setMinimumWidth(TwipsToPx(3300));
    grid->addWidget(label0, 0, 0);
    grid->addWidget(cboGubun, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(htField1, 1, 1);

    chkContinueAdd = new QCheckBox(QStringLiteral("계속 등록하기(&N)"), pnlMain);
    chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    // Kept out of the tab order; while the box is visible, a click or Alt+N still reaches it.
    chkContinueAdd->setFocusPolicy(Qt::ClickFocus);
    chkContinueAdd->setVisible(false);
    btnSave = MakeButton(pnlMain, "btnSave", QStringLiteral("저장 F2"));
    btnClose = MakeButton(pnlMain, "btnClose", QStringLiteral("닫기 &C"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkContinueAdd);
    bottom->addStretch();
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    grid->addLayout(bottom, 2, 0, 1, 2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(pnlMain);
    setTabOrder(cboGubun, htField1);

    // The window sees its keys first: F2 saves wherever the focus is; Esc closes.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &FrmAcnt_save::save);
    connect(btnSave, &QPushButton::clicked, this, &FrmAcnt_save::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // In the section list Enter and Right move on, Left back.
    cboGubun->installEventFilter(this);
}

// Turns Return, Right and Left in the section box into focus steps. Answering true keeps the key
// from the box, so Left and Right do not change the choice; Up and Down still do.
bool FrmAcnt_save::eventFilter(QObject* o, QEvent* e)
{
    if (o == cboGubun && e->type() == QEvent::KeyPress) {
        const int key = vbkey::fromQt(static_cast<QKeyEvent*>(e));
        if (key == vbkey::vbKeyReturn || key == vbkey::vbKeyRight || key == vbkey::vbKeyLeft) {
            EnterToTabLR(key);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmAcnt_save::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Put off to the next turn of the event loop, so this focus is set after the window is shown
    // and wins over the one Qt gives first.
    QTimer::singleShot(0, this, [this] {
        if (htField1->isVisible()) htField1->txtBox()->setFocus(Qt::OtherFocusReason);
    });
}

void FrmAcnt_save::SetFormMode(long Mode, QWidget* Frm, const QString& param)
{
    m_mode = int(Mode);
    // A null Frm keeps the owner set before.
    if (Frm) m_owner = Frm;
    if (m_mode == fmNew) {
        setWindowTitle(QStringLiteral("계정 - 『신규입력』"));
        if (!param.isEmpty()) htField1->setText(param);
    } else if (m_mode == fmEdit) {
        setWindowTitle(QStringLiteral("계정 - 『수정』"));
        DispRec(param.trimmed().toLong());
    }
}

void FrmAcnt_save::ShowContinueAdd(bool checked)
{
    chkContinueAdd->setVisible(true);
    chkContinueAdd->setChecked(checked);
}

void FrmAcnt_save::DispRec(long code)
{
    try {
        chkContinueAdd->setVisible(false);
        chkContinueAdd->setChecked(false);
        Account a;
        // An account that is not read leaves the fields and m_code as they were.
        if (!ReadAccount(code, a)) return;
        m_code = code;
        // The section is stored as the index of this box, 0 for 수입 and 1 for 지출, so the number
        // needs no lookup.
        cboGubun->setCurrentIndex(a.section.toInt());
        htField1->setText(a.name);
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DispRec"), UnitKind::Form, kUnit);
    }
}

// Empties the form for the next account. The section stays as chosen, which suits entering several
// accounts of one kind; m_code returns to 0 so the last account's code is not taken for the next
// one's.
void FrmAcnt_save::ClearFields()
{
    htField1->setText(QString());
    m_code = 0;
    if (isVisible()) htField1->txtBox()->setFocus(Qt::OtherFocusReason);
}

bool FrmAcnt_save::SaveAcnt()
{
    const QString name = htField1->Text();
    // The text m_pending knows this entry by: an expense account named Rent gives 1:Rent, so a
    // changed section makes it another entry just as a changed name does.
    const QString entry = QString::number(cboGubun->currentIndex()) + QLatin1Char(':') + name;
    // An earlier save whose outcome was unknown is asked about first: found
    // stored, the same new account again is the one it stored (shown as the
    // server holds it); another entry is written over it only on the user's
    // word, and without it the form shows the stored account; an edit goes on
    // as the edit of its account. A new account stored and deleted since by
    // another user is told so; the form then holds the entry as a new
    // account, which the next save stores.
    const HeldRecord stillThere{QStringLiteral("accounts"),
                                [](const QString& key) { return QStringLiteral("code = ") + QString::number(key.toLong()); }};
    bool overStored = false;
    switch (m_pending.before(m_mode == fmNew ? stillThere : HeldRecord())) {
    case PendingWrite::Step::StillUnknown: return false;
    case PendingWrite::Step::Gone:
        m_code = 0;
        return false;
    case PendingWrite::Step::Stored:
        if (m_mode == fmNew) {
            const PendingWrite::Found found = m_pending.storedAgain(entry);
            if (found != PendingWrite::Found::Overwrite) {
                m_code = m_pending.key().toLong();
                // Kept: the next save asks again, the form showing the stored account.
                const bool same = found == PendingWrite::Found::Same;
                if (same) m_pending.clear();
                Account a;
                try {
                    const ReadsWhereWritten asStored;
                    if (!ReadAccount(m_code, a)) return false;
                } catch (const std::exception& e) {
                    ReportError(e, QStringLiteral("SaveAcnt"), UnitKind::Form, kUnit);
                    return false;
                }
                cboGubun->setCurrentIndex(a.section.toInt());
                htField1->setText(a.name);
                // True for the same entry, so save goes on to tell the owner as after a plain
                // insert. False keeps the window open with the stored account shown.
                return same;
            }
        }
        // Reached by an edit, or by a new entry the user lets replace the stored account; from
        // here on both are an update of this key.
        m_code = m_pending.key().toLong();
        overStored = true;
        break;
    case PendingWrite::Step::Run: break;
    }
    // With overStored a new entry goes through UpdateAccount, since a second insert would make a
    // second account.
    const bool inserting = m_mode == fmNew && !overStored;
    // An update leaves its own row out of the search: account 12 saved under its unchanged name
    // would otherwise be found as its own duplicate, so the condition is code <> 12.
    const QString exclusion = !inserting ? QStringLiteral("code <> ") + QString::number(m_code) : QString();
    try {
        if (IsDuplicate(QStringLiteral("accounts"), QStringLiteral("name"), name, exclusion, true, QStringLiteral("계정명")))
            return false;
    } catch (const AppError&) {
        // The database layer has shown its box; nothing is written.
        return false;
    }
    const int section = cboGubun->currentIndex();
    const QString notSaved = QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.");
    if (inserting) {
        long code = 0;
        // Noted before the insert, so that after a lost answer the next save can compare its entry
        // with the one sent.
        m_pending.setSent(entry);
        const UnitResult r = InsertAccount(name, section, &code);
        if (!m_pending.settle(r, notSaved, QString::number(code))) return false;
        m_code = code;
        return true;
    }
    if (m_mode != fmNew && m_mode != fmEdit) {
        ShowInfoMsg(notSaved);
        return false;
    }
    return m_pending.settle(UpdateAccount(m_code, name, section, overStored), notSaved, QString::number(m_code));
}

void FrmAcnt_save::save()
{
    if (CheckRequired(htField1, QStringLiteral("계정명"), false)) return;
    if (!SaveAcnt()) return;
    // Told before ClearFields, which would empty the code and name passed here. An owner that has
    // been destroyed, or is no AcntOwner, is passed over.
    if (auto* owner = dynamic_cast<AcntOwner*>(m_owner.data()))
        owner->SyncUpdateACNT(m_code, htField1->Text(), cboGubun->currentIndex(), m_mode);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    // An edit closes after its save, because DispRec has hidden and unticked the box.
    if (chkContinueAdd->isChecked()) ClearFields();
    else accept();
}

} // namespace cashbook
