/*
 * Sums invoice lines into chart buckets. LoadInvoiceGraph runs the statement of InvoiceGraphSQL
 * and passes the rows to GraphBuckets, which turns each into a bucket or, for weeks, joins
 * neighbouring days. Joining depends on the ascending order of the statement.
 */
#include "cashbook/InvoiceGraph.h"

#include "core/db/modMySQL_Func.h"
#include "core/text/Decimal.h"
#include "core/text/modDate2.h"

namespace cashbook {

namespace {

QString quotedText(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

// "YYYY-MM-DD" cut to 7 characters is the month, to 4 the year. Weekly takes the default and gets
// day rows.
QString bucketKey(int basis)
{
    switch (basis) {
    case kMonthly: return QStringLiteral("LEFT(m.issuedate, 7)");
    case kYearly: return QStringLiteral("LEFT(m.issuedate, 4)");
    default: return QStringLiteral("m.issuedate");
    }
}

// A bucket's total handed on as a whole number.
double wholeValue(const DecimalSum& sum) { return sum.value().round(0, RoundRule::HalfEven).toDouble(); }

} // namespace

// Qt counts Monday as 1 to Sunday as 7; the remainder makes Sunday 0. A Wednesday goes back 3
// days.
QDate WeekStart(const QDate& date) { return date.addDays(-(date.dayOfWeek() % 7)); }

QString InvoiceGraphSQL(const InvoiceGraphConditions& c)
{
    const QString key = bucketKey(c.basis);
    QString sql = QStringLiteral("SELECT ") + key + QStringLiteral(" AS name, SUM(d.amount + d.tax) AS total")
        + QStringLiteral(" FROM taxlist_m AS m") + QStringLiteral(" INNER JOIN taxlist_d AS d ON d.code = m.code")
        + QStringLiteral(" WHERE 1=1") + QStringLiteral(" AND m.issuedate BETWEEN ") + quotedText(c.from)
        + QStringLiteral(" AND ") + quotedText(c.to);
    // An office of 0 is still a filter; only an absent value drops the condition.
    if (c.office) sql += QStringLiteral(" AND m.ocode = ") + QString::number(*c.office);
    sql += QStringLiteral(" AND m.part = ") + QString::number(c.part);
    if (c.taxLines == kTaxableLines) sql += QStringLiteral(" AND d.tax <> 0");
    else if (c.taxLines == kTaxFreeLines) sql += QStringLiteral(" AND d.tax = 0");
    sql += QStringLiteral(" GROUP BY ") + key + QStringLiteral(" ORDER BY name");
    return sql;
}

QList<GraphBucket> GraphBuckets(const RecordsetPtr& rs, int basis)
{
    QList<GraphBucket> out;
    const int n = rs ? rs->RecordCount() : 0;
    // The body advances r, since a week may use up several rows.
    for (int r = 0; r < n;) {
        const QString& name = rs->rawValue(r, 0);
        DecimalSum sum;
        sum += Decimal::fromText(rs->rawValue(r, 1));
        ++r;
        QString label = name;
        if (basis == kWeekly) {
            label = GetWeekOfMonthText(name, true);
            // The days of the same Sunday-to-Saturday week join the first one's bucket.
            const QDate week = WeekStart(QDate::fromString(name, QStringLiteral("yyyy-MM-dd")));
            while (r < n && WeekStart(QDate::fromString(rs->rawValue(r, 0), QStringLiteral("yyyy-MM-dd"))) == week) {
                sum += Decimal::fromText(rs->rawValue(r, 1));
                ++r;
            }
        }
        // Rounded once, after summing: 0.5 + 0.5 gives 1, not 0.
        out.append(GraphBucket{wholeValue(sum), label});
    }
    return out;
}

long LoadInvoiceGraph(const InvoiceGraphConditions& c, QList<GraphBucket>& buckets)
{
    buckets.clear();
    RecordsetPtr rs;
    const long n = GetRecordset(rs, InvoiceGraphSQL(c));
    if (n > 0 && rs) buckets = GraphBuckets(rs, c.basis);
    CloseRecordset(rs);
    // Counts rows, not buckets: seven days of one week answer 7 with one bucket.
    return n < 0 ? -1 : n;
}

} // namespace cashbook
