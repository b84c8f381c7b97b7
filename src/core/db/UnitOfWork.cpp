#include "core/db/UnitOfWork.h"

#include "core/db/ReadTrap.h"
#include "core/db/RowWrite.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/MsgBox.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <errmsg.h>

#include <memory>

namespace {

const long kDeadlock = 1213;

// The client library's numbers for a connection that is not there: none
// could be made (no server at the address or socket, the host refused it or
// is unknown), or it went away or was lost while a statement ran or waited
// (a time-out too).
bool isConnectionLoss(long errNo)
{
    switch (errNo) {
    case CR_CONNECTION_ERROR:    // 2002
    case CR_CONN_HOST_ERROR:     // 2003
    case CR_UNKNOWN_HOST:        // 2005
    case CR_SERVER_GONE_ERROR:   // 2006
    case CR_SERVER_LOST:         // 2013
        return true;
    default:
        return false;
    }
}

QString newToken() { return QUuid::createUuid().toString(QUuid::Id128); }

QString markerSql(const QString& token)
{
    return QStringLiteral("INSERT INTO unit_marks (token) VALUES ('") + token + QStringLiteral("')");
}

// An insert's unit, sent whole, has a shorter token: the marker that follows
// the insert appends the key the insert gave, and is written only when the
// insert added its row. After a lost answer the marker found tells both
// whether the row is stored and under which key.
const int kKeyedTokenLength = 20;

QString keyedMarkerSql(const QString& token)
{
    return QStringLiteral("INSERT INTO unit_marks (token) SELECT CONCAT('") + token
        + QStringLiteral("', LAST_INSERT_ID()) FROM DUAL WHERE ROW_COUNT() > 0");
}

// Reads a count on a node that has first caught up with every transaction
// the cluster committed before the read (on a single server: at once).
// nullopt when it could not be read (also when the node cannot catch up).
std::optional<bool> countAfterCatchUp(cMySQL& db, const QString& sql)
{
    const CaughtUpReads caughtUp(db);
    if (!caughtUp.ok()) return std::nullopt;
    RecordsetPtr rs = db.queryNoBox(sql);
    std::optional<bool> there;
    if (rs && !rs->isEOF()) there = rs->value(0).toLong() > 0;
    CloseRecordset(rs);
    return there;
}

// Settles the connection and answers whether the unit's marker is there.
// Only where the old server thread is known to have ended does a missing
// marker mean "not committed"; on another instance (a cluster's moved
// address) the marker shows a commit once the node has caught up, and its
// absence tells nothing.
// The key a keyed unit's marker names (0: none, the unit ran statement by
// statement and its caller has the key already); nullopt when the marker
// could not be read, -1 when there is none.
std::optional<long> keyedMarker(cMySQL& db, const QString& token)
{
    const CaughtUpReads caughtUp(db);
    if (!caughtUp.ok()) return std::nullopt;
    RecordsetPtr rs = db.queryNoBox(QStringLiteral("SELECT COUNT(*), MAX(token) FROM unit_marks WHERE token LIKE '") + token
                                    + QStringLiteral("%'"));
    std::optional<long> key;
    if (rs && !rs->isEOF()) key = rs->value(0).toLong() > 0 ? rs->value(1).mid(token.size()).toLong() : -1;
    CloseRecordset(rs);
    return key;
}

UnitOutcome askServer(cMySQL& db, const std::function<std::optional<bool>()>& probe, const QString& token,
                      long* key = nullptr)
{
    const int waitMs = qMax(1, db.timeout()) * 1000;
    const cMySQL::Settle settled = db.settleDroppedConnection(waitMs);
    if (settled == cMySQL::Settle::Failed) return UnitOutcome::Unknown;
    std::optional<bool> there;
    if (probe) {
        there = probe();
    } else if (key) {
        if (const std::optional<long> named = keyedMarker(db, token)) {
            there = *named >= 0;
            if (*named > 0) *key = *named;
        }
    } else {
        there = countAfterCatchUp(db, QStringLiteral("SELECT COUNT(*) FROM unit_marks WHERE token = '") + token
                                          + QLatin1Char('\''));
    }
    if (!there) return UnitOutcome::Unknown;
    if (*there) return UnitOutcome::Committed;
    return settled == cMySQL::Settle::Settled ? UnitOutcome::NotCommitted : UnitOutcome::Unknown;
}

void backOff(int attempt, int maxMs)
{
    const int cap = qBound(1, 10 << qMin(attempt, 5), qMax(maxMs, 1));
    QThread::msleep(QRandomGenerator::global()->bounded(cap + 1));
}

} // namespace

