#include "core/db/cMySQL.h"
#include "core/db/ServerAddress.h"
#include "core/AppError.h"
#include "core/text/Cp949.h"
#include "core/ui/MsgBox.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <utility>
#include <errmsg.h>
#include <mysql.h>
#include <poll.h>

const char* const kSessionSqlMode = "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION";

namespace {

const long kErrInit = 512;
const long kErrDuplicateColumn = 3367;
const long kGoneAway = CR_SERVER_GONE_ERROR;   // 2006
const long kLost = CR_SERVER_LOST;             // 2013
const long kDeadlock = 1213;                   // the server has undone the whole transaction

const QString kCrLf = QStringLiteral("\r\n");

// Bytes of a statement as the library is given them: CP949, ending at the first NUL.
QByteArray statementBytes(const QString& sql)
{
    QByteArray b = cp949::encode(sql);
    const int nul = b.indexOf('\0');
    if (nul >= 0) b.truncate(nul);
    return b;
}

QByteArray cp(const QString& s) { return cp949::encode(s); }
// A remembered text as the library wants it: null for empty.
const char* orNull(const QByteArray& b) { return b.isEmpty() ? nullptr : b.constData(); }

// The first row of a query sent straight to the library; empty when it failed
// or found none (answered tells which).
QList<QByteArray> firstRow(MYSQL* m, const QByteArray& sql, bool* answered = nullptr)
{
    QList<QByteArray> out;
    if (answered) *answered = false;
    if (mysql_real_query(m, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) return out;
    MYSQL_RES* r = mysql_store_result(m);
    if (!r) return out;
    if (answered) *answered = true;
    if (MYSQL_ROW row = mysql_fetch_row(r))
        for (unsigned int i = 0; i < mysql_num_fields(r); ++i) out << QByteArray(row[i] ? row[i] : "");
    mysql_free_result(r);
    return out;
}

// When the server started (seconds since the epoch), from its status line; 0 when unknown.
qint64 serverStartSecs(MYSQL* m)
{
    const char* st = mysql_stat(m);
    if (!st) return 0;
    const QByteArray s(st);
    const int at = s.indexOf("Uptime:");
    if (at < 0) return 0;
    bool ok = false;
    const qint64 up = s.mid(at + 7).trimmed().split(' ').value(0).toLongLong(&ok);
    return ok ? QDateTime::currentSecsSinceEpoch() - up : 0;
}

// What names the server instance of a fresh connection (sent outside the
// statement hook); an empty instance of unknown kind when it cannot be read,
// and one of unknown kind when whether it is a cluster node cannot be. One
// round trip on MariaDB; a server without its status table answers in three.
ServerInstance readServerInstance(MYSQL* m)
{
    ServerInstance si;
    QList<QByteArray> row = firstRow(
        m, "SELECT @@hostname, @@port, @@server_id, UNIX_TIMESTAMP() - CAST(VARIABLE_VALUE AS SIGNED),"
           " (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'WSREP_GCOMM_UUID')"
           " FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME'");
    if (row.size() < 5) {
        row = firstRow(m, "SELECT @@hostname, @@port, @@server_id");
        if (row.size() < 3) {
            si.kindUnknown = true;
            return si;
        }
        row << QByteArray::number(serverStartSecs(m));
        // No row: a server without the variable has no cluster provider.
        bool answered = false;
        const QList<QByteArray> node = firstRow(m, "SHOW STATUS LIKE 'wsrep_gcomm_uuid'", &answered);
        si.kindUnknown = !answered;
        row << node.value(1);
    }
    si.host = QString::fromLatin1(row[0]);
    si.port = row[1].toLong();
    si.serverId = row[2].toLong();
    si.start = row[3].toLongLong();
    const QByteArray node = row[4].trimmed();
    // A server without a cluster provider answers nothing or a null identity.
    if (!node.isEmpty() && node.count('0') + node.count('-') != node.size()) si.node = QString::fromLatin1(node);
    return si;
}

cMySQL::StatementObserver& statementObserver()
{
    static cMySQL::StatementObserver observer;
    return observer;
}

} // namespace

bool ServerInstance::sameAs(const ServerInstance& o) const
{
    return known() && o.known() && host == o.host && port == o.port && serverId == o.serverId && node == o.node
        && qAbs(start - o.start) <= 2;
}

bool ServerInstance::restartOf(const ServerInstance& o) const
{
    // A cluster node's identity is new at every start, so host, port and
    // server id cannot tell a node started anew from another node that
    // shares them (behind one address): only single servers are recognised.
    return singleServer() && o.singleServer() && host == o.host && port == o.port && serverId == o.serverId
        && !sameAs(o);
}

cMySQL::StatementObserver cMySQL::setStatementObserver(StatementObserver observer)
{
    return std::exchange(statementObserver(), std::move(observer));
}

StatementRecorder::StatementRecorder()
{
    m_previous = cMySQL::setStatementObserver([this](const QString& sql) {
        m_statements.append(sql);
        if (m_previous) m_previous(sql);
    });
}

StatementRecorder::~StatementRecorder() { cMySQL::setStatementObserver(std::move(m_previous)); }

int StatementRecorder::count(const QString& keyword) const
{
    int n = 0;
    for (const QString& s : m_statements) {
        const QString t = s.trimmed();
        if (t.startsWith(keyword, Qt::CaseInsensitive)
            && (t.size() == keyword.size() || !t.at(keyword.size()).isLetterOrNumber()))
            ++n;
    }
    return n;
}

QString DecodeLibText(const char* p, unsigned long len)
{
    if (!p) return QString();
    if (const void* nul = std::memchr(p, 0, len)) len = static_cast<unsigned long>(static_cast<const char*>(nul) - p);
    // A CP949 trail byte is never a blank, so trimming bytes cannot split a character.
    while (len > 0 && p[len - 1] == ' ') --len;
    return cp949::decode(p, len);
}

QString DecodeLibText(const char* p) { return p ? DecodeLibText(p, static_cast<unsigned long>(std::strlen(p))) : QString(); }

cMySQL::cMySQL()
{
    m_conn = mysql_init(nullptr);
    if (!m_conn)
        throw AppError(kErrInit, QStringLiteral("Cannot Initialize a mysql record::Fatal"), QStringLiteral("cMysql::Initialize"));
}

cMySQL::~cMySQL()
{
    free_result();
    if (m_conn) mysql_close(m_conn);
}

bool cMySQL::real_connect(const QString& host, const QString& user, const QString& passwd, const QString& db,
                          long port, const QString& unix_socket, long clientflag, bool NoErrMsg)
{
    if (!host.isEmpty()) m_host = host;
    if (!user.isEmpty()) m_user = user;
    if (!passwd.isEmpty()) m_password = passwd;
    if (!db.isEmpty()) m_db = db;
    if (!unix_socket.isEmpty()) m_socket = unix_socket;
    if (port != 3306) m_port = port;
    if (clientflag != 0) m_clientFlags = clientflag;
    m_noErrMsg = NoErrMsg;

    if (openConnection()) return true;

    const long n = long(mysql_errno(m_conn));
    QString desc = DecodeLibText(mysql_error(m_conn)) + kCrLf + kCrLf + QStringLiteral("데이터베이스 서버에 접속할 수 없습니다.");
    // MariaDB's client reports an unreachable TCP server as 2002, which other
    // clients number 2003: both get the hints; a local socket does not.
    const bool overTcp = !m_host.startsWith(QLatin1Char('/')) && m_socket.isEmpty();
    if (n == CR_CONN_HOST_ERROR || (n == CR_CONNECTION_ERROR && overTcp)) {
        desc += kCrLf + kCrLf + QStringLiteral("인터넷이 연결되어 있는지 확인 해 주세요.") + kCrLf + kCrLf
            + QStringLiteral("인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 가동중인지 확인해 주세요.") + kCrLf
            + QStringLiteral("관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 있습니다.");
    }
    m_lastErrNo = n;
    m_lastErrText = desc;
    if (!m_noErrMsg) msg::showBox(QStringLiteral("Error ") + QString::number(n) + QLatin1Char(' ') + desc, QString(), msg::vbOKOnly);
    return false;
}

bool cMySQL::openConnection()
{
    // A closed or failed handle cannot be reused: every connect starts on a fresh one.
    free_result();
    if (m_conn) mysql_close(m_conn);
    m_conn = mysql_init(nullptr);
    m_connected = false;
    if (!m_conn) {
        m_conn = nullptr;
        return false;
    }
    mysql_options(m_conn, MYSQL_SET_CHARSET_NAME, "latin1");
    // The library must never reconnect by itself: a silent new connection would
    // lose session state and could send a write twice.
    my_bool reconnect = 0;
    mysql_options(m_conn, MYSQL_OPT_RECONNECT, &reconnect);
    // The server's texts in one language whatever its own (lc_messages): the
    // client reads some of them (the rows an UPDATE found, the entry of a
    // duplicate key, the row of a refused value). Transactions read what
    // others committed meanwhile (read committed), set once for the session
    // here rather than before each transaction, which would cost a round trip.
    const QByteArray init = QByteArray("SET SESSION sql_mode='") + kSessionSqlMode
        + "', lc_messages='en_US', tx_isolation='READ-COMMITTED'";
    mysql_options(m_conn, MYSQL_INIT_COMMAND, init.constData());
    unsigned int timeout = 15;
    mysql_options(m_conn, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // A frozen server must not hold the program: reads and writes wait at most
    // the time-out, then fail with 2013.
    unsigned int rw = unsigned(m_timeout);
    mysql_options(m_conn, MYSQL_OPT_READ_TIMEOUT, &rw);
    mysql_options(m_conn, MYSQL_OPT_WRITE_TIMEOUT, &rw);
    if (m_requireTls) {
        my_bool on = 1;
        mysql_options(m_conn, MYSQL_OPT_SSL_ENFORCE, &on);
        mysql_options(m_conn, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    }

    // The host setting may name a local server's socket or carry ":port".
    const ServerAddress addr = ParseServerAddress(m_host, m_port > 0 ? unsigned(m_port) : 3306u);
    const QString host = addr.host;
    const QString sock = addr.socket.isEmpty() ? m_socket : addr.socket;
    const unsigned int port = addr.port;
    const QByteArray h = cp(host), u = cp(m_user), pw = cp(m_password), d = cp(m_db), s = cp(sock);
    // Several statements in one request: a unit of work's framing travels
    // with its body (beginUnit). Every request's results are read to the end.
    const unsigned long flags = static_cast<unsigned long>(m_clientFlags) | CLIENT_MULTI_STATEMENTS;
    if (!mysql_real_connect(m_conn, orNull(h), orNull(u), orNull(pw), orNull(d), port, orNull(s), flags))
        return false;
    m_connected = true;
    m_server = readServerInstance(m_conn);
    return true;
}

bool cMySQL::reconnect(bool quiet)
{
    if (m_conn && m_connected) {
        m_staleThread = mysql_thread_id(m_conn);
        m_staleServer = m_server;
        m_droppedThread = m_staleThread;
        m_droppedServer = m_server;
    }
    const bool keptNoErrMsg = m_noErrMsg;
    const bool ok = real_connect(QString(), QString(), QString(), QString(), 3306, QString(), 0, quiet || m_noErrMsg);
    m_noErrMsg = keptNoErrMsg;
    if (!ok) return false;
    // A half-finished statement of the broken connection must not stay on the
    // server. On another instance (a restart, another node behind the same
    // address) the old thread id means nothing (it may name another user's
    // connection, or this one): only the same server instance gets the kill.
    if (m_staleThread && m_server.sameAs(m_staleServer) && m_staleThread != mysql_thread_id(m_conn)) {
        const QByteArray kill = "KILL " + QByteArray::number(qulonglong(m_staleThread));
        if (mysql_real_query(m_conn, kill.constData(), kill.size()) == 0) {
            if (MYSQL_RES* r = mysql_store_result(m_conn)) mysql_free_result(r);
        }
    }
    m_staleThread = 0;
    m_staleServer = ServerInstance();
    return true;
}

void cMySQL::dropConnection()
{
    if (m_conn && m_connected) {
        m_staleThread = mysql_thread_id(m_conn);
        m_staleServer = m_server;
        m_droppedThread = m_staleThread;
        m_droppedServer = m_server;
    }
    free_result();
    if (m_conn) mysql_close(m_conn);
    m_conn = nullptr;
    m_connected = false;
}

void cMySQL::breakTransaction(long n, const QString& t)
{
    m_txBroken = true;
    m_txErrNo = n;
    m_txErrText = t;
}

bool cMySQL::isWriteStatement(const QString& sql)
{
    int i = 0;
    const int n = int(sql.size());
    // Skip blanks, opening parentheses and comments before the first keyword.
    for (;;) {
        while (i < n && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('('))) ++i;
        if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) return true;
            i = end + 2;
            continue;
        }
        if (sql.mid(i, 2) == QLatin1String("--") || sql.mid(i, 1) == QLatin1String("#")) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0) return true;
            i = end + 1;
            continue;
        }
        break;
    }
    int j = i;
    while (j < n && sql.at(j).isLetter()) ++j;
    const QString kw = sql.mid(i, j - i).toUpper();
    static const QStringList reads = {QStringLiteral("SELECT"), QStringLiteral("SHOW"), QStringLiteral("DESC"),
                                      QStringLiteral("DESCRIBE"), QStringLiteral("EXPLAIN"), QStringLiteral("HELP")};
    if (!reads.contains(kw)) return true;
    // SELECT ... INTO OUTFILE/DUMPFILE writes on the server.
    if (kw == QLatin1String("SELECT") && sql.contains(QRegularExpression(QStringLiteral("\\bINTO\\s+(OUTFILE|DUMPFILE)\\b"),
                                                                         QRegularExpression::CaseInsensitiveOption)))
        return true;
    return false;
}

