/*
 * Runs SQL on one SQLite connection and turns the answers into text tables. Calls that take only
 * SQL compile their text each time; calls with parameters go through prepared() and bind(), which
 * reuse one compiled statement per SQL text. Both kinds of query gather their rows in collect().
 * Errors are read from the connection itself, so lastError() has to run before another SQLite call
 * replaces them. The kept statements belong to the open connection and end with close().
 */
#include "platform/LocalStore.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace localstore {

Connection::~Connection() { close(); }

void Connection::close()
{
    // Statements go first: sqlite3_close_v2 keeps a connection alive for as long as one of its
    // statements is not finalized.
    for (sqlite3_stmt* st : std::as_const(m_prepared)) sqlite3_finalize(st);
    m_prepared.clear();
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Error Connection::lastError() const
{
    Error e;
    if (!m_db) {
        e.number = SQLITE_MISUSE;
        e.description = QStringLiteral("no open file");
        return e;
    }
    // SQLite reports a missing table or column with its general error code, so only the message
    // text tells these cases apart.
    const int code = sqlite3_errcode(m_db);
    e.description = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        e.number = kErrLocked;
    else if (e.description.startsWith(QLatin1String("no such table"))
             || e.description.startsWith(QLatin1String("no such column")))
        e.number = kErrObjectNotFound;
    else
        e.number = code;
    return e;
}

static void setErr(Error* err, const Error& e)
{
    if (err) *err = e;
}

bool Connection::open(const QString& path, const QString& /*password*/, Error* err)
{
    close();
    // Set before the checks, so path() names the file last tried, even when opening it failed.
    m_path = path;
    // Only existing files: a missing store is an error, not a new empty file.
    if (!QFileInfo(path).isFile()) {
        setErr(err, Error{SQLITE_CANTOPEN, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path)});
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; it is null only when memory ran out.
        Error e{rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory")};
        if (db) sqlite3_close_v2(db);
        setErr(err, e);
        return false;
    }
    // A statement that meets another connection's lock retries for up to 30 seconds before it
    // fails with kErrLocked.
    sqlite3_busy_timeout(db, 30000);
    // query() works on m_db, so the handle is set before the probe and taken back by close() if
    // the probe fails.
    m_db = db;
    // A file that is not a database fails here rather than on the first query.
    Table probe;
    if (!query(QStringLiteral("SELECT count(*) FROM sqlite_master"), probe, err)) {
        close();
        return false;
    }
    return true;
}

// Appends to out, so callers clear it first; they also finalize or reset st afterwards. Column
// names are filled in even when no row follows.
bool Connection::collect(sqlite3_stmt* st, Table& out, Error* err)
{
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) out.columns << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            // The byte count keeps text with an embedded zero character whole. It is asked for
            // after sqlite3_column_text, whose conversion to UTF-8 settles the length.
            row << (t ? QString::fromUtf8(t, sqlite3_column_bytes(st, i)) : QString(""));
        }
        out.rows << row;
    }
    if (rc != SQLITE_DONE) {
        setErr(err, lastError());
        return false;
    }
    return true;
}

bool Connection::query(const QString& sql, Table& out, Error* err)
{
    out = Table();
    if (!m_db) {
        setErr(err, lastError());
        return false;
    }
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // Compiles only the first statement of the text; further ones are ignored.
    if (sqlite3_prepare_v2(m_db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK) {
        setErr(err, lastError());
        return false;
    }
    const bool ok = collect(st, out, err);
    sqlite3_finalize(st);
    return ok;
}

bool Connection::execute(const QString& sql, Error* err, int* changes)
{
    if (!m_db) {
        setErr(err, lastError());
        return false;
    }
    const QByteArray s = sql.toUtf8();
    // Runs the statements in order and stops at the first that fails; nothing here undoes those
    // before it.
    if (sqlite3_exec(m_db, s.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        setErr(err, lastError());
        return false;
    }
    // SQLite counts only INSERT, UPDATE and DELETE: after a CREATE the number of the earlier
    // change still stands.
    if (changes) *changes = sqlite3_changes(m_db);
    return true;
}

// The connection owns the returned statement, so callers reset it but must not finalize it. The
// exact SQL text is the key.
sqlite3_stmt* Connection::prepared(const QString& sql, Error* err)
{
    if (!m_db) {
        setErr(err, lastError());
        return nullptr;
    }
    if (sqlite3_stmt* st = m_prepared.value(sql)) {
        // An earlier call may have stopped at a failed bind, and a reset alone keeps old values,
        // so both steps are needed.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK) {
        setErr(err, lastError());
        return nullptr;
    }
    m_prepared.insert(sql, st);
    return st;
}

bool Connection::bind(sqlite3_stmt* st, const QVariantList& params, Error* err)
{
    // SQLite would read an unbound placeholder as NULL, so a short list is refused rather than
    // run.
    if (params.size() != sqlite3_bind_parameter_count(st)) {
        setErr(err, Error{SQLITE_RANGE, QStringLiteral("bind or column index out of range")});
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            default: {
                const QByteArray t = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since t is gone before the
                // statement runs.
                rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) {
            setErr(err, lastError());
            return false;
        }
    }
    return true;
}

bool Connection::query(const QString& sql, const QVariantList& params, Table& out, Error* err)
{
    out = Table();
    sqlite3_stmt* st = prepared(sql, err);
    if (!st || !bind(st, params, err)) return false;
    const bool ok = collect(st, out, err);
    sqlite3_reset(st);
    return ok;
}

bool Connection::execute(const QString& sql, const QVariantList& params, Error* err, int* changes)
{
    sqlite3_stmt* st = prepared(sql, err);
    if (!st || !bind(st, params, err)) return false;
    const int rc = sqlite3_step(st);
    // A statement that answers a row is accepted and the row dropped; the reset below then ends
    // its run.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        setErr(err, lastError());
        sqlite3_reset(st);
        return false;
    }
    sqlite3_reset(st);
    if (changes) *changes = sqlite3_changes(m_db);
    return true;
}

bool Connection::setScratch(Error* err)
{
    return execute(QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY"), err);
}

bool createFile(const QString& path, const QString& sql, Error* err)
{
    // With the create flag SQLite would open an existing file and run the statements on it, so
    // that case is refused first.
    if (QFileInfo::exists(path)) {
        setErr(err, Error{SQLITE_CANTOPEN, QStringLiteral("'%1' 파일이 이미 있습니다.").arg(path)});
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        setErr(err, Error{SQLITE_CANTOPEN, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()});
        if (db) sqlite3_close_v2(db);
        return false;
    }
    const QByteArray s = sql.toUtf8();
    const bool ok = sqlite3_exec(db, s.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) setErr(err, Error{sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))});
    sqlite3_close_v2(db);
    return ok;
}

} // namespace localstore