CaughtUpReads::CaughtUpReads(cMySQL& db) : m_db(db)
{
    if (!db.server().clusterNode()) return;
    RecordsetPtr was = db.queryNoBox(QStringLiteral("SELECT @@SESSION.wsrep_sync_wait"));
    if (db.err_no() != 0 || !was || was->isEOF()) {
        m_ok = false;
        return;
    }
    const long before = was->value(0).toLong();
    CloseRecordset(was);
    if (before & 1) return;   // reads wait already
    db.queryNoBox(QStringLiteral("SET SESSION wsrep_sync_wait = ") + QString::number(before | 1));
    if (db.err_no() != 0) {
        m_ok = false;
        return;
    }
    m_before = QString::number(before);
}

CaughtUpReads::~CaughtUpReads()
{
    if (!m_before.isEmpty() && m_db.isConnected())
        m_db.queryNoBox(QStringLiteral("SET SESSION wsrep_sync_wait = ") + m_before);
}

QuietBreaks::QuietBreaks(cMySQL& db) : m_db(db), m_was(db.quietBreaks()) { db.setQuietBreaks(true); }

QuietBreaks::~QuietBreaks() { m_db.setQuietBreaks(m_was); }

bool ConnectionLost(const cMySQL& db)
{
    const long errNo = db.err_no();
    return errNo != 0 && (isConnectionLoss(errNo) || !db.isConnected());
}

bool WriteOutcomeOpen(const cMySQL& db) { return db.statementSent() && ConnectionLost(db); }

std::optional<UnitResult> RunReads(cMySQL& db, const std::function<bool()>& read)
{
    UnitResult r;
    std::exception_ptr raised;
    {
        // The box of a connection that cannot be made again comes from the
        // connect itself: kept back until it is known whose failure it is.
        msg::BoxHold hold;
        bool ok = false;
        {
            const QuietBreaks quiet(db);
            try {
                ok = read();
            } catch (...) {
                raised = std::current_exception();
            }
        }
        if (ok) return std::nullopt;
        r.outcome = UnitOutcome::NotCommitted;
        r.errNo = db.err_no();
        r.errText = r.errNo ? db.err_description() : QString();
        r.connectionLost = ConnectionLost(db);
        if (r.connectionLost) {
            hold.discard();
            return r;
        }
    }
    if (raised) std::rethrow_exception(raised);
    return r;
}

bool ReadUnlessLost(const QString& notDone, const std::function<bool()>& read)
{
    const std::optional<UnitResult> failed = RunReads(ReadDB(), read);
    if (!failed || !failed->connectionLost) return true;
    ShowWarnMsg(UnitFailureText(*failed, notDone));
    return false;
}

QString UnitResult::errorLine() const
{
    if (errNo == 0) return QString();
    return QStringLiteral("Error %1 (%2)").arg(errNo).arg(errText);
}

