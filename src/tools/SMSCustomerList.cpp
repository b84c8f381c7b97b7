/*
 * Builds the SQL text behind a customer phone list and picks the numbers to show for one customer
 * row. The partner kind decides both the balance column and the customers taken, and the filter
 * narrows them by code, anniversary period or latest deal. Nothing here runs the query or keeps
 * state.
 */
#include "tools/SMSCustomerList.h"

#include "core/db/modMySQL_Func.h"

#include <QStringList>

namespace tools {

QString SMSBalanceColumn(int custType)
{
    return custType == 0 ? QStringLiteral("curn_baln_buy") : QStringLiteral("curn_baln_sale");
}

QString SMSListSQL(const SMSListQuery& q)
{
    // GROUP BY below reuses this list, so the grouped form names every plain column it selects.
    const QString cols = QStringLiteral("c.compname, c.telno1, c.fax, c.hpno, c.opendate, c.") + SMSBalanceColumn(q.custType);
    QString sql = QStringLiteral("SELECT ") + cols;
    if (q.filter == 2) sql += QStringLiteral(", MAX(s.dealdate) AS lastdealdate");
    sql += QStringLiteral(" FROM customer c");
    if (q.filter == 2) sql += QStringLiteral(" LEFT JOIN sale_m s ON c.code = s.ccode");
    // A custType other than 0 counts as 1, as in SMSBalanceColumn; customers with part 2 are
    // listed for both kinds.
    sql += QStringLiteral(" WHERE c.hidden = 0 AND c.ocode = ") + QString::number(q.officeCode)
           + QStringLiteral(" AND (c.part = 2 OR c.part = ") + QString::number(q.custType == 0 ? 0 : 1) + QLatin1Char(')');
    if (q.filter == 0) {
        if (!q.custCode.isEmpty()) sql += QStringLiteral(" AND c.code = '") + CnvSQLData(q.custCode) + QLatin1Char('\'');
    } else if (q.filter == 1) {
        const QString d1 = q.annivFrom, d2 = q.annivTo;
        const QString m1 = d1.mid(5, 5), m2 = d2.mid(5, 5);
        // A period across the year end takes the month-days after its start
        // and those before its end.
        if (d1 < d2 && d1.mid(5, 2).toInt() > d2.mid(5, 2).toInt())
            sql += QStringLiteral(" AND (c.opendate <> '' AND (SUBSTRING(c.opendate, 6) >= '") + CnvSQLData(m1)
                   + QStringLiteral("' OR SUBSTRING(c.opendate, 6) <= '") + CnvSQLData(m2) + QStringLiteral("'))");
        else
            sql += QStringLiteral(" AND SUBSTRING(c.opendate, 6) BETWEEN '") + CnvSQLData(m1) + QStringLiteral("' AND '")
                   + CnvSQLData(m2) + QLatin1Char('\'');
    } else if (q.filter == 2) {
        // HAVING tests the latest deal: with deals on 2024-01-05 and 2024-03-10, a dealDate of
        // 2024-02-01 leaves the customer out. Without deals the maximum is NULL, which leaves the
        // customer out too.
        sql += QStringLiteral(" GROUP BY ") + cols + QStringLiteral(" HAVING MAX(s.dealdate) <= '") + CnvSQLData(q.dealDate)
               + QLatin1Char('\'');
    }
    sql += QStringLiteral(" ORDER BY c.compname");
    return sql;
}

QString SMSPhoneNumbers(const QString& hpno, const QString& telno1, const QString& fax, bool bMobile, bool bPhone, bool bFax)
{
    const QString mobilePrefix = QStringLiteral("01");
    QStringList numbers;
    if (bMobile) {
        if (hpno.startsWith(mobilePrefix)) numbers << hpno;
        else if (telno1.startsWith(mobilePrefix)) numbers << telno1;
    }
    // A telno1 beginning "01" can only enter as the mobile number above, so ticking both kinds
    // does not list it twice.
    if (bPhone && !telno1.isEmpty() && !telno1.startsWith(mobilePrefix)) numbers << telno1;
    if (bFax && !fax.isEmpty() && !fax.startsWith(mobilePrefix)) numbers << fax;
    return numbers.join(QLatin1Char(','));
}

} // namespace tools