RecordsetPtr cMySQL::query(const QString& sql) { return run(sql, nullptr); }

RecordsetPtr cMySQL::queryQuiet(const QString& sql, const QSet<long>& quietErrors) { return run(sql, &quietErrors); }

RecordsetPtr cMySQL::queryNoBox(const QString& sql)
{
    m_quietAll = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_quietAll};
    return run(sql, nullptr);
}

RecordsetPtr cMySQL::querySecret(const QString& sql)
{
    m_maskErrorText = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_maskErrorText};
    return run(sql, nullptr);
}

QString MaskQuotedText(const QString& text)
{
    const int first = int(text.indexOf(QLatin1Char('\'')));
    const int last = int(text.lastIndexOf(QLatin1Char('\'')));
    if (first < 0) return text;
    if (first == last) return text.left(first) + QStringLiteral("'***");
    return text.left(first) + QStringLiteral("'***'") + text.mid(last + 1);
}

void cMySQL::showQueryError(long n, const QString& t) const
{
    msg::showBox(QStringLiteral("Error ") + QString::number(n) + QStringLiteral(" (") + t + QLatin1Char(')'), QString(),
                 msg::vbOKOnly);
}

namespace {

const long kErrIncorrectString = 1366;

// The quoted value of a statement that holds position `at`, or the statement
// itself when `at` stands outside every quoted value.
QString valueAround(const QString& sql, qsizetype at)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (start < 0) {
            if (c == QLatin1Char('\'')) start = i + 1;
            if (i == at) break;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            if (i + 1 < sql.size() && sql[i + 1] == QLatin1Char('\'')) {
                ++i;
            } else {
                if (at >= start && at < i) return sql.mid(start, i - start);
                start = -1;
            }
        }
    }
    return sql;
}

