#pragma once
// Local stand-ins for the mail service: its database ("businesslog" tables)
// on the test server and the test SMTP relay (scripts/test-smtp.sh), both
// reached only through the program's settings, the passwords in the
// secret-store stand-in.
#include "TestDb.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

namespace testsupport {

// The mail service's database for one test: made from tests/fixtures/
// mail_service.sql with an account that may only SELECT emailuser, UPDATE its
// restcnt and INSERT into emaillog. The constructor points the managing
// server's address (config.ini) and "EMailDB_User" / "EMailDB_Name" at it and
// keeps the password in the secret store.
class MailServiceDb {
public:
    MailServiceDb();
    ~MailServiceDb();
    MailServiceDb(const MailServiceDb&) = delete;
    MailServiceDb& operator=(const MailServiceDb&) = delete;

    TestDb& root() { return m_db; }
    const QString& name() const { return m_db.name(); }
    void configure();

    // An account; answers its code.
    long addAccount(const QString& userid, const QString& userpw, int restcnt, const QString& username = QStringLiteral("홍길동"),
                    int hidden = 0);
    int restcnt(long code);
    long logRows();
    // A column of the last log row.
    QString lastLog(const char* column);

private:
    TestDb m_db;
    QString m_user, m_password;
};

// The test SMTP relay: account "mailer", no STARTTLS, recipients in
// "refused.test" refused.
class TestSmtp {
public:
    static bool available();
    static int port();
    static QString maildir();
    static QString password();
    // Points "EMailSMTP_Host" / "EMailSMTP_User" / "EMailSMTP_TLS" at the
    // relay, the password in the secret store.
    static void configure(const QString& tls = QStringLiteral("0"));
    // The messages delivered to that address, decoded by Python's mail parser
    // (tests/fixtures/read_mail.py).
    static QJsonArray messagesTo(const QString& address);
};

// An address unique to the call (tests share the relay's Maildir, also over reruns).
QString TestMailAddress(const char* domain = "ok.test");

} // namespace testsupport
