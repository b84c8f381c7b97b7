/*
 * Splits the trimmed server setting into a socket path, or a host with an optional port.
 */
#include "core/db/ServerAddress.h"

ServerAddress ParseServerAddress(const QString& setting, unsigned defaultPort)
{
    ServerAddress a;
    a.port = defaultPort;
    const QString s = setting.trimmed();
    if (s.startsWith(QLatin1Char('/'))) {
        a.host = QStringLiteral("localhost");
        a.socket = s;
        return a;
    }
    a.host = s;
    const int colon = int(s.lastIndexOf(QLatin1Char(':')));
    // Needs exactly one colon, not in first place: "db1:3307" gives port 3307, while "db1:0" and
    // "::1" stay whole with defaultPort.
    if (colon > 0 && s.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int p = s.mid(colon + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            a.port = unsigned(p);
            a.portGiven = true;
            a.host = s.left(colon);
        }
    }
    return a;
}