// The failure text of a statement holding a character CP949 lacks, naming the
// value and the character; "" when the whole statement can be sent.
QString unencodableText(const QString& sql)
{
    const qsizetype bad = cp949::firstUnencodable(sql);
    if (bad < 0) return QString();
    const char32_t cp = sql[bad].isHighSurrogate() && bad + 1 < sql.size() ? QChar::surrogateToUcs4(sql[bad], sql[bad + 1])
                                                                            : char32_t(sql[bad].unicode());
    const QString code = QString::number(uint(cp), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("저장할 수 없는 문자(U+%1)가 있습니다: '%2'").arg(code, valueAround(sql, bad));
}

} // namespace

RecordsetPtr cMySQL::run(const QString& sql, const QSet<long>* quietErrors)
{
    m_lastSent = false;
    // Text the database cannot hold is never sent: a '?' in its place would be
    // stored silently.
    if (const QString refused = unencodableText(sql); !refused.isEmpty()) {
        m_lastFailed = true;
        m_lastErrNo = kErrIncorrectString;
        m_lastErrText = refused;
        if (!m_quietAll && (!quietErrors || !quietErrors->contains(m_lastErrNo))) showQueryError(m_lastErrNo, m_lastErrText);
        return nullptr;
    }
    const QByteArray bytes = statementBytes(sql);
    const bool write = isWriteStatement(sql);
    bool retried = false;
    m_lastFailed = false;
    m_answeredFromPlan = false;
    m_resultRows = -1;
    m_lastErrNo = 0;
    m_lastErrText.clear();

    auto fail = [&](long n, const QString& serverText) -> RecordsetPtr {
        const QString t = m_maskErrorText ? MaskQuotedText(serverText) : serverText;
        m_lastFailed = true;
        m_lastErrNo = n;
        m_lastErrText = t;
        const bool unitTells = m_quietBreaks && (n == kGoneAway || n == kLost || n == kDeadlock);
        if (!m_quietAll && !unitTells && (!quietErrors || !quietErrors->contains(n))) showQueryError(n, t);
        return nullptr;
    };

    // A broken transaction sends nothing more: its failure was shown when it
    // broke, and the caller rolls back.
    if (m_inTx && m_txBroken) {
        m_lastFailed = true;
        m_lastErrNo = m_txErrNo;
        m_lastErrText = m_txErrText;
        return nullptr;
    }
    if (m_inTx && m_planSpoiled) return spoilPlan();

    // A unit whose opening has not gone out yet (beginUnit).
    if (m_inTx && m_txDeferred) {
        if (m_planning && write) {
            // Collected for the unit's one request; its answer comes at commit().
            m_planned << PlannedWrite{sql, quietErrors ? *quietErrors : QSet<long>(), m_quietAll, m_maskErrorText};
            m_answeredFromPlan = true;
            return nullptr;
        }
        // A read: the writes collected before it would have to be answered
        // one by one. None yet: the opening rides with this statement.
        if (!m_planned.isEmpty()) return spoilPlan();
        if (!linkReadyForUnit()) return fail(m_lastErrNo, m_lastErrText);
        QStringList batch = unitOpening();
        batch << sql;
        m_lastSent = true;
        BatchAnswer a = sendBatch(batch);
        m_txDeferred = false;
        if (a.failedAt < 0) return a.last;
        if (a.errNo == kGoneAway || a.errNo == kLost) {
            breakTransaction(a.errNo, a.errText);
            dropConnection();
            return fail(a.errNo, a.errText);
        }
        if (a.failedAt < batch.size() - 1) {
            // The opening failed: this statement was not run, nor may the
            // rest of the body run outside the unit.
            breakTransaction(a.errNo, a.errText);
            m_rollbackBroken = true;
            m_quietAll = true;
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{m_quietAll};
            return fail(a.errNo, a.errText);
        }
        if (a.errNo == kDeadlock) breakTransaction(a.errNo, a.errText);
        return fail(a.errNo, a.errText);
    }

    // Nothing of a write may be sent on a link known to be dead: while it is in
    // doubt, check it first and reconnect while nothing has been sent yet.
    // Inside a transaction a new connection would run the rest of the unit on
    // its own: the transaction breaks instead. A server that lets the check
    // time out does not answer: no new connection is tried now either.
    if (write) {
        long n = 0;
        QString t;
        bool timedOut = false;
        if (!linkAnswers(n, t, timedOut)) {
            if (m_inTx || timedOut) {
                if (m_inTx) breakTransaction(n, t);
                dropConnection();
                return fail(n, t);
            }
            if (!reconnect()) {
                m_lastFailed = true;
                return nullptr;
            }
            retried = true;
        }
    }

    for (;;) {
        long n = 0;
        QString t;
        QElapsedTimer clock;
        clock.start();
        if (m_conn && m_connected && statementObserver()) statementObserver()(sql);
        if (!m_conn || !m_connected) {
            n = kGoneAway;
            t = QStringLiteral("MySQL server has gone away");
        } else {
            m_lastSent = true;
            if (mysql_real_query(m_conn, bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) {
                n = long(mysql_errno(m_conn));
                t = DecodeLibText(mysql_error(m_conn));
                if (n < 2000) m_lastAnswer.start();   // the server's own refusal: it answered
            } else {
                m_lastAnswer.start();
                // The rows are read as they arrive, straight into the record set,
                // and the library's result is freed at once.
                MYSQL_RES* res = mysql_use_result(m_conn);
                if (!res) {
                    if (mysql_field_count(m_conn) == 0) {
                        if (!mysql_more_results(m_conn)) return nullptr;   // no result set: affected_rows tells
                        // A text of several statements: only the first one's
                        // answer is the caller's; the rest is read and dropped.
                        const long rows = long(mysql_affected_rows(m_conn));
                        while (mysql_more_results(m_conn) && mysql_next_result(m_conn) == 0)
                            if (MYSQL_RES* r = mysql_store_result(m_conn)) mysql_free_result(r);
                        m_resultRows = rows;
                        return nullptr;
                    }
                    n = long(mysql_errno(m_conn));
                    t = DecodeLibText(mysql_error(m_conn));
                } else {
                    RecordsetPtr rs = buildRecordset(res, n, t);
                    mysql_free_result(res);
                    while (rs && mysql_more_results(m_conn) && mysql_next_result(m_conn) == 0)
                        if (MYSQL_RES* r = mysql_store_result(m_conn)) mysql_free_result(r);
                    if (rs) return rs;
                }
            }
        }

        if (n == kGoneAway || n == kLost) {
            // A loss after the full time-out is a server that does not answer:
            // another try would only wait as long again.
            const bool timedOut = n == kLost && clock.elapsed() >= qint64(m_timeout) * 1000 - 50;
            if (m_inTx) {
                breakTransaction(n, t);
                dropConnection();
                return fail(n, t);
            }
            if (timedOut) {
                dropConnection();
                return fail(n, t);
            }
            if (write) {
                // The write may have reached the server: never send it again.
                // Reconnect for the next statement (quietly: this failure is
                // the one the user hears of) and report it.
                dropConnection();
                reconnect(true);
                return fail(n, t);
            }
            if (!retried) {
                if (!reconnect()) {
                    m_lastFailed = true;
                    return nullptr;
                }
                retried = true;
                continue;
            }
        }
        if (m_inTx && n == kDeadlock) breakTransaction(n, t);
        return fail(n, t);
    }
}

bool cMySQL::linkInDoubt() const
{
    if (m_idleCheckMs <= 0 || !m_lastAnswer.isValid() || m_lastAnswer.elapsed() >= m_idleCheckMs) return true;
    // A server that closed the link (a restart, a kill, its own idle time-out)
    // has left the socket readable: nothing else arrives unasked.
    pollfd p{int(mysql_get_socket(m_conn)), short(POLLIN | POLLRDHUP), 0};
    return p.fd < 0 || ::poll(&p, 1, 0) != 0;
}

bool cMySQL::runControl(const char* sql)
{
    run(QString::fromLatin1(sql), nullptr);
    return !m_lastFailed;
}

bool cMySQL::begin()
{
    if (m_inTx)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("cMysql::begin"));
    // Sent outside the transaction, so that a dead link is replaced before
    // the transaction starts, never inside it.
    if (!runControl("START TRANSACTION")) return false;
    m_inTx = true;
    m_txBroken = false;
    return true;
}

