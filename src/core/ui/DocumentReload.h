#pragma once
// A document window's answer to an edit that met a document another user has
// changed or deleted meanwhile (RowWrite::Gone): the user is told once, and
// the document is loaded again from the database once the event that made the
// edit is over (a grid's edit-end handler must not have its grid refilled
// under it). Until then the window writes nothing more of that document, so
// the writes that followed in the same event do not fail a second time.
#include <QObject>
#include <functional>

class DocumentReload {
public:
    DocumentReload(QObject* context, std::function<void()> reload);

    // Tells the user (ChangedByOtherUserText) and schedules the reload; a
    // second call before the reload ran does nothing.
    void changedByOtherUser();
    // Schedules the reload alone (the user has been told what happened).
    void reload();
    // True from changedByOtherUser until the reload has run.
    bool pending() const { return m_pending; }

private:
    QObject* m_context;
    std::function<void()> m_reload;
    bool m_pending = false;
};
