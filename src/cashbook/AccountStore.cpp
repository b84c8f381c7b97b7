/*
 * Builds the SQL for the accounts table and turns its answers into Account values or UnitResults.
 * Reads go through GetRecordset and close their record set before returning. Update and delete
 * pass RunWrite two things: the statement to send, and a condition on the row that shows whether
 * it took effect. Both are built from the same helpers, so statement and condition can't drift
 * apart.
 */
#include "cashbook/AccountStore.h"
#include "cashbook/modCashBook_Link.h"

#include "core/db/RowWrite.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/CKoreanString.h"

namespace cashbook {

// The limit of nine digits keeps the later toLong within a 32-bit long: 999999999 fits, ten digits
// might not. Longer or mixed words such as "12a" are searched as names.
bool IsNumericWord(const QString& word)
{
    const QString t = word.trimmed();
    if (t.isEmpty() || t.size() > 9) return false;
    // Compared with '0' to '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QVector<Account> ListAccounts(const QString& word, int section, bool* ok)
{
    QString sql = QStringLiteral("SELECT code, name, section FROM accounts");
    QStringList where;
    // Any other section value adds no condition and so lists both sections.
    if (section == kIncome || section == kExpense) where << QStringLiteral("section = ") + QString::number(section);
    const bool numeric = IsNumericWord(word);
    // The number goes into the statement, not the typed text: " 007 " becomes code = 7.
    if (numeric) where << QStringLiteral("code = ") + QString::number(word.trimmed().toLong());
    else if (!word.isEmpty()) where << ContainsCondition(QStringLiteral("name"), word);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY section DESC, name");

    QVector<Account> out;
    RecordsetPtr rs;
    const long n = GetRecordset(rs, sql);
    if (ok) *ok = n >= 0;
    if (n > 0 && rs) {
        // An upper bound only, as the name check below may drop rows.
        out.reserve(rs->RecordCount());
        for (; !rs->isEOF(); rs->MoveNext()) {
            Account a{rs->value(0).toLong(), rs->value(1), rs->value(2)};
            // LIKE compares CP949 bytes and also matches across two characters.
            if (!numeric && !word.isEmpty() && !ContainsText(a.name, word)) continue;
            out.append(std::move(a));
        }
    }
    CloseRecordset(rs);
    return out;
}

// False covers a failed statement as well as a missing code, and account then keeps what the
// caller had in it.
bool ReadAccount(long code, Account& account)
{
    RecordsetPtr rs;
    const bool found = GetRecordset(rs, QStringLiteral("SELECT * FROM accounts WHERE code = ") + QString::number(code)) > 0 && rs
        && !rs->isEOF();
    if (found) account = Account{code, (*rs)[QStringLiteral("name")], (*rs)[QStringLiteral("section")]};
    CloseRecordset(rs);
    return found;
}

namespace {

// With ", " as glue this is a SET list, with " AND " the condition that finds the same values
// again.
QString accountTerms(const QString& name, int section, const QString& glue)
{
    return QStringLiteral("name = '") + CnvSQLData(name) + QStringLiteral("'") + glue + QStringLiteral("section = ")
        + QString::number(section);
}

QString accountKey(long code) { return QStringLiteral("code = ") + QString::number(code); }

} // namespace

UnitResult InsertAccount(const QString& name, int section, long* newCode)
{
    // One request with its COMMIT; after a lost answer its marker tells
    // whether the server holds the account, and under which code.
    const QString sql = QStringLiteral("INSERT INTO accounts (name, section) VALUES ('") + CnvSQLData(name)
        + QStringLiteral("', ") + QString::number(section) + QLatin1Char(')');
    return RunInsertUnit([&] { return SQLExecuteChecked(sql); }, newCode);
}

UnitResult UpdateAccount(long code, const QString& name, int section, bool foundSaves)
{
    const QString sql = QStringLiteral("UPDATE accounts SET ") + accountTerms(name, section, QStringLiteral(", "))
        + QStringLiteral(" WHERE ") + accountKey(code);
    return RunWrite(
        [&] {
            // MySQL doesn't count a row as changed when it already holds the new values. Saving an
            // unedited account thus gives changed = 0, which is a success only with foundSaves.
            long changed = 0;
            const RowWrite found = UpdateFoundRows(sql, &changed);
            return foundSaves ? found == RowWrite::Done : changed > 0;
        },
        RowHeld(QStringLiteral("accounts"), accountKey(code) + QStringLiteral(" AND ") + accountTerms(name, section, QStringLiteral(" AND "))));
}

UnitResult DeleteAccount(long code)
{
    // A code that is no longer there removes 0 rows, so the statement doesn't count as done.
    return RunWrite([code] { return SQLExecute(QStringLiteral("DELETE FROM accounts WHERE ") + accountKey(code)) > 0; },
                    RowGone(QStringLiteral("accounts"), accountKey(code)));
}

QString SectionCaption(const QString& section)
{
    if (section == QLatin1String("0")) return QStringLiteral("수입");
    if (section == QLatin1String("1")) return QStringLiteral("지출");
    return section;
}

} // namespace cashbook
