#include "controls/FocusVisit.h"

#include "controls/CommandGate.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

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
            return x;
        }();
        return *h;
    }
    QHash<QWidget*, QPointer<QWidget>> held;

private:
    using QObject::QObject;
};

bool switchReason(Qt::FocusReason r) { return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason; }

} // namespace

bool LeavingSwitches(QWidget* w, Qt::FocusReason reason)
{
    const bool switches = switchReason(reason);
    if (switches) Hold(w);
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

} // namespace focusvisit
