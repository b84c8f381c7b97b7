/*
 * Reads the cash book's lists, carried balance and settlement names from the database, and picks
 * the lines that match a search. A search works in two stages: ContainsCondition narrows the
 * statement on the server, then SelectLines checks the fetched rows again and loads the names they
 * need. After that SettlementNames answers from memory, without a query per line. FillSTLDtl and
 * GetCashBookPrevBaln catch standard exceptions and report them here, so their callers see a
 * shorter list or a zero balance.
 */
#include "cashbook/modCashBook_Link.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/ReadTrap.h"
#include "core/db/SearchCond.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/CKoreanString.h"

namespace cashbook {

namespace {

const QString kUnit = QStringLiteral("modCashBook_Link");

} // namespace

// When nothing is read, the list holds just the blank item, if one was asked for. No item is
// selected: listIndex stays -1 from clear.
void FillAcntCombo(ComboList& list, bool bBlankItem)
{
    list.clear();
    if (bBlankItem) list.add(QString());
    RecordsetPtr rs;
    if (GetRecordset(rs, QStringLiteral("SELECT name FROM accounts order by name")) > 0 && rs)
        for (; !rs->isEOF(); rs->MoveNext()) list.add(rs->value(0));
    CloseRecordset(rs);
}

QString GetSTLTypeName(int nType)
{
    switch (nType) {
    case kCash: return QStringLiteral("현금");
    case kBankBook: return QStringLiteral("통장");
    case kCard: return QStringLiteral("카드");
    default: return QString();
    }
}

void FillSTLDtl(ComboList& list, int nType)
{
    list.clear();
    // Added and selected before the type is looked at, so every way out leaves a usable list. Its
    // number 0 fits GetCashBookPrevBaln, which adds no detail condition for 0.
    list.add(QStringLiteral("전체"), 0);
    list.listIndex = 0;
    if (nType <= 0) return;
    if (nType == kCash) {
        list.add(QStringLiteral("현금"), 1);
        return;
    }
    QString sql;
    if (nType == kBankBook || nType == 6) {
        // Only bank books are limited to the login office; the card list below has no office
        // condition.
        sql = QStringLiteral("SELECT code, bkname AS aname, name AS aname2, `number` AS aname3 FROM bankbook")
            + QStringLiteral(" WHERE ocode = ") + QString::number(g_nOfficeCode) + QStringLiteral(" AND hidden = 0")
            + QStringLiteral(" ORDER BY bkname, name");
    } else if (nType == kCard || nType == 5) {
        // The two empty columns give this statement the same shape as the bank books', so one loop
        // serves both.
        sql = QStringLiteral("SELECT code, name AS aname, '' AS aname2, '' AS aname3 FROM crcard")
            + QStringLiteral(" WHERE hidden = 0") + QStringLiteral(" ORDER BY name");
    } else {
        return;
    }
    RecordsetPtr rs;
    try {
        if (GetRecordset(rs, sql) > 0 && rs) {
            for (; !rs->isEOF(); rs->MoveNext()) {
                // The joining spaces stay even when a field is empty; trimming removes those at
                // the ends, so a card shows its name alone.
                const QString item = rs->value(1) + QLatin1Char(' ') + rs->value(2) + QLatin1Char(' ') + rs->value(3);
                list.add(item.trimmed(), rs->value(0).toLong());
            }
        }
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("FillSTLDtl"), UnitKind::Module, kUnit);
    }
    CloseRecordset(rs);
}