void cMySQL::beginUnit(const QString& marker, bool plan, const QString& lastMarker)
{
    if (m_inTx)
        throw AppError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("cMysql::begin"));
    m_inTx = true;
    m_txBroken = false;
    m_txDeferred = true;
    m_txMarker = marker;
    m_txLastMarker = lastMarker;
    m_committedWrite = {};
    // Not on a cluster node: there a transaction that another node's write
    // aborts (a brute-force abort) between two statements of one request is
    // not told to the statements after it. They run on by themselves, each
    // committed at once, and the COMMIT at the end answers OK: the unit is
    // told stored while part of it is lost. There each statement of the body
    // goes out on its own and meets the abort; the opening still rides with
    // the first one, since nothing before it can conflict with another node.
    // A server whose kind could not be read may be such a node. The link in
    // hand may yet be made again before the unit goes out: commit() looks
    // again at the server it reached.
    m_planning = plan && m_server.singleServer();
    m_planned.clear();
    m_planSpoiled = false;
    m_answeredFromPlan = false;
    m_rollbackBroken = false;
    m_unitNeverSent = false;
}

QStringList cMySQL::unitOpening() const
{
    QStringList out{QStringLiteral("START TRANSACTION")};
    if (!m_txMarker.isEmpty()) out << m_txMarker;
    return out;
}

