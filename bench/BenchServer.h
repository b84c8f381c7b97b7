#pragma once
// The throwaway MariaDB server a database benchmark runs against: started by
// the constructor (through the test server's script), stopped by the
// destructor. Its state lives in a folder of its own under the temporary
// directory, so benchmarks run at the same time each have their own server.
#include "core/db/cMySQL.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mysql.h>

class BenchServer {
public:
    BenchServer()
    {
        // A benchmark that ends through exit (a failed check) stops its server too.
        static const bool atExit = std::atexit([] {
            if (stateDir().isEmpty()) return;
            std::system(command("stop").constData());
            std::error_code ignored;
            std::filesystem::remove_all(stateDir().toStdString(), ignored);
        }) == 0;
        Q_UNUSED(atExit);
        m_ok = m_state.isValid();
        stateDir() = m_state.path();
        m_ok = m_ok && std::system(command("start").constData()) == 0;
    }
    ~BenchServer()
    {
        if (m_state.isValid()) std::system(command("stop").constData());
        stateDir().clear();
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    bool ok() const { return m_ok; }
    // Connects `db` as root and makes the database "bench" afresh.
    static bool freshDatabase(cMySQL& db)
    {
        if (!db.real_connect(socketPath(), QStringLiteral("root"), QString(), QString(), 3306, QString(), 0, true)) return false;
        db.query(QStringLiteral("DROP DATABASE IF EXISTS bench"));
        db.query(QStringLiteral("CREATE DATABASE bench CHARACTER SET latin1 COLLATE latin1_bin"));
        return !db.err_no();
    }
    // Makes the database `name` afresh from the files of db/ (a fresh
    // version-6 database), then runs `extra` there, on a connection of its own.
    static bool freshSchema(const QString& name, const QByteArray& extra = QByteArray())
    {
        const QByteArray db = name.toUtf8();
        QList<QByteArray> scripts{"DROP DATABASE IF EXISTS " + db, "CREATE DATABASE " + db + " CHARACTER SET latin1 COLLATE latin1_bin",
                                  "USE " + db};
        const QDir dir(QStringLiteral(APP_SOURCE_DB_DIR));
        for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile file(dir.absoluteFilePath(f));
            if (!file.open(QIODevice::ReadOnly)) return false;
            scripts << file.readAll();
        }
        if (!extra.isEmpty()) scripts << extra;
        return runAsRoot(scripts);
    }
    // Runs each script (statements separated by ";") in order as root on a
    // connection of its own; false at the first that fails.
    static bool runAsRoot(const QList<QByteArray>& scripts)
    {
        MYSQL* m = mysql_init(nullptr);
        mysql_options(m, MYSQL_SET_CHARSET_NAME, "latin1");
        const QByteArray sock = socketPath().toUtf8();
        bool ok = mysql_real_connect(m, nullptr, "root", nullptr, nullptr, 0, sock.constData(), CLIENT_MULTI_STATEMENTS);
        auto run = [m](const QByteArray& sql) {
            if (mysql_real_query(m, sql.constData(), sql.size()) != 0) return false;
            do {
                if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
            } while (mysql_next_result(m) == 0);
            return mysql_errno(m) == 0;
        };
        for (const QByteArray& sql : scripts) ok = ok && run(sql);
        mysql_close(m);
        return ok;
    }
    // Inserts `rows` rows, 1000 to a statement; rowValues(r) is the text
    // between the parentheses of row r.
    static bool insertRows(cMySQL& db, const QString& table, int rows, const std::function<QString(int)>& rowValues)
    {
        for (int base = 0; base < rows; base += 1000) {
            const int end = std::min(rows, base + 1000);
            QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES ");
            for (int r = base; r < end; ++r) {
                if (r > base) sql += QLatin1Char(',');
                sql += QLatin1Char('(') + rowValues(r) + QLatin1Char(')');
            }
            if (db.query(sql) || db.affected_rows() != end - base) return false;
        }
        return true;
    }
    // The text of column c of row r: a mix of Korean and ASCII words.
    static QString word(int r, int c)
    {
        static const QStringList words = {QStringLiteral("세금계산서"), QStringLiteral("ABC-123"), QStringLiteral("거래명세표 2024"),
                                          QStringLiteral("(주)벨란"), QStringLiteral("product name"), QStringLiteral("서울시 강남구 101"),
                                          QStringLiteral("0001234"), QStringLiteral("똠방각하 ￦1,000")};
        return words[(r + c) % words.size()] + QString::number(r % 97);
    }

    static QString socketPath()
    {
        if (!socketOverride().isEmpty()) return socketOverride();
        QFile f(state() + QStringLiteral("/socket"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    // A process of the benchmark that uses the server its parent started
    // (BenchFresh.h) names the parent's socket here instead of starting one.
    static void useSocket(const QString& path) { socketOverride() = path; }

private:
    static QString& socketOverride()
    {
        static QString path;
        return path;
    }
    static QString& stateDir()
    {
        static QString dir;
        return dir;
    }
    static QString state() { return stateDir(); }
    static QByteArray command(const char* verb)
    {
        return "bash '" + QByteArray(APP_DATA_SOURCE_DIR "/../scripts/test-mariadb.sh") + "' " + verb + " '" + state().toUtf8() + "'";
    }
    QTemporaryDir m_state{QDir::tempPath() + QStringLiteral("/bench-mariadb-XXXXXX")};
    bool m_ok = false;
};
