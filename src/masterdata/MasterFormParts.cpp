/*
 * Shared building blocks for the master-data edit and pick windows: they create boxes and buttons,
 * wire keys and run the steps around a save. In an edit window the code box is either locked and
 * numbered at the save, or open and completed when it is left and again at the save. Helpers that
 * refuse a value put the focus in the offending box and give an answer that lets the caller stop.
 * Pick windows use the search keys and row helpers, and open an edit window modally through the
 * registry.
 */
#include "masterdata/MasterFormParts.h"

#include "controls/CommandGate.h"
#include "controls/FormHelpers.h"
#include "controls/ZRText.h"
#include "core/AppError.h"
#include "core/db/AmountLimit.h"
#include "core/db/ReadTrap.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/MduETC.h"
#include "core/ui/FindPick.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickWindows.h"
#include "core/ui/Twips.h"
#include "core/ui/VbKeys.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modFrmCtrl.h"
#include "grid/Spread.h"
#include "masterdata/MasterCodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace masterdata {

// Off still leaves ClickFocus, so the mouse can enter the control while Tab passes it by. The
// whole chain of focus proxies gets the same policy, because a composite box hands its focus to an
// inner widget.
void SetTabStop(QWidget* control, bool on)
{
    const Qt::FocusPolicy policy = on ? Qt::StrongFocus : Qt::ClickFocus;
    for (QWidget* w = control; w; w = w->focusProxy()) w->setFocusPolicy(policy);
}

bool IsTabStop(const QWidget* control)
{
    // One link of the proxy chain that refuses Tab is enough for a no; a null control skips the
    // loop and answers false as well.
    for (const QWidget* w = control; w; w = w->focusProxy())
        if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    return control != nullptr;
}

ZRText* MakeFieldBox(QWidget* form, int index, int maxBytes, int imeMode)
{
    auto* t = new ZRText(form);
    MakeCtlArrayMember(t, QStringLiteral("htField"), index);
    t->setMaxLength(maxBytes);
    // The inner text box sets the least height, so a tight layout cannot squash the line of text.
    t->setMinimumHeight(t->txtBox()->sizeHint().height());
    // Zero leaves the input mode of the box as it is.
    if (imeMode) t->setIMEMode(imeMode);
    return t;
}

// ---- the frame of an edit window ------------------------------------------------

QHBoxLayout* MakeAutoCodeRow(QWidget* form, ZRText* code, QCheckBox*& chkAutoCode)
{
    chkAutoCode = new QCheckBox(QStringLiteral("자동(&A)"), form);
    chkAutoCode->setObjectName(QStringLiteral("chkAutoCode"));
    chkAutoCode->setFocusPolicy(Qt::ClickFocus);
    // The row has no parent yet; the caller must add it to the form's layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addWidget(code);
    row->addWidget(chkAutoCode);
    return row;
}

QHBoxLayout* MakeEditWindowButtons(QWidget* form, QCheckBox*& chkContinueAdd, QPushButton*& btnSave,
                                   QPushButton*& btnClose)
{
    chkContinueAdd = new QCheckBox(QStringLiteral("계속 등록하기(&N)"), form);
    chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    chkContinueAdd->setFocusPolicy(Qt::ClickFocus);
    // Hidden by default; RunEditWindow looks it up by its object name and shows it for a new
    // record only, so the name must stay the same in both places.
    chkContinueAdd->setVisible(false);
    auto* note = new QLabel(QStringLiteral("『 *는 필수입력』"), form);
    btnSave = new QPushButton(QStringLiteral("저장 F2  "), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // In a dialog an auto-default button would be pressed by Enter in a text box, which would save
    // or close too early.
    btnSave->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("닫기 &C   "), form);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setFocusPolicy(Qt::ClickFocus);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkContinueAdd);
    bottom->addWidget(note);
    bottom->addStretch();
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    return bottom;
}

void WireSaveAndClose(QDialog* form, QPushButton* btnSave, QPushButton* btnClose, const std::function<void()>& save)
{
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), form);
    f2->setContext(Qt::WindowShortcut);
    QObject::connect(f2, &QShortcut::activated, form, save);
    QObject::connect(btnSave, &QPushButton::clicked, form, save);
    QObject::connect(btnClose, &QPushButton::clicked, form, &QDialog::reject);
    // Closing saves nothing: it reads no box, so no box being typed in (a code
    // that exists, a date that does not) can keep the window open.
    commandgate::MarkReadsNoBox(btnClose);
}

