/*
 * Keeps a form's list of starting controls in a hidden child object of that form and finds from it
 * where the keyboard should go. Set and SetStart write the list, FirstOf reads it, and Start falls
 * back on Qt's focus chain when the list yields nothing.
 */
#include "controls/TabOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace taborder {

namespace {

const char* const kOrder = "tabOrderSet";

// The order a form set, kept with the form.
class Order : public QObject {
public:
    using QObject::QObject;
    // A QPointer turns null when its widget is destroyed, so the list may outlive its controls.
    QList<QPointer<QWidget>> controls;
};

Order* orderOf(QWidget* form)
{
    // Looks at direct children. Order has no Q_OBJECT macro, hence dynamic_cast after the name
    // test.
    for (QObject* o : form->children())
        if (o->objectName() == QLatin1String(kOrder))
            if (auto* order = dynamic_cast<Order*>(o)) return order;
    return nullptr;
}

// Shown (or shown once form is: a window about to open) and enabled.
bool canTakeKeyboard(const QWidget* w, const QWidget* form) { return w->isVisibleTo(form) && w->isEnabled(); }

// Whether w (or the box of form it stands in) is one the user types or picks
// in: a button never is, whatever holds it.
bool takesTyping(const QWidget* w, const QWidget* form)
{
    // Tested before the climb, or a button inside a list or combo box would count through its
    // parent.
    if (qobject_cast<const QAbstractButton*>(w)) return false;
    // Climbs because the focus may sit on an inner part, such as a combo's line edit. The nearest
    // recognised widget decides, and the form itself is not tested.
    for (; w && w != form; w = w->parentWidget()) {
        if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
        if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
        if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
        if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
        if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w)) return true;
    }
    return false;
}

} // namespace

void Set(QWidget* form, const QList<QWidget*>& order)
{
    // Links neighbours front to back: A, B, C gives A-B, then B-C. Fewer than two controls link
    // nothing.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    SetStart(form, order);
}

void SetStart(QWidget* form, const QList<QWidget*>& controls)
{
    Order* kept = orderOf(form);
    if (!kept) {
        // The form is the parent and deletes the list with itself; a later call reuses the object
        // and replaces its contents.
        kept = new Order(form);
        kept->setObjectName(QLatin1String(kOrder));
    }
    kept->controls.clear();
    for (QWidget* w : controls) kept->controls << w;
}

QWidget* FirstOf(QWidget* form)
{
    const Order* order = form ? orderOf(form) : nullptr;
    if (!order) return nullptr;
    // A control without Tab focus still counts if it hands the focus to a proxy.
    for (const QPointer<QWidget>& w : order->controls)
        if (w && canTakeKeyboard(w, form) && (w->focusPolicy() & Qt::TabFocus || w->focusProxy())) return w;
    return nullptr;
}

QWidget* Start(QWidget* form)
{
    if (!form) return nullptr;
    if (QWidget* w = FirstOf(form)) return w;
    const auto first = [form](bool typing) -> QWidget* {
        // The focus chain is a ring, so coming back to form ends the search.
        for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
            if (form->isAncestorOf(w) && canTakeKeyboard(w, form) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
                && !qobject_cast<QAbstractButton*>(w) && (!typing || takesTyping(w, form)))
                return w;
        return nullptr;
    };
    // Two passes: a typing box late in the chain wins over an earlier control that takes no
    // typing.
    if (QWidget* w = first(true)) return w;
    return first(false);
}

} // namespace taborder
