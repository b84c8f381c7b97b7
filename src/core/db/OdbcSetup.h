#pragma once
// The ODBC data source of the main database for outside report tools, written
// at every start into the user's ODBC data-source file. No password is written.
#include <QString>

// Looks for a MariaDB / MySQL ODBC driver; when none is installed asks whether
// to install it. Answers false when the program must end (the user chose to
// install: the package that provides the driver has been named).
bool CheckODBCDriver();

// CheckODBCDriver, then writes the data source. Answers false only when the
// program must end; a data source that cannot be written is silent.
bool SetupODBCDSN(const QString& sDSN, const QString& sDBName, const QString& sDescription,
                  const QString& sServer, const QString& sUser);

// The driver named in the data source: the one installed, else the name the
// driver package registers.
QString OdbcDriverName();
