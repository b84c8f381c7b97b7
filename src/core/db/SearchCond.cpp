#include "core/db/SearchCond.h"

#include "core/AppError.h"
#include "core/ui/MsgBox.h"
#include "core/db/modMySQL_Func.h"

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

QString MakeMatchCond(const QString& sOperator, const QString& sValue)
{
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

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

QStringView withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
    return QStringView(text).left(n);
}

} // namespace

bool MatchesText(const QString& text, const QString& word, const QString& sOperator)
{
    const Qt::CaseSensitivity cs = isPlainAscii(text) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (sOperator == QStringLiteral("*s*")) return text.contains(word, cs);
    if (sOperator == QStringLiteral("s*")) return text.startsWith(word, cs);
    if (sOperator == QStringLiteral("*s")) return text.endsWith(word, cs);
    if (sOperator == QStringLiteral("=")) return withoutTrailingBlanks(text).compare(withoutTrailingBlanks(word), cs) == 0;
    return false;
}

namespace {

QString searchAlias(qsizetype i) { return QStringLiteral("srch_") + QString::number(i); }

} // namespace

void TextSearch::add(const QString& sColumns, const QString& sValue, const QString& sMatch)
{
    Term t;
    t.word = sValue;
    t.op = sMatch.left(3).trimmed();
    for (const QString& column : sColumns.split(QLatin1Char(','))) {
        const QString c = column.trimmed();
        qsizetype i = m_columns.indexOf(c);
        if (i < 0) {
            i = m_columns.size();
            m_columns << c;
        }
        t.columns << int(i);
    }
    m_terms << t;
    m_conditions << MakeMultiFieldCond(sColumns, sValue, sMatch);
}

QString TextSearch::condition() const { return m_conditions.join(QStringLiteral(" OR ")); }

QString TextSearch::selectList() const
{
    QString s;
    for (qsizetype i = 0; i < m_columns.size(); ++i) s += QStringLiteral(", ") + m_columns[i] + QStringLiteral(" AS ") + searchAlias(i);
    return s;
}

bool TextSearch::confirms(const Recordset& rs, int row) const
{
    for (const Term& t : m_terms) {
        for (int c : t.columns) {
            // A statement without the search's columns is the caller's error (3265).
            const int field = rs.Fields(searchAlias(c)).index();
            if (MatchesText(rs.rawValue(row, field), t.word, t.op)) return true;
        }
    }
    return false;
}

long GetSearchedRecordset(RecordsetPtr& rs, const QString& sql, const TextSearch& search, qint64 limit)
{
    rs.reset();
    if (search.isEmpty()) return GetRecordset(rs, limit < 0 ? sql : sql + QStringLiteral(" LIMIT 0, ") + QString::number(limit));

    RecordsetPtr kept;
    qint64 count = 0;
    qint64 offset = 0;
    qint64 pageSize = limit;
    for (;;) {
        RecordsetPtr page;
        const QString pageSql = limit < 0 ? sql
                                          : sql + QStringLiteral(" LIMIT ") + QString::number(offset) + QStringLiteral(", ")
                + QString::number(pageSize);
        if (GetRecordset(page, pageSql) < 0 || !page) {
            CloseRecordset(page);
            return -1;
        }
        if (!kept) kept = std::make_shared<Recordset>(page->columns());
        const int rows = page->RecordCount();
        const int columns = page->FieldCount();
        for (int r = 0; r < rows && (limit < 0 || count < limit); ++r) {
            if (!search.confirms(*page, r)) continue;
            for (int c = 0; c < columns; ++c) kept->appendValue(page->view(r, c));
            ++count;
        }
        CloseRecordset(page);
        // The whole result has been read, or enough rows are confirmed.
        if (limit < 0 || count >= limit || rows < pageSize) break;
        offset += pageSize;
        // Later pages grow, so that a search whose rows are mostly false
        // matches needs few round trips.
        pageSize = std::max(limit, std::min<qint64>(pageSize * 2, 10000));
    }
    kept->commitRows();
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
