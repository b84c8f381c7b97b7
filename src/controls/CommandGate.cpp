#include "controls/CommandGate.h"

#include "controls/TabOrder.h"
#include "core/ui/MsgBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace commandgate {

namespace {

const char* const kActsOnBox = "commandGateActsOnBox";
const char* const kReadsNoBox = "commandGateReadsNoBox";
const char* const kParking = "commandGateParking";
const char* const kCloses = "commandGateCloses";

// Up while a box is left for a command that closes its window.
int g_closing = 0;

bool marked(const QObject* o, const char* mark) { return o && o->property(mark).toBool(); }

// The control a button marked as acting on its own box stands in (a date
// box's calendar button or stepper: the date control holding the box), or
// null when the trigger carries no such mark.
QWidget* ownBoxControlOf(const QWidget* w, const QWidget* form)
{
    for (; w && w != form; w = w->parentWidget())
        if (marked(w, kActsOnBox)) return w->parentWidget();
    return nullptr;
}

// A control the user types or picks a value in: leaving it runs its rules.
bool holdsInput(const QWidget* w, const QWidget* form)
{
    for (; w && w != form; w = w->parentWidget())
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
            || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
            || qobject_cast<const QComboBox*>(w))
            return true;
    return false;
}

// Where the focus waits while a command runs: a control of the form of no
// size that takes the focus neither by Tab nor by a click, so that parking it
// there runs no rule of the form's own (a form that hands the focus on when it
// gets it, a focus proxy).
QWidget* parkingOf(QWidget* form)
{
    auto* p = form->findChild<QWidget*>(QLatin1String(kParking), Qt::FindDirectChildrenOnly);
    if (!p) {
        p = new QWidget(form);
        p->setObjectName(QLatin1String(kParking));
        p->setFocusPolicy(Qt::NoFocus);
        p->setAttribute(Qt::WA_TransparentForMouseEvents);
        p->setGeometry(0, 0, 0, 0);
        p->show();
    }
    return p;
}

// The control holding the focus in form's window. A window that is not the
// active one sends its controls no focus events, and while a box shown on the
// way holds the activation (until the desktop gives it back) the focus sits
// nowhere: with activate, the window takes the activation first, as the click
// on it gives it, and with it the focus goes back to its control.
QWidget* focusOf(QWidget* form, bool activate)
{
    QWidget* win = form->window();
    if (activate && !win->isActiveWindow() && win->isVisible() && !QApplication::activePopupWidget())
        QApplication::setActiveWindow(win);
    QWidget* focus = QApplication::focusWidget();
    // An MDI frame that lost the activation holds the focus itself until it
    // gives it back to the control of its form that had it.
    auto* frame = qobject_cast<QMdiSubWindow*>(focus);
    if (frame && frame->widget() == form && form->focusWidget() && form->focusWidget() != form) {
        form->focusWidget()->setFocus(Qt::ActiveWindowFocusReason);
        focus = QApplication::focusWidget();
    }
    return focus;
}

// Whether the focus of form's window is still where the gate parked it, or,
// the window being inactive (a box or another window in front), goes back
// there once the window is active again.
bool focusParkedOn(QWidget* form)
{
    const QWidget* parking = parkingOf(form);
    QWidget* now = QApplication::focusWidget();
    if (now && now->window() == form->window()) return now == parking;
    QWidget* wf = form->window()->focusWidget();
    if (wf == parking) return true;
    auto* frame = qobject_cast<QMdiSubWindow*>(wf);
    return frame && frame->widget() == form && form->focusWidget() == parking;
}

