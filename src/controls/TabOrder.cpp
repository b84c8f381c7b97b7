#include "controls/TabOrder.h"

#include <QPointer>
#include <QWidget>

namespace taborder {

namespace {

const char* const kOrder = "tabOrderSet";

// The order a form set, kept with the form.
class Order : public QObject {
public:
    using QObject::QObject;
    QList<QPointer<QWidget>> controls;
};

Order* orderOf(QWidget* form)
{
    for (QObject* o : form->children())
        if (o->objectName() == QLatin1String(kOrder))
            if (auto* order = dynamic_cast<Order*>(o)) return order;
    return nullptr;
}

} // namespace

void Set(QWidget* form, const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    Order* kept = orderOf(form);
    if (!kept) {
        kept = new Order(form);
        kept->setObjectName(QLatin1String(kOrder));
    }
    kept->controls.clear();
    for (QWidget* w : order) kept->controls << w;
}

QWidget* FirstOf(QWidget* form)
{
    const Order* order = form ? orderOf(form) : nullptr;
    if (!order) return nullptr;
    for (const QPointer<QWidget>& w : order->controls)
        if (w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus || w->focusProxy())) return w;
    return nullptr;
}

} // namespace taborder
