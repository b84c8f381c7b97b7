/*
 * Gives a test its own MariaDB database over a direct client connection. The socket comes from an
 * override or a state file; the constructor connects, optionally recreates the database, selects
 * it and can load the schema, and the destructor drops it only if this object created it. SQL text
 * is turned into CP949 bytes on the way in and decoded on the way out. Failures in setup and
 * queries are thrown as std::runtime_error.
 */
#include "TestDb.h"

#include "core/text/Cp949.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <mysql.h>
#include <stdexcept>

namespace testsupport {

namespace {
QString& socketOverride()
{
    static QString path;
    return path;
}
} // namespace

void TestDb::setSocketOverride(const QString& path) { socketOverride() = path; }

bool TestDb::socketOverridden() { return !socketOverride().isEmpty(); }

QString TestDb::socket()
{
    // The override wins over the state file. A missing or empty file yields "", which
    // serverAvailable() takes as no server.
    if (!socketOverride().isEmpty()) return socketOverride();
    QFile f(QStringLiteral(APP_TEST_DB_STATE "/socket"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool TestDb::serverAvailable() { return !socket().isEmpty(); }

// Two default-named objects in one test get the same name, so creating the second drops the first
// one's database.
static QString defaultName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QByteArray key = "none";
    if (info) key = QByteArray(info->test_suite_name()) + '.' + info->name();
    // The same test can run in two processes at once (the offscreen run and
    // the X-server screenshot run): each process keeps a database of its own.
    key += '#' + QByteArray::number(QCoreApplication::applicationPid());
    // "t_" plus 24 hex digits makes 26 characters, within the server's limit of 64 however long
    // the test's name is.
    return QStringLiteral("t_") + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
}

TestDb::TestDb(const QString& name, bool withSchema) : TestDb(name, withSchema, socket(), true) {}

TestDb::TestDb(const QString& name, bool withSchema, const QString& sock, bool create)
    : m_name(name.isEmpty() ? defaultName() : name), m_created(create)
{
    const QByteArray s = sock.toUtf8();
    if (s.isEmpty()) throw std::runtime_error("no test MariaDB server (run through ctest)");
    m_conn = mysql_init(nullptr);
    // Connection and created database are both latin1, so the server keeps the CP949 bytes
    // unconverted.
    mysql_options(m_conn, MYSQL_SET_CHARSET_NAME, "latin1");
    if (!mysql_real_connect(m_conn, nullptr, "root", nullptr, nullptr, 0, s.constData(), CLIENT_MULTI_STATEMENTS))
        throw std::runtime_error(std::string("test server: ") + mysql_error(m_conn));
    const QByteArray n = m_name.toUtf8();
    if (create) {
        exec("DROP DATABASE IF EXISTS `" + n + "`");
        exec("CREATE DATABASE `" + n + "` CHARACTER SET latin1 COLLATE latin1_bin");
    }
    exec("USE `" + n + "`");
    if (withSchema) applySchema();
}

TestDb::~TestDb()
{
    if (m_conn) {
        if (m_created) {
            // Not through exec(), which throws: an exception leaving a destructor would end the
            // process.
            const QByteArray q = "DROP DATABASE IF EXISTS `" + m_name.toUtf8() + "`";
            mysql_real_query(m_conn, q.constData(), q.size());
        }
        mysql_close(m_conn);
    }
}

void TestDb::exec(const QByteArray& sql)
{
    if (mysql_real_query(m_conn, sql.constData(), sql.size()) != 0)
        throw std::runtime_error(std::string("SQL failed: ") + mysql_error(m_conn) + " in: " + sql.left(300).toStdString());
    int status = 0;
    // Each result must be fetched before the connection takes another query. Status 0 means
    // another follows, -1 the end, above 0 that a later statement failed; earlier ones have
    // already run.
    do {
        if (MYSQL_RES* r = mysql_store_result(m_conn)) mysql_free_result(r);
        status = mysql_next_result(m_conn);
        if (status > 0) throw std::runtime_error(std::string("SQL failed: ") + mysql_error(m_conn));
    } while (status == 0);
}

void TestDb::execText(const QString& sql) { exec(cp949::encode(sql)); }

QString TestDb::value(const QString& sql, int column)
{
    // Pass a single statement: further results are not drained here.
    const QByteArray q = cp949::encode(sql);
    if (mysql_real_query(m_conn, q.constData(), q.size()) != 0)
        throw std::runtime_error(std::string("SQL failed: ") + mysql_error(m_conn));
    MYSQL_RES* r = mysql_store_result(m_conn);
    QString out;
    if (r) {
        // A negative column turns into a huge unsigned number, so it gives "" like one past the
        // end.
        if (MYSQL_ROW row = mysql_fetch_row(r); row && unsigned(column) < mysql_num_fields(r)) {
            unsigned long* len = mysql_fetch_lengths(r);
            if (row[column]) out = cp949::decode(row[column], len[column]);
        }
        mysql_free_result(r);
    }
    return out;
}

QStringList TestDb::schemaFiles()
{
    QDir d(QStringLiteral(APP_SOURCE_DB_DIR));
    QStringList out;
    for (const QString& f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out << d.absoluteFilePath(f);
    return out;
}

void TestDb::applySchema()
{
    for (const QString& f : schemaFiles()) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + f.toStdString());
        exec(file.readAll());
    }
}

} // namespace testsupport
