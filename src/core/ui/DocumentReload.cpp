/*
 * A pending flag folds repeated requests into one zero-delay timer call; it is cleared before the
 * callback runs, so that callback can schedule another reload.
 */
#include "core/ui/DocumentReload.h"

#include "core/db/RowWrite.h"

#include <QTimer>

DocumentReload::DocumentReload(QObject* context, std::function<void()> reload)
    : m_context(context), m_reload(std::move(reload))
{
}

void DocumentReload::changedByOtherUser()
{
    if (m_pending) return;
    ShowChangedByOtherUser();
    reload();
}

void DocumentReload::reload()
{
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, m_context, [this] {
        m_pending = false;
        if (m_reload) m_reload();
    });
}