// A list or number box chosen by the mouse wheel over it: the turn chooses
// without moving the focus, and a choice may run a command at once.
QWidget* choiceOf(QObject* obj)
{
    for (QObject* o = obj; o && o->isWidgetType(); o = o->parent()) {
        auto* w = static_cast<QWidget*>(o);
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The combo box whose list is dropped open, when the open pop-up is one.
QComboBox* droppedList()
{
    QWidget* popup = QApplication::activePopupWidget();
    for (QWidget* w = popup ? popup->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo;
    return nullptr;
}

// Alt with the arrow up or down: it drops a list open and closes it again.
bool listToggleKey(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers held = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    return held == Qt::AltModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down);
}

// A key that closes a dropped list: F4, Return, or Alt with the arrow up or
// down (as Alt with the arrow down drops it).
bool listClosingKey(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers held = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return !held;
    return listToggleKey(k);
}

// A key a dropped list does not use: a function key other than its F4, or
// one held with Ctrl or Alt other than its own.
bool commandKey(const QKeyEvent* k)
{
    const int key = k->key();
    if (key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Meta) return false;
    if (listClosingKey(k)) return false;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return true;
    return k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
}

// The desktop's key that closes a window (Alt+F4): while a list is dropped
// open, the list holds the keyboard and the desktop never sees it.
bool windowCloseKey(const QKeyEvent* k)
{
    return k->key() == Qt::Key_F4 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

// The row of combo's list that holds the box's value: its current row when
// the box shows that row's text, else the first row of the box's text; -1
// when no row holds it (no text, or a text typed or stored that no row has).
int valueRow(const QComboBox* combo)
{
    const QString text = combo->currentText();
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == text) return current;
    return text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// The list of combo drops with its highlight on the row holding the box's
// value, or on none: a row highlighted otherwise would be taken for a choice
// the user never made.
void highlightValueRow(QComboBox* combo)
{
    QAbstractItemView* view = combo->view();
    QItemSelectionModel* rows = view ? view->selectionModel() : nullptr;
    if (!rows) return;
    const int row = valueRow(combo);
    if (row < 0) {
        rows->clear();
        return;
    }
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
    if (view->selectionBehavior() == QAbstractItemView::SelectRows) how |= QItemSelectionModel::Rows;
    rows->setCurrentIndex(combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()), how);
}

// The combo box whose dropped list w (the list's own window) is.
QComboBox* comboOfList(const QObject* w)
{
    auto* popup = qobject_cast<const QWidget*>(w);
    if (!popup || !popup->isWindow() || popup->windowType() != Qt::Popup) return nullptr;
    auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
    return combo && combo->view() && combo->view()->window() == popup ? combo : nullptr;
}

// Closes the dropped list of combo with its highlighted row as the box's
// value, as a pick takes it: the box's change raised once and the choice
// told. The list dropped with its highlight on the box's value or on no row,
// so a highlight elsewhere is where the user moved it; on no row, or on the
// row that holds the value already, the box keeps its text and nothing is
// raised.
void takeHighlightedRow(QComboBox* combo)
{
    const QModelIndex at = combo->view()->currentIndex();
    const int value = valueRow(combo);
    const QPointer<QComboBox> alive(combo);
    combo->hidePopup();
    if (!alive || !at.isValid() || !(at.flags() & Qt::ItemIsEnabled)) return;
    if (at.row() == value) return;
    combo->setCurrentIndex(at.row());
    if (alive) emit combo->activated(at.row());
    if (alive) emit combo->textActivated(combo->itemText(at.row()));
}

// The key as a shortcut names it (a key of the number pad as the same key).
QKeySequence sequenceOf(const QKeyEvent* k)
{
    return QKeySequence(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
}

// Whether k is the key of a command of the program's own that acts wherever
// the keyboard is (an enabled action of a window's, for the whole
// application: the main window's menu items).
bool programCommandKey(const QKeyEvent* k)
{
    const int key = k->key();
    const bool held = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!held && !(key >= Qt::Key_F1 && key <= Qt::Key_F35)) return false;
    const QKeySequence seq = sequenceOf(k);
    for (QWidget* top : QApplication::topLevelWidgets())
        for (const QAction* a : top->actions())
            if (a->shortcutContext() == Qt::ApplicationShortcut && a->isEnabled() && a->shortcuts().contains(seq))
                return true;
    return false;
}

// The button of the form holding the keyboard whose access key (Alt and its
// marked letter) is k, when the menu bar of the form's window has an entry of
// that key too; null otherwise. The form's own button goes first, as the
// user sees it in front of the menu bar.
QAbstractButton* formButtonOverMenuBar(const QObject* obj, const QKeyEvent* k)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || obj != focus || (k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
    auto* frame = qobject_cast<QMdiSubWindow*>(focus);
    QWidget* form = frame ? frame->widget() : FormOf(focus);
    QWidget* window = focus->window();
    if (!form || form == window) return nullptr;
    const QKeySequence seq = sequenceOf(k);
    bool onMenuBar = false;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const QAction* a : bar->actions())
            onMenuBar = onMenuBar || (bar->isVisible() && a->isVisible() && QKeySequence::mnemonic(a->text()) == seq);
    if (!onMenuBar) return nullptr;
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == seq) return b;
    return nullptr;
}

