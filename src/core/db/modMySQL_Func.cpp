#include "core/db/modMySQL_Func.h"
#include "core/AppError.h"
#include "core/db/ReadTrap.h"
#include "core/db/UnitOfWork.h"
#include "core/text/HexText.h"
#include "core/ui/MsgBox.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

cMySQL* g_oDB[2] = {nullptr, nullptr};
int g_nReadDB = 0;
bool g_bLogSQL = false;
int g_nDBTimeout = cMySQL::kDefaultTimeout;

namespace {

const QString kModule = QStringLiteral("modMySQL_Func");
const long kErrTypeMismatch = 13;
const long kErrClosed = 3704;
const long kErrFileAccess = 75;
const long kErrDuplicateKey = 1062;
const long kErrDeadlock = 1213;

AppError typeMismatch(const QString& proc)
{
    return AppError(kErrTypeMismatch, QStringLiteral("Type mismatch"), kModule + QStringLiteral("::") + proc);
}

// The statement of a value-reading helper failed: it does not answer.
AppError statementFailed(const cMySQL& db, const QString& proc)
{
    return AppError(db.err_no(), db.err_description(), kModule + QStringLiteral("::") + proc);
}

// The value of the first column of the first row; "" at EOF. Throws when the statement failed.
QString readValue(const QString& sql, const QString& proc)
{
    RecordsetPtr rs;
    const long rows = GetRecordsetToRaise(rs, sql);
    if (!rs) {
        if (rows < 0) throw statementFailed(ReadDB(), proc);
        return QString();   // a statement without a result set
    }
    QString v;
    if (!rs->isEOF()) v = rs->value(0);
    CloseRecordset(rs);
    return v;
}

// Whole number of a text as the helpers read it; Type mismatch otherwise.
qlonglong toNumber(const QString& s, const QString& proc)
{
    bool ok = false;
    const QString t = s.trimmed();
    qlonglong n = t.toLongLong(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        if (!ok) throw typeMismatch(proc);
        n = qRound64(d);
    }
    return n;
}

QString whereTail(const QString& sWhere) { return sWhere.isEmpty() ? QString() : QStringLiteral(" AND ") + sWhere; }

QString padded(qlonglong n, int width) { return QString::number(n).rightJustified(qMax(width, 0), QLatin1Char('0')); }

// Steps shared by the next-code helpers once the maximum is known.
QString nextFromMax(const QString& maxValue, const QString& prefix, int width, const QString& proc)
{
    const int n = width - int(prefix.size());
    QString result;
    if (maxValue.isEmpty()) {
        result = prefix + padded(1, n);
    } else {
        const QString tail = n > 0 ? maxValue.right(n) : QString();
        result = prefix + padded(toNumber(tail, proc) + 1, n);
    }
    if (result.size() > width) {
        ShowInfoMsg(QStringLiteral("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다."), QString());
        return QString();
    }
    return result;
}

void appendLog(const QString& sql)
{
    const QString file = SQLLogFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::Append)) throw AppError(kErrFileAccess, QStringLiteral("Path/File access error"), kModule + QStringLiteral("::SQLExecute"));
    const QByteArray line = SQLLogLine(sql).toLatin1() + "\r\n";
    if (f.write(line) != line.size()) throw AppError(kErrFileAccess, QStringLiteral("Path/File access error"), kModule + QStringLiteral("::SQLExecute"));
}

} // namespace

bool DBInit(const QString& sHost, const QString& sUser, const QString& sPassword, const QString& sDBName,
            const QString& sReadHost, bool bLogSQL)
{
    try {
        g_nReadDB = 0;
        g_bLogSQL = bLogSQL;
        // The data-access components the check stood for are part of the client
        // library here: the check always passes.
        DBClose();
        g_oDB[0] = new cMySQL();
        g_oDB[0]->setTimeout(g_nDBTimeout);
        bool ok = g_oDB[0]->real_connect(sHost, sUser, sPassword, sDBName, 3306, QString(), 0, false);
        if (!sReadHost.isEmpty() && sReadHost != sHost) {
            g_nReadDB = 1;
            g_oDB[1] = new cMySQL();
            g_oDB[1]->setTimeout(g_nDBTimeout);
            ok = g_oDB[1]->real_connect(sReadHost, sUser, sPassword, sDBName, 3306, QString(), 0, false) && ok;
        }
        return ok;
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("DBInit"), UnitKind::Module, kModule);
        return false;
    }
}

