#pragma once
// Local stand-ins for the service operator's servers, so that no test ever
// reaches the real ones: a service database on the test MariaDB server and
// the test FTP server (scripts/test-ftp.sh). Both are reached only through the
// program's settings, with the passwords in the secret-store stand-in.
#include "TestDb.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

// An account of the test server (at localhost and 127.0.0.1) for a stand-in
// service database, holding only the grants given, each as
// "PRIVILEGES ON object" (the account is added); and its removal.
void CreateServiceAccount(TestDb& db, const QString& user, const QString& password, const QList<QByteArray>& grants);
void DropServiceAccount(TestDb& db, const QString& user);

// The service's database for one test: created from tests/fixtures/
// etax_service.sql (bill_velan, bill_publish) with an account of its own that
// may only SELECT, INSERT, UPDATE and DELETE there. The constructor points the
// settings ("ETaxDB_Host" = 127.0.0.1:port, "ETaxDB_User", "ETaxDB_Name") at
// it and puts the account's password into the secret store; the destructor
// drops account and database.
class ServiceDb {
public:
    ServiceDb();
    ~ServiceDb();
    ServiceDb(const ServiceDb&) = delete;
    ServiceDb& operator=(const ServiceDb&) = delete;

    // The database with full rights, for the fixture's own rows and checks.
    TestDb& root() { return m_db; }
    const QString& name() const { return m_db.name(); }
    const QString& account() const { return m_user; }
    const QString& password() const { return m_password; }
    static QString hostSetting();   // "127.0.0.1:port" of the test server (a private server's socket)

    // Writes the settings and the secret again (after a test changed them).
    void configure();

    // A member row of bill_velan.
    void addMember(const QString& companyNum, const QString& pwd, int leftpoint = 10);
    // The password stored for a member ("" without a row).
    QString storedPwd(const QString& companyNum);

private:
    TestDb m_db;
    QString m_user;
    QString m_password;
};

// The test FTP server: two accounts over one root folder, "writer" (may
// store) and "reader" (may only read).
class TestFtp {
public:
    static bool available();
    static int port();
    static QString root();
    static QString password(const QString& user);
    // Points "ETaxFTP_Host" / "ETaxFTP_User" at the server with that account,
    // its password in the secret store.
    static void configure(const QString& user = QStringLiteral("writer"));
    // The bytes of a file on the server (null when there is none).
    static QByteArray stored(const QString& name);
    static bool exists(const QString& name);
};

// A business number for the running test, different for every test (tests
// run in parallel and share the FTP root): "9" digits and dashes, "999-99-99999" form.
QString TestBizNo(int variant = 0);
// The same with its last digit made the check digit, so that it passes BizNo_Check.
QString ValidTestBizNo(int variant = 0);

} // namespace testsupport
