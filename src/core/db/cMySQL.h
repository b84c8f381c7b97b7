#pragma once
// The program's only way to a MySQL/MariaDB server. One instance holds one
// connection and answers every statement with a disconnected all-text record
// set. Text crosses the wire as CP949 bytes over a latin1 connection, so the
// server stores and returns the bytes unchanged; no character-set statement is
// ever sent.
#include "core/db/Recordset.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct st_mysql;
struct st_mysql_res;

// The session sql_mode pinned at every connect (and reconnect): strict for
// transactional tables, no backslash-escape switch-off (CnvSQLData doubles
// backslashes), no ANSI quotes.
extern const char* const kSessionSqlMode;

// What names the server instance a connection reached: its host name, port
// and server id, when it started (to the second, from its uptime), and on a
// Galera cluster the node's identity of this start. Two nodes started in the
// same second are told apart by their port, host or node identity.
struct ServerInstance {
    QString host;
    long port = 0;
    long serverId = 0;
    qint64 start = 0;
    QString node;   // a cluster node's identity ("" on a single server)
    // Whether the server's kind could not be read: it may be a cluster node
    // or a single server, and is taken for neither.
    bool kindUnknown = false;

    bool known() const { return !host.isEmpty() || port > 0; }
    bool clusterNode() const { return !node.isEmpty(); }
    // Known to be a single server: read, and no cluster node.
    bool singleServer() const { return known() && !kindUnknown && !clusterNode(); }
    // The same running instance.
    bool sameAs(const ServerInstance& o) const;
    // The same single server (host, port, server id), started anew since:
    // every thread of the old instance has ended with it. Never for cluster
    // nodes, whose identity changes at every start: a node started anew is
    // not told apart from another node of the same host, port and server id;
    // nor for a server whose kind could not be read.
    bool restartOf(const ServerInstance& o) const;
};

class cMySQL {
public:
    // Error 512 ("cMysql::Initialize") when the client library cannot make a connection record.
    cMySQL();
    ~cMySQL();
    cMySQL(const cMySQL&) = delete;
    cMySQL& operator=(const cMySQL&) = delete;

    // Algorithm of the connect: remembered settings replaced by the non-empty
    // ones given; the box "Error n description" unless NoErrMsg. The host may be
    // "host", "host:port" or the path of a local server's socket.
    bool real_connect(const QString& host = QString(), const QString& user = QString(),
                      const QString& passwd = QString(), const QString& db = QString(), long port = 3306,
                      const QString& unix_socket = QString(), long clientflag = 0, bool NoErrMsg = false);

    // Runs a statement: a record set for a statement with a result, none otherwise
    // (and none after a failure, which shows its box). A read that meets a lost
    // connection is sent again once on a new connection; a statement that changes
    // data, a statement that timed out and any statement inside a transaction
    // are never sent twice (see the .cpp).
    RecordsetPtr query(const QString& sql);

    // As query, but errors whose numbers are in quietErrors show no box; the caller
    // reads err_no()/err_description() and reports when it gives up.
    RecordsetPtr queryQuiet(const QString& sql, const QSet<long>& quietErrors);

    // As query, showing no box for any failure: for a caller that reports the
    // failure itself, in its own words (a unit of work that is undone).
    RecordsetPtr queryNoBox(const QString& sql);

    // As query, for a statement that carries a secret: the box of a failure
    // shows the server's text with its quoted part masked.
    RecordsetPtr querySecret(const QString& sql);

    // Sends the first length bytes of the CP949 statement; library failures raise,
    // with no reconnection and no box.
    RecordsetPtr real_query(const QString& sql, long Length);

    // Rows of the last statement: a SELECT's rows, the rows an INSERT,
    // DELETE or UPDATE changed (an UPDATE that found its row holding the
    // values already changed none; info() tells the rows it found).
    long affected_rows() const;
    long insert_id() const;
    long err_no() const;
    QString err_description() const;
    // Whether the last statement of query, queryQuiet, queryNoBox or
    // querySecret went out to the server, on any of its tries: a write that
    // failed after it went out may have been carried out (its answer lost);
    // one that failed before (no connection could be made, a broken
    // transaction, a text the database cannot hold) was not.
    bool statementSent() const { return m_lastSent; }