namespace {

// A unit of work; with key, a unit of one insert whose new key is wanted
// (RunInsertUnit).
UnitResult runUnit(const std::function<bool()>& body, const UnitOptions& options, long* key)
{
    cMySQL& db = options.db ? *options.db : WriteDB();
    QuietBreaks quiet(db);
    // What the unit's statements would tell is told once it has ended.
    msg::BoxHold hold;
    UnitResult r;
    r.token = newToken();
    if (key) {
        r.token.truncate(kKeyedTokenLength);
        *key = 0;
    }
    const bool marked = !options.probe;
    const int tries = qMax(1, options.maxTries);
    QElapsedTimer clock;
    clock.start();
    // From the second run on (a cluster node only): the reads of a run wait
    // for the node to catch up; a lagging node would otherwise answer the
    // numbers that made the run fail, run after run.
    std::optional<CaughtUpReads> caughtUp;
    // The first run tries the body as a plan: its writes travel with the
    // unit's COMMIT in one request (cMySQL::beginUnit). A body that reads
    // back, or a write refused with an error its statement meets itself (a
    // numbering clash), runs again without one; any other refusal ends the
    // unit, told once from that request.
    bool plan = true;
    for (int attempt = 1;;) {
        r.errNo = 0;
        r.errText.clear();
        r.connectionLost = false;
        if (attempt >= 2 && !caughtUp) caughtUp.emplace(db);
        // Nothing goes out here: the opening and the marker ride with the
        // body's first request.
        db.beginUnit(marked ? markerSql(r.token) : QString(), plan,
                     marked && key ? keyedMarkerSql(r.token) : QString());
        bool ok = true;
        try {
            ok = body();
        } catch (...) {
            // A reading helper raises when its statement failed: on a
            // broken transaction (or a spoiled plan, whose statements fail
            // quietly) that is the unit's own matter; anything else goes on
            // to the caller's trap, undone.
            if (!db.transactionBroken() && !db.planSpoiled()) {
                db.rollback();
                throw;
            }
            ok = false;
        }
        // An insert sent on its own has answered already: a row it did not
        // add leaves nothing to commit.
        const bool collected = db.writesCollected();
        if (key && ok && !collected && !db.planSpoiled()) {
            if (db.affected_rows() > 0) *key = db.insert_id();
            else ok = false;
        }
        if (!db.planSpoiled() && ok && db.commit()) {
            r.outcome = UnitOutcome::Committed;
            if (key && collected) {
                // Sent with its COMMIT: its answers came with the COMMIT's.
                // An insert that added no row has left no marker either.
                const cMySQL::WriteAnswer a = db.committedWrite();
                if (a.rows <= 0) r.outcome = UnitOutcome::NotCommitted;
                else *key = a.id;
            }
            return r;
        }
        if (db.planSpoiled()) {
            // Nothing of the planned run stays on the server: the body runs
            // again, meeting each answer as it comes.
            db.rollback();
            hold.discard();
            plan = false;
            continue;
        }
        // What ended the unit: the failure of its last statement (a broken
        // transaction keeps the one that broke it, a failed COMMIT its own);
        // none when the body declined by itself.
        r.errNo = db.err_no();
        r.errText = r.errNo ? db.err_description() : QString();
        r.connectionLost = ConnectionLost(db);
        // A COMMIT that went out and lost its answer may or may not have been
        // carried out.
        const bool commitOpen = ok && WriteOutcomeOpen(db);
        // A connection that could not be made for the unit's first request:
        // the caller tells it, with its cause, in its own words.
        if (r.connectionLost && db.unitNeverSent()) hold.discard();
        db.rollback();
        if (r.errNo == kDeadlock && (attempt < tries || clock.elapsed() < options.timeLimitMs)) {
            backOff(attempt, options.maxBackoffMs);
            hold.discard();
            ++attempt;
            continue;
        }
        if (commitOpen) {
            // The key of an insert sent with its COMMIT is the marker's to tell.
            r.outcome = askServer(db, options.probe, r.token, marked ? key : nullptr);
            if (r.unknown()) {
                cMySQL* c = options.db;
                const QString token = r.token;
                const WriteProbe probe = options.probe;
                if (key && marked) {
                    auto found = std::make_shared<long>(*key);
                    r.recheck = [c, token, found] {
                        cMySQL& conn = c ? *c : WriteDB();
                        if (conn.inTransaction()) return UnitOutcome::Unknown;
                        return askServer(conn, {}, token, found.get());
                    };
                    r.storedKey = [found] { return *found; };
                } else {
                    r.recheck = [c, token, probe] {
                        return probe ? SettleLostWrite(probe, c) : RecheckUnit(token, c);
                    };
                }
            }
            return r;
        }
        // Without COMMIT the server has kept nothing (a deadlock or another
        // failure at COMMIT is the server's refusal of it, and a COMMIT that
        // could not go out was never carried out).
        r.outcome = UnitOutcome::NotCommitted;
        return r;
    }
}

} // namespace

