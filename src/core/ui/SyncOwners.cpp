#include "core/ui/SyncOwners.h"

#include <QVariant>
#include <QWidget>

namespace pick {

QString EditFieldText(const QWidget* Frm, int index)
{
    if (!Frm) return QString();
    const QWidget* box = Frm->findChild<QWidget*>(QStringLiteral("htField_%1").arg(index));
    return box ? box->property("text").toString() : QString();
}

} // namespace pick
