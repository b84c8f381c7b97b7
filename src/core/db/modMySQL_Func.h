#pragma once
// The process's connections to the main database and the helpers through which
// every window reads and writes it. Slot 0 is the write connection; slot 1 an
// optional read connection that the reading helpers use when it exists.
//
// Value-reading helpers (GetSQLResult, GetSQLCount, GetMax…, GetNext…,
// IsDuplicate, ExistsNo) throw AppError when their statement fails (after
// cMySQL's own box) or the value is not a number (error 13), so the failure
// reaches the calling procedure's trap. A lost connection keeps that box
// back while the trap tells it (LostReadsTold, ReadTrap.h).
#include "core/db/Recordset.h"
#include "core/db/cMySQL.h"

#include <QSet>
#include <QString>
#include <functional>

extern cMySQL* g_oDB[2];
extern int g_nReadDB;
extern bool g_bLogSQL;
// Seconds a statement waits for the server before it fails (section "서버정보",
// key "Timeout"); given to every connection DBInit opens.
extern int g_nDBTimeout;

// Opens slot 0 (and slot 1 for a distinct read host). True when every
// connection it opened is connected.
bool DBInit(const QString& sHost, const QString& sUser, const QString& sPassword, const QString& sDBName,
            const QString& sReadHost = QString(), bool bLogSQL = false);
void DBClose();
// The slot the reading helpers use, and the write slot; AppError 3704 when closed.
// While the write slot holds a transaction the reading helpers use it too, so
// they see the transaction's own work.
cMySQL& ReadDB();
cMySQL& WriteDB();

// While one lives, the thread that made it reads and writes through `db`
// (both slots): a unit of work run on a connection of its own, such as a
// second user's in the same process.
class UseConnection {
public:
    explicit UseConnection(cMySQL& db);
    ~UseConnection();
    UseConnection(const UseConnection&) = delete;
    UseConnection& operator=(const UseConnection&) = delete;

private:
    cMySQL* m_previous;
};

// Row count of a SELECT, changed rows of another statement, -1 on failure.
// rs receives the record set, or none.
long GetRecordset(RecordsetPtr& rs, const QString& sSQL);
// First value of the first row; "" when there is no row.
QString GetSQLResult(const QString& sSQL);
// Changed rows; 0 for a failed statement too (use SQLExecuteChecked to tell them apart).
long SQLExecute(const QString& sSQL, bool = false, bool = false);
// Runs a write on slot 0; answers whether it succeeded, with the changed rows in *rows.
bool SQLExecuteChecked(const QString& sSQL, long* rows = nullptr);
// As SQLExecuteChecked, showing no box for the errors in quietErrors (the
// caller reads WriteDB().err_no() and tells the user itself).
bool SQLExecuteQuiet(const QString& sSQL, const QSet<long>& quietErrors, long* rows = nullptr);
long GetSQLCount(const QString& sTable, const QString& sWhere = QString());
long SQLInsertID();

QString GetMaxStr(const QString& sTable, const QString& sField, const QString& sWhere = QString());
long GetMaxNo(const QString& sTable, const QString& sField, const QString& sWhere = QString());
long GetNextNo(const QString& sTable, const QString& sField, const QString& sWhere = QString());
QString GetNextCode(const QString& sTable, const QString& sField, int nWidth, const QString& sPrefix = QString(),
                    const QString& sWhere = QString());
QString GetNextCodeLike(const QString& sTable, const QString& sField, int nWidth, const QString& sPrefix,
                        const QString& sWhere = QString());
QString GetNextNumCode(const QString& sTable, const QString& sField, int nWidth, const QString& sWhere = QString());

// True = treat as a duplicate. With bAsk the user may register it anyway (Yes).
bool IsDuplicate(const QString& sTable, const QString& sField, const QString& sValue, const QString& sWhere = QString(),
                 bool bAsk = false, const QString& sLabel = QString(), const QString& sShow = QString());
bool ExistsNo(const QString& sTable, const QString& sField, long nNo, const QString& sWhere = QString());

// The text ready to stand between apostrophes: cut at the first NUL, ' and \ doubled.
QString CnvSQLData(const QString& s);

// MAX+1 numbering between several users, relying on the numbered column's
// unique key: inserts with nextCode()'s code through buildSql(code); when
// another user took the code (1062 on it, or a deadlock of two inserts outside
// a transaction) it waits a short random while, takes
// a fresh code (on a cluster node read once the node has caught up with the
// others) and tries again, quietly, for at least `minTries` tries and as
// long as the time limit allows. Only when the limit is reached does the last
// failure show its box, once. A duplicate of another unique key, and any other
// error, shows its box at once. Answers the code inserted, or "" (nextCode "",
// a failure, or an insert that stored no row, as one naming a master record
// that is gone does); a failed insert has stored nothing.
struct NumberingRetry {
    int minTries = 5;
    int timeLimitMs = 5000;
    int maxBackoffMs = 50;
};
QString InsertWithNextCode(const std::function<QString()>& nextCode,
                           const std::function<QString(const QString& code)>& buildSql, const NumberingRetry& retry);
QString InsertWithNextCode(const std::function<QString()>& nextCode,
                           const std::function<QString(const QString& code)>& buildSql, int tries = 5);

// A transaction of the write connection for statements that stand or fall
// together: rolled back when it goes out of scope uncommitted.
//     DbTransaction tx;
//     if (!tx.started()) return false;
//     … statements; on a failure: return false (rolled back) …
//     return tx.commit();
class DbTransaction {
public:
    DbTransaction();
    explicit DbTransaction(cMySQL& db);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    bool started() const { return m_started; }
    // True when every statement since the start stood and the commit did.
    bool commit();
    bool rollback();

private:
    cMySQL* m_db = nullptr;
    bool m_started = false;
};

// A text matched literally by LIKE: %, _ and \ escaped (the result still goes
// through CnvSQLData before it stands between apostrophes).
QString LikeLiteral(const QString& s);

// The day's SQL log file ("SQLLog_yymmdd.dat" in the user's data folder).
QString SQLLogFile();
// The log line of a statement as written (hex text, no CR LF); values of
// password columns are masked before coding.
QString SQLLogLine(const QString& sSQL);
