#pragma once
// What the document windows (statements, tax invoices, estimates) change as
// one unit of work when they delete: a line with the renumbering of the lines
// behind it, and the texts that tell the user what the database holds when a
// unit did not go through.
#include "core/db/UnitOfWork.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace documents {

// Deletes (deleteRows answers the rows deleted, -1 on failure) and then runs
// the rest (the renumbering of the lines behind a line, a total, the links
// of a document), in one unit of work. *missing tells that nothing was there
// to delete (nothing is changed then).
UnitResult DeleteUnit(const std::function<long()>& deleteRows, const std::function<bool()>& rest, bool* missing);

// The notice of a delete that did not go through: the window's text, with
// the cause and "자료는 삭제 전 그대로입니다." when the connection was lost;
// the unknown-outcome notice of `work` when the server could not be asked.
QString DeleteNotDoneText(const UnitResult& r, const QString& text, const QString& work);

// A save that ran as a unit of work and ended with an unknown outcome, kept
// by its window so that the next save of the same thing first asks the
// server: stored after all (the window takes it as saved and goes on),
// not stored (the save runs again), or still unknown (told again).
class PendingSave {
public:
    explicit PendingSave(QString work) : m_work(std::move(work)) {}
    enum class Step { Run, Stored, StillUnknown };
    // Before a save. StillUnknown has been told.
    Step before();
    // After a unit whose outcome is unknown (told here): its marker, and the
    // code and number its rows have if the server committed it.
    void remember(const UnitResult& r, const QString& code, long number = 0);
    void clear() { m_token.clear(); }
    bool active() const { return !m_token.isEmpty(); }
    const QString& code() const { return m_code; }
    long number() const { return m_number; }

private:
    QString m_work, m_token, m_code;
    long m_number = 0;
};

// The save of a new document's first line: the header (insertHeader answers
// the code stored, "" when none; *exhausted: the serial ran out, its notice
// shown) and the line (insertLine) in one unit of work. An earlier try of
// the window whose outcome was unknown is asked about first: when the server
// holds it, that document is taken (earlier: the caller shows it as stored
// and saves the line again over the stored one). A failure is told with
// headerText or lineText, an unknown outcome as such.
struct FirstLineSave {
    UnitOutcome outcome = UnitOutcome::NotCommitted;
    QString code;
    bool earlier = false;
};
FirstLineSave SaveFirstLine(PendingSave& pending, const std::function<QString(bool* exhausted)>& insertHeader,
                            const std::function<bool(const QString& code)>& insertLine, const QString& headerText,
                            const QString& lineText);

// The notice of a change whose connection failed but which the server holds.
QString SavedAfterAllText();

} // namespace documents
