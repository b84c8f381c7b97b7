#include "cashbook/AccountStore.h"
#include "cashbook/modCashBook_Link.h"

#include "core/db/modMySQL_Func.h"
#include "core/text/CKoreanString.h"

namespace cashbook {

bool IsNumericWord(const QString& word)
{
    const QString t = word.trimmed();
    if (t.isEmpty() || t.size() > 9) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QVector<Account> ListAccounts(const QString& word, int section, bool* ok)
{
    QString sql = QStringLiteral("SELECT code, name, section FROM accounts");
    QStringList where;
    if (section == kIncome || section == kExpense) where << QStringLiteral("section = ") + QString::number(section);
    const bool numeric = IsNumericWord(word);
    if (numeric) where << QStringLiteral("code = ") + QString::number(word.trimmed().toLong());
    else if (!word.isEmpty()) where << ContainsCondition(QStringLiteral("name"), word);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY section DESC, name");

    QVector<Account> out;
    RecordsetPtr rs;
    const long n = GetRecordset(rs, sql);
    if (ok) *ok = n >= 0;
    if (n > 0 && rs) {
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

bool ReadAccount(long code, Account& account)
{
    RecordsetPtr rs;
    const bool found = GetRecordset(rs, QStringLiteral("SELECT * FROM accounts WHERE code = ") + QString::number(code)) > 0 && rs
        && !rs->isEOF();
    if (found) account = Account{code, (*rs)[QStringLiteral("name")], (*rs)[QStringLiteral("section")]};
    CloseRecordset(rs);
    return found;
}

long InsertAccount(const QString& name, int section, long* newCode)
{
    const long n = SQLExecute(QStringLiteral("INSERT INTO accounts (name, section) VALUES ('") + CnvSQLData(name)
                              + QStringLiteral("', ") + QString::number(section) + QLatin1Char(')'));
    if (n > 0 && newCode) *newCode = SQLInsertID();
    return n;
}

long UpdateAccount(long code, const QString& name, int section)
{
    return SQLExecute(QStringLiteral("UPDATE accounts SET name = '") + CnvSQLData(name) + QStringLiteral("', section = ")
                      + QString::number(section) + QStringLiteral(" WHERE code = ") + QString::number(code));
}

long DeleteAccount(long code)
{
    return SQLExecute(QStringLiteral("DELETE FROM accounts WHERE code = ") + QString::number(code));
}

QString SectionCaption(const QString& section)
{
    if (section == QLatin1String("0")) return QStringLiteral("수입");
    if (section == QLatin1String("1")) return QStringLiteral("지출");
    return section;
}

} // namespace cashbook
