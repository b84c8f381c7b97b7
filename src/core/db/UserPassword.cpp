#include "core/db/UserPassword.h"
#include "core/AppError.h"
#include "core/db/ReadTrap.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "platform/PasswordHash.h"

namespace {

// Replaces a plain password that was just verified by its hash. Only the
// value that was checked is replaced, so a concurrent change wins. A step the
// user did not ask for, sent the one way of a single write (RunWrite): a lost
// connection shows no box, and an answer lost after it went out is settled by
// whether the plain value is still there. Whatever the server holds, the
// login stands and nothing is told: either value verifies the same password,
// and a plain one left is replaced at the next login.
void rehash(const QString& code, const QString& stored, const QString& password)
{
    const QString row = QStringLiteral("code = '%1' AND BINARY loginpwd = '%2'").arg(CnvSQLData(code), CnvSQLData(stored));
    const QString sql =
        QStringLiteral("UPDATE local_user SET loginpwd = '%1' WHERE ").arg(CnvSQLData(pwhash::Hash(password))) + row;
    RunWrite([&] { return SQLExecuteChecked(sql); }, RowGone(QStringLiteral("local_user"), row));
}

// Verifies against the rows of the statement (columns code, loginpwd) and
// replaces a matching plain password by its hash.
bool verifyRows(const QString& sql, const QString& password)
{
    RecordsetPtr rs;
    // A read that failed is no wrong password: it reaches the caller.
    if (GetRecordsetToRaise(rs, sql) < 0 || !rs) {
        const cMySQL& db = ReadDB();
        throw AppError(db.err_no(), db.err_description(), QStringLiteral("UserPassword"));
    }
    for (; !rs->isEOF(); rs->MoveNext()) {
        const QString stored = (*rs)[QStringLiteral("loginpwd")];
        // A plain value is compared as the column holds the typed password
        // (₩ stored reads back as ￦); a hash verifies what was typed.
        if (!pwhash::Verify(stored, pwhash::IsHash(stored) ? password : cp949::asStored(password))) continue;
        if (pwhash::NeedsRehash(stored)) rehash((*rs)[QStringLiteral("code")], stored, password);
        return true;
    }
    return false;
}

} // namespace

bool CheckLoginPassword(const QString& loginId, const QString& password)
{
    return verifyRows(QStringLiteral("SELECT code, loginpwd FROM local_user WHERE UPPER(loginid) = '%1' AND hidden = 0")
                          .arg(CnvSQLData(loginId.toUpper())),
                      password);
}

bool IsEmptyPassword(const QString& loginId)
{
    return GetSQLResult(QStringLiteral("SELECT loginpwd FROM local_user WHERE loginid = '%1' AND hidden = 0")
                            .arg(CnvSQLData(loginId.toUpper())))
        .isEmpty();
}

bool CheckUserCodePassword(const QString& userCode, const QString& password)
{
    return verifyRows(QStringLiteral("SELECT code, loginpwd FROM local_user WHERE code = '%1'").arg(CnvSQLData(userCode)),
                      password);
}

bool SetUserPassword(const QString& userCode, const QString& newPassword, UnitResult* outcome)
{
    const QString code = CnvSQLData(userCode);
    // A lost answer is settled by whether the stored password is the new one
    // (its hash is salted: it is verified, not compared).
    const auto holdsNew = [code, newPassword]() -> std::optional<bool> {
        cMySQL& db = WriteDB();
        const CaughtUpReads caughtUp(db);
        if (!caughtUp.ok()) return std::nullopt;
        RecordsetPtr rs = db.queryNoBox(QStringLiteral("SELECT loginpwd FROM local_user WHERE code = '%1'").arg(code));
        if (!rs) return std::nullopt;
        const bool held = !rs->isEOF() && pwhash::Verify(rs->value(0), newPassword);
        CloseRecordset(rs);
        return held;
    };
    const UnitResult r = RunWrite(
        [&] {
            return SQLExecuteChecked(
                QStringLiteral("UPDATE local_user SET loginpwd = '%1' WHERE code = '%2'").arg(CnvSQLData(pwhash::Hash(newPassword)), code));
        },
        holdsNew);
    if (outcome) *outcome = r;
    return r.committed();
}