Decimal GetCashBookPrevBaln(const QString& sStartDate, int nType, long nDetail, const QString& sAcntName, long nOffice,
                            bool* ok)
{
    if (ok) *ok = true;
    try {
        // Reported below with its cause: a lost connection shows no box of the database layer first.
        const LostReadsTold told;
        // The comparison is strict: lines dated on the start date belong to the period itself and
        // not to the carried balance.
        QString sql = QStringLiteral("SELECT SUM(income - outlay) FROM cashbook WHERE sdate < '") + CnvSQLData(sStartDate)
            + QLatin1Char('\'');
        if (nOffice > 0) sql += QStringLiteral(" AND ocode = ") + QString::number(nOffice);
        if (nType > 0) sql += QStringLiteral(" AND ctype = ") + QString::number(nType);
        if (nDetail > 0) sql += QStringLiteral(" AND subcode = ") + QString::number(nDetail);
        const QString acnt = sAcntName.trimmed();
        // An account name with a character CP949 lacks is no stored name: its condition matches no row.
        if (!acnt.isEmpty()) sql += QStringLiteral(" AND acntname") + MakeMatchCond(QStringLiteral("="), acnt);
        const QString sum = GetSQLResult(sql);
        // SUM over no rows is NULL in SQL, so a blank result counts as a balance of 0 and not as a
        // failure.
        if (sum.trimmed().isEmpty()) return Decimal();
        // The server's sum of DECIMAL columns is decimal text: read it exactly
        // (only a sum beyond the amounts' range fails).
        const std::optional<Decimal> value = Decimal::parse(sum);
        // Caught just below, so an unreadable sum is reported like a failed statement.
        if (!value) throw AppError(6, QStringLiteral("Overflow"), kUnit);
        return *value;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("GetCashBookPrevBaln"), UnitKind::Module, kUnit);
        // Tells the zero of a failure from a true zero balance.
        if (ok) *ok = false;
        return Decimal();
    }
}

bool SettlementNames::load(bool bankBooks, bool cards)
{
    // Names of an earlier query must not stay, even for a kind that is not read this time.
    clear();
    bool ok = true;
    if (bankBooks) {
        RecordsetPtr rs;
        // An empty table (0) counts as success. Hidden bank books and those of other offices are
        // read too, unlike in FillSTLDtl, so old lines still find their names. A failure here does
        // not stop the cards from being read.
        if (GetRecordset(rs, QStringLiteral("SELECT code, bkname, name FROM bankbook")) >= 0 && rs) {
            for (; !rs->isEOF(); rs->MoveNext())
                m_bankBooks.insert(rs->value(0).toLong(), (rs->value(1) + QLatin1Char(' ') + rs->value(2)).trimmed());
        } else {
            ok = false;
        }
        CloseRecordset(rs);
    }
    if (cards) {
        RecordsetPtr rs;
        if (GetRecordset(rs, QStringLiteral("SELECT code, name FROM crcard")) >= 0 && rs) {
            for (; !rs->isEOF(); rs->MoveNext()) m_cards.insert(rs->value(0).toLong(), rs->value(1));
        } else {
            ok = false;
        }
        CloseRecordset(rs);
    }
    return ok;
}

void SettlementNames::clear()
{
    m_bankBooks.clear();
    m_cards.clear();
}

QString SettlementNames::name(int nType, long nSubcode) const
{
    switch (nType) {
    case kCash: return QStringLiteral("현금");
    case kBankBook: return m_bankBooks.value(nSubcode);
    case kCard: return m_cards.value(nSubcode);
    default: return QString();
    }
}

QString ContainsCondition(const QString& column, const QString& text)
{
    return column + MakeMatchCond(QStringLiteral("*s*"), text);
}

std::vector<int> SelectLines(const RecordsetPtr& rs, const LineFields& f, const QString& account, const QString& detail,
                             SettlementNames& names)
{
    std::vector<int> rows;
    bool bankBooks = false, cards = false;
    if (rs) {
        const bool filter = !account.isEmpty() || !detail.isEmpty();
        rows.reserve(std::size_t(rs->RecordCount()));
        for (int r = 0; r < rs->RecordCount(); ++r) {
            // The cheap emptiness tests come first, so a word is searched for only when it was
            // given, and a row must pass both.
            if (filter && ((!account.isEmpty() && !ContainsText(rs->rawValue(r, f.account), account))
                           || (!detail.isEmpty() && !ContainsText(rs->rawValue(r, f.detail), detail))))
                continue;
            // The type is compared as the record set's text. Only rows that were kept count: kept
            // types 1, 2 and 2 lead to one statement, for the bank books.
            const QString& type = rs->rawValue(r, f.type);
            if (type == QLatin1String("2")) bankBooks = true;
            else if (type == QLatin1String("3")) cards = true;
            rows.push_back(r);
        }
    }
    // Needed although load clears as well: with cash lines only, load is not called and the names
    // of the previous list would remain.
    names.clear();
    if (bankBooks || cards) names.load(bankBooks, cards);
    return rows;
}

bool IsZeroAmount(const QString& text)
{
    // Looks at the digits alone, so sign and point do not matter: "-0.000" is zero, "0.050" is not
    // because of its 5. An empty text counts as zero.
    for (const QChar ch : text)
        if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9')) return false;
    return true;
}

} // namespace cashbook
