// The data source that start-up writes, used as an outside report tool uses
// it: the MariaDB ODBC driver connects to the test server with the written
// attributes, through the server's socket and through "host:port".
#include "TestDb.h"

#include "core/db/OdbcSetup.h"
#include "platform/IniFile.h"
#include "platform/OdbcConfig.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#ifdef APP_HAVE_ODBC
#include <sql.h>
#include <sqlext.h>
#endif

namespace {

#ifdef APP_HAVE_ODBC
// Connects with the attributes of data source `dsn` in `file` as a connection
// string; answers the driver's error text, or "" when it connected.
QString connectWith(const QString& file, const QString& dsn)
{
    QStringList parts;
    // The attributes are passed directly instead of by source name, so the driver manager needs no
    // look-up of its own. Driver goes in braces, which protect special characters in its value,
    // and DESCRIPTION is left out because it is no connection attribute.
    for (const QString& key : ini::keyNames(dsn, file)) {
        const QString value = ini::GetPrivateProfileString(dsn, key, QString(), file);
        if (key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0) parts << QStringLiteral("DRIVER={%1}").arg(value);
        else if (key.compare(QLatin1String("DESCRIPTION"), Qt::CaseInsensitive) != 0) parts << key + QLatin1Char('=') + value;
    }
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The ODBC version must be set on the environment before a connection handle can be allocated
    // from it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    QByteArray cs = parts.join(QLatin1Char(';')).toUtf8();
    // NOPROMPT makes an incomplete string fail instead of opening a dialog that would block the
    // test.
    const SQLRETURN r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                         nullptr, SQL_DRIVER_NOPROMPT);
    QString error;
    if (SQL_SUCCEEDED(r)) {
        SQLDisconnect(dbc);
    } else {
        SQLCHAR state[6] = {}, text[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        // The diagnostic record belongs to the connection handle, so it is read before that handle
        // is freed.
        SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, text, sizeof text, &len);
        error = QString::fromUtf8(reinterpret_cast<const char*>(text), len);
        // An empty answer means success, so a failure without a text needs one.
        if (error.isEmpty()) error = QStringLiteral("connection failed");
    }
    // The connection handle goes first, because an environment cannot be freed while it still owns
    // one.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return error;
}
#endif

TEST(OdbcDataSource, TheDriverConnectsThroughTheSocketAndThroughHostAndPort)
{
#ifndef APP_HAVE_ODBC
    GTEST_SKIP() << "unixODBC is not installed";
#else
    if (!testsupport::TestDb::serverAvailable()) GTEST_SKIP() << "no test server";
    if (odbc::findMySqlDriver().isEmpty()) GTEST_SKIP() << "no MariaDB ODBC driver installed";
    testsupport::TestDb db;
    QFile portFile(QStringLiteral(APP_TEST_DB_STATE "/port"));
    ASSERT_TRUE(portFile.open(QIODevice::ReadOnly));
    const QString port = QString::fromLatin1(portFile.readAll()).trimmed();

    QDir().mkpath(paths::configDir());
    const QString dsns = paths::configPath(QStringLiteral("odbc.ini"));
    // Sends the writes to a file in the configuration directory instead of the user's own data
    // sources, until the override is cleared at the end.
    odbc::setUserDsnFileOverride(dsns);
    // Both rounds write the same source name, so the second also shows that its host and port take
    // the place of the socket written before.
    for (const QString& server : {testsupport::TestDb::socket(), QStringLiteral("127.0.0.1:") + port}) {
        SCOPED_TRACE(server.toStdString());
        ASSERT_TRUE(SetupODBCDSN(QStringLiteral("velan_taxcs"), db.name(), QStringLiteral("VelanSoft TarixC/S"), server,
                                 QStringLiteral("root")));
        // Compared as a std::string, so a failure prints the driver's message in readable form.
        EXPECT_EQ(connectWith(dsns, QStringLiteral("velan_taxcs")).toStdString(), "");
    }
    odbc::setUserDsnFileOverride(QString());
#endif
}

} // namespace
