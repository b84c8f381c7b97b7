#pragma once
// A fresh database on the test server for one test: created (dropped first if
// left over) by the constructor, dropped by the destructor. Talks to the server
// directly, so it works whatever state the program's own client is in.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct st_mysql;

namespace testsupport {

class TestDb {
public:
    // name: empty means one derived from the running test's suite and name.
    explicit TestDb(const QString& name = QString(), bool withSchema = false);
    // The same on the server of another socket (a cluster's node); with
    // create false the database of that name is used as it is and kept.
    TestDb(const QString& name, bool withSchema, const QString& socket, bool create);
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    const QString& name() const { return m_name; }
    // The test server's socket path ("" when no server runs).
    static QString socket();
    // Makes socket() name another server (a test's private one); "" returns
    // to the shared test server.
    static void setSocketOverride(const QString& path);
    static bool socketOverridden();
    static bool serverAvailable();

    // Runs statements (several separated by ';' allowed) as raw bytes; throws on failure.
    void exec(const QByteArray& sql);
    // Runs UTF-8 text converted to CP949 bytes.
    void execText(const QString& sql);
    // The first column (or the given one) of the first row, decoded from
    // CP949; "" when no row.
    QString value(const QString& sql, int column = 0);
    // Applies the files of db/ in order (the fresh version-6 database).
    void applySchema();
    static QStringList schemaFiles();

private:
    st_mysql* m_conn = nullptr;
    QString m_name;
    bool m_created = true;
};

} // namespace testsupport
