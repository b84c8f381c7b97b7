#include "core/db/UserPassword.h"
#include "core/AppError.h"
#include "core/db/ReadTrap.h"
#include "core/db/UnitOfWork.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "platform/PasswordHash.h"

namespace {

// A password is hashed and verified as the column would hold it typed: ₩,
// which CP949 lacks, as ￦ (its stored form), so that both verify alike,
// whether the column holds the password plain or hashed.
QString hashed(const QString& password) { return pwhash::Hash(cp949::asStored(password)); }

// Whether the typed password matches the stored value. A hash made of the
// text as typed (before hashes were made of the stored form) still verifies
// that text: *typedForm tells it was that one.
bool verifies(const QString& stored, const QString& password, bool* typedForm)
{
    const QString asStored = cp949::asStored(password);
    *typedForm = false;
    if (pwhash::Verify(stored, asStored)) return true;
    if (!pwhash::IsHash(stored) || asStored == password) return false;
    *typedForm = pwhash::Verify(stored, password);
    return *typedForm;
}

// Replaces a stored value that was just verified (a plain password, or a hash
// of the text as typed) by the hash of the password's stored form. Only the
// value that was checked is replaced, so a concurrent change wins. A step the
// user did not ask for, sent the one way of a single write (RunWrite): a lost
// connection shows no box, and an answer lost after it went out is settled by
// whether the old value is still there. Whatever the server holds, the login
// stands and nothing is told: either value verifies the same password, and
// one left is replaced at the next login.
void rehash(const QString& code, const QString& stored, const QString& password)
{
    const QString row = QStringLiteral("code = '%1' AND BINARY loginpwd = '%2'").arg(CnvSQLData(code), CnvSQLData(stored));
    const QString sql = QStringLiteral("UPDATE local_user SET loginpwd = '%1' WHERE ").arg(CnvSQLData(hashed(password))) + row;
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
        bool typedForm = false;
        if (!verifies(stored, password, &typedForm)) continue;
        if (typedForm || pwhash::NeedsRehash(stored)) rehash((*rs)[QStringLiteral("code")], stored, password);
        return true;
    }
    return false;
}

} // namespace

bool CheckLoginPassword(const QString& loginId, const QString& password)
{
    // An id holding a character the column cannot hold names no user: it is
    // not asked about (a statement holding it is never sent).
    if (cp949::firstUnencodable(loginId) >= 0) return false;
    return verifyRows(QStringLiteral("SELECT code, loginpwd FROM local_user WHERE UPPER(loginid) = '%1' AND hidden = 0")
                          .arg(CnvSQLData(loginId.toUpper())),
                      password);
}

bool IsEmptyPassword(const QString& loginId)
{
    if (cp949::firstUnencodable(loginId) >= 0) return true;   // no such user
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
        const bool held = !rs->isEOF() && pwhash::Verify(rs->value(0), cp949::asStored(newPassword));
        CloseRecordset(rs);
        return held;
    };
    const UnitResult r = RunWrite(
        [&] {
            return SQLExecuteChecked(
                QStringLiteral("UPDATE local_user SET loginpwd = '%1' WHERE code = '%2'").arg(CnvSQLData(hashed(newPassword)), code));
        },
        holdsNew);
    if (outcome) *outcome = r;
    return r.committed();
}
