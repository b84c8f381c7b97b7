/*
 * Makes a failed read show one report instead of two. A per-thread count of living LostReadsTold
 * objects tells GetRecordsetToRaise whether to hold back the database layer's box; the trap then
 * builds its own text through ReadFailureText and shows it.
 */
#include "core/db/ReadTrap.h"

#include "core/db/UnitOfWork.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

namespace {
// A count rather than a flag, so the end of a nested trap leaves the outer one active.
thread_local int t_told = 0;
} // namespace

LostReadsTold::LostReadsTold() { ++t_told; }

LostReadsTold::~LostReadsTold() { --t_told; }

bool LostReadsTold::active() { return t_told > 0; }

long GetRecordsetToRaise(RecordsetPtr& rs, const QString& sql)
{
    if (!LostReadsTold::active()) return GetRecordset(rs, sql);
    // Only this statement's boxes are held: nothing else is shown meanwhile.
    msg::BoxHold hold;
    const long rows = GetRecordset(rs, sql);
    // Discards only for a lost connection; after a refused statement the held box must still
    // appear.
    if (rows < 0 && !rs && ConnectionLost(ReadDB())) hold.discard();
    return rows;
}

QString ReadFailureText(const std::exception& e, const QString& procedure, UnitKind kind, const QString& unit,
                        const QString& notDone)
{
    const auto* app = dynamic_cast<const AppError*>(&e);
    // An exception other than AppError carries no number, so it is reported as -1 with its what()
    // text.
    const QString line = app ? ErrorReportText(*app, procedure, kind, unit)
                             : ErrorReportText(AppError(-1, QString::fromLocal8Bit(e.what())), procedure, kind, unit);
    return notDone.isEmpty() ? line : line + QStringLiteral("\r\n\r\n") + notDone;
}

void ReportReadFailure(const std::exception& e, const QString& procedure, UnitKind kind, const QString& unit,
                       const QString& notDone)
{
    msg::showBox(ReadFailureText(e, procedure, kind, unit, notDone), QString(), msg::vbOKOnly);
}

QString NotSavedText() { return QStringLiteral("자료를 저장하지 않았습니다."); }

QString NotDeletedText() { return QStringLiteral("자료를 삭제하지 않았습니다."); }
