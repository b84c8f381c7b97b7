/*
 * Runs a delete with its follow-up work as one unit and words the notice when it fails.
 */
#include "masterdata/DocumentUnits.h"

namespace masterdata {

UnitResult DeleteUnit(const std::function<long()>& deleteRows, const std::function<bool()>& rest, bool* missing)
{
    if (missing) *missing = false;
    return RunUnitOfWork([&] {
        const long rows = deleteRows();
        if (missing) *missing = rows == 0;
        // The rest runs only after rows were deleted; -1 fails too, but is not reported as
        // missing.
        return rows > 0 && (!rest || rest());
    });
}

QString DeleteNotDoneText(const UnitResult& r, const QString& text, const QString& work)
{
    if (r.unknown()) return UnitUnknownText(work);
    if (!r.connectionLost) return text;
    return UnitFailureText(r, text) + QStringLiteral("\r\n\r\n자료는 삭제 전 그대로입니다.");
}

} // namespace masterdata
