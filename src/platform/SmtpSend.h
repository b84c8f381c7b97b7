#pragma once
// Hands one message to an SMTP relay (libcurl): STARTTLS required or used
// when offered, login when an account is given, one sender and the
// recipients on the envelope, the message bytes as they are. Blocking: run it
// off the user-interface thread.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace smtp {

enum class Tls {
    Required,      // STARTTLS with the server's certificate checked, or nothing is sent
    WhenOffered,   // STARTTLS when the server offers it, else plain
};

struct Relay {
    QString host;
    int port = 587;
    QString user;       // "" sends no login
    QString password;
    Tls tls = Tls::Required;
    int timeoutSeconds = 60;
};

struct Result {
    bool ok = false;
    long code = 0;        // the relay's last reply code (0 when none came)
    QString answer;       // the relay's last reply line, else libcurl's description
};

// Sends message (CR LF lines, headers and body) from sender to recipients.
Result Send(const Relay& relay, const QString& sender, const QStringList& recipients, const QByteArray& message);

} // namespace smtp
