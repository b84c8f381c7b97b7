#pragma once
// Local side stores (the report database, the aggregate-table template):
// SQLite files opened by path. Results come back as all-text tables, NULL read
// as the empty text, the same shape as the main database's record sets.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace localstore {

struct Table {
    QStringList columns;
    QList<QStringList> rows;
};

// Error numbers follow the data-access components' numbering where callers
// react to them: a statement naming a table or column the file lacks is 3011,
// a locked file 3261; anything else carries SQLite's own result code.
struct Error {
    int number = 0;
    QString description;
};
constexpr int kErrObjectNotFound = 3011;
constexpr int kErrLocked = 3261;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file for reading and writing. SQLite files carry no
    // database password; a password given for a file is accepted and unused.
    bool open(const QString& path, const QString& password, Error* err = nullptr);
    bool isOpen() const { return m_db != nullptr; }
    void close();
    const QString& path() const { return m_path; }

    // Runs a statement and collects every row it answers.
    bool query(const QString& sql, Table& out, Error* err = nullptr);
    // Runs one or more statements that answer no rows; changes receives the
    // rows changed by the last one.
    bool execute(const QString& sql, Error* err = nullptr, int* changes = nullptr);

    // One statement whose "?" placeholders take the values in order, so a
    // text is stored exactly as given, whatever quotes or backslashes it
    // holds. Values: a text, a whole number (int, qint64), a double, or a
    // null QVariant for NULL. The prepared statement is kept for the next
    // call with the same text.
    bool query(const QString& sql, const QVariantList& params, Table& out, Error* err = nullptr);
    bool execute(const QString& sql, const QVariantList& params, Error* err = nullptr, int* changes = nullptr);

    // For a working copy that is thrown away afterwards: nothing is synced
    // to disk and the rollback journal stays in memory.
    bool setScratch(Error* err = nullptr);

private:
    Error lastError() const;
    sqlite3_stmt* prepared(const QString& sql, Error* err);
    bool bind(sqlite3_stmt* st, const QVariantList& params, Error* err);
    bool collect(sqlite3_stmt* st, Table& out, Error* err);
    sqlite3* m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt*> m_prepared;
};

// Makes a new SQLite file from statements (used to build templates and test
// files); false when the file exists already or a statement fails.
bool createFile(const QString& path, const QString& sql, Error* err = nullptr);

} // namespace localstore