void DBClose()
{
    for (cMySQL*& slot : g_oDB) {
        if (slot) {
            slot->free_result();
            delete slot;
            slot = nullptr;
        }
    }
}

namespace {
// The connection a thread uses in place of the process's (UseConnection).
thread_local cMySQL* t_connection = nullptr;
} // namespace

UseConnection::UseConnection(cMySQL& db) : m_previous(t_connection) { t_connection = &db; }

UseConnection::~UseConnection() { t_connection = m_previous; }

cMySQL& ReadDB()
{
    if (t_connection) return *t_connection;
    if (g_oDB[0] && g_oDB[0]->inTransaction()) return *g_oDB[0];
    cMySQL* db = g_oDB[g_nReadDB] ? g_oDB[g_nReadDB] : g_oDB[0];
    if (!db) throw AppError(kErrClosed, QStringLiteral("Operation is not allowed when the object is closed."), kModule);
    return *db;
}

cMySQL& WriteDB()
{
    if (t_connection) return *t_connection;
    if (!g_oDB[0]) throw AppError(kErrClosed, QStringLiteral("Operation is not allowed when the object is closed."), kModule);
    return *g_oDB[0];
}

long GetRecordset(RecordsetPtr& rs, const QString& sSQL)
{
    cMySQL& db = ReadDB();
    rs = db.query(sSQL);
    return db.affected_rows();
}

QString GetSQLResult(const QString& sSQL) { return readValue(sSQL, QStringLiteral("GetSQLResult")); }

bool SQLExecuteChecked(const QString& sSQL, long* rows) { return SQLExecuteQuiet(sSQL, {}, rows); }

bool SQLExecuteQuiet(const QString& sSQL, const QSet<long>& quietErrors, long* rows)
{
    cMySQL& db = WriteDB();
    RecordsetPtr rs = quietErrors.isEmpty() ? db.query(sSQL) : db.queryQuiet(sSQL, quietErrors);
    CloseRecordset(rs);
    // The rows are asked for only by a caller that wants them: a unit's write
    // whose count nobody reads can travel with the unit's COMMIT (cMySQL::beginUnit).
    const long n = rows ? db.affected_rows() : (db.lastFailed() ? -1 : 0);
    if (rows) *rows = n < 0 ? 0 : n;
    // The log holds every statement sent, a failed one too.
    if (g_bLogSQL) appendLog(sSQL);
    return n >= 0;
}

long SQLExecute(const QString& sSQL, bool, bool)
{
    long rows = 0;
    SQLExecuteChecked(sSQL, &rows);
    return rows;
}

long GetSQLCount(const QString& sTable, const QString& sWhere)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + sTable;
    if (!sWhere.isEmpty()) sql += QStringLiteral(" WHERE ") + sWhere;
    return long(toNumber(readValue(sql, QStringLiteral("GetSQLCount")), QStringLiteral("GetSQLCount")));
}

long SQLInsertID() { return WriteDB().insert_id(); }

QString GetMaxStr(const QString& sTable, const QString& sField, const QString& sWhere)
{
    QString sql = QStringLiteral("SELECT MAX(") + sField + QStringLiteral(") FROM ") + sTable;
    if (!sWhere.isEmpty()) sql += QStringLiteral(" WHERE ") + sWhere;
    return readValue(sql, QStringLiteral("GetMaxStr"));
}

long GetMaxNo(const QString& sTable, const QString& sField, const QString& sWhere)
{
    const QString v = GetMaxStr(sTable, sField, sWhere);
    if (v.isEmpty()) return 0;
    return long(toNumber(v, QStringLiteral("GetMaxNo")));
}

long GetNextNo(const QString& sTable, const QString& sField, const QString& sWhere)
{
    return GetMaxNo(sTable, sField, sWhere) + 1;
}