    void create_db(const QString& name);
    void debug_push(const QString& DBUG_PUSH);
    void dump_debug_info();
    bool eof() const;
    void escape_string(QString& to, const QString& from, long from_length);
    // The library's result is freed as soon as the record set holds it:
    // free_result forgets the last result's counts, num_rows and num_fields
    // answer them, eof is always true and data_seek does nothing.
    void free_result();
    QString get_client_info() const;
    QString get_host_info() const;
    QString get_proto_info() const;
    QString get_server_info() const;
    QString info() const;
    void Kill(long pid);
    RecordsetPtr list_dbs(const QString& wild = QString());
    RecordsetPtr list_fields(const QString& table, const QString& wild = QString());
    RecordsetPtr list_processes();
    RecordsetPtr list_tables(const QString& wild = QString());
    long num_fields() const;
    long num_rows() const;
    void data_seek(long row);
    void ping();
    void Refresh(long refresh_options);
    void select_db(const QString& db);
    void shutdown();
    QString stat() const;
    long thread_id() const;
    long thread_safe() const;

    // Remembered connection settings; writing one takes effect at the next connect.
    QString user() const { return m_user; }
    void setUser(const QString& sUsername) { m_user = sUsername; }
    QString password() const { return m_password; }
    void setPassword(const QString& sPassword) { m_password = sPassword; }
    QString host() const { return m_host; }
    void setHost(const QString& sHost) { m_host = sHost; }
    long port() const { return m_port; }
    void setPort(long sPort) { m_port = sPort; }
    QString db() const { return m_db; }
    void setDb(const QString& db) { m_db = db; }
    long ClientFlags() const { return m_clientFlags; }
    void setClientFlags(long sClientFlags) { m_clientFlags = sClientFlags; }
    QString unix_socket() const { return m_socket; }
    void setUnix_socket(const QString& sUnix_socket) { m_socket = sUnix_socket; }

    bool isConnected() const { return m_connected; }
    // The server instance the connection reached at its last connect.
    const ServerInstance& server() const { return m_server; }

    // Seconds a statement may wait for the server to read or answer (applied at
    // the next connect). A statement that times out is reported and not sent
    // again; the connection is closed and the next statement opens a new one.
    int timeout() const { return m_timeout; }
    void setTimeout(int seconds) { m_timeout = seconds > 0 ? seconds : kDefaultTimeout; }
    static constexpr int kDefaultTimeout = 60;

    // Explicit transactions: statements between begin and commit stand or fall
    // together. Inside one, a lost connection (or a deadlock, after which the
    // server has undone the whole unit) breaks the transaction: the failure is
    // shown once, nothing is sent again or run on a new connection, and every
    // later statement fails quietly until rollback(). Transactions read what
    // others committed meanwhile (read committed), so a fresh maximum after a
    // numbering clash sees the code that clashed.
    // The isolation level is the session's, set at every connect (no
    // statement of its own per transaction).
    // begin: false (after the box) when the transaction could not start;
    // calling it inside a transaction raises error 5.
    bool begin();
    // A unit of work's transaction (UnitOfWork.h), framed so that it costs
    // the round trips of its body and no more. Nothing is sent here:
    // START TRANSACTION and `marker` (the unit's marker row; none when "")
    // go out in one request with the first statement of the body. With
    // `plan` (only on a server known to be a single server, see the .cpp),
    // the body's writes are collected instead of sent while it reads nothing
    // back (no read, no affected_rows, insert_id or info), each answered as
    // done, and the whole unit goes out at commit() as one request:
    // START TRANSACTION, the writes, the marker, COMMIT. A body that does
    // read back spoils the plan (planSpoiled: every later statement fails
    // quietly, as in a broken transaction); so does a connection made again
    // at commit() on a server not known to be a single server (nothing of
    // the unit has gone out then); so does a collected write the
    // server refuses at commit() with an error its statement was sent to
    // meet itself (queryQuiet naming it: a numbering clash). The caller then
    // rolls back (nothing of it stays) and runs the body again without a
    // plan, which meets the server's answers one by one. Any other refusal
    // of the request (a lock wait that timed out, a value out of range, a
    // refused COMMIT) is one that running again cannot change: commit()
    // fails with it, its box shown as its statement would show it (none for
    // a queryNoBox write), and the caller rolls back.
    // Calling it inside a transaction raises error 5.
    // A unit of one write whose answers its caller wants (an insert's new
    // key) gives `lastMarker`: the marker that goes last when that write
    // travels with the COMMIT. It follows the write in the request and can
    // name what the write made (LAST_INSERT_ID()) or be left out when it
    // changed nothing; the write's answers are then read from the request
    // (committedWrite).
    void beginUnit(const QString& marker, bool plan, const QString& lastMarker = QString());
    bool planSpoiled() const { return m_planSpoiled; }
    // Whether the unit's writes have been collected rather than sent (they
    // go out at commit()).
    bool writesCollected() const { return m_inTx && !m_planned.isEmpty(); }
    // After a commit() that sent a unit of one collected write in one
    // request: that write's answers (rows changed, the key it gave);
    // rows -1 otherwise.
    struct WriteAnswer {
        long rows = -1;
        long id = 0;
    };
    WriteAnswer committedWrite() const { return m_committedWrite; }
    // Whether the unit broke before anything of it could go out: no
    // connection could be made for its first request.
    bool unitNeverSent() const { return m_unitNeverSent; }
    // Whether the last statement failed (as query's callers learn it; a
    // write collected for a planned unit has not failed).
    bool lastFailed() const { return m_lastFailed; }
    // false when the commit failed (its box shown) or the transaction was
    // broken (shown when it broke); the caller then rolls back.
    bool commit();
    // Ends the transaction, undoing its work; true when nothing of it stays on
    // the server (a lost connection has undone it there).
    bool rollback();
    bool inTransaction() const { return m_inTx; }
    bool transactionBroken() const { return m_inTx && m_txBroken; }

