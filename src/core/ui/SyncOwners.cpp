#include "core/ui/SyncOwners.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/WindowNames.h"

#include <QVariant>
#include <QWidget>

namespace pick {

QString EditFieldText(const QWidget* Frm, int index)
{
    if (!Frm) return QString();
    const QWidget* box = Frm->findChild<QWidget*>(QStringLiteral("htField_%1").arg(index));
    return box ? box->property("text").toString() : QString();
}

void TellDocumentWindowsOfficeSaved(QWidget* Frm, int eUpdateMode, QWidget* told)
{
    for (const char* name : {winname::kSale, winname::kSaleBatch, winname::kTax, winname::kEstimate}) {
        QWidget* w = forms::find(QString::fromUtf8(name));
        if (!w || w == told) continue;
        if (auto* owner = dynamic_cast<pick::BPlaceOwner*>(w)) owner->SyncUpdateBPlace(Frm, eUpdateMode);
    }
}

} // namespace pick