QString GetNextCode(const QString& sTable, const QString& sField, int nWidth, const QString& sPrefix, const QString& sWhere)
{
    if (sPrefix.size() >= nWidth) return sPrefix;
    const int n = nWidth - int(sPrefix.size());
    const QString zeros(n, QLatin1Char('0')), nines(n, QLatin1Char('9'));
    QString sql = QStringLiteral("SELECT MAX(") + sField + QStringLiteral(") FROM ") + sTable + QStringLiteral(" WHERE ");
    if (!sPrefix.isEmpty()) {
        sql += sField + QStringLiteral(" LIKE '") + CnvSQLData(LikeLiteral(sPrefix)) + QStringLiteral("%' AND RIGHT(") + sField
            + QLatin1Char(',') + QString::number(n) + QStringLiteral(") BETWEEN '") + zeros + QStringLiteral("' AND '")
            + nines + QLatin1Char('\'');
    } else {
        sql += sField + QStringLiteral(" BETWEEN '") + zeros + QStringLiteral("' AND '") + nines
            + QStringLiteral("' AND LENGTH(") + sField + QStringLiteral(") = ") + QString::number(n) + QStringLiteral(" AND ")
            + sField + QStringLiteral(" NOT REGEXP '[A-Z]|-'");
    }
    sql += whereTail(sWhere);
    return nextFromMax(readValue(sql, QStringLiteral("GetNextCode")), sPrefix, nWidth, QStringLiteral("GetNextCode"));
}

QString GetNextCodeLike(const QString& sTable, const QString& sField, int nWidth, const QString& sPrefix, const QString& sWhere)
{
    const QString sql = QStringLiteral("SELECT MAX(") + sField + QStringLiteral(") FROM ") + sTable + QStringLiteral(" WHERE ")
        + sField + QStringLiteral(" LIKE '") + CnvSQLData(LikeLiteral(sPrefix)) + QStringLiteral("%'") + whereTail(sWhere);
    return nextFromMax(readValue(sql, QStringLiteral("GetNextCodeLike")), sPrefix, nWidth, QStringLiteral("GetNextCodeLike"));
}

QString GetNextNumCode(const QString& sTable, const QString& sField, int nWidth, const QString& sWhere)
{
    const QString sql = QStringLiteral("SELECT MAX(") + sField + QStringLiteral(") FROM ") + sTable
        + QStringLiteral(" WHERE LENGTH(") + sField + QStringLiteral(") = ") + QString::number(nWidth) + QStringLiteral(" AND ")
        + sField + QStringLiteral(" NOT REGEXP '[A-Z]|-' AND ASCII(") + sField + QStringLiteral(") <> 255") + whereTail(sWhere);
    const QString v = readValue(sql, QStringLiteral("GetNextNumCode"));
    if (v.isEmpty()) return padded(1, nWidth);
    return padded(toNumber(v, QStringLiteral("GetNextNumCode")) + 1, nWidth);
}

bool IsDuplicate(const QString& sTable, const QString& sField, const QString& sValue, const QString& sWhere, bool bAsk,
                 const QString& sLabel, const QString& sShow)
{
    const QString cond = sField + QStringLiteral("='") + CnvSQLData(sValue) + QLatin1Char('\'') + whereTail(sWhere);
    if (GetSQLCount(sTable, cond) == 0) return false;
    if (!bAsk) return true;
    const QString s = sShow.isEmpty() ? sValue : sShow;
    const int answer = AskYesNo(QStringLiteral("『") + s + QStringLiteral("』는 이미 등록된 ") + sLabel
                                    + QStringLiteral("입니다.\r\n\r\n그래도, 등록하시겠습니까?"),
                                QStringLiteral("동일 ") + sLabel + QStringLiteral(" 발견"), false);
    return answer == msg::vbNo;
}

bool ExistsNo(const QString& sTable, const QString& sField, long nNo, const QString& sWhere)
{
    return GetSQLCount(sTable, sField + QLatin1Char('=') + QString::number(nNo) + whereTail(sWhere)) != 0;
}

QString CnvSQLData(const QString& s)
{
    QString t = s;
    const int nul = t.indexOf(QChar(0));
    if (nul >= 0) t.truncate(nul);
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return t;
}

QString LikeLiteral(const QString& s)
{
    QString t;
    t.reserve(s.size());
    for (const QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) t += QLatin1Char('\\');
        t += c;
    }
    return t;
}