UnitResult RunUnitOfWork(const std::function<bool()>& body, const UnitOptions& options)
{
    return runUnit(body, options, nullptr);
}

UnitResult RunInsertUnit(const std::function<bool()>& insert, long* key, const UnitOptions& options)
{
    long local = 0;
    return runUnit(insert, options, key ? key : &local);
}

UnitOutcome RecheckUnit(const QString& token, cMySQL* db)
{
    cMySQL& c = db ? *db : WriteDB();
    if (c.inTransaction()) return UnitOutcome::Unknown;
    return askServer(c, {}, token);
}

UnitOutcome SettleLostWrite(const std::function<std::optional<bool>()>& probe, cMySQL* db)
{
    cMySQL& c = db ? *db : WriteDB();
    return askServer(c, probe, QString());
}

namespace {

WriteProbe countProbe(const QString& table, const QString& condition, cMySQL* db, bool held)
{
    cMySQL* c = db ? db : &WriteDB();
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + condition;
    return [c, sql, held]() -> std::optional<bool> {
        const std::optional<bool> there = countAfterCatchUp(*c, sql);
        if (!there) return std::nullopt;
        return *there == held;
    };
}

} // namespace

WriteProbe RowHeld(const QString& table, const QString& condition, cMySQL* db)
{
    return countProbe(table, condition, db, true);
}

WriteProbe RowGone(const QString& table, const QString& condition, cMySQL* db)
{
    return countProbe(table, condition, db, false);
}

UnitResult RunWrite(const std::function<bool()>& write, const WriteProbe& probe, cMySQL* db)
{
    cMySQL& c = db ? *db : WriteDB();
    UnitResult r;
    // A connection that could not be made again shows its box at the
    // connect: kept back until it is known whose failure it is.
    msg::BoxHold hold;
    bool wrote = false;
    {
        const QuietBreaks quiet(c);
        wrote = write();
    }
    if (wrote) {
        r.outcome = UnitOutcome::Committed;
        return r;
    }
    r.errNo = c.err_no();
    r.errText = r.errNo ? c.err_description() : QString();
    r.connectionLost = ConnectionLost(c);
    r.outcome = UnitOutcome::NotCommitted;
    if (!r.connectionLost) return r;
    hold.discard();
    // Only a write that went out may have been carried out.
    if (!WriteOutcomeOpen(c)) return r;
    r.outcome = probe ? SettleLostWrite(probe, &c) : UnitOutcome::Unknown;
    // Asking a server that has gone shows nothing: the caller tells it.
    hold.discard();
    if (r.unknown() && probe) r.recheck = [probe, db] { return SettleLostWrite(probe, db); };
    return r;
}

void TellWriteNotDone(const UnitResult& r, const QString& text, const QString& work, bool warn)
{
    if (r.unknown()) {
        ShowWarnMsg(UnitUnknownText(work));
        return;
    }
    const QString told = UnitFailureText(r, text);
    if (warn) ShowWarnMsg(told);
    else ShowInfoMsg(told);
}

