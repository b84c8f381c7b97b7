/*
 * Resolves the two ODBC configuration files, picks a MySQL-type driver from the driver list and
 * writes data sources into the user's file. The paths are worked out again on each call, so an
 * override counts from the next read or write on. The overrides are process-wide variables.
 */
#include "platform/OdbcConfig.h"

#include "platform/IniFile.h"

#include <QDir>

namespace odbc {
namespace {
QString g_driverList;
QString g_userDsn;
}

void setDriverListFileOverride(const QString& file) { g_driverList = file; }
void setUserDsnFileOverride(const QString& file) { g_userDsn = file; }

QString driverListFile()
{
    return g_driverList.isEmpty() ? QStringLiteral("/etc/odbcinst.ini") : g_driverList;
}

QString userDsnFile()
{
    return g_userDsn.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : g_userDsn;
}

QStringList installedDrivers()
{
    QStringList out;
    // The [ODBC] section of odbcinst.ini holds options of the driver manager, not a driver.
    for (const QString& s : ini::sectionNames(driverListFile()))
        if (s.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0) out << s;
    return out;
}

QString findMySqlDriver()
{
    for (const QString& d : installedDrivers())
        if (d.contains(QLatin1String("mariadb"), Qt::CaseInsensitive) || d.contains(QLatin1String("mysql"), Qt::CaseInsensitive))
            return d;
    return QString();
}

QString mySqlDriverPackage() { return QStringLiteral("odbc-mariadb"); }

bool writeUserDsn(const QString& name, const QString& driver, const QList<QPair<QString, QString>>& attributes,
                  const QStringList& removed)
{
    const QString file = userDsnFile();
    bool ok = true;
    // A key that is not there is skipped and leaves the result as it was.
    for (const QString& key : removed)
        if (ini::keyNames(name, file).contains(key, Qt::CaseInsensitive))
            ok = ini::DeletePrivateProfileEntry(name, key, file) && ok;
    // The call stands left of "&& ok" so that one failed write does not stop the later ones.
    for (const auto& a : attributes) ok = ini::WritePrivateProfileString(name, a.first, a.second, file) && ok;
    ok = ini::WritePrivateProfileString(QStringLiteral("ODBC Data Sources"), name, driver, file) && ok;
    return ok;
}

} // namespace odbc