void LockCodeForEdit(ZRText* code, QCheckBox* chkAutoCode)
{
    code->setLocked(true);
    SetTabStop(code, false);
    // Disabling the box does more than block clicks: ApplyAutoCode returns early on a disabled
    // one, so the code of an existing record is neither emptied nor unlocked.
    chkAutoCode->setEnabled(false);
}

bool RunSaveSteps(const std::function<bool()>& steps, const QString& formName)
{
    // Set only when the steps run to their end; an error trapped halfway leaves it false, and the
    // caller must not go on to FinishSave.
    bool saved = false;
    TrapReads(QStringLiteral("btnSave_Click"), UnitKind::Form, formName, [&] { saved = steps(); }, NotSavedText());
    return saved;
}

void FinishSave(QDialog* form, QCheckBox* chkContinueAdd, const std::function<void()>& clearFields)
{
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    // With the tick the window stays open, emptied for the next record; without it the dialog
    // closes as accepted.
    if (chkContinueAdd->isChecked()) clearFields();
    else form->accept();
}

// ---- the code box ------------------------------------------------------------

void ApplyAutoCode(QWidget* form, QCheckBox* chkAutoCode, ZRText* code, const char* settingKey, bool store)
{
    // Only a change made while the window is showing is stored, so setting the tick during
    // construction does not overwrite the saved choice.
    if (store && form->isVisible())
        cfg::Save(QString::fromUtf8(settingKey), chkAutoCode->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!chkAutoCode->isEnabled()) return;
    if (chkAutoCode->isChecked()) {
        code->setLocked(true);
        SetTabStop(code, false);
        // An automatic code is not shown in advance: the box stays empty until CodeForSave fills
        // it.
        code->setText(QString());
    } else {
        code->setLocked(false);
        SetTabStop(code, true);
        // A window still being built keeps its own first focus.
        if (form->isVisible()) code->setFocus(Qt::OtherFocusReason);
    }
}

void CodeBoxLeft(ZRText* code, const QString& table, const QString& formName)
{
    try {
        const LostReadsTold told;
        QString completed;
        switch (CompleteTypedCode(table, code->Text(), completed)) {
        case CodeCompletion::Ready: code->setText(completed); break;
        case CodeCompletion::Exists: {
            QPointer<ZRText> box = code;
            // The box is just being left, so the focus is taken back only after that move is
            // finished. The typed code stays in place for correction, and the guarded pointer
            // covers a window closed in between.
            QTimer::singleShot(0, code, [box] {
                if (box && box->isVisible()) box->setFocus(Qt::OtherFocusReason);
            });
            break;
        }
        case CodeCompletion::Overflow: code->setText(QString()); break;
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("htField_Validate"), UnitKind::Form, formName);
    }
}

bool CodeForSave(ZRText* code, const QString& table, bool autoCode)
{
    if (autoCode) {
        // The number is asked for at the save, not when the window opens, so that it is as recent
        // as possible; whatever the box holds serves as the prefix.
        code->setText(GetNextCode(table, QStringLiteral("code"), kMasterCodeWidth, code->Text()));
        return true;
    }
    QString completed;
    const CodeCompletion c = CompleteTypedCode(table, code->Text(), completed);
    if (c == CodeCompletion::Ready) {
        code->setText(completed);
        return true;
    }
    // Without a free serial the prefix is useless and is cleared, whereas a code that already
    // exists stays to be corrected. Both cases answer false, which must stop the save.
    if (c == CodeCompletion::Overflow) code->setText(QString());
    code->setFocus(Qt::OtherFocusReason);
    return false;
}

void RefuseCodeTyping(QObject* context, ZRText* code, const std::function<bool()>& isEditMode)
{
    QObject::connect(code, &ZRText::KeyPress, context, [isEditMode](int& key) {
        // Setting the key to 0 swallows it. Printable keys and Backspace are refused, while other
        // control keys such as Return (13) still work. The mode is asked at each key press, so
        // this can be wired before the mode is known.
        if (isEditMode() && (key >= 32 || key == vbkey::vbKeyBack)) {
            key = 0;
            ShowInfoMsg(QStringLiteral("코드는 수정할 수 없습니다."));
        }
    });
}

