/*
 * Deletes a master record, reads one for an edit window, and checks, completes or assigns the
 * six-character codes. A delete runs as one unit of work that locks the row, asks the places that
 * may refer to it and then deletes. Its outcome is kept outside the unit, so that the message is
 * chosen once the transaction has ended. Typed codes are checked or completed before a save, while
 * automatic ones are drawn anew whenever an insert has to be tried again.
 */
#include "masterdata/MasterCodes.h"

#include "core/AppError.h"
#include "core/db/ReadTrap.h"
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

namespace masterdata {

bool ReadMasterRecord(const QString& sql, const std::function<void(const Recordset&)>& read)
{
    // A negative row count or a missing recordset counts as a failed statement and throws, so
    // false is left to mean that no row exists.
    RecordsetPtr rs;
    if (GetRecordsetToRaise(rs, sql) < 0 || !rs) throw AppError(ReadDB().err_no(), ReadDB().err_description(), QStringLiteral("DispRec"));
    if (rs->isEOF()) {
        CloseRecordset(rs);
        return false;
    }
    read(*rs);
    CloseRecordset(rs);
    return true;
}

QString CodeExistsText(const QString& code)
{
    return QStringLiteral("『") + code + QStringLiteral("』는 이미 존재하는 코드입니다.");
}

QString CannotDeleteText()
{
    return QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");
}

namespace {

enum class DeleteOutcome { Deleted, InUse, Missing, Failed };

// Whether a locking read found a row; false with *failed set when it failed.
bool lockedRowFound(const QString& sql, bool* failed)
{
    RecordsetPtr rs;
    const long rows = GetRecordset(rs, sql);
    CloseRecordset(rs);
    if (rows < 0) *failed = true;
    return rows > 0;
}

// The steps inside the unit: the record locked, the places asked, the
// record and what goes with it deleted.
DeleteOutcome deleteLocked(const MasterDelete& d, const UsePlace*& usedBy)
{
    // The helper only ever sets this flag and never clears it, so it must start as false; a false
    // answer means "no row" only while the flag is still false.
    bool failed = false;
    if (!lockedRowFound(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3 FOR UPDATE").arg(d.key, d.table, d.literal), &failed))
        return failed ? DeleteOutcome::Failed : DeleteOutcome::Missing;
    // The answer points into d.places, which outlives the unit, so the caller can still read the
    // place name after the transaction.
    for (const UsePlace& p : d.places) {
        if (lockedRowFound(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3 LIMIT 1 LOCK IN SHARE MODE")
                               .arg(QString::fromLatin1(p.table), d.column, d.literal),
                           &failed)) {
            usedBy = &p;
            return DeleteOutcome::InUse;
        }
        if (failed) return DeleteOutcome::Failed;
    }
    long rows = 0;
    if (!SQLExecuteChecked(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(d.table, d.key, d.literal), &rows))
        return DeleteOutcome::Failed;
    if (rows == 0) return DeleteOutcome::Missing;
    // These run only once the record's own delete has removed a row; a failure here answers
    // Failed, so the unit's body reports no success.
    for (const QString& sql : d.along)
        if (!SQLExecuteChecked(sql)) return DeleteOutcome::Failed;
    return DeleteOutcome::Deleted;
}

} // namespace

bool DeleteMasterRecord(const MasterDelete& d)
{
    try {
        const UsePlace* usedBy = nullptr;
        DeleteOutcome outcome = DeleteOutcome::Failed;
        // One unit of work, run again as a whole after a deadlock (on a
        // cluster also a certification failure at COMMIT).
        const UnitResult r = RunUnitOfWork([&] {
            // A repeated run must not inherit the place found by the run before it.
            usedBy = nullptr;
            outcome = deleteLocked(d, usedBy);
            return outcome == DeleteOutcome::Deleted;
        });
        // The transaction has ended (and its locks are gone) before any box shows.
        if (r.committed()) return true;
        // This is asked before the outcome, which may still say Deleted although the result of the
        // COMMIT is not known.
        if (r.unknown()) {
            ShowWarnMsg(UnitUnknownText(QStringLiteral("자료 삭제")));
            return false;
        }
        // usedBy is set right before InUse is answered, so it is not null here.
        if (outcome == DeleteOutcome::InUse) {
            ShowInfoMsg(!d.inUseText.isEmpty() ? d.inUseText
                                               : QStringLiteral("해당 데이터가 「") + QString::fromUtf8(usedBy->place)
                                                     + QStringLiteral("」에서 사용중이기 때문에 삭제할 수 없습니다."));
            return false;
        }
        const QString text = UnitFailureText(r, CannotDeleteText());
        if (d.warn) ShowWarnMsg(text);
        else ShowInfoMsg(text);
        return false;
    } catch (const AppError& e) {
        ShowErrMsg(CannotDeleteText(), e);
        return false;
    }
}

CodeCompletion CompleteTypedCode(const QString& table, const QString& typed, QString& code)
{
    // Letters of a code are capitals, however they reached the box.
    const QString t = typed.toUpper();
    code = t;
    // "a00001" is a full code and is looked up as "A00001"; "ab" is too short and becomes the
    // prefix "AB" for the next serial. A text longer than six characters also counts as full and
    // is not cut.
    if (t.size() >= kMasterCodeWidth) {
        if (IsDuplicate(table, QStringLiteral("code"), t)) {
            ShowInfoMsg(CodeExistsText(t));
            return CodeCompletion::Exists;
        }
        return CodeCompletion::Ready;
    }
    code = GetNextCode(table, QStringLiteral("code"), kMasterCodeWidth, t);
    return code.isEmpty() ? CodeCompletion::Overflow : CodeCompletion::Ready;
}

QString InsertWithAutoCode(const QString& table, const QString& firstCode,
                           const std::function<QString(const QString& code)>& buildSql)
{
    bool first = true;
    return InsertWithNextCode(
        [&]() -> QString {
            // The flag is shared by reference across the tries: if firstCode is "000123" and turns
            // out to be taken, the next call asks for a fresh code, without a prefix.
            if (first) {
                first = false;
                return firstCode;
            }
            return GetNextCode(table, QStringLiteral("code"), kMasterCodeWidth);
        },
        buildSql);
}

} // namespace masterdata