QList<QPointer<QWidget>> openEditsOf(QWidget* form)
{
    QList<QPointer<QWidget>> edits;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (dynamic_cast<OpenEdit*>(w)) edits << w;
    return edits;
}

// The widget a shortcut belongs to: a shortcut object's widget, an action's
// first widget, or the widget an access key was sent to.
QWidget* triggerOf(QObject* obj)
{
    if (auto* s = qobject_cast<QShortcut*>(obj)) return qobject_cast<QWidget*>(s->parent());
    if (auto* a = qobject_cast<QAction*>(obj)) {
        for (QObject* o : a->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o)) return w;
        return nullptr;
    }
    return obj->isWidgetType() ? static_cast<QWidget*>(obj) : nullptr;
}

// The line a control is typed in: the control itself, or the line of a
// number box or of a list one may type in.
QLineEdit* lineOf(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line;
    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
        return w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// Where the keyboard goes back once a command is done or stopped: the
// control the user was in, its caret and selection as they were.
struct Return {
    QPointer<QWidget> form;
    QPointer<QWidget> control;
    QPointer<QLineEdit> line;
    QString text;
    int cursor = 0;
    int selStart = -1;
    int selLength = 0;
};

// The return a command given outside a delivery of the gate's owes (a
// command run by code, a list's choice by its keys): it is made when control
// comes back to the event loop the command was given from, so after every
// box and dialog the command showed.
Return g_pending;
int g_delivering = 0;

Return returnTo(QWidget* form, QWidget* control)
{
    Return r;
    r.form = form;
    r.control = control;
    if (QLineEdit* line = lineOf(control)) {
        r.line = line;
        r.text = line->text();
        r.cursor = line->cursorPosition();
        if (line->hasSelectedText()) {
            r.selStart = line->selectionStart();
            r.selLength = int(line->selectedText().size());
        }
    }
    return r;
}

// Up while the keyboard goes back into the control the user was in (GivingBack).
int g_givingBack = 0;

// Returns owed to forms whose keyboard a command took to another window (it
// opened one, or brought one forward) while it waited where the gate parked
// it: the form keeps no focus of its own that takes typing, so that coming
// back to it (its frame clicked, its window chosen again) would put the
// keyboard on whatever control comes first, or nowhere. It goes back to the
// control the user was in once the form has been entered again; the user
// going into a control of the form by the mouse or the keyboard, or a
// command leaving the form again, drops it.
struct Owed {
    Return back;
    bool entered = false;
};
QList<Owed> g_owed;

void dropOwed(const QWidget* form)
{
    g_owed.removeIf([form](const Owed& o) { return !o.back.form || o.back.form == form; });
}

void restore(const Return& r);
void returnInto(const Return& r);

// A control of a form, the form itself or the MDI frame holding it got the
// focus for `reason`.
void enteredAgain(QWidget* now, Qt::FocusReason reason)
{
    if (g_owed.isEmpty()) return;
    auto* frame = qobject_cast<QMdiSubWindow*>(now);
    QWidget* form = frame ? frame->widget() : FormOf(now);
    const bool chosen = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
                        || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    // The program giving a control of the form the keyboard while the form
    // is in the background (a document loaded from another window puts it
    // in its lines, and its frame comes forward for it), not the frame
    // handing the focus on as it comes forward (it is entered first).
    auto* ownFrame = qobject_cast<QMdiSubWindow*>(form ? form->parentWidget() : nullptr);
    const bool background = reason == Qt::OtherFocusReason && ownFrame && ownFrame->mdiArea()
                            && ownFrame->mdiArea()->activeSubWindow() != ownFrame;
    for (Owed& o : g_owed) {
        if (o.back.form != form) continue;
        // The user chose where to go, or the program did: the keyboard stays there.
        if (!frame && now != form && now != parkingOf(form) && (chosen || (background && !o.entered))) {
            dropOwed(form);
            return;
        }
        if (o.entered) return;
        o.entered = true;
        // Once the frame or the window has done its own handing on of the focus.
        QTimer::singleShot(0, form, [form = QPointer<QWidget>(form)] {
            for (qsizetype i = 0; i < g_owed.size(); ++i)
                if (form && g_owed[i].back.form == form) {
                    const Return r = g_owed.takeAt(i).back;
                    QWidget* f = QApplication::focusWidget();
                    if (f && (f == form->parentWidget() || FormOf(f) == form)) returnInto(r);
                    return;
                }
        });
        return;
    }
}

// The focus, still where the gate parked it, goes back into the control the
// user was in; when the command took it to another window, once the form is
// entered again.
void giveBack(const Return& r)
{
    if (!r.form) return;
    if (!focusParkedOn(r.form)) {
        // The command took the keyboard to another window, the form keeping
        // the parked focus or none (an MDI frame that goes to the back lets go of it).
        QWidget* kept = r.form->focusWidget();
        if (r.control && (!kept || kept == parkingOf(r.form))) {
            dropOwed(r.form);
            g_owed.append({r});
        }
        return;
    }
    returnInto(r);
}

// The keyboard goes back into the control the user was in. When that control
// has since been taken away (a command closed its part of the form, or
// disabled it), it lands where the form starts (taborder::Start), never
// staying where nobody sees it, nor on a button nobody chose.
void returnInto(const Return& r)
{
    if (!r.form) return;
    if (r.control && r.control->isVisible() && r.control->isEnabled()) return restore(r);
    if (QWidget* first = taborder::Start(r.form)) first->setFocus(Qt::TabFocusReason);
    else parkingOf(r.form)->clearFocus();
}

// The control the user was in takes the keyboard back. It is entered as any
// return to it enters it (its entry rules run); the caret and selection are
// then as the user left them, or, when leaving changed its text (a number
// completed, a value put back), at the end of the text, so that what is typed
// next goes on from there.
void restore(const Return& r)
{
    if (!r.form || !r.control || !r.control->isVisible() || !r.control->isEnabled()) return;
    ++g_givingBack;
    r.control->setFocus(Qt::OtherFocusReason);
    --g_givingBack;
    if (!r.line || r.line->isReadOnly()) return;
    if (r.line->text() != r.text) {
        r.line->deselect();
        r.line->end(false);
    } else if (r.selStart >= 0 && r.cursor == r.selStart) {
        r.line->setSelection(r.selStart + r.selLength, -r.selLength);
    } else if (r.selStart >= 0) {
        r.line->setSelection(r.selStart, r.selLength);
    } else {
        r.line->deselect();
        r.line->setCursorPosition(r.cursor);
    }
}

// Gives back what a command run outside a delivery of the gate owes, once
// control is back in the event loop it was given from.
class DeferredReturn : public QObject {
public:
    ~DeferredReturn() override { giveBack(std::exchange(g_pending, {})); }
};

// Runs a command that the gate let through, then gives the keyboard back to
// `back` unless the command moved it; a LeaveForCommand on its way (a
// command of the form run by code) owes its return to this one.
void runGivingBack(const Return& back, const std::function<void()>& command)
{
    ++g_delivering;
    const Return outer = std::exchange(g_pending, back);
    command();
    --g_delivering;
    giveBack(std::exchange(g_pending, outer));
}

// LeaveForCommand, the window taking the activation first when asked; `back`
// is where the keyboard goes back.
bool leave(QWidget* form, bool activate, Return& back)
{
    const msg::ToldWatch watch;
    const QPointer<QWidget> alive(form);
    dropOwed(form);
    const QPointer<QWidget> before = focusOf(form, activate);
    if (!alive) return false;
    // What an input method is composing is the user's and goes in before
    // anything is read, with no step of the gate's own: a cell's editor asks
    // for it as its edit ends (below), and the toolkit asks for it when the
    // focus leaves a box (parked, below), as for any move of the focus.
    const QList<QPointer<QWidget>> edits = openEditsOf(form);
    QPointer<QWidget> editing;   // the control whose open edit the user was typing in
    for (const QPointer<QWidget>& w : edits)
        if (w && before && w->isAncestorOf(before)) editing = w;
    // (Ending one edit may take away what another, or the control typed in, was.)
    for (const QPointer<QWidget>& w : edits)
        if (w) dynamic_cast<OpenEdit*>(w.data())->endOpenEditForCommand();
    if (!alive) return false;
    QWidget* focus = focusOf(form, activate);
    if (!alive) return false;
    QWidget* parking = parkingOf(form);
    const bool inForm = focus && focus != parking && FormOf(focus) == form;
    back = returnTo(form, inForm ? focus : editing.data());
    // A control the user types or picks in is left as the focus would leave
    // it, so that its rules run; a grid, a button or a check box is not.
    if (inForm && holdsInput(focus, form)) parking->setFocus(Qt::ShortcutFocusReason);
    if (!alive) return false;
    if (watch.told()) {
        // Stopped: the user is back where the typing was, to put it right.
        giveBack(back);
        back = {};
        return false;
    }
    return true;
}

class Gate : public QObject {
public:
    explicit Gate(QObject* parent) : QObject(parent) {}

    // A press on a button that takes no focus gives the focus to the nearest
    // control above it that takes it by a click (the MDI frame of the form,
    // a form that takes the focus to hand it on): the box being typed in
    // would be left on the press after all, and what leaving it tells would
    // cut the press in two. While the focus is in a form, the form and what
    // holds it take no focus by a click; they take it again once the focus
    // has gone elsewhere (a click in another MDI form still makes it active).
    void holdClickFocusAbove(QWidget* now)
    {
        giveBackClickFocus();
        QWidget* form = now ? FormOf(now) : nullptr;
        if (!form || now == form) return;
        for (QWidget* w = form; w; w = w->parentWidget()) {
            if (w->focusPolicy() & Qt::ClickFocus) {
                m_clickFocusHeld.append({w, w->focusPolicy()});
                w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::ClickFocus));
            }
            if (w->isWindow()) break;
        }
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e == m_passing) return false;
        switch (e->type()) {
        // (When it is shown: a window may set a policy after its buttons
        // were polished, measuring them for its layout.)
        case QEvent::Show:
            takeNoFocusOnPress(obj);
            if (QComboBox* combo = comboOfList(obj)) highlightValueRow(combo);
            return false;
        case QEvent::Shortcut: return shortcut(obj, static_cast<QShortcutEvent*>(e));
        case QEvent::MouseButtonPress:
            if (pressOverDroppedList(obj, static_cast<QMouseEvent*>(e))) return true;
            return press(obj, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonDblClick: return press(obj, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease: return release(obj, static_cast<QMouseEvent*>(e));
        case QEvent::ShortcutOverride: {
            auto* k = static_cast<QKeyEvent*>(e);
            return droppedList() ? overrideOverDroppedList(k) : shortcutOverride(obj, k);
        }
        case QEvent::KeyPress:
            return keyOverDroppedList(static_cast<QKeyEvent*>(e)) || keyOverClosedList(obj, static_cast<QKeyEvent*>(e))
                   || dialogEnter(obj, static_cast<QKeyEvent*>(e))
                   || accessKeyOverMenuBar(obj, static_cast<QKeyEvent*>(e));
        case QEvent::Wheel: return wheel(obj, e);
        case QEvent::FocusIn:
            if (obj->isWidgetType()) enteredAgain(static_cast<QWidget*>(obj), static_cast<QFocusEvent*>(e)->reason());
            return focusIntoDroppedList(obj, e);
        default: return false;
        }
    }

private:
    void giveBackClickFocus()
    {
        for (const auto& [w, policy] : std::exchange(m_clickFocusHeld, {}))
            if (w) w->setFocusPolicy(policy);
    }

    // A list dropped open takes the keyboard and the mouse while it is open.
    // It drops with its highlight on the row holding the box's value, or on
    // none. Closed by F4, Return, Alt with an arrow up or down, Tab, a
    // command key of the window or a press on one of its buttons, the row the
    // user highlighted (by an arrow, a letter or the mouse) is the box's
    // value; a list closed with its highlight where it dropped, or by Escape,
    // leaves the box as it was. The key or press then acts as with the list
    // closed: Tab and a command key go to the box the list belongs to, where
    // the window's shortcuts see them, the press to the button, and the
    // desktop's close key closes the window.

    // The list's rows taking the keyboard as the list drops: with no row
    // highlighted, the rows would highlight their first one, a row the user
    // did not choose. They keep none.
    bool focusIntoDroppedList(QObject* obj, QEvent* e)
    {
        auto* view = qobject_cast<QAbstractItemView*>(obj);
        QComboBox* combo = view ? comboOfList(view->window()) : nullptr;
        if (!combo || combo->view() != view || view->currentIndex().isValid() || !view->selectionModel()) return false;
        deliver(obj, e);
        if (view->currentIndex().isValid()) view->selectionModel()->clear();
        return true;
    }

    // Alt with the arrow up or down on a closed list drops it open, and
    // leaves its value as it is (the list's own Alt with the arrow up would
    // move it a row up).
    static bool keyOverClosedList(QObject* obj, QKeyEvent* e)
    {
        if (!listToggleKey(e) || QApplication::activePopupWidget()) return false;
        auto* combo = qobject_cast<QComboBox*>(obj);
        if (auto* line = qobject_cast<QLineEdit*>(obj); line && !combo) combo = qobject_cast<QComboBox*>(line->parentWidget());
        if (!combo || !combo->isEnabled()) return false;
        combo->showPopup();
        return true;
    }

    // Before the window's shortcuts are offered a key: one that closes the
    // list closes it here, and no shortcut of the window acts on it as well;
    // a command key is kept from the list (which would close on Ctrl+F4 or
    // Alt+F4 with its row dropped) and from the shortcuts (a shortcut of the
    // form's, or of the program's, would act with the list still open), and
    // comes as a key press (below), which hands it on once the list is closed.
    static bool overrideOverDroppedList(QKeyEvent* e)
    {
        QComboBox* combo = droppedList();
        if (!combo) return false;
        if (!listClosingKey(e)) {
            if (!commandKey(e)) return false;
            e->accept();
            return true;
        }
        takeHighlightedRow(combo);
        e->accept();
        return true;
    }

    static bool keyOverDroppedList(QKeyEvent* e)
    {
        QComboBox* combo = droppedList();
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        if (!combo || !(tab || commandKey(e))) return false;
        takeHighlightedRow(combo);
        if (windowCloseKey(e)) {
            QWidget* window = combo->window();
            QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
            return true;
        }
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : combo;
        QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
        QCoreApplication::sendEvent(to, &again);
        return true;
    }

    // Before a key reaches the shortcuts. A key of the program's own
    // commands is not a text box's to keep for itself: a box has editing keys
    // on the X desktop that the program's menu uses (Ctrl+E moves to the end
    // of the line there), and the command acts wherever the keyboard is. An
    // access key of the form's own button is the form's: the key press then
    // presses the button, and the menu bar's entry of the same key does not act.
    static bool shortcutOverride(QObject* obj, QKeyEvent* e)
    {
        if (formButtonOverMenuBar(obj, e)) {
            e->accept();
            return true;
        }
        if (!obj->isWidgetType() || !holdsInput(static_cast<QWidget*>(obj), FormOf(static_cast<QWidget*>(obj)))
            || !programCommandKey(e))
            return false;
        e->ignore();
        return true;
    }

    // The form's button pressed by its access key, as its own shortcut
    // presses it: the box being typed in is left first.
    static bool accessKeyOverMenuBar(QObject* obj, QKeyEvent* e)
    {
        QAbstractButton* b = formButtonOverMenuBar(obj, e);
        if (!b) return false;
        if (e->isAutoRepeat()) return true;
        const QPointer<QAbstractButton> button(b);
        const auto click = [button] {
            if (button) button->animateClick();
        };
        QWidget* form = FormOf(b);
        if (marked(b, kReadsNoBox) || !typingIn(form, focusOf(form, true))) click();
        else RunLeavingFirst(form, click);
        return true;
    }

    static bool pressOverDroppedList(QObject* obj, QMouseEvent* e)
    {
        QComboBox* combo = qobject_cast<QWindow*>(obj) && e->button() == Qt::LeftButton ? droppedList() : nullptr;
        if (!combo) return false;
        const QPointF global = e->globalPosition();
        if (QApplication::activePopupWidget()->geometry().contains(global.toPoint())) return false;
        QWidget* under = QApplication::widgetAt(global.toPoint());
        QAbstractButton* button = nullptr;
        for (QWidget* w = under; w && !button; w = w->isWindow() ? nullptr : w->parentWidget()) button = qobject_cast<QAbstractButton*>(w);
        if (!button || !button->isEnabled() || combo->isAncestorOf(button)) return false;
        takeHighlightedRow(combo);
        QWindow* target = button->window()->windowHandle();
        if (!target || QApplication::activePopupWidget()) return true;
        const QPointF local = target->mapFromGlobal(global);
        QMouseEvent again(e->type(), local, local, global, e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
        QCoreApplication::sendEvent(target, &again);
        return true;
    }

    static void takeNoFocusOnPress(QObject* obj)
    {
        auto* b = qobject_cast<QAbstractButton*>(obj);
        if (!b || !(b->focusPolicy() & Qt::ClickFocus)) return;
        b->setFocusPolicy(b->focusPolicy() & Qt::TabFocus ? Qt::TabFocus : Qt::NoFocus);
    }

    // Whether the focus is in a control of form that a command leaves first:
    // a box being typed in, or a cell's edit still open.
    static bool typingIn(QWidget* form, QWidget* focus)
    {
        if (!focus || FormOf(focus) != form) return false;
        for (const QPointer<QWidget>& w : openEditsOf(form))
            if (w && dynamic_cast<OpenEdit*>(w.data())->hasOpenEditForCommand()) return true;
        return holdsInput(focus, form);
    }

    // A press on a button standing inside a control that takes the focus by
    // a click (a grid's corner button) would give that control the focus: the
    // box being typed in would be left on the press. While the press is
    // delivered, the controls above the button take no focus by a click; the
    // box is left by the click's command alone.
    bool press(QObject* obj, QMouseEvent* e)
    {
        auto* window = qobject_cast<QWindow*>(obj);
        if (!window || e->button() != Qt::LeftButton || QApplication::activePopupWidget() || QWidget::mouseGrabber())
            return false;
        QWidget* top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) top = w;
        QWidget* under = top ? top->childAt(e->position().toPoint()) : nullptr;
        QAbstractButton* button = nullptr;
        for (QWidget* w = under; w && w != top && !button; w = w->parentWidget()) button = qobject_cast<QAbstractButton*>(w);
        if (!button || (button->focusPolicy() & Qt::ClickFocus) || !button->isEnabled()) return false;
        QWidget* form = FormOf(button);
        if (!form || !typingIn(form, QApplication::focusWidget())) return false;
        QList<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> held;
        for (QWidget* w = button->parentWidget(); w; w = w->parentWidget()) {
            if (w->focusPolicy() & Qt::ClickFocus) {
                held.append({w, w->focusPolicy()});
                w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::ClickFocus));
            }
            if (w->isWindow()) break;
        }
        if (held.isEmpty()) return false;
        deliver(obj, e);
        for (const auto& [w, policy] : held)
            if (w) w->setFocusPolicy(policy);
        return true;
    }

    bool shortcut(QObject* obj, QShortcutEvent* e)
    {
        // Escape gives up: it reads nothing.
        if (e->key() == QKeySequence(Qt::Key_Escape) || marked(obj, kReadsNoBox)) return false;
        QWidget* trigger = triggerOf(obj);
        if (!trigger) return false;
        return pass(obj, e, trigger, true, [] {});
    }

    bool wheel(QObject* obj, QEvent* e)
    {
        QWidget* choice = choiceOf(obj);
        if (!choice || !choice->isEnabled() || choice->isAncestorOf(QApplication::focusWidget())) return false;
        // A turn over a window in the background does not bring it forward.
        return pass(obj, e, choice, false, [] {});
    }

    bool release(QObject* obj, QMouseEvent* e)
    {
        auto* button = qobject_cast<QAbstractButton*>(obj);
        if (!button || e->button() != Qt::LeftButton || !button->isDown() || !button->isEnabled()) return false;
        const QPointer<QAbstractButton> b(button);
        // The end of the edit may move the focus through the button and take
        // the press off it: the click that was under way is given its due.
        return pass(obj, e, button, true, [b] {
            if (b && !b->isDown()) b->setDown(true);
        }, [b] {
            if (b) b->setDown(false);
        });
    }

    bool dialogEnter(QObject* obj, QKeyEvent* e)
    {
        auto* dialog = qobject_cast<QDialog*>(obj);
        if (!dialog) return false;
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if (!enter || mods != Qt::NoModifier) return false;
        QPushButton* def = nullptr;
        for (QPushButton* pb : dialog->findChildren<QPushButton*>())
            if (pb->isDefault() && pb->isVisible()) def = pb;
        if (!def || !def->isEnabled()) return false;
        return pass(obj, e, def, true, [] {});
    }

    void deliver(QObject* obj, QEvent* e)
    {
        QEvent* outer = std::exchange(m_passing, e);
        QCoreApplication::sendEvent(obj, e);
        m_passing = outer;
    }

    // Runs the end of the edit before the event reaches obj; answers whether
    // the event was dealt with here (refused, or delivered by the gate).
    template <class BeforeDelivery, class OnRefusal = void (*)()>
    bool pass(QObject* obj, QEvent* e, QWidget* trigger, bool activate, BeforeDelivery before, OnRefusal refused = [] {})
    {
        QWidget* form = FormOf(trigger);
        if (!form || marked(trigger, kReadsNoBox)) return false;
        QWidget* focus = focusOf(form, activate);
        if (!focus || focus == trigger || !typingIn(form, focus)) return false;
        // A button acting on its own box works on it as it stands; another
        // box being typed in is left first, as for any command (the other
        // date of a period, whose calendar would otherwise take the focus
        // from a date nobody checked).
        if (QWidget* own = ownBoxControlOf(trigger, form); own && own->isAncestorOf(focus)) return false;

        const QPointer<QObject> target(obj);
        Return back;
        const bool left = [&] {
            const ClosingScope closing(marked(trigger, kCloses));
            return leave(form, activate, back);
        }();
        if (!left) {
            refused();
            return true;
        }
        if (!target) return true;
        before();
        // A command that left the focus where the gate parked it (or where
        // a command given on its way parked it) gives it back to the control
        // the user was in.
        runGivingBack(back, [&] { deliver(obj, e); });
        return true;
    }

    QEvent* m_passing = nullptr;
    QList<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> m_clickFocusHeld;
};

} // namespace