// ---- the other boxes of an edit window ------------------------------------------

void FocusLater(QObject* context, QWidget* control)
{
    QPointer<QWidget> target = control;
    // Whether the control can take the focus is checked when the timer fires, not now, since it
    // may be hidden, disabled or deleted by then. The timer is dropped if context is destroyed
    // first.
    QTimer::singleShot(0, context, [target] {
        if (target && target->isVisible() && target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
    });
}

void WarnInvalidRegNo(QObject* context, ZRText* box)
{
    // A warning, no refusal: the number stays and does not block saving. The
    // focus goes back into the box, unless the command the box was left for
    // has put it elsewhere meanwhile (a save that emptied the window for the
    // next record puts it where a record begins).
    msg::showNotice(QStringLiteral("유효한 주민등록번호 또는 사업자등록 번호가 아닙니다."), QString(), msg::vbInformation);
    const QPointer<QWidget> target = box;
    // Noted after the notice has been shown; if the focus differs when the timer fires, something
    // else has claimed it and the box leaves it there.
    const QPointer<QWidget> movedTo = QApplication::focusWidget();
    QTimer::singleShot(0, context, [target, movedTo] {
        if (!target || !target->isVisible() || !target->isEnabled()) return;
        if (QApplication::focusWidget() != movedTo.data()) return;
        target->setFocus(Qt::OtherFocusReason);
    });
}

std::optional<Decimal> NumberForSave(ZRText* box, const QString& field)
{
    // A hidden box (the purchase price) keeps its text out of the message.
    const std::optional<Decimal> value = AmountForField(box->Text(), field, box->PasswordChar().isEmpty());
    // An empty answer means the text was not accepted, and the caller has to give up the save.
    if (!value) box->setFocus(Qt::OtherFocusReason);
    return value;
}

bool ConfirmMailFormat(ZRText* mailBox)
{
    const QString mail = mailBox->Text();
    // The address is optional, so a blank one passes without a question; a malformed one is saved
    // as typed if the user says yes.
    if (mail.trimmed().isEmpty() || EMail_Check(mail)) return true;
    if (AskYesNo(QStringLiteral("이메일이 형식에 맞지 않습니다.\r\n그래도, 저장 하시겠습니까?")) == msg::vbYes) return true;
    mailBox->setFocus(Qt::OtherFocusReason);
    return false;
}

void WireZipcodeBoxes(QObject* context, ZRText* zipBox, ZRText* addrBox, ZRText* nextBox, QWidget* afterAddress,
                      QPushButton* button, const std::function<bool()>& loading)
{
    // Only the user's change of a postal code voids the address looked up for
    // the old one; loading a record writes both.
    QObject::connect(zipBox, &ZRText::Change, context, [addrBox, loading] {
        if (!loading()) addrBox->setText(QString());
    });
    QObject::connect(zipBox, &ZRText::KeyPress, context, [context, zipBox, addrBox, nextBox, afterAddress](int& key) {
        if (key != vbkey::vbKeyReturn) return;
        key = 0;
        // A changed postal code has emptied the address, so the first Return looks it up; once the
        // address is filled, another Return moves on to afterAddress. An empty postal code also
        // just moves on.
        if (addrBox->Text().isEmpty() && !zipBox->Text().isEmpty()) FindZipcode(zipBox, addrBox, nextBox);
        else FocusLater(context, afterAddress);
    });
    QObject::connect(button, &QPushButton::clicked, context,
                     [zipBox, addrBox, nextBox] { FindZipcode(zipBox, addrBox, nextBox); });
}

void ShowOfficeNameInMain(const QString& name)
{
    // Does nothing when the main window is not open or has no such label.
    QWidget* main = forms::find(QStringLiteral("frmMain"));
    if (auto* panel = main ? main->findChild<QLabel*>(QStringLiteral("pnlUserName")) : nullptr) panel->setText(name);
}

// ---- pick windows --------------------------------------------------------------

QPushButton* MakePickButton(QWidget* parent, const char* name, const QString& caption)
{
    return MakeButton(parent, name, caption);
}

// The filter is a child of the box, so it lives exactly as long as the box it watches and needs no
// owner elsewhere.
SearchBoxKeys::SearchBoxKeys(QLineEdit* box, std::function<void()> search) : QObject(box), m_search(std::move(search))
{
    box->installEventFilter(this);
}

bool SearchBoxKeys::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // Deferred because a mouse click sets the cursor after the focus arrives, which would undo
        // a selection made at once.
        QTimer::singleShot(0, this, [] { SelectAllText(); });
    } else if (e->type() == QEvent::KeyPress) {
        const int key = vbkey::fromQt(static_cast<QKeyEvent*>(e));
        if (key == vbkey::vbKeyReturn) {
            m_search();
            // Return is consumed here, otherwise the dialog would also take it as a press of its
            // default button.
            return true;
        }
        if (key == vbkey::vbKeyDown || key == vbkey::vbKeyUp) {
            EnterToTab(key);
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

void AddPickWindowKeys(QDialog* w, QLineEdit* search, const std::function<void()>& add, const std::function<void()>& picker)
{
    auto shortcut = [w](QKeySequence key, const std::function<void()>& act) {
        auto* s = new QShortcut(key, w);
        // Window context makes the keys work from whichever control of the window has the focus.
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, w, act);
    };
    shortcut(QKeySequence(Qt::Key_F2), add);
    shortcut(QKeySequence(Qt::Key_F3), [search] { search->setFocus(Qt::ShortcutFocusReason); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), picker);
}

bool WrapRows(spread::Spread& sp, int& key)
{
    // Rows count from 1. With 5 rows, Down on row 5 goes to row 1 and Up on row 1 goes to row 5; a
    // list of fewer than two rows has nowhere to wrap.
    if (sp.maxRows() < 2) return false;
    if (key == vbkey::vbKeyDown && sp.activeRow() >= sp.maxRows()) {
        sp.setActiveCell(sp.activeCol(), 1);
    } else if (key == vbkey::vbKeyUp && sp.activeRow() <= 1) {
        sp.setActiveCell(sp.activeCol(), sp.maxRows());
    } else {
        return false;
    }
    // Clearing the key keeps the grid from moving one more row after the jump; a false answer
    // leaves the key to the grid.
    key = 0;
    return true;
}

int RowForSavedRecord(spread::Spread& sp, int eUpdateMode)
{
    int row = sp.activeRow();
    // A new record gets a row appended: a list of 3 rows grows to 4 and answers 4. An edited
    // record uses the active row, and 0 tells the caller that there is no row to write to.
    if (eUpdateMode == pick::kModeNew) {
        sp.setMaxRows(sp.maxRows() + 1);
        row = sp.maxRows();
    }
    return row > 0 && row <= sp.maxRows() ? row : 0;
}

void RunEditWindow(const char* windowName, QWidget* opener, int mode, const QString& kind, const QString& param,
                   QWidget* anchor, const QString& formName, bool continueTicked)
{
    const QString name = QString::fromUtf8(windowName);
    // The guarded pointer turns null if the window is destroyed elsewhere, for instance together
    // with its opener, so the final delete cannot free it twice.
    QPointer<QWidget> w = winreg::create(name, opener);
    auto* edit = dynamic_cast<pick::EditWindow*>(w.data());
    if (!edit) {
        delete w.data();
        ReportError(AppError(429, QStringLiteral("The window %1 is not available").arg(name), formName),
                    mode == pick::kModeNew ? QStringLiteral("btnRecAdd_Click") : QStringLiteral("btnRecEdit_Click"),
                    UnitKind::Form, formName);
        return;
    }
    // The window must survive its own closing, because it is deleted by hand once the modal run
    // returns.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // The mode and record are handed over before the window is shown, so that it opens already
    // filled.
    edit->SetFormMode(mode, kind, opener, param);
    if (mode == pick::kModeNew) {
        if (auto* more = w->findChild<QCheckBox*>(QStringLiteral("chkContinueAdd"))) {
            more->setVisible(true);
            more->setChecked(continueTicked);
        }
    }
    MoveFormToCtl(w, anchor, 2, 3);
    pick::ShowModal(w);
    delete w.data();
}

} // namespace masterdata
