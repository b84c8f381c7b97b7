/*
 * Puts a filter on a combo box that holds back a wheel turn while another control of the same form
 * has the focus, has that control left first, and only then sends the turn on to the list.
 */
#include "controls/WheelChoice.h"

#include "controls/CommandGate.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace {

class WheelLeavesBox : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel || e == m_passing) return false;
        auto* choice = static_cast<QComboBox*>(obj);
        QWidget* form = commandgate::FormOf(choice);
        QWidget* focus = QApplication::focusWidget();
        if (!form || !focus || focus == choice || focus == form || commandgate::FormOf(focus) != form || !choice->isEnabled())
            return false;
        const QPointer<QWidget> box(focus), parked(form);
        const QPointer<QComboBox> alive(choice);
        if (!commandgate::LeaveForCommand(form)) return true;
        if (!alive) return true;
        // The resent event comes through this same filter again; remembering it lets it pass the
        // second time instead of looping.
        m_passing = e;
        QCoreApplication::sendEvent(choice, e);
        m_passing = nullptr;
        if (box && parked && box->isVisible() && box->isEnabled() && QApplication::focusWidget() == parked)
            box->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QEvent* m_passing = nullptr;
};

} // namespace

void LeaveBoxBeforeWheel(QComboBox* choice)
{
    choice->installEventFilter(new WheelLeavesBox(choice));
}
