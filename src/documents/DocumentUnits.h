#pragma once
// What the document windows (statements, tax invoices, estimates) share for
// their units of work besides a document's changes (StoredDocument): a new
// document's first line with its header, a save whose outcome was unknown,
// and the texts that tell the user what the database holds when a unit did
// not go through.
#include "core/db/UnitOfWork.h"
#include "documents/StoredDocument.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace documents {

// The notice of a delete that did not go through: the window's text, with
// the cause and "자료는 삭제 전 그대로입니다." when the connection was lost;
// the unknown-outcome notice of `work` when the server could not be asked.
QString DeleteNotDoneText(const UnitResult& r, const QString& text, const QString& work);

// A save that ran as a unit of work and ended with an unknown outcome, kept
// by its window so that the next save of the same thing first asks the
// server (PendingWrite): stored after all (the window takes it as saved and
// goes on), not stored (the save runs again), or still unknown (told again).
// It keeps the code, identity and number the unit's rows have if the server
// committed it.
class PendingSave : public PendingWrite {
public:
    using PendingWrite::PendingWrite;
    // After a unit whose outcome is unknown (told here).
    void remember(const UnitResult& r, const QString& code, qint64 ident, long number = 0);
    const QString& code() const { return key(); }
    qint64 ident() const { return m_ident; }
    long number() const { return m_number; }

private:
    qint64 m_ident = 0;
    long m_number = 0;
};

// The save of a new document's first line: the header (insertHeader answers
// the code stored, "" when none; *exhausted: the serial ran out, its notice
// shown) and the line (insertLine) in one unit of work, which also reads the
// identity the header of `tables` was given. An earlier try of the window
// whose outcome was unknown is asked about first: when the server holds it,
// that document is taken (earlier: the caller shows it as stored and saves
// the line again over the stored one). A failure is told with headerText or
// lineText, an unknown outcome as such.
struct FirstLineSave {
    UnitOutcome outcome = UnitOutcome::NotCommitted;
    QString code;
    qint64 ident = 0;
    bool earlier = false;
};
FirstLineSave SaveFirstLine(PendingSave& pending, const DocumentTables& tables,
                            const std::function<QString(bool* exhausted)>& insertHeader,
                            const std::function<bool(const QString& code)>& insertLine, const QString& headerText,
                            const QString& lineText);

} // namespace documents
