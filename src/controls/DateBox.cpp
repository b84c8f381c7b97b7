#include "controls/DateBox.h"

#include "controls/CommandGate.h"
#include "controls/ComposedInput.h"
#include "controls/FocusVisit.h"
#include "controls/DatePeriod.h"
#include "controls/EditMenu.h"
#include "controls/FrmCalendar.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/VbKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A mouse press gives the focus to the widget under it before the widget sees
// the press, and so does a turn of the wheel over a control that takes the
// focus by the wheel (a combo). When a date box refuses that move it takes
// the focus back and has that event itself swallowed, so the click has no
// effect and a list's choice does not turn under a refused date. (A command
// by its key or a button's click leaves the box through the command gate.)
class FocusMoveGuard : public QObject {
public:
    static FocusMoveGuard* instance()
    {
        static FocusMoveGuard* guard = nullptr;
        if (!guard && qApp) {
            guard = new FocusMoveGuard(qApp);
            qApp->installEventFilter(guard);
        }
        return guard;
    }

    // Swallows the press (or the wheel) being delivered now (the one that moved the focus).
    void swallowPendingPress()
    {
        m_swallowPress = true;
        QTimer::singleShot(0, this, [this] { m_swallowPress = false; });
    }

protected:
    explicit FocusMoveGuard(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (m_swallowPress && obj->isWidgetType()
            && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::Wheel)) {
            m_swallowPress = false;
            return true;
        }
        return false;
    }

private:
    bool m_swallowPress = false;
};

} // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("meDate"));
    setInputMask(QStringLiteral("9999-99-99;_"));
    setMaxLength(10);
    setText(QString());
    FocusMoveGuard::instance();
    // Several characters committed at once, or a commit in place of a range,
    // as a paste: with a range, the box's text with the range replaced.
    const auto own = [this](QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); };
    m_input = std::make_unique<ComposedInput>(
        this, ComposedInput::Box{own, own,
                                 [this](const QString& commit, bool inPlace) {
                                     if (!inPlace) {
                                         takeWholeDate(commit);
                                         return;
                                     }
                                     const int start = hasSelectedText() ? selectionStart() : cursorPosition();
                                     takeWholeDate(displayText().replace(start, selectedText().size(), commit));
                                 },
                                 [this](const ComposedInput::FieldState& s) {
                                     m_puttingBack = true;
                                     ComposedInput::putState(this, s);
                                     m_puttingBack = false;
                                 }});
    // Any change of the text (the user's typing, a paste, a pick, a host's
    // write) makes it no longer the date the box put in itself. What an input
    // method gives back or gives up is no change: while a composition over
    // the selection is open its pre-edit stands in the selection's place, and
    // the text counts as changed only once the composition has ended with a
    // text other than the one it began over (composedEnded).
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_puttingBack && !m_input->overSelection()) m_ownDate = false;
    });
}

DateBox::~DateBox() = default;

QString DateBox::dateText() const { return isEmptyMask() ? QString() : displayText(); }

bool DateBox::isEmptyMask() const { return displayText() == dateperiod::kEmptyMask; }

void DateBox::setDateText(const QString& text)
{
    const QDate d = dateperiod::ParseHostText(text);
    setText(d.isValid() ? dateperiod::DateText(d) : QString());
    // Written while the user is elsewhere (another document shown while the
    // window was in the background): the next visit begins from it.
    if (!hasFocus()) m_visiting = false;
}

void DateBox::beginVisit()
{
    if (m_visiting) return;
    m_visiting = true;
    m_entered = dateText();
    m_ownDate = false;
    // The visit also ends when the box's window is closed (eventFilter).
    if (QWidget* form = commandgate::FormOf(this); form && form != this) form->installEventFilter(this);
}

void DateBox::restartVisit()
{
    m_visiting = false;
    if (hasFocus()) beginVisit();
}

bool DateBox::eventFilter(QObject* o, QEvent* e)
{
    // The box's window closed (its close button, a close key, its own close
    // command, the program closing it; never the window's destruction): the
    // user's editing of the date ends here, with or without a window switch
    // before. A date the box accepts is reported as leaving reports it; one
    // it refuses goes with the window, stored nowhere and told nothing more.
    // A window hidden without a close (minimized) keeps the visit open. The
    // date the box put in itself in place of a refused one is no date the
    // user entered: it goes with the window too.
    if (e->type() == QEvent::Close && m_visiting && o == commandgate::FormOf(this)) {
        m_visiting = false;
        if (passesCheck() && !m_ownDate) emit leftWithDate();
    }
    return QLineEdit::eventFilter(o, e);
}