namespace {

// Whether a 1062 names an entry other than the code: then another unique key
// clashed, and a new code cannot help. A text that names no entry counts as
// the code's.
bool clashIsOtherKey(const QString& errText, const QString& code)
{
    static const QRegularExpression entry(QStringLiteral("Duplicate entry '(.*)' for key"));
    const auto m = entry.match(errText);
    return m.hasMatch() && m.captured(1) != code;
}

} // namespace

QString InsertWithNextCode(const std::function<QString()>& nextCode,
                           const std::function<QString(const QString& code)>& buildSql, const NumberingRetry& retry)
{
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 1;; ++attempt) {
        QString code;
        if (attempt == 1) {
            code = nextCode();
        } else {
            // After a clash a cluster node reads the fresh maximum once it has
            // applied what the other nodes committed: a node that lags behind
            // would answer the code that clashed again, try after try.
            const CaughtUpReads caughtUp(ReadDB());
            code = nextCode();
        }
        if (code.isEmpty()) return QString();
        cMySQL& db = WriteDB();
        const QString sql = buildSql(code);
        RecordsetPtr rs = db.queryQuiet(sql, {kErrDuplicateKey, kErrDeadlock});
        CloseRecordset(rs);
        if (g_bLogSQL) appendLog(sql);
        const long stored = db.affected_rows();
        // An insert that names a master record stores nothing once the record
        // is gone (core/db/MasterRefs.h): no code was taken.
        if (stored > 0) return code;
        if (stored == 0) return QString();
        // Another user took the code, or two inserts of the same code met in
        // a deadlock (the server undid this one, and outside a transaction
        // nothing else): after a short random wait, so that the writers who
        // clashed do not meet again, a fresh maximum gives the next code.
        // Inside a transaction a deadlock has undone the whole unit.
        const long err = db.err_no();
        const bool clash = err == kErrDuplicateKey || (err == kErrDeadlock && !db.inTransaction());
        if (!clash && err != kErrDeadlock) return QString();   // cMySQL has shown its box
        // A unit of work runs again after a deadlock and tells the user itself.
        if (err == kErrDeadlock && db.inTransaction() && db.quietBreaks()) return QString();
        const bool outOfTime = attempt >= retry.minTries && clock.elapsed() >= retry.timeLimitMs;
        if (!clash || outOfTime || (err == kErrDuplicateKey && clashIsOtherKey(db.err_description(), code))) {
            msg::showBox(QStringLiteral("Error ") + QString::number(db.err_no()) + QStringLiteral(" (") + db.err_description()
                             + QLatin1Char(')'),
                         QString(), msg::vbOKOnly);
            return QString();
        }
        const int cap = qBound(1, 2 << qMin(attempt, 5), qMax(retry.maxBackoffMs, 1));
        QThread::msleep(QRandomGenerator::global()->bounded(cap + 1));
    }
}

QString InsertWithNextCode(const std::function<QString()>& nextCode,
                           const std::function<QString(const QString& code)>& buildSql, int tries)
{
    NumberingRetry retry;
    retry.minTries = tries;
    return InsertWithNextCode(nextCode, buildSql, retry);
}

DbTransaction::DbTransaction() : DbTransaction(WriteDB()) {}

DbTransaction::DbTransaction(cMySQL& db) : m_db(&db) { m_started = db.begin(); }

DbTransaction::~DbTransaction()
{
    if (m_started) m_db->rollback();
}

bool DbTransaction::commit()
{
    if (!m_started) return false;
    const bool ok = m_db->commit();
    if (!ok) m_db->rollback();
    m_started = false;
    return ok;
}

bool DbTransaction::rollback()
{
    if (!m_started) return true;
    m_started = false;
    return m_db->rollback();
}

QString SQLLogFile()
{
    return paths::dataPath(QStringLiteral("SQLLog_") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))
                           + QStringLiteral(".dat"));
}

QString SQLLogLine(const QString& sSQL)
{
    QString sql = sSQL;
    // A statement that touches a password keeps none of its quoted values:
    // the log must not hold a password in a readable or reversible form.
    static const QRegularExpression secretWord(QStringLiteral("pass|pwd|secret"), QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(secretWord)) {
        static const QRegularExpression literal(QStringLiteral("'(?:[^'\\\\]|''|\\\\.)*'"));
        sql.replace(literal, QStringLiteral("'***'"));
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
    return StrToHexUni(stamp + QLatin1Char('\t') + sql + QLatin1Char(';'));
}
