#pragma once
// A window path that reads through the helpers which raise their failure as
// AppError (the value-reading helpers of modMySQL_Func.h and the reads built
// on GetRecordsetToRaise) traps what they raise and tells it once, with its
// cause: the report line of AppError.h, then what was not done where that is
// not plain. When the connection is lost and cannot be made again, the
// database layer would show a box of its own before the helper raises; while
// a LostReadsTold lives on this thread, those helpers keep that box back, so
// that the trap's report is the only one. A failure of another kind (a
// statement the server refuses) keeps the database layer's box, as ever.
#include "core/AppError.h"
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"   // ConnectionLost

#include <QString>
#include <exception>

class cMySQL;

class LostReadsTold {
public:
    LostReadsTold();
    ~LostReadsTold();
    LostReadsTold(const LostReadsTold&) = delete;
    LostReadsTold& operator=(const LostReadsTold&) = delete;

    // Whether one lives on this thread.
    static bool active();
};

// GetRecordset for a read whose failure the caller raises as AppError (with
// the connection's error number and text): while a LostReadsTold lives, a lost
// connection shows no box of the database layer. Row count, -1 on failure.
long GetRecordsetToRaise(RecordsetPtr& rs, const QString& sql);

// The report line of a trapped failure ("Error n (description) in procedure
// X of Form Y"), then, when notDone is given, a blank line and notDone.
QString ReadFailureText(const std::exception& e, const QString& procedure, UnitKind kind, const QString& unit,
                        const QString& notDone = QString());
// Shows it in an OK box without icon under the application title.
void ReportReadFailure(const std::exception& e, const QString& procedure, UnitKind kind, const QString& unit,
                       const QString& notDone = QString());

// What a command that stopped on a failed read did not do.
QString NotSavedText();     // "자료를 저장하지 않았습니다."
QString NotDeletedText();   // "자료를 삭제하지 않았습니다."

// Runs step, a part of a window path that reads through the raising helpers:
// a failure they raise (AppError) is reported once (ReportReadFailure) and
// answered false; true when the step ran through. A fault of another kind is
// the program's own, no failed read: it goes on as raised, to the
// application's last guard.
template <class Step>
bool TrapReads(const QString& procedure, UnitKind kind, const QString& unit, Step&& step,
               const QString& notDone = QString())
{
    const LostReadsTold told;
    try {
        step();
        return true;
    } catch (const AppError& e) {
        ReportReadFailure(e, procedure, kind, unit, notDone);
        return false;
    }
}
