/*
 * Stores a new document's header and first line as one unit of work and words what the user reads
 * when a unit fails. SaveFirstLine asks the pending save about an earlier try first and runs the
 * unit only when that try left nothing. An unknown outcome goes back into the pending save, where
 * the next call starts.
 */
#include "documents/DocumentUnits.h"

#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

#include <QStringList>

namespace documents {

QString DeleteNotDoneText(const UnitResult& r, const QString& text, const QString& work)
{
    if (r.unknown()) return UnitUnknownText(work);
    if (!r.connectionLost) return text;
    return UnitFailureText(r, text) + QStringLiteral("\r\n\r\n자료는 삭제 전 그대로입니다.");
}

void PendingSave::remember(const UnitResult& r, const QString& code, qint64 ident, long number)
{
    m_ident = ident;
    m_number = number;
    PendingWrite::remember(r, code);
}

FirstLineSave SaveFirstLine(PendingSave& pending, const DocumentTables& tables,
                            const std::function<QString(bool* exhausted)>& insertHeader,
                            const std::function<bool(const QString& code)>& insertLine, const QString& headerText,
                            const QString& lineText)
{
    FirstLineSave out;
    switch (pending.before()) {
    case PendingSave::Step::StillUnknown: out.outcome = UnitOutcome::Unknown; return out;
    case PendingSave::Step::Stored:
        out.outcome = UnitOutcome::Committed;
        out.code = pending.code();
        out.ident = pending.ident();
        out.earlier = true;
        return out;
    case PendingSave::Step::Run: break;
    }
    bool exhausted = false, headerFailed = false;
    const UnitResult r = RunUnitOfWork([&] {
        // True until a code has come back: an empty code is told with headerText, a missing
        // identity or a refused line with lineText.
        headerFailed = true;
        out.ident = 0;
        out.code = insertHeader(&exhausted);
        if (out.code.isEmpty()) return false;
        headerFailed = false;
        out.ident = HeaderIdentity(tables, out.code);
        return out.ident > 0 && insertLine(out.code);
    });
    out.outcome = r.outcome;
    if (r.unknown()) pending.remember(r, out.code, out.ident);
    if (r.outcome != UnitOutcome::NotCommitted) return out;
    // Nothing was committed, so the code made inside the unit belongs to no document.
    out.code.clear();
    if (!headerFailed) ShowWarnMsg(UnitFailureText(r, lineText));
    else if (!exhausted) ShowWarnMsg(UnitFailureText(r, headerText));
    return out;
}

} // namespace documents