namespace {

// Whether the record a new record's earlier save stored is still there: read
// on the write connection, where the save went, once a cluster node has
// caught up. A read that fails is told once, with its cause; nullopt then.
std::optional<bool> recordHeld(const HeldRecord& held, const QString& key)
{
    cMySQL& db = WriteDB();
    std::optional<bool> there;
    {
        // A connection that cannot be made again shows its box at the
        // connect: told here instead, once.
        msg::BoxHold hold;
        there = countAfterCatchUp(db, QStringLiteral("SELECT COUNT(*) FROM ") + held.from + QStringLiteral(" WHERE ")
                                          + held.where(key));
        hold.discard();
    }
    if (!there) {
        UnitResult failed;
        failed.errNo = db.err_no();
        failed.errText = failed.errNo ? db.err_description() : QString();
        ShowWarnMsg(failed.errNo ? failed.errorLine() + QStringLiteral("\r\n\r\n") + NotSavedText() : NotSavedText());
    }
    return there;
}

} // namespace

PendingWrite::Step PendingWrite::before(const HeldRecord& held)
{
    m_kept = false;
    if (!m_recheck) return Step::Run;
    UnitOutcome outcome = UnitOutcome::Unknown;
    {
        // A server still out of reach is told once, below.
        msg::BoxHold hold;
        outcome = m_recheck();
        hold.discard();
    }
    switch (outcome) {
    case UnitOutcome::Committed:
        if (m_storedKey) {
            if (const long key = m_storedKey(); key > 0) m_key = QString::number(key);
            m_storedKey = nullptr;
        }
        if (held) {
            // Known stored from here on, should the read of the record fail.
            m_recheck = [] { return UnitOutcome::Committed; };
            const std::optional<bool> there = recordHeld(held, m_key);
            if (!there) return Step::StillUnknown;
            if (!*there) {
                clear();
                ShowChangedByOtherUser();
                return Step::Gone;
            }
        }
        m_recheck = nullptr;
        return Step::Stored;
    case UnitOutcome::NotCommitted: clear(); return Step::Run;
    case UnitOutcome::Unknown: break;
    }
    ShowWarnMsg(UnitUnknownText(m_work));
    return Step::StillUnknown;
}

void PendingWrite::remember(const UnitResult& r, const QString& key)
{
    m_key = key;
    m_kept = false;
    m_recheck = r.recheck;
    m_storedKey = r.storedKey;
    ShowWarnMsg(UnitUnknownText(m_work));
}

bool PendingWrite::settle(const UnitResult& r, const QString& failText, const QString& key)
{
    switch (r.outcome) {
    case UnitOutcome::Committed: clear(); return true;
    case UnitOutcome::Unknown: remember(r, key); return false;
    case UnitOutcome::NotCommitted: break;
    }
    TellWriteNotDone(r, failText, m_work);
    return false;
}

void PendingWrite::clear()
{
    m_recheck = nullptr;
    m_storedKey = nullptr;
    m_key.clear();
    m_kept = false;
}

PendingWrite::Found PendingWrite::storedAgain(const QString& sentNow)
{
    if (sentNow == m_sent) {
        ShowInfoMsg(EarlierStoredText(m_work));
        return Found::Same;
    }
    if (AskYesNo(EarlierStoredText(m_work) + QStringLiteral("\r\n\r\n")
                 + QStringLiteral("저장된 자료를 지금 입력한 내용으로 수정하시겠습니까?"))
        == msg::vbYes)
        return Found::Overwrite;
    // Known stored: the next save asks the user again, not the server.
    m_recheck = [] { return UnitOutcome::Committed; };
    m_kept = true;
    return Found::Keep;
}

QString UnitUnknownText(const QString& work)
{
    return QStringLiteral("데이터베이스 서버가 응답하지 않아 %1 작업이 저장되었는지 확인하지 못했습니다.\r\n\r\n"
                          "서버가 다시 응답하면 자료를 다시 조회하여 저장 여부를 확인하세요.")
        .arg(work);
}

QString EarlierStoredText(const QString& work)
{
    return QStringLiteral("데이터베이스 서버가 응답하지 않아 확인하지 못했던 %1 작업은 저장되어 있습니다.").arg(work);
}

QString UnitFailureText(const UnitResult& r, const QString& text)
{
    if (!r.connectionLost || r.errNo == 0) return text;
    return r.errorLine() + QStringLiteral("\r\n\r\n") + text;
}