RecordsetPtr cMySQL::spoilPlan()
{
    m_planSpoiled = true;
    m_lastFailed = true;
    m_lastErrNo = 0;
    m_lastErrText.clear();
    return nullptr;
}

bool cMySQL::linkAnswers(long& n, QString& t, bool& timedOut)
{
    bool alive = m_conn && m_connected;
    timedOut = false;
    if (alive && linkInDoubt()) {
        QElapsedTimer clock;
        clock.start();
        alive = mysql_ping(m_conn) == 0;
        timedOut = !alive && clock.elapsed() >= qint64(m_timeout) * 1000 - 50;
        if (alive) m_lastAnswer.start();
    }
    if (alive) return true;
    n = m_conn && mysql_errno(m_conn) ? long(mysql_errno(m_conn)) : kGoneAway;
    t = m_conn && mysql_errno(m_conn) ? DecodeLibText(mysql_error(m_conn)) : QStringLiteral("MySQL server has gone away");
    return false;
}

bool cMySQL::linkReadyForUnit()
{
    long n = 0;
    QString t;
    bool timedOut = false;
    if (linkAnswers(n, t, timedOut)) return true;
    if (!timedOut) {
        dropConnection();
        if (reconnect(m_quietBreaks)) return true;
        n = m_lastErrNo;
        t = m_lastErrText;
    } else {
        dropConnection();
    }
    // Nothing of the unit may run outside it: every later statement fails.
    breakTransaction(n, t);
    m_unitNeverSent = true;
    m_lastFailed = true;
    m_lastErrNo = n;
    m_lastErrText = t;
    m_lastSent = false;
    return false;
}

cMySQL::BatchAnswer cMySQL::sendBatch(const QStringList& statements)
{
    BatchAnswer a;
    QByteArray text;
    for (const QString& sql : statements) {
        if (statementObserver()) statementObserver()(sql);
        QByteArray b = statementBytes(sql).trimmed();
        while (b.endsWith(';')) b = b.left(b.size() - 1).trimmed();
        if (!text.isEmpty()) text += ";\n";
        text += b;
    }
    QElapsedTimer clock;
    clock.start();
    auto failed = [&](int at) {
        a.failedAt = at;
        a.errNo = long(mysql_errno(m_conn));
        a.errText = DecodeLibText(mysql_error(m_conn));
        a.timedOut = a.errNo == kLost && clock.elapsed() >= qint64(m_timeout) * 1000 - 50;
        if (a.errNo < 2000) m_lastAnswer.start();
        return a;
    };
    if (mysql_real_query(m_conn, text.constData(), static_cast<unsigned long>(text.size())) != 0) return failed(0);
    m_lastAnswer.start();
    for (int at = 0;; ++at) {
        // Rows are read to their end before the next answer can be read.
        RecordsetPtr rs;
        if (MYSQL_RES* res = mysql_use_result(m_conn)) {
            long n = 0;
            QString t;
            rs = buildRecordset(res, n, t);
            mysql_free_result(res);
            if (!rs) {
                a.failedAt = at;
                a.errNo = n;
                a.errText = t;
                return a;
            }
        } else if (mysql_field_count(m_conn) != 0) {
            return failed(at);
        } else {
            m_resultRows = -1;
        }
        WriteAnswer answer;
        if (!rs) {
            answer.rows = long(int32_t(uint32_t(mysql_affected_rows(m_conn) & 0xFFFFFFFFu)));
            answer.id = long(int32_t(uint32_t(mysql_insert_id(m_conn) & 0xFFFFFFFFu)));
        }
        a.answers << answer;
        // (mysql_next_result forgets the last answer's rows even when none follows.)
        if (!mysql_more_results(m_conn)) {
            a.last = rs;
            return a;
        }
        if (mysql_next_result(m_conn) != 0) return failed(at + 1);
    }
}

