#include "controls/CommandGate.h"

#include "core/ui/MsgBox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTextEdit>

#include <utility>

namespace commandgate {

namespace {

const char* const kActsOnBox = "commandGateActsOnBox";
const char* const kReadsNoBox = "commandGateReadsNoBox";
const char* const kParking = "commandGateParking";

bool marked(const QObject* o, const char* mark) { return o && o->property(mark).toBool(); }

// The trigger or a control it stands in (below the form) carries the mark.
bool markedUpTo(const QWidget* w, const QWidget* form, const char* mark)
{
    for (; w && w != form; w = w->parentWidget())
        if (marked(w, mark)) return true;
    return false;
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
// the window being inactive, goes back there once the window is active again.
bool focusParkedOn(QWidget* form)
{
    const QWidget* parking = parkingOf(form);
    if (QWidget* now = QApplication::focusWidget()) return now == parking;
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

// LeaveForCommand, the window taking the activation first when asked.
bool leave(QWidget* form, QWidget* to, bool activate)
{
    const msg::ToldWatch watch;
    const QPointer<QWidget> alive(form);
    for (const QPointer<QWidget>& w : openEditsOf(form))
        if (w) dynamic_cast<OpenEdit*>(w.data())->endOpenEditForCommand();
    if (!alive) return false;
    QWidget* focus = focusOf(form, activate);
    if (!alive) return false;
    QWidget* parking = parkingOf(form);
    if (to && to->isVisible()) {
        if (focus != to) to->setFocus(Qt::ShortcutFocusReason);
    } else if (focus && focus != parking && FormOf(focus) == form) {
        parking->setFocus(Qt::ShortcutFocusReason);
    }
    return alive && !watch.told();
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
        case QEvent::Show: takeNoFocusOnPress(obj); return false;
        case QEvent::Shortcut: return shortcut(obj, static_cast<QShortcutEvent*>(e));
        case QEvent::MouseButtonRelease: return release(obj, static_cast<QMouseEvent*>(e));
        case QEvent::KeyPress: return dialogEnter(obj, static_cast<QKeyEvent*>(e));
        case QEvent::Wheel: return wheel(obj, e);
        default: return false;
        }
    }

private:
    void giveBackClickFocus()
    {
        for (const auto& [w, policy] : std::exchange(m_clickFocusHeld, {}))
            if (w) w->setFocusPolicy(policy);
    }

    static void takeNoFocusOnPress(QObject* obj)
    {
        auto* b = qobject_cast<QAbstractButton*>(obj);
        if (!b || !(b->focusPolicy() & Qt::ClickFocus)) return;
        b->setFocusPolicy(b->focusPolicy() & Qt::TabFocus ? Qt::TabFocus : Qt::NoFocus);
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

    // Runs the end of the edit before the event reaches obj; answers whether
    // the event was dealt with here (refused, or delivered by the gate).
    template <class BeforeDelivery, class OnRefusal = void (*)()>
    bool pass(QObject* obj, QEvent* e, QWidget* trigger, bool activate, BeforeDelivery before, OnRefusal refused = [] {})
    {
        QWidget* form = FormOf(trigger);
        if (!form || markedUpTo(trigger, form, kActsOnBox) || marked(trigger, kReadsNoBox)) return false;
        QWidget* focus = focusOf(form, activate);
        if (!focus || focus == trigger || FormOf(focus) != form) return false;
        bool open = false;
        const QList<QPointer<QWidget>> edits = openEditsOf(form);
        for (const QPointer<QWidget>& w : edits)
            if (w && dynamic_cast<OpenEdit*>(w.data())->hasOpenEditForCommand()) open = true;
        if (!open && !holdsInput(focus, form)) return false;

        const QPointer<QObject> target(obj);
        const QPointer<QWidget> box(focus), parked(form);
        if (!leave(form, nullptr, activate)) {
            refused();
            return true;
        }
        if (!target) return true;
        before();
        QEvent* outer = m_passing;
        m_passing = e;
        QCoreApplication::sendEvent(target, e);
        m_passing = outer;
        // A command that left the focus where the gate parked it gives it
        // back to the box the user was in.
        if (!box || !parked || !box->isVisible() || !box->isEnabled()) return true;
        if (focusParkedOn(parked)) box->setFocus(Qt::OtherFocusReason);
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

bool LeaveForCommand(QWidget* form, QWidget* to) { return leave(form, to, true); }

void MarkActsOnBox(QWidget* button) { button->setProperty(kActsOnBox, true); }

void MarkReadsNoBox(QObject* trigger) { trigger->setProperty(kReadsNoBox, true); }

} // namespace commandgate
