#include "core/db/SearchCond.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"

#include "core/ui/modComboBox.h"

#include <QComboBox>
#include <QRegularExpression>

#include <algorithm>

const QStringList& SearchTypeItems()
{
    static const QStringList items = {
        QStringLiteral("*s*: 검색어를 포함"),
        QStringLiteral("s* : 검색어로 시작"),
        QStringLiteral("*s : 검색어로 끝남"),
        QStringLiteral("=  : 검색어와 일치"),
    };
    return items;
}

namespace {

bool knownOperator(const QString& op)
{
    return op == QStringLiteral("*s*") || op == QStringLiteral("s*") || op == QStringLiteral("*s") || op == QStringLiteral("=");
}

// Whether the database can hold the word as the statement would carry it
// (quoting cuts it at a NUL). A word with a character CP949 lacks is in no
// stored text, and the statement could not carry it.
bool storable(const QString& word)
{
    const qsizetype nul = word.indexOf(QChar(0));
    return cp949::firstUnencodable(nul < 0 ? word : word.left(nul)) < 0;
}

} // namespace

QString MakeMatchCond(const QString& sOperator, const QString& sValue)
{
    // A word no stored text can hold matches no row (NULL is no match).
    if (!storable(sValue)) return knownOperator(sOperator) ? QStringLiteral(" LIKE NULL") : QString();
    // In a LIKE pattern "%", "_" and a backslash are escaped, so that each is
    // matched as itself; "=" knows no wildcards.
    const bool like = sOperator != QStringLiteral("=");
    const QString v = CnvSQLData(like ? LikeLiteral(sValue) : sValue);
    if (sOperator == QStringLiteral("*s*")) return QStringLiteral(" LIKE '%") + v + QStringLiteral("%'");
    if (sOperator == QStringLiteral("s*")) return QStringLiteral(" LIKE '") + v + QStringLiteral("%'");
    if (sOperator == QStringLiteral("*s")) return QStringLiteral(" LIKE '%") + v + QLatin1Char('\'');
    if (sOperator == QStringLiteral("=")) return QStringLiteral(" = '") + v + QLatin1Char('\'');
    return QString();
}

QString MakeMultiFieldCond(const QString& sColumns, const QString& sValue, const QString& sMatch)
{
    const QString tail = MakeMatchCond(sMatch.left(3).trimmed(), sValue);
    if (!sColumns.contains(QLatin1Char(','))) return sColumns + tail;
    const QStringList columns = sColumns.split(QLatin1Char(','));
    QString cond = QStringLiteral("(") + columns.first() + tail;
    for (qsizetype i = 1; i < columns.size(); ++i) cond += QStringLiteral(" OR ") + columns[i] + tail;
    return cond + QLatin1Char(')');
}

namespace {

QString asciiLower(const QString& text)
{
    QString t = text;
    for (QChar& c : t)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return t;
}

QStringView withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
    return QStringView(text).left(n);
}

QString searchAlias(qsizetype i) { return QStringLiteral("srch_") + QString::number(i); }
QString caseAlias(qsizetype i) { return QStringLiteral("srchci_") + QString::number(i); }

// Whether a column's collation ignores letter case: decided by the server
// once per statement, since COLLATION() of a column is a constant.
QString ignoresCase(const QString& column) { return QStringLiteral("COLLATION(") + column + QStringLiteral(") LIKE '%\\\\_ci'"); }

} // namespace

bool MatchesText(const QString& text, const QString& word, const QString& sOperator, TextCase rule)
{
    const bool fold = rule == TextCase::IgnoreAsciiCase;
    const QString t = fold ? asciiLower(text) : text;
    const QString w = fold ? asciiLower(word) : word;
    if (sOperator == QStringLiteral("*s*")) return t.contains(w);
    if (sOperator == QStringLiteral("s*")) return t.startsWith(w);
    if (sOperator == QStringLiteral("*s")) return t.endsWith(w);
    if (sOperator == QStringLiteral("=")) return withoutTrailingBlanks(t) == withoutTrailingBlanks(w);
    return false;
}

QString ExactMatchCond(const QString& sColumn, const QString& sOperator, const QString& sValue)
{
    // The word as the server's quoting would keep it (cut at a NUL).
    QString word = sValue;
    const qsizetype nul = word.indexOf(QChar(0));
    if (nul >= 0) word.truncate(nul);
    if (!storable(word)) return knownOperator(sOperator) ? QStringLiteral("FALSE") : QString();
    QString pattern;
    QString op = QStringLiteral(" LIKE ");
    if (sOperator == QStringLiteral("*s*")) pattern = QLatin1Char('%') + LikeLiteral(word) + QLatin1Char('%');
    else if (sOperator == QStringLiteral("s*")) pattern = LikeLiteral(word) + QLatin1Char('%');
    else if (sOperator == QStringLiteral("*s")) pattern = QLatin1Char('%') + LikeLiteral(word);
    else if (sOperator == QStringLiteral("=")) { pattern = word; op = QStringLiteral(" = "); }
    else return QString();
    // A hexadecimal literal carries the CP949 bytes as they are: no quoting
    // can change it, and its backslashes are LIKE's escapes.
    const QString literal = QStringLiteral("_euckr X'") + QString::fromLatin1(cp949::encode(pattern).toHex().toUpper())
        + QLatin1Char('\'');
    const QString chars = QStringLiteral("CONVERT(CAST(") + sColumn + QStringLiteral(" AS BINARY) USING euckr)");
    const auto under = [&](const char* collation) {
        const QString c = QStringLiteral(" COLLATE ") + QLatin1String(collation);
        return chars + c + op + literal + c;
    };
    return QStringLiteral("(") + ignoresCase(sColumn) + QStringLiteral(" AND ") + under("euckr_korean_ci") + QStringLiteral(" OR NOT ")
        + ignoresCase(sColumn) + QStringLiteral(" AND ") + under("euckr_bin") + QLatin1Char(')');
}

