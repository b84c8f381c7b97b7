#pragma once
// The "서버정보" / "IP" setting names the database server in one of three
// forms: the path of a local server's socket ("/…/mysqld.sock"), "host:port",
// or a plain host (port 3306). The database client and the ODBC data source
// both read it through here, so the two never disagree on what it means.
#include <QString>

struct ServerAddress {
    QString host;     // "localhost" for a socket
    unsigned port = 3306;
    QString socket;   // empty unless the setting names a socket
    bool portGiven = false;   // the setting carried ":port"
};

// A colon followed by a valid port (1 to 65535) splits off the port; a text
// with several colons (an IPv6 literal) or an invalid port stays one host.
ServerAddress ParseServerAddress(const QString& setting, unsigned defaultPort = 3306);