void DateBox::setShownText(const QString& text)
{
    setText(text == dateperiod::kEmptyMask ? QString() : text);
}

bool DateBox::passesCheck() const
{
    if (isEmptyMask()) return allowEmpty;
    return dateperiod::IsDateText(displayText());
}

bool DateBox::check()
{
    // A composition still open over the selected date ends first, given back
    // as leaving the box gives it back: the check is of the date, never of
    // the blank the pre-edit shows in its place.
    giveUpComposition();
    if (passesCheck()) return true;
    m_checking = true;
    dateperiod::ShowInvalidDateMsg();
    m_checking = false;
    return false;
}

void DateBox::setBase(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

void DateBox::applyEnterRules()
{
    if (focusEffect) setBase(focusEffectColor);
    if (!allowEmpty && !dateperiod::IsDateText(displayText())) {
        setText(dateperiod::DateText(Today()));
        // In place of a date refused during the visit under way it is the
        // box's own; entering anew, the date the visit begins from.
        m_ownDate = m_visiting;
    }
}

void DateBox::takeFocus()
{
    const bool had = hasFocus();
    setFocus(Qt::OtherFocusReason);
    // A box that already had the focus gets no focus event.
    if (had || QApplication::focusWidget() != this) applyEnterRules();
}

void DateBox::takeFocusBack()
{
    m_returning = true;
    setFocus(Qt::OtherFocusReason);
    m_returning = false;
    // Given while its window is not the active one: the focus is the box's
    // once the window has the activation back, as though it never left.
    if (QApplication::focusWidget() != this) focusvisit::Hold(this);
}

void DateBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // The focus coming back to the box that held it at a window switch (an
    // MDI frame gives it back as a plain focus move once the window is
    // active again) is no entering: a date refused stays as typed.
    const bool returning = focusvisit::EnteringReturns(this, e->reason()) || m_returning;
    if (!(m_checking || m_refusing || returning)) applyEnterRules();
    beginVisit();
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A box hidden with its form (a form in an MDI frame that closes hands
    // the focus on as Tab does) is not left by the user: nothing is checked.
    if (!isVisible()) return;
    const bool switched = focusvisit::LeavingSwitches(this, e->reason());
    if (!switched && m_input->overSelection()) {
        giveUpComposition();
        deselect();   // as leaving left the field
    }
    if (m_checking || m_refusing || switched) return;
    const bool byMouse = e->reason() == Qt::MouseFocusReason;
    const bool byClick = byMouse || e->reason() == Qt::ShortcutFocusReason;
    if (refuseInvalidMove && byClick && !passesCheck()) {
        // Refused: the focus comes back as if it never left, the entry stays for correcting.
        check();
        m_refusing = true;
        setFocus(Qt::OtherFocusReason);
        m_refusing = false;
        // The message took the activation: the focus is the box's again once
        // the window has it back, as though it never left.
        if (!isActiveWindow()) focusvisit::Hold(this);
        if (byMouse) FocusMoveGuard::instance()->swallowPendingPress();
        return;
    }
    if (focusEffect) setBase(Qt::white);
    if (checkAfterLeave && !check()) {
        takeFocus();
        // The press that moved the focus does nothing more: the user has read
        // why the date stays, and a list pressed does not open over it.
        if (byMouse) FocusMoveGuard::instance()->swallowPendingPress();
        return;
    }
    if (!passesCheck()) return;
    // A close leaves the box as it stands: the date the box put in itself
    // is written by the user's own move out of it alone (the visit goes on,
    // and ends with the window writing nothing).
    if (m_ownDate && commandgate::LeavingToClose()) return;
    emit leftWithDate();
    m_visiting = false;
}

bool DateBox::focusNextPrevChild(bool next)
{
    if (refuseInvalidMove && !check()) return true;
    return QLineEdit::focusNextPrevChild(next);
}

bool DateBox::takeWholeDate(const QString& text)
{
    // The mask would spread a text over the box from the caret on, keeping
    // the digits it does not reach ("26-02-03" at the start of 2025-01-01
    // makes 2625-02-03, a date the check passes): a whole date goes in
    // ("YYYY-MM-DD" or "YYYYMMDD") in place of the box's text, anything
    // else is refused with the beep.
    if (isReadOnly()) return false;
    const QString t = text.trimmed();
    QDate d = dateperiod::ParseBoxText(t);
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    if (!d.isValid() && eightDigits.match(t).hasMatch()) d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) {
        QApplication::beep();
        return false;
    }
    setText(dateperiod::DateText(d));
    // Pasted, dropped or committed by an input method, the date is the
    // user's own, as one typed, also when it is the one the box put in
    // itself (setting the same text is no change of it).
    m_ownDate = false;
    return true;
}