void cMySQL::endTransactionState()
{
    m_inTx = false;
    m_txBroken = false;
    m_txDeferred = false;
    m_txErrNo = 0;
    m_txErrText.clear();
    m_txMarker.clear();
    m_txLastMarker.clear();
    m_planning = false;
    m_planned.clear();
    m_planSpoiled = false;
    m_rollbackBroken = false;
}

bool cMySQL::commit()
{
    if (!m_inTx) return false;
    if (m_txBroken || m_planSpoiled) return false;
    if (m_txDeferred) {
        m_lastFailed = false;
        m_answeredFromPlan = false;
        m_lastErrNo = 0;
        m_lastErrText.clear();
        // A unit that wrote nothing has nothing to commit.
        if (m_planned.isEmpty()) {
            endTransactionState();
            return true;
        }
        m_lastSent = false;
        if (!linkReadyForUnit()) return false;
        // The form is the link's: the connection may have been made again
        // just now, on another server (an address moved to a cluster node) or
        // on one whose kind could not be read. Only a server known to be a
        // single server takes the unit in one request; elsewhere the body runs
        // again statement by statement. Nothing of this run has gone out.
        if (!m_server.singleServer()) {
            spoilPlan();
            return false;
        }
        // The marker last: every write before it has gone through when it is stored.
        QStringList batch{QStringLiteral("START TRANSACTION")};
        for (const PlannedWrite& w : std::as_const(m_planned)) batch << w.sql;
        const bool oneWrite = m_planned.size() == 1;
        const QString& marker = oneWrite && !m_txLastMarker.isEmpty() ? m_txLastMarker : m_txMarker;
        if (!marker.isEmpty()) batch << marker;
        batch << QStringLiteral("COMMIT");
        m_lastSent = true;
        const BatchAnswer a = sendBatch(batch);
        if (a.failedAt < 0) {
            if (oneWrite && a.answers.size() > 1) m_committedWrite = a.answers.at(1);
            endTransactionState();
            return true;
        }
        m_txDeferred = false;
        m_lastFailed = true;
        m_lastErrNo = a.errNo;
        m_lastErrText = a.errText;
        if (a.errNo == kGoneAway || a.errNo == kLost) {
            // Whether the COMMIT was carried out only the marker tells.
            breakTransaction(a.errNo, a.errText);
            dropConnection();
            return false;
        }
        if (a.errNo == kDeadlock || a.failedAt == batch.size() - 1) {
            // The server refused the unit (a deadlock has undone it) or its COMMIT.
            breakTransaction(a.errNo, a.errText);
            if (a.errNo != kDeadlock) showQueryError(a.errNo, a.errText);
            return false;
        }
        // The body's write that failed, when it was one (not the opening or the marker).
        const int at = int(a.failedAt) - 1;
        const PlannedWrite* failed = at >= 0 && at < m_planned.size() ? &m_planned.at(at) : nullptr;
        if (failed && failed->quietErrors.contains(a.errNo)) {
            // A refusal its statement was sent to meet itself (a numbering
            // clash): the body meets it in a run of its own, statement by
            // statement, once this one is rolled back.
            m_planSpoiled = true;
            return false;
        }
        // A refusal that running again cannot change (a lock wait that timed
        // out, a value out of range): told once, from this request, as its
        // statement tells a failure. The server still holds the transaction
        // open: the caller's rollback ends it.
        if (failed && failed->masked) m_lastErrText = MaskQuotedText(a.errText);
        breakTransaction(a.errNo, m_lastErrText);
        m_rollbackBroken = true;
        if (!failed || !failed->quietAll) showQueryError(a.errNo, m_lastErrText);
        return false;
    }
    if (runControl("COMMIT")) {
        m_inTx = false;
        return true;
    }
    // The outcome is the server's; the transaction stays open here until the
    // caller rolls back.
    if (!m_txBroken) breakTransaction(m_lastErrNo, m_lastErrText);
    return false;
}

bool cMySQL::rollback()
{
    if (!m_inTx) return true;
    bool ok = true;
    // A unit whose opening never went out has nothing on the server.
    if (m_txDeferred) {
        endTransactionState();
        return true;
    }
    // After a deadlock the connection still stands: ROLLBACK makes sure the
    // server has ended the transaction too.
    if (!m_txBroken || m_txErrNo == kDeadlock || m_rollbackBroken) {
        // A plan the server refused has left its transaction open there.
        m_planSpoiled = false;
        m_txBroken = false;   // so that the ROLLBACK goes out
        // A lost link has undone the transaction on the server: nothing to tell.
        static const QSet<long> lost = {kGoneAway, kLost};
        run(QStringLiteral("ROLLBACK"), &lost);
        ok = !m_lastFailed || m_lastErrNo == kGoneAway || m_lastErrNo == kLost;
    }
    endTransactionState();
    return ok;
}

