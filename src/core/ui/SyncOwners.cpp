/*
 * Reads field values from an edit window by widget name and passes office saves to listening
 * windows through one shared signal.
 */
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

OfficeSaves& officeSaves()
{
    static OfficeSaves saves;
    return saves;
}

void TellDocumentWindowsOfficeSaved(QWidget* Frm, int eUpdateMode, QWidget* told)
{
    emit officeSaves().saved(Frm, eUpdateMode, told);
}

void ListenToOfficeSaves(QWidget* window, BPlaceOwner* owner)
{
    // With the window as context, Qt drops the connection when the window is destroyed; owner must
    // stay valid until then.
    QObject::connect(&officeSaves(), &OfficeSaves::saved, window, [window, owner](QWidget* Frm, int eUpdateMode, QWidget* told) {
        if (window != told) owner->SyncUpdateBPlace(Frm, eUpdateMode);
    });
}

} // namespace pick