void TextSearch::add(const QString& sColumns, const QString& sValue, const QString& sMatch)
{
    Term t;
    // Compared with the stored text as the column holds the word: ₩, which
    // the server matched as ￦, is confirmed as ￦.
    t.word = cp949::asStored(sValue);
    t.op = sMatch.left(3).trimmed();
    QStringList perColumn;
    for (const QString& column : sColumns.split(QLatin1Char(','))) {
        const QString c = column.trimmed();
        qsizetype i = m_columns.indexOf(c);
        if (i < 0) {
            i = m_columns.size();
            m_columns << c;
        }
        t.columns << int(i);
        // The byte match first: it costs little and lets few rows through.
        const QString coarse = MakeMultiFieldCond(c, sValue, sMatch);
        const QString exact = ExactMatchCond(c, t.op, sValue);
        perColumn << (exact.isEmpty() ? coarse : QStringLiteral("(") + coarse + QStringLiteral(" AND ") + exact + QLatin1Char(')'));
    }
    m_terms << t;
    m_conditions << (perColumn.size() == 1 ? perColumn.first()
                                            : QStringLiteral("(") + perColumn.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

QString TextSearch::condition() const { return m_conditions.join(QStringLiteral(" OR ")); }

QString TextSearch::selectList() const
{
    QString s;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        s += QStringLiteral(", ") + m_columns[i] + QStringLiteral(" AS ") + searchAlias(i);
        s += QStringLiteral(", (") + ignoresCase(m_columns[i]) + QStringLiteral(") AS ") + caseAlias(i);
    }
    return s;
}

bool TextSearch::confirms(const Recordset& rs, int row) const
{
    for (const Term& t : m_terms) {
        for (int c : t.columns) {
            // A statement without the search's columns is the caller's error (3265).
            const int field = rs.Fields(searchAlias(c)).index();
            const int caseField = rs.Fields(caseAlias(c)).index();
            const TextCase rule = rs.rawValue(row, caseField) == QLatin1String("1") ? TextCase::IgnoreAsciiCase : TextCase::Exact;
            if (MatchesText(rs.rawValue(row, field), t.word, t.op, rule)) return true;
        }
    }
    return false;
}

namespace {

// Reads a statement and keeps the rows the search confirms, at most limit of
// them (below 0: all); false when the statement failed. rows: the rows the
// server answered.
bool readConfirmed(const QString& sql, const TextSearch& search, qint64 limit, RecordsetPtr& kept, qint64& count, int& rows)
{
    RecordsetPtr page;
    if (GetRecordset(page, sql) < 0 || !page) {
        CloseRecordset(page);
        return false;
    }
    kept = std::make_shared<Recordset>(page->columns());
    count = 0;
    rows = page->RecordCount();
    const int columns = page->FieldCount();
    for (int r = 0; r < rows && (limit < 0 || count < limit); ++r) {
        if (!search.confirms(*page, r)) continue;
        for (int c = 0; c < columns; ++c) kept->appendValue(page->view(r, c));
        ++count;
    }
    CloseRecordset(page);
    kept->commitRows();
    return true;
}

} // namespace

long GetSearchedRecordset(RecordsetPtr& rs, const QString& sql, const TextSearch& search, qint64 limit)
{
    rs.reset();
    const QString limited = limit < 0 ? sql : sql + QStringLiteral(" LIMIT 0, ") + QString::number(limit);
    if (search.isEmpty()) return GetRecordset(rs, limited);

    RecordsetPtr kept;
    qint64 count = 0;
    int rows = 0;
    if (!readConfirmed(limited, search, limit, kept, count, rows)) return -1;
    // A full answer of which the confirmation dropped a row: the rest is read
    // once, whole, so that the limit counts confirmed rows.
    if (limit >= 0 && count < limit && rows >= limit && !readConfirmed(sql, search, limit, kept, count, rows)) return -1;
    rs = kept;
    return long(count);
}

bool IsDataInUse(const QString& sTable, const QString& sColumn, const QString& sValue, bool bQuoted,
                 const QString& sPlace, bool bShowMsg, const QString& sExtraCond)
{
    QString cond = sColumn + QStringLiteral(" = ");
    if (bQuoted) {
        cond += QLatin1Char('\'') + CnvSQLData(sValue) + QLatin1Char('\'');
    } else {
        // Written into the statement as it stands, so only a plain number may pass.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
        const QString n = sValue.trimmed();
        if (!number.match(n).hasMatch()) throw AppError(13, QStringLiteral("Type mismatch"), QStringLiteral("IsDataInUse"));
        cond += n;
    }
    if (!sExtraCond.isEmpty()) cond += QStringLiteral(" AND ") + sExtraCond;
    if (GetSQLCount(sTable, cond) == 0) return false;
    if (bShowMsg) {
        ShowInfoMsg(QStringLiteral("해당 데이터가 「") + sPlace + QStringLiteral("」에서 사용중이기 때문에 삭제할 수 없습니다."));
    }
    return true;
}

void FillSearchTypeCombo(QComboBox* combo, int nIndex)
{
    combo->clear();
    combo->addItems(SearchTypeItems());
    combo->setCurrentIndex(nIndex >= 0 && nIndex < combo->count() ? nIndex : -1);
    CmbSetSize(combo, 2500, 2000);
}
