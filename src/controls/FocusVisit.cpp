#include "controls/FocusVisit.h"

#include "controls/CommandGate.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace focusvisit {

namespace {

// The control of each form that held the focus when the form was switched away from.
class Holds : public QObject {
public:
    static Holds& instance()
    {
        static Holds* h = [] {
            auto* x = new Holds(qApp);
            // Another control of the form taking the focus (not the frame that
            // holds it for the form while the window is inactive) ends the hold.
            QObject::connect(qApp, &QApplication::focusChanged, x, [x](QWidget*, QWidget* now) {
                if (!now) return;
                QWidget* form = commandgate::FormOf(now);
                const auto it = x->held.find(form);
                if (it != x->held.end() && it.value() != now && !now->isAncestorOf(it.value())) x->held.erase(it);
            });
            qApp->installEventFilter(x);
            return x;
        }();
        return *h;
    }
    QHash<QWidget*, QPointer<QWidget>> held;
    // The control the menu bar last took the keyboard from.
    QPointer<QWidget> menuBarTook;

protected:
    // The user going from the menu bar holding the keyboard to another
    // control of its window (a press of the mouse there, Tab): the keyboard
    // goes back first to the control the menu bar took it from, as Escape
    // gives it back, so that the move leaves that control as the user's own
    // and its rules run (a date typed there is checked and stored).
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && o->isWindowType()) {
            const auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
            if (!bar || bar->window()->windowHandle() != o) return false;
            const QWidget* under = bar->window()->childAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (under && under != bar && !bar->isAncestorOf(under)) BackFromMenuBar();
            return false;
        }
        if (e->type() != QEvent::KeyPress || !qobject_cast<QMenuBar*>(o) || o != QApplication::focusWidget()) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (!tab || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !BackFromMenuBar()) return false;
        QKeyEvent again(QEvent::KeyPress, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), k->count());
        QCoreApplication::sendEvent(QApplication::focusWidget(), &again);
        return true;
    }

private:
    using QObject::QObject;
};

// Another window taking the activation, a pop-up (a menu, a dropped list),
// or the menu bar taking the keyboard (Alt, a click on it): Escape from there
// gives the keyboard back where it was.
bool switchReason(Qt::FocusReason r)
{
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
}

} // namespace

bool LeavingSwitches(QWidget* w, Qt::FocusReason reason)
{
    const bool switches = switchReason(reason);
    if (switches) Hold(w);
    if (reason == Qt::MenuBarFocusReason) Holds::instance().menuBarTook = w;
    return switches;
}

bool EnteringReturns(QWidget* w, Qt::FocusReason reason)
{
    Holds& h = Holds::instance();
    QWidget* form = commandgate::FormOf(w);
    const auto it = h.held.find(form);
    const bool held = it != h.held.end() && it.value() == w;
    if (held) h.held.erase(it);
    return held || switchReason(reason);
}

void Hold(QWidget* w) { Holds::instance().held.insert(commandgate::FormOf(w), w); }

bool BackFromMenuBar()
{
    const auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget());
    Holds& h = Holds::instance();
    QWidget* w = h.menuBarTook;
    // (Still held: the menu bar took the keyboard from it, not from a
    // control it has been given back to since.)
    if (!bar || !w || h.held.value(commandgate::FormOf(w)) != w || w->window() != bar->window() || !w->isVisible()
        || !w->isEnabled())
        return false;
    w->setFocus(Qt::MenuBarFocusReason);
    return QApplication::focusWidget() == w;
}

} // namespace focusvisit