void Install()
{
    static QPointer<Gate> gate;
    if (gate || !qApp) return;
    gate = new Gate(qApp);
    qApp->installEventFilter(gate);
    QObject::connect(qApp, &QApplication::focusChanged, gate, [](QWidget*, QWidget* now) {
        if (gate) gate->holdClickFocusAbove(now);
    });
}

QWidget* FormOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow()) return p;
        if (qobject_cast<QMdiSubWindow*>(p->parentWidget())) return p;
    }
    return nullptr;
}

bool LeaveForCommand(QWidget* form)
{
    Return back;
    if (!leave(form, true, back)) return false;
    // Nothing was left (the focus already waits where a command parks it, or
    // is on a control that takes no typing): nothing to give back.
    if (!back.control || !focusParkedOn(form)) return true;
    const bool owed = g_pending.control;
    g_pending = back;
    if (!g_delivering && !owed) (new DeferredReturn)->deleteLater();
    return true;
}

bool RunLeavingFirst(QWidget* form, const std::function<void()>& command)
{
    Return back;
    if (form && !leave(form, true, back)) return false;
    runGivingBack(back, command);
    return true;
}

bool GivingBack() { return g_givingBack > 0; }

void MarkActsOnBox(QWidget* button) { button->setProperty(kActsOnBox, true); }

void MarkReadsNoBox(QObject* trigger) { trigger->setProperty(kReadsNoBox, true); }

void MarkCloses(QObject* trigger) { trigger->setProperty(kCloses, true); }

ClosingScope::ClosingScope(bool closes) : m_closes(closes) { g_closing += m_closes ? 1 : 0; }

ClosingScope::~ClosingScope() { g_closing -= m_closes ? 1 : 0; }

bool LeavingToClose() { return g_closing > 0; }

} // namespace commandgate
