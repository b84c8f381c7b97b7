#pragma once
// The unixODBC configuration files: the list of installed drivers
// (odbcinst.ini) and the user's data sources (~/.odbc.ini). Written through
// the INI routines, so the files' other entries stay as they are.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace odbc {

QString driverListFile();   // /etc/odbcinst.ini
QString userDsnFile();      // ~/.odbc.ini
// Tests point both files elsewhere; the empty text restores the default.
void setDriverListFileOverride(const QString& file);
void setUserDsnFileOverride(const QString& file);

// Driver names (the section names of the driver list).
QStringList installedDrivers();
// The first installed driver for MariaDB or MySQL servers, or the empty text.
QString findMySqlDriver();
// The Debian package that provides a MariaDB ODBC driver.
QString mySqlDriverPackage();

// Writes (or rewrites) the data source `name` with the given attributes in
// this order (the driver among them), removes the attributes named in
// `removed` (left by an earlier address of another form), and lists it under
// [ODBC Data Sources] with `driver`. Attributes added by others stay.
bool writeUserDsn(const QString& name, const QString& driver, const QList<QPair<QString, QString>>& attributes,
                  const QStringList& removed = {});

} // namespace odbc
