#pragma once
// The suggestion board of the service operator's web host: the board login
// and the post of a suggestion, as HTML form posts of one session (its
// cookies carry the login to the post). The host is the shipped "WebServer"
// ("외부연결"), the board account "Board_UserID" (section "Config") with its
// password "Board_PWD" in the secret store.
#include "platform/WebForm.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace tools::board {

QString LoginPath();   // "/html/program_login.php"
QString PostPath();    // "/html/asBoardProcess.php"

// The body of a form post: "&" + name + "=" + value for each field in order,
// each value as the CP949 bytes of its text, a blank as "+", every byte other
// than A-Z, a-z, 0-9, "*", "-", "." and "_" as "%" and two hex digits.
QByteArray PostAnsiData(const QList<QPair<QString, QString>>& fields);

QByteArray LoginBody(const QString& id, const QString& password);
// subject becomes "[" + title + "]_" + subject; Msw1 is always "100".
QByteArray SuggestionBody(const QString& title, const QString& subject, const QString& content);

// One board session of the suggestion window.
class BoardSession {
public:
    // Logs in with the board account; remembers whether the board took it (2xx).
    bool login(QString* why = nullptr);
    bool loggedIn() const { return m_loggedIn; }
    // Posts a suggestion; true only when the board answered 2xx in time.
    bool post(const QString& title, const QString& subject, const QString& content, QString* why = nullptr);

private:
    // The address of a path on the host; "" with the reason when none may be used.
    QString address(const QString& path, QString* why) const;
    web::FormSession m_session;
    bool m_loggedIn = false;
};

} // namespace tools::board
