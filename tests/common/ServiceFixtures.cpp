/*
 * Prepares a database and an FTP server for tests and points the program's own settings at them.
 * Names and business numbers are hashed from the running test's name, so they repeat from run to
 * run yet differ between tests. Ports, the FTP root and its accounts are read from small state
 * files at each call. ServiceDb first loads the schema, then creates its account, and saves the
 * settings last; its destructor drops the account again.
 */
#include "ServiceFixtures.h"

#include "SecretStoreStandIn.h"
#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "core/text/Cp949.h"
#include "core/text/MduETC.h"
#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <stdexcept>

namespace testsupport {
namespace {

QByteArray testKey()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, so all such callers share the key "none".
    return info ? QByteArray(info->test_suite_name()) + '.' + info->name() : QByteArray("none");
}

QString hashName(const char* prefix)
{
    return QString::fromLatin1(prefix)
        + QString::fromLatin1(QCryptographicHash::hash(testKey(), QCryptographicHash::Sha1).toHex().left(24));
}

QString readState(const char* dir, const QString& file)
{
    QFile f(QString::fromUtf8(dir) + QLatin1Char('/') + file);
    // A missing file reads as an empty string, which toInt() turns into port 0, so
    // TestFtp::available() answers false.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

void saveConfig(const char* key, const QString& value)
{
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QString::fromLatin1(key), value);
}

} // namespace

QString ServiceDb::hostSetting()
{
    // A private server of the test is reached by its socket.
    if (TestDb::socketOverridden()) return TestDb::socket();
    return QStringLiteral("127.0.0.1:") + readState(APP_TEST_DB_STATE, QStringLiteral("port"));
}

// The name depends on the test alone, so two instances in one test ask for the same one.
ServiceDb::ServiceDb() : m_db(hashName("s_"))
{
    QFile ddl(QStringLiteral(APP_TEST_FIXTURE_DIR "/etax_service.sql"));
    if (!ddl.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read etax_service.sql");
    m_db.exec(ddl.readAll());
    m_user = m_db.name();
    // Hex digits only, so it can stand inside the quoted SQL literal of CREATE USER without
    // escaping.
    m_password = QString::number(QRandomGenerator::global()->generate64(), 16);
    CreateServiceAccount(m_db, m_user, m_password, {"SELECT, INSERT, UPDATE, DELETE ON `" + m_db.name().toUtf8() + "`.*"});
    configure();
}

void ServiceDb::configure()
{
    saveConfig("ETaxDB_Host", hostSetting());
    saveConfig("ETaxDB_User", m_user);
    saveConfig("ETaxDB_Name", m_db.name());
    saveConfig("ETaxDB_TLS", QString());
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxDB_PWD"), m_password);
}

ServiceDb::~ServiceDb()
{
    DropServiceAccount(m_db, m_user);
}

void CreateServiceAccount(TestDb& db, const QString& user, const QString& password, const QList<QByteArray>& grants)
{
    // The server treats these as two accounts: socket logins match localhost, TCP logins
    // 127.0.0.1.
    for (const char* host : {"localhost", "127.0.0.1"}) {
        const QByteArray account = "'" + user.toUtf8() + "'@'" + host + "'";
        // Account names repeat between runs, so one left by an aborted run would make CREATE USER
        // fail.
        db.exec("DROP USER IF EXISTS " + account);
        db.exec("CREATE USER " + account + " IDENTIFIED BY '" + password.toUtf8() + "'");
        // Each grant is the text between GRANT and TO, privileges and target together.
        for (const QByteArray& grant : grants) db.exec("GRANT " + grant + " TO " + account);
    }
}

void DropServiceAccount(TestDb& db, const QString& user)
{
    // ~ServiceDb calls this, and an exception leaving a destructor would end the test program.
    try {
        for (const char* host : {"localhost", "127.0.0.1"}) db.exec("DROP USER IF EXISTS '" + user.toUtf8() + "'@'" + host + "'");
    } catch (const std::exception&) {
        // The database goes with TestDb either way.
    }
}

void ServiceDb::addMember(const QString& companyNum, const QString& pwd, int leftpoint)
{
    // The three values go in with one arg() call, so a "%3" inside pwd is not taken for a
    // placeholder.
    m_db.execText(QStringLiteral("INSERT INTO bill_velan (companyNum, companyName, pwd, leftpoint) VALUES ('%1', '회원%1', '%2', %3)")
                      .arg(companyNum, pwd, QString::number(leftpoint)));
}

QString ServiceDb::storedPwd(const QString& companyNum)
{
    return m_db.value(QStringLiteral("SELECT pwd FROM bill_velan WHERE companyNum = '%1'").arg(companyNum));
}

bool TestFtp::available() { return port() > 0; }

int TestFtp::port() { return readState(APP_TEST_FTP_STATE, QStringLiteral("port")).toInt(); }

QString TestFtp::root() { return readState(APP_TEST_FTP_STATE, QStringLiteral("root")); }

QString TestFtp::password(const QString& user)
{
    for (const QString& line : readState(APP_TEST_FTP_STATE, QStringLiteral("accounts")).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // An account line is a user and a password split by one space; lines with any other number
        // of parts are skipped.
        if (parts.size() == 2 && parts.at(0) == user) return parts.at(1);
    }
    return QString();
}

void TestFtp::configure(const QString& user)
{
    saveConfig("ETaxFTP_Host", QStringLiteral("127.0.0.1:") + QString::number(port()));
    saveConfig("ETaxFTP_User", user);
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("ETaxFTP_PWD"), password(user));
}

QByteArray TestFtp::stored(const QString& name)
{
    QFile f(root() + QLatin1Char('/') + name);
    // A missing file and an empty one both give an empty result; exists() tells them apart.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

bool TestFtp::exists(const QString& name) { return QFile::exists(root() + QLatin1Char('/') + name); }

QString TestBizNo(int variant)
{
    const QByteArray h = QCryptographicHash::hash(testKey() + '#' + QByteArray::number(variant), QCryptographicHash::Sha1);
    QString digits;
    // Each hash byte gives one digit, so nine of the twenty SHA-1 bytes are used.
    for (int i = 0; digits.size() < 9; ++i) digits += QString::number(quint8(h.at(i)) % 10);
    // Digits 123456789 become 912-34-56789. The check digit is left to chance; ValidTestBizNo
    // settles it.
    return QStringLiteral("9") + digits.left(2) + QLatin1Char('-') + digits.mid(2, 2) + QLatin1Char('-') + digits.mid(4, 5);
}

QString ValidTestBizNo(int variant)
{
    QString number = TestBizNo(variant);
    // Tries each last digit until BizNo_Check accepts the number, leaving the other nine digits as
    // TestBizNo made them.
    for (char d = '0'; d <= '9'; ++d) {
        number[number.size() - 1] = QLatin1Char(d);
        if (BizNo_Check(number)) break;
    }
    return number;
}

} // namespace testsupport
