/*
 * Gives a test its own mail database and points the program's settings at it and at a local SMTP
 * relay. Constructing MailServiceDb loads the schema, creates a restricted account and then saves
 * the settings through configure; destruction drops the account and resets the server address.
 * TestSmtp keeps no state and reads the relay's port, mail directory and password from small text
 * files whenever asked.
 */
#include "MailFixtures.h"

#include "SecretStoreStandIn.h"
#include "core/AppState.h"
#include "core/settings/ProtectedSetting.h"
#include "core/settings/modMyServerInfo.h"
#include "platform/SettingsStore.h"
#include "ServiceFixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <stdexcept>

namespace testsupport {
namespace {

QByteArray testKey()
{
    // Outside a running test, as in SetUpTestSuite, there is no current test, so callers there
    // share the key "none".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QByteArray(info->test_suite_name()) + '.' + info->name() : QByteArray("none");
}

// The same test gets the same text in every run. SHA-1 gives 40 hex digits, so a larger len still
// yields 40.
QString testHash(int len) { return QString::fromLatin1(QCryptographicHash::hash(testKey(), QCryptographicHash::Sha1).toHex().left(len)); }

// A file that cannot be opened reads as empty text, which port() turns into 0 and available() into
// false.
QString smtpState(const char* file)
{
    QFile f(QStringLiteral(APP_TEST_SMTP_STATE "/") + QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

void saveConfig(const char* key, const QString& value)
{
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QString::fromLatin1(key), value);
}

} // namespace

MailServiceDb::MailServiceDb() : m_db(QStringLiteral("bl_") + testHash(24))
{
    QFile ddl(QStringLiteral(APP_TEST_FIXTURE_DIR "/mail_service.sql"));
    // A throw here skips ~MailServiceDb but still destroys m_db; the account does not exist yet,
    // so none is left behind.
    if (!ddl.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read mail_service.sql");
    m_db.exec(ddl.readAll());
    m_user = m_db.name();
    // At most 16 hex digits, so the password needs no escaping in SQL.
    m_password = QString::number(QRandomGenerator::global()->generate64(), 16);
    const QByteArray d = m_db.name().toUtf8();
    CreateServiceAccount(m_db, m_user, m_password,
                         {"SELECT, UPDATE (restcnt) ON `" + d + "`.emailuser", "INSERT ON `" + d + "`.emaillog"});
    configure();
}

MailServiceDb::~MailServiceDb()
{
    // Members are destroyed after this body, so m_db can still be used to drop the account.
    DropServiceAccount(m_db, m_user);
    ResetManageDBHostName();
}

// Can be called again: it saves the password made at construction, which still fits the account.
void MailServiceDb::configure()
{
    ResetManageDBHostName();
    SetManageDBHostName(ServiceDb::hostSetting());
    saveConfig("EMailDB_User", m_user);
    saveConfig("EMailDB_Name", m_db.name());
    saveConfig("EMailDB_TLS", QString());
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("EMailDB_PWD"), m_password);
}

long MailServiceDb::addAccount(const QString& userid, const QString& userpw, int restcnt, const QString& username, int hidden)
{
    m_db.execText(QStringLiteral("INSERT INTO emailuser (userid, userpw, restcnt, username, hidden) VALUES ('%1', '%2', %3, '%4', %5)")
                      .arg(QString(userid).replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("'"), QStringLiteral("''")),
                           QString(userpw).replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("'"), QStringLiteral("''")))
                      .arg(restcnt)
                      .arg(username)
                      .arg(hidden));
    // The highest code is the new row's only while codes ascend and nobody else adds accounts in
    // between.
    return m_db.value(QStringLiteral("SELECT MAX(code) FROM emailuser")).toLong();
}

int MailServiceDb::restcnt(long code)
{
    return m_db.value(QStringLiteral("SELECT restcnt FROM emailuser WHERE code = %1").arg(code)).toInt();
}

long MailServiceDb::logRows() { return m_db.value(QStringLiteral("SELECT COUNT(*) FROM emaillog")).toLong(); }

QString MailServiceDb::lastLog(const char* column)
{
    return m_db.value(QStringLiteral("SELECT `%1` FROM emaillog ORDER BY idx DESC LIMIT 1").arg(QString::fromLatin1(column)));
}

bool TestSmtp::available() { return port() > 0; }
int TestSmtp::port() { return smtpState("port").toInt(); }
QString TestSmtp::maildir() { return smtpState("maildir"); }
// Sections count from 0, so "mailer abc" gives "abc".
QString TestSmtp::password() { return smtpState("accounts").section(QLatin1Char(' '), 1, 1); }

void TestSmtp::configure(const QString& tls)
{
    saveConfig("EMailSMTP_Host", QStringLiteral("127.0.0.1:") + QString::number(port()));
    saveConfig("EMailSMTP_User", QStringLiteral("mailer"));
    saveConfig("EMailSMTP_TLS", tls);
    SaveProtectedSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("EMailSMTP_PWD"), password());
}

QJsonArray TestSmtp::messagesTo(const QString& address)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(APP_TEST_FIXTURE_DIR "/read_mail.py"), maildir(), address});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        // ADD_FAILURE lets the test run on but marks it failed, so an empty result here cannot
        // pass as "no mail arrived".
        ADD_FAILURE() << "read_mail.py: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QString TestMailAddress(const char* domain)
{
    return QStringLiteral("t") + testHash(12) + QLatin1Char('.')
           + QString::number(QRandomGenerator::global()->generate(), 16) + QLatin1Char('@') + QString::fromLatin1(domain);
}

} // namespace testsupport