cMySQL::Settle cMySQL::settleDroppedConnection(int waitMs)
{
    if (!m_droppedThread) return Settle::Settled;
    if ((!m_conn || !m_connected) && !reconnect(true)) return Settle::Failed;
    const unsigned long id = m_droppedThread;
    if (!m_server.sameAs(m_droppedServer)) {
        // A server started anew since has ended every thread of the old one.
        if (m_server.restartOf(m_droppedServer)) {
            m_droppedThread = 0;
            return Settle::Settled;
        }
        // Another instance (another node behind a moved address): the old
        // thread is out of reach. It stays the one to settle, should the
        // address come back to its instance.
        return Settle::OtherServer;
    }
    if (id == mysql_thread_id(m_conn)) {
        m_droppedThread = 0;
        return Settle::Settled;
    }
    // Sent straight to the library: these statements are the client's own
    // housekeeping, not the caller's.
    auto raw = [this](const QByteArray& sql, QByteArray* value) {
        if (mysql_real_query(m_conn, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) return false;
        MYSQL_RES* r = mysql_store_result(m_conn);
        if (r) {
            if (MYSQL_ROW row = mysql_fetch_row(r); row && row[0] && value) *value = QByteArray(row[0]);
            mysql_free_result(r);
        } else if (mysql_field_count(m_conn) != 0) {
            return false;
        }
        return true;
    };
    const QByteArray idText = QByteArray::number(qulonglong(id));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QByteArray count;
        if (!raw("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + idText, &count)) {
            const long n = long(mysql_errno(m_conn));
            if (n == kGoneAway || n == kLost) {
                // The thread waited for stays the one to settle.
                const ServerInstance server = m_droppedServer;
                dropConnection();
                m_droppedThread = id;
                m_droppedServer = server;
            }
            return Settle::Failed;
        }
        if (count.toLongLong() == 0) {
            m_droppedThread = 0;
            return Settle::Settled;
        }
        if (clock.elapsed() >= waitMs) return Settle::Failed;
        // Killing a thread that ends on its own meanwhile is refused (1094): no matter.
        raw("KILL " + idText, nullptr);
        QThread::msleep(20);
    }
}

RecordsetPtr cMySQL::buildRecordset(st_mysql_res* res, long& errNo, QString& errText)
{
    const unsigned int n = mysql_num_fields(res);
    MYSQL_FIELD* fields = mysql_fetch_fields(res);

    QVector<Recordset::Column> cols(n);
    QVector<QString> tables(n);
    QVector<bool> qualified(n, false);
    for (unsigned int i = 0; i < n; ++i) {
        cols[i].name = DecodeLibText(fields[i].name, fields[i].name_length);
        tables[i] = DecodeLibText(fields[i].table, fields[i].table_length);
        cols[i].definedSize = int(fields[i].length);
    }
    // A name met before is written table.name for the first two columns that
    // carry it; the comparison uses the names as already settled.
    for (unsigned int i = 0; i < n; ++i) {
        int count = 0;
        const QString name = cols[i].name;
        for (unsigned int k = 0; k < i; ++k) {
            if (cols[k].name != name) continue;
            if (!qualified[k]) {
                cols[k].name = tables[k] + QLatin1Char('.') + cols[k].name;
                qualified[k] = true;
            }
            ++count;
        }
        if (count > 0) {
            cols[i].name = tables[i] + QLatin1Char('.') + name;
            qualified[i] = true;
        }
    }
    for (unsigned int i = 0; i < n; ++i)
        for (unsigned int k = 0; k < i; ++k)
            if (cols[k].name == cols[i].name) {
                errNo = kErrDuplicateColumn;
                errText = QStringLiteral("Object is already in collection. Cannot append. (") + cols[i].name + QLatin1Char(')');
                return nullptr;
            }

    auto rs = std::make_shared<Recordset>(std::move(cols));
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* len = mysql_fetch_lengths(res);
        for (unsigned int j = 0; j < n; ++j) rs->appendDecoded(row[j], len[j]);
    }
    // A streamed result that broke off (a lost connection) is a failure.
    if (mysql_errno(m_conn) != 0) {
        errNo = long(mysql_errno(m_conn));
        errText = DecodeLibText(mysql_error(m_conn));
        return nullptr;
    }
    rs->commitRows();
    m_resultRows = rs->RecordCount();
    m_resultFields = long(n);
    return rs;
}

RecordsetPtr cMySQL::real_query(const QString& sql, long Length)
{
    if (const QString refused = unencodableText(sql); !refused.isEmpty())
        throw AppError(kErrIncorrectString, refused, QStringLiteral("cMysql::real_query"));
    QByteArray b = cp949::encode(sql);
    if (Length >= 0 && Length < b.size()) b.truncate(Length);
    m_lastFailed = false;
    m_resultRows = -1;
    if (!m_conn || mysql_real_query(m_conn, b.constData(), static_cast<unsigned long>(b.size())) != 0) {
        m_lastFailed = true;
        raise("real_query");
    }
    MYSQL_RES* res = mysql_use_result(m_conn);
    if (!res) return nullptr;
    long n = 0;
    QString t;
    RecordsetPtr rs = buildRecordset(res, n, t);
    mysql_free_result(res);
    if (!rs) throw AppError(n, t, QStringLiteral("cMysql::real_query"));
    return rs;
}

void cMySQL::raise(const char* member) const
{
    const long n = m_conn ? long(mysql_errno(m_conn)) : kGoneAway;
    const QString t = m_conn ? DecodeLibText(mysql_error(m_conn)) : QStringLiteral("MySQL server has gone away");
    throw AppError(n, t, QStringLiteral("cMysql::") + QLatin1String(member));
}

long cMySQL::affected_rows() const
{
    // A collected write has no answer yet: a body that reads it back cannot run planned.
    if (m_answeredFromPlan) {
        m_planSpoiled = true;
        return -1;
    }
    if (m_lastFailed || !m_conn) return -1;
    // A streamed result tells its rows only to the one who read them.
    if (m_resultRows >= 0) return m_resultRows;
    return long(int32_t(uint32_t(mysql_affected_rows(m_conn) & 0xFFFFFFFFu)));
}

long cMySQL::insert_id() const
{
    if (m_answeredFromPlan) {
        m_planSpoiled = true;
        return 0;
    }
    if (!m_conn) return 0;
    return long(int32_t(uint32_t(mysql_insert_id(m_conn) & 0xFFFFFFFFu)));
}

long cMySQL::err_no() const
{
    if (m_lastFailed || m_answeredFromPlan) return m_lastErrNo;
    return m_conn ? long(mysql_errno(m_conn)) : 0;
}

QString cMySQL::err_description() const
{
    if (m_lastFailed || m_answeredFromPlan) return m_lastErrText;
    return m_conn ? DecodeLibText(mysql_error(m_conn)) : QString();
}

