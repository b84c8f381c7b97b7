#include "core/db/OdbcSetup.h"

#include "core/AppError.h"
#include "core/db/ServerAddress.h"
#include "core/ui/MsgBox.h"
#include "platform/OdbcConfig.h"

namespace {
// The name Debian's MariaDB ODBC package registers its driver under.
const char* const kDefaultDriver = "MariaDB Unicode";
}

QString OdbcDriverName()
{
    const QString d = odbc::findMySqlDriver();
    return d.isEmpty() ? QString::fromLatin1(kDefaultDriver) : d;
}

bool CheckODBCDriver()
{
    if (!odbc::findMySqlDriver().isEmpty()) return true;
    const int answer = AskYesNo(QStringLiteral("[MySQL ODBC 3.51]이 설치 되어있지 않습니다.\r\n지금 설치하시겠습니까?\r\n\r\n"
                                               "설치하지 않을 경우 일부 출력물을 사용할 수 없습니다."),
                                QString(), true);
    if (answer != msg::vbYes) return true;
    // Nothing is downloaded or run: the user installs the driver package
    // with the system's own tools and starts the program again.
    ShowInfoMsg(QStringLiteral("MySQL ODBC 드라이버는 \"%1\" 패키지로 설치할 수 있습니다.\r\n"
                               "드라이버를 설치한 후 프로그램을 다시 시작하세요.")
                    .arg(odbc::mySqlDriverPackage()));
    return false;
}

bool SetupODBCDSN(const QString& sDSN, const QString& sDBName, const QString& sDescription,
                  const QString& sServer, const QString& sUser)
{
    if (!CheckODBCDriver()) return false;
    const QString driver = OdbcDriverName();
    // The driver takes a local socket and a port as attributes of their own: a
    // socket path or "host:port" in SERVER is looked up as a host name.
    const ServerAddress addr = ParseServerAddress(sServer);
    QList<QPair<QString, QString>> attrs = {{QStringLiteral("DATABASE"), sDBName},
                                            {QStringLiteral("DESCRIPTION"), sDescription},
                                            {QStringLiteral("Driver"), driver},
                                            {QStringLiteral("SERVER"), addr.host}};
    QStringList removed;
    if (!addr.socket.isEmpty()) attrs.append({QStringLiteral("SOCKET"), addr.socket});
    else removed << QStringLiteral("SOCKET");
    if (addr.portGiven) attrs.append({QStringLiteral("PORT"), QString::number(addr.port)});
    else removed << QStringLiteral("PORT");
    attrs.append({QStringLiteral("UID"), sUser});
    odbc::writeUserDsn(sDSN, driver, attrs, removed);
    return true;
}
