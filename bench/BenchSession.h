#pragma once
// What the benchmarks of the real windows share: ADMIN logged in on a
// benchmark's database as a user is after the login window, a year of
// documents with codes and lines as the windows make them, and the server's
// own time for the statements a window sent.
#include "BenchCompare.h"
#include "PlainFetch.h"

#include "core/AppState.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Cp949.h"
#include "shell/MainHooks.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <mysql.h>
#include <vector>

namespace bench {

// Logs ADMIN in on the database of the benchmark's server (office 1, user
// code "00") and reads the options.
inline bool logIn(const QString& database)
{
    DBClose();
    if (!DBInit(BenchServer::socketPath(), QStringLiteral("root"), QString(), database)) return false;
    g_sLoginID = QStringLiteral("ADMIN");
    g_sUserCode = QStringLiteral("00");
    g_nOfficeCode = 1;
    g_sOfficeName = QString::fromUtf8("본사");
    shell::mainHooks() = shell::MainHooks{};
    shell::mainHooks().PassAuthority = &::PassAuthority;
    return ReadOptions();
}

// The date of document i of `count` spread evenly over 2023.
inline QString yearDate(int i, int count)
{
    return QDate(2023, 1, 1).addDays(qint64(i) * 365 / count).toString(QStringLiteral("yyyy-MM-dd"));
}

// Document i's code: its date as yymmdd, user "00", a serial.
inline QString yearCode(int i, int count)
{
    const QString d = yearDate(i, count);
    return d.mid(2, 2) + d.mid(5, 2) + d.mid(8, 2) + QStringLiteral("00") + QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
}

// Line r of the lines table, `perDocument` lines to each of `count`
// documents: the values of (code, seq, pname, unit, qnt, price, amount, tax).
inline QString yearLine(int r, int perDocument, int count)
{
    const int q = r % 9 + 1;
    const int price = (r % 37 + 1) * 1000;
    return QStringLiteral("'%1', %2, '상품%3', 'EA', %4, %5, %6, %7")
        .arg(yearCode(r / perDocument, count))
        .arg(r % perDocument + 1)
        .arg(r % 97)
        .arg(q)
        .arg(price)
        .arg(q * price)
        .arg(q * price / 10);
}

// The server's own time for the statements: each sent through Connector/C,
// its result read and thrown away; the median of five, in ms.
inline double serverMs(const PlainConnection& conn, const QStringList& statements)
{
    std::vector<double> t;
    for (int k = 0; k < 5; ++k) {
        const double w0 = wallMs();
        for (const QString& s : statements) {
            if (!s.startsWith(QLatin1String("SELECT"))) continue;
            const QByteArray b = cp949::encode(s);
            if (mysql_real_query(conn.get(), b.constData(), static_cast<unsigned long>(b.size())) != 0) BENCH_FAIL();
            if (MYSQL_RES* r = mysql_use_result(conn.get())) {
                while (mysql_fetch_row(r)) {
                }
                mysql_free_result(r);
            }
        }
        t.push_back(wallMs() - w0);
    }
    return spreadOf(t).median;
}

} // namespace bench