    // While on (a unit of work runs, see UnitOfWork.h): a lost connection, a
    // time-out or a deadlock shows no box, at COMMIT too; the unit finds out
    // what happened and tells the user once.
    void setQuietBreaks(bool on) { m_quietBreaks = on; }
    bool quietBreaks() const { return m_quietBreaks; }

    // After a connection was dropped (lost, timed out, killed), the server
    // may still be running what it was given last. Connects again when
    // needed; on the same server instance, kills the old server thread and
    // waits (at most waitMs) until it has ended, so that whatever it did is
    // decided: committed or undone. Settled when that is so (also when
    // nothing was dropped, or the server was restarted meanwhile);
    // OtherServer when the new connection reached another instance (another
    // node of a cluster behind a moved address), where the old thread can be
    // neither killed nor watched: what it did is known only once it shows;
    // Failed when the server cannot be reached or the thread does not end in
    // time. Sends nothing through the statement hook.
    enum class Settle { Settled, OtherServer, Failed };
    Settle settleDroppedConnection(int waitMs);
    // Whether a dropped connection's server thread is not known to have ended.
    bool hasUnsettledDrop() const { return m_droppedThread != 0; }
    // From the next connect on: an encrypted connection with the server's
    // certificate checked, or none (refused before the account is sent).
    void setRequireTls(bool on) { m_requireTls = on; }
    bool requireTls() const { return m_requireTls; }

    // Whether a statement changes data, judged by its leading keyword; such a
    // statement is never sent a second time after a lost connection.
    static bool isWriteStatement(const QString& sql);

    // A write (the transaction statements too) is preceded by a ping only
    // while the link is in doubt: the server has not answered for this long
    // (ms; 0: always), or the socket shows that the server closed it. A link
    // that dies unseen within that time is the lost-connection handling's.
    static constexpr int kDefaultIdleCheckMs = 30000;
    void setIdleCheckMs(int ms) { m_idleCheckMs = qMax(0, ms); }
    int idleCheckMs() const { return m_idleCheckMs; }

    // The statement hook: every statement query(), queryQuiet() and queryNoBox() send to the
    // server (the transaction statements too) is handed, as the caller wrote
    // it, to the observer installed here, right before it goes out; one sent
    // again after a lost connection is handed again. Tests and benchmarks
    // count statements with it (StatementRecorder); the program installs none.
    // Answers the observer it replaces.
    using StatementObserver = std::function<void(const QString& sql)>;
    static StatementObserver setStatementObserver(StatementObserver observer);

private:
    RecordsetPtr run(const QString& sql, const QSet<long>* quietErrors);
    bool openConnection();
    // Closes the broken connection, connects again and kills the old server
    // thread; `quiet` shows no box for a failed connect.
    bool reconnect(bool quiet = false);
    // Closes the connection without a new one; its server thread is killed at
    // the next connect.
    void dropConnection();
    void breakTransaction(long n, const QString& t);
    bool runControl(const char* sql);
    // The answers of one request of several statements (CLIENT_MULTI_STATEMENTS):
    // the server runs them in order and stops at the first that fails.
    struct BatchAnswer {
        int failedAt = -1;   // the index of the statement that failed; -1: none
        long errNo = 0;
        QString errText;
        bool timedOut = false;
        RecordsetPtr last;   // the last statement's rows, if it has any
        QList<WriteAnswer> answers;   // each statement's, as far as the server ran them
    };
    BatchAnswer sendBatch(const QStringList& statements);
    // Whether the link is there: one in doubt (linkInDoubt) is pinged
    // first. When it is not, n and t tell why, and timedOut whether the
    // server let the ping time out.
    bool linkAnswers(long& n, QString& t, bool& timedOut);
    // Before the first request of a deferred unit: a link in doubt is
    // checked and, since nothing of the unit has been sent, replaced; when
    // it cannot be, the transaction breaks (false, the failure set).
    bool linkReadyForUnit();
    // The statements that open a deferred unit: START TRANSACTION and its marker.
    QStringList unitOpening() const;
    RecordsetPtr spoilPlan();
    void endTransactionState();
    // Whether the link may have died since the server last answered (see setIdleCheckMs).
    bool linkInDoubt() const;
    RecordsetPtr buildRecordset(st_mysql_res* res, long& errNo, QString& errText);
    [[noreturn]] void raise(const char* member) const;
    void showQueryError(long n, const QString& t) const;