void DateBox::pasteText(const QString& text) { takeWholeDate(text); }

void DateBox::dropEvent(QDropEvent* e)
{
    // A drop brings no visit to the box by itself, so the date check that
    // leaving it runs would never see the text: the box takes the focus
    // first, and leaving it checks and saves the date as after typing.
    if (!e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!takeWholeDate(e->mimeData()->text())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void DateBox::inputMethodEvent(QInputMethodEvent* e)
{
    QPointer<DateBox> self(this);
    m_input->handle(e);
    if (self) composedEnded();
}

void DateBox::giveUpComposition()
{
    m_input->giveUp();
    composedEnded();
}

void DateBox::composedEnded()
{
    // Given back, or committed as the text it began over: the date the box
    // put in itself stays its own. (A whole date taken is the user's own
    // whatever it is: takeWholeDate.)
    if (m_input->endedWithChange()) m_ownDate = false;
}

void DateBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void DateBox::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu's Paste is checked as the paste keys are.
    ExecEditMenu(this, e->globalPos(), [this] { pasteText(QGuiApplication::clipboard()->text()); });
}

bool DateBox::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab and Shift+Tab belong to the window's tab order, not to the box's events.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return QLineEdit::event(e);
        if (handleKeyPress(k)) return true;
        return QLineEdit::event(e);
    }
    if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        int code = vbkey::fromQt(k);
        if (code) emit KeyUp(code, vbkey::shiftOf(k->modifiers()));
    }
    return QLineEdit::event(e);
}

// Answers true when the key has been dealt with here (and must not reach the box).
bool DateBox::handleKeyPress(QKeyEvent* k)
{
    int code = vbkey::fromQt(k);
    bool keyDownCancelled = false;
    // What the host did with the key may have told a refusal or a failure
    // (it moved the focus, and leaving refused the date): the key ends there.
    const msg::ToldWatch told;
    if (code) {
        emit KeyDown(code, vbkey::shiftOf(k->modifiers()));
        if (told.told()) {
            k->accept();
            return true;
        }
        if (code == 0) keyDownCancelled = true;
        else if (autoTab && code == vbkey::vbKeyDown) { moveFocus(true); return true; }
        else if (autoTab && code == vbkey::vbKeyUp) { moveFocus(false); return true; }
    }
    if (!keyDownCancelled && k->matches(QKeySequence::Paste)) {
        pasteText(QGuiApplication::clipboard()->text());
        k->accept();
        return true;
    }
    const QString txt = k->text();
    if (txt.size() != 1 || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // Keys without a character (arrows, Delete …) reach the box unless the host cancelled them.
        if (keyDownCancelled) { k->accept(); return true; }
        return false;
    }
    const int original = txt.at(0).unicode();
    int ascii = original;
    emit KeyPress(ascii);
    if (ascii == 0 || told.told()) { k->accept(); return true; }
    if (ascii == vbkey::vbKeyReturn && autoTab) { moveFocus(true); return true; }
    const bool digit = ascii >= '0' && ascii <= '9';
    // A digit overwrites the character at the caret instead of pushing the rest along.
    if (digit && !hasSelectedText()) setSelection(cursorPosition(), 1);
    if (ascii != original) {
        if (ascii >= 32) insert(QString(QChar(ascii)));
        k->accept();
        return true;
    }
    if (keyDownCancelled && !digit) { k->accept(); return true; }
    return false;
}

bool PickDateFromCalendar(DateBox* box, int buttonHeight, bool* picked)
{
    FrmCalendar cal(box->window());
    cal.setText(box->shownText());
    const QPoint at = box->mapToGlobal(QPoint(0, 0));
    cal.move(at.x(), at.y() + buttonHeight);
    const bool dayPicked = cal.exec() == QDialog::Accepted;
    if (picked) *picked = dayPicked;
    const QString result = cal.Text();
    // Closed without a pick over an entry that is no date (the calendar
    // ignored it): the entry stays as typed, to be checked when the box is
    // left, and nothing is reported as picked.
    if (result.isEmpty() && !box->isEmptyMask()) {
        box->takeFocusBack();
        return false;
    }
    // A visit begins before the pick when the box had none: the date picked
    // is compared with the one the box held.
    box->beginVisit();
    const bool differs = box->shownText() != result;
    box->setShownText(result);
    box->takeFocus();
    return differs;
}

void StepDateBox(DateBox* box, int step)
{
    const QString shown = box->shownText();
    const QString moved = dateperiod::MoveDayText(shown, step, Today());
    if (moved != shown) box->setShownText(moved);
}