void cMySQL::create_db(const QString& name)
{
    const QByteArray q = "CREATE DATABASE `" + cp(name).replace('`', "``") + '`';
    m_resultRows = -1;
    if (!m_conn || mysql_real_query(m_conn, q.constData(), static_cast<unsigned long>(q.size())) != 0) raise("create_db");
}

void cMySQL::debug_push(const QString& DBUG_PUSH) { mysql_debug(cp(DBUG_PUSH).constData()); }

void cMySQL::dump_debug_info()
{
    if (!m_conn || mysql_dump_debug_info(m_conn) != 0) raise("dump_debug_info");
}

bool cMySQL::eof() const { return true; }

void cMySQL::escape_string(QString& to, const QString& from, long from_length)
{
    // The escaped text is not handed back: quoting goes through CnvSQLData.
    Q_UNUSED(to);
    if (!m_conn) return;
    QByteArray f = cp(from);
    if (from_length >= 0 && from_length < f.size()) f.truncate(from_length);
    QByteArray out(f.size() * 2 + 1, '\0');
    mysql_real_escape_string(m_conn, out.data(), f.constData(), static_cast<unsigned long>(f.size()));
}

void cMySQL::free_result()
{
    m_resultRows = -1;
    m_resultFields = 0;
}

QString cMySQL::get_client_info() const
{
    const char* s = mysql_get_client_info();
    if (!s) raise("get_client_info");
    return DecodeLibText(s);
}

QString cMySQL::get_host_info() const
{
    const char* s = m_conn ? mysql_get_host_info(m_conn) : nullptr;
    if (!s) raise("get_host_info");
    return DecodeLibText(s);
}

QString cMySQL::get_proto_info() const
{
    if (!m_conn) raise("get_proto_info");
    return QString::number(mysql_get_proto_info(m_conn));
}

QString cMySQL::get_server_info() const
{
    const char* s = m_conn ? mysql_get_server_info(m_conn) : nullptr;
    if (!s) raise("get_server_info");
    return DecodeLibText(s);
}

QString cMySQL::info() const
{
    if (m_answeredFromPlan) {
        m_planSpoiled = true;
        return QString();
    }
    const char* s = m_conn ? mysql_info(m_conn) : nullptr;
    if (!s) raise("info");
    return DecodeLibText(s);
}

void cMySQL::Kill(long pid)
{
    if (!m_conn) return;
    m_resultRows = -1;
    const QByteArray q = "KILL " + QByteArray::number(qlonglong(pid));
    if (mysql_real_query(m_conn, q.constData(), static_cast<unsigned long>(q.size())) == 0)
        if (MYSQL_RES* r = mysql_store_result(m_conn)) mysql_free_result(r);
}

namespace {
// The library's list functions answer a result of their own.
RecordsetPtr listResult(cMySQL* self, MYSQL_RES* res, RecordsetPtr (*build)(cMySQL*, MYSQL_RES*))
{
    if (!res) return nullptr;
    RecordsetPtr rs = build(self, res);
    mysql_free_result(res);
    return rs;
}
} // namespace

RecordsetPtr cMySQL::list_dbs(const QString& wild)
{
    if (!m_conn) return nullptr;
    const QByteArray w = cp(wild);
    return listResult(this, mysql_list_dbs(m_conn, orNull(w)), [](cMySQL* s, MYSQL_RES* r) {
        long n = 0;
        QString t;
        return s->buildRecordset(r, n, t);
    });
}

RecordsetPtr cMySQL::list_fields(const QString& table, const QString& wild)
{
    if (!m_conn) return nullptr;
    const QByteArray t = cp(table), w = cp(wild);
    return listResult(this, mysql_list_fields(m_conn, t.constData(), orNull(w)), [](cMySQL* s, MYSQL_RES* r) {
        long n = 0;
        QString e;
        return s->buildRecordset(r, n, e);
    });
}

RecordsetPtr cMySQL::list_processes()
{
    if (!m_conn) return nullptr;
    return listResult(this, mysql_list_processes(m_conn), [](cMySQL* s, MYSQL_RES* r) {
        long n = 0;
        QString t;
        return s->buildRecordset(r, n, t);
    });
}

RecordsetPtr cMySQL::list_tables(const QString& wild)
{
    if (!m_conn) return nullptr;
    const QByteArray w = cp(wild);
    return listResult(this, mysql_list_tables(m_conn, orNull(w)), [](cMySQL* s, MYSQL_RES* r) {
        long n = 0;
        QString t;
        return s->buildRecordset(r, n, t);
    });
}

long cMySQL::num_fields() const { return m_resultFields; }

long cMySQL::num_rows() const
{
    return std::max(0L, m_resultRows);
}

void cMySQL::data_seek(long row)
{
    Q_UNUSED(row);   // the result is read through and freed at once: there is nothing to seek
}

void cMySQL::ping()
{
    if (!m_conn || mysql_ping(m_conn) != 0) raise("ping");
}

void cMySQL::Refresh(long refresh_options)
{
    if (!m_conn || mysql_refresh(m_conn, static_cast<unsigned int>(refresh_options)) != 0) raise("refresh");
}

void cMySQL::select_db(const QString& db)
{
    m_db = db;
    const QByteArray d = cp(db);
    if (!m_conn || mysql_select_db(m_conn, d.constData()) != 0) raise("select_db");
}

void cMySQL::shutdown()
{
    if (!m_conn || mysql_shutdown(m_conn, SHUTDOWN_DEFAULT) != 0) raise("shutdown");
}

QString cMySQL::stat() const
{
    const char* s = m_conn ? mysql_stat(m_conn) : nullptr;
    if (!s) raise("stat");
    return DecodeLibText(s);
}

long cMySQL::thread_id() const
{
    const unsigned long id = m_conn ? mysql_thread_id(m_conn) : 0;
    if (id == 0) raise("thread_id");
    return long(id);
}

long cMySQL::thread_safe() const { return long(mysql_thread_safe()); }