    st_mysql* m_conn = nullptr;
    // The last result set's rows and columns (its rows are read as they
    // arrive and the library's result freed at once); -1: the last statement
    // had none.
    long m_resultRows = -1;
    long m_resultFields = 0;
    bool m_connected = false;
    QString m_host, m_user, m_password, m_db, m_socket;
    long m_clientFlags = 0;
    long m_port = 0;
    bool m_noErrMsg = false;
    bool m_requireTls = false;
    bool m_maskErrorText = false;   // set while querySecret runs
    bool m_quietAll = false;        // set while queryNoBox runs
    // Errors of the last query call as the caller sees them (kept over a reconnect).
    long m_lastErrNo = 0;
    QString m_lastErrText;
    bool m_lastFailed = false;
    bool m_lastSent = false;
    ServerInstance m_server;   // the server instance the connection reached
    // The server thread of a dropped connection, killed at the next connect on
    // the same server instance, so that nothing of it stays running there.
    unsigned long m_staleThread = 0;
    ServerInstance m_staleServer;
    int m_timeout = kDefaultTimeout;
    bool m_inTx = false;
    bool m_txBroken = false;
    // A unit begun with beginUnit whose opening has not gone out yet.
    bool m_txDeferred = false;
    QString m_txMarker;
    QString m_txLastMarker;
    WriteAnswer m_committedWrite;
    bool m_planning = false;
    // A write collected for the unit's one request, with how its caller
    // meets a failure: the errors it named to meet itself (queryQuiet), all
    // of them (queryNoBox), and whether its failure text is masked.
    struct PlannedWrite {
        QString sql;
        QSet<long> quietErrors;
        bool quietAll = false;
        bool masked = false;
    };
    QList<PlannedWrite> m_planned;
    mutable bool m_planSpoiled = false;
    // The last statement was a collected write: no answer of the server's yet.
    bool m_answeredFromPlan = false;
    // A broken transaction that the server may still hold open (a unit's
    // opening failed after START TRANSACTION went through): ROLLBACK goes out.
    bool m_rollbackBroken = false;
    bool m_unitNeverSent = false;
    bool m_quietBreaks = false;
    // The server thread of the last dropped connection until it is known to
    // have ended (settleDroppedConnection), with its server instance.
    unsigned long m_droppedThread = 0;
    ServerInstance m_droppedServer;
    long m_txErrNo = 0;
    QString m_txErrText;
    // Since the server last answered on this connection, and how long that may be ago before a write pings first.
    QElapsedTimer m_lastAnswer;
    int m_idleCheckMs = kDefaultIdleCheckMs;
};

// The server's text of a failed statement with everything from its first to
// its last apostrophe replaced by '***' (the server quotes the statement there).
QString MaskQuotedText(const QString& text);

// Records the statements sent while it lives (the statement hook above);
// recorders nest, each seeing the statements of its own lifetime.
class StatementRecorder {
public:
    StatementRecorder();
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    const QStringList& statements() const { return m_statements; }
    int count() const { return int(m_statements.size()); }
    // Statements beginning with the keyword (letter case and leading blanks ignored).
    int count(const QString& keyword) const;
    void clear() { m_statements.clear(); }

private:
    QStringList m_statements;
    cMySQL::StatementObserver m_previous;
};

// Decodes a library text: none gives "", bytes up to the first NUL from CP949,
// trailing blanks removed.
QString DecodeLibText(const char* p, unsigned long len);
QString DecodeLibText(const char* p);
