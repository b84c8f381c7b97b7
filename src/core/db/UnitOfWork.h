#pragma once
// Units of work: statements that stand or fall together, run in one
// transaction of a connection, and the answer to what the server holds when
// the connection fails.
//
// A deadlock (on a Galera cluster also a certification failure, which
// surfaces as a deadlock at COMMIT) has undone the whole unit on the server:
// the unit is run again from its start, a bounded number of times, after a
// short random wait. A lost connection or a time-out before COMMIT leaves
// nothing behind (an open transaction is never committed without COMMIT).
// At COMMIT it leaves the outcome open: the unit connects again, waits until
// the old server thread has ended (killing it), and looks for its marker, a
// row the unit wrote into `unit_marks` inside the transaction, so that it
// knows whether the server committed. Only when the server cannot be asked
// does the outcome stay unknown; the marker then stays, and RecheckUnit asks
// again later (a retry of the same work asks first, so that it recognises
// what it wrote).
//
//     const UnitResult r = RunUnitOfWork([&] { return step1() && step2(); });
//     switch (r.outcome) { Committed: …; NotCommitted: …; Unknown: … }
#include <QString>
#include <functional>
#include <optional>

class cMySQL;

enum class UnitOutcome {
    Committed,      // everything of the unit is on the server
    NotCommitted,   // nothing of it is
    Unknown,        // the server could not be asked (it did not answer)
};

struct UnitOptions {
    // The connection; the write connection (WriteDB) when none.
    cMySQL* db = nullptr;
    // Runs of the whole unit when deadlocks undo it: at least maxTries, and
    // more as long as timeLimitMs since the first run allows (on a cluster,
    // units that take numbers of the same series keep failing certification
    // for a while when several nodes write at once).
    int maxTries = 5;
    int timeLimitMs = 5000;
    int maxBackoffMs = 200;
    // With no marker (a database without the marker table, such as the
    // service's): answers, after the connection was settled, whether the
    // unit's own rows are on the server; nullopt when it cannot tell.
    std::function<std::optional<bool>()> probe;
};

struct UnitResult {
    UnitOutcome outcome = UnitOutcome::NotCommitted;
    // The failure that ended the unit (0: the body declined by itself, or
    // it committed); a deadlock that was retried away is not kept.
    long errNo = 0;
    QString errText;
    // The marker of the unit: RecheckUnit's argument after an unknown outcome.
    QString token;
    // Whether the unit met a lost connection or a time-out (before or at
    // COMMIT), also a connection that could not be made (ConnectionLost).
    bool connectionLost = false;
    // After an unknown outcome: asks the server again (the unit's marker, or
    // the write's probe), as PendingWrite does before a retry.
    std::function<UnitOutcome()> recheck;
    // An insert's unit whose key came with the answer that was lost
    // (RunInsertUnit): the key the server stored it under, once recheck has
    // found it stored; 0 before.
    std::function<long()> storedKey;

    bool committed() const { return outcome == UnitOutcome::Committed; }
    bool unknown() const { return outcome == UnitOutcome::Unknown; }
    // It went through without a failure and wrote nothing: a delete that
    // found its rows gone already (an earlier try whose answer was lost,
    // another user's delete).
    bool wroteNothing() const { return outcome == UnitOutcome::NotCommitted && errNo == 0 && !connectionLost; }
    // "Error n (text)", or "" without a failure.
    QString errorLine() const;
};

// While one lives, the connection does not box a lost connection or a
// deadlock: the caller tells them from its result (a unit of work, a read
// that says what it could not do).
class QuietBreaks {
public:
    explicit QuietBreaks(cMySQL& db);
    ~QuietBreaks();
    QuietBreaks(const QuietBreaks&) = delete;
    QuietBreaks& operator=(const QuietBreaks&) = delete;

private:
    cMySQL& m_db;
    bool m_was;
};

// Reads whose caller tells a lost connection itself, once, with its cause
// (UnitFailureText): `read` runs its statements on `db` and answers false
// when one failed. A lost connection of `db`, also one that cannot be made
// again, shows no box then, and the AppError a value-reading helper raises
// for it ends the read. Answers nothing when the read went through; else its
// failure as a unit reports one: connectionLost, or another failure, whose
// boxes have been shown (an exception for it goes on to the caller's trap).
std::optional<UnitResult> RunReads(cMySQL& db, const std::function<bool()>& read);

// RunReads on the reading connection, telling a lost connection with its
// cause, a blank line and `notDone` (what the command leaves undone).
// Answers false when it did; true when the read went through or failed
// otherwise (told by the failed statement's box).
bool ReadUnlessLost(const QString& notDone, const std::function<bool()>& read);

// While one lives, the reads of a cluster node's connection wait until the
// node has applied what the cluster committed before them (wsrep_sync_wait);
// the connection's own setting comes back afterwards. Nothing on a single
// server. ok() is false when the setting could not be made.
class CaughtUpReads {
public:
    explicit CaughtUpReads(cMySQL& db);
    ~CaughtUpReads();
    CaughtUpReads(const CaughtUpReads&) = delete;
    CaughtUpReads& operator=(const CaughtUpReads&) = delete;
    bool ok() const { return m_ok; }

private:
    cMySQL& m_db;
    QString m_before;   // the setting to give back; "" when none was changed
    bool m_ok = true;
};

// Runs body inside one transaction: body answers true to commit, false to
// undo (its statements report their own failures as ever; a lost connection
// or a deadlock shows no box, the caller tells the user from the result).
// body may run more than once (after a deadlock): it must start from the
// state it had before the unit; on a cluster node the runs after the first
// read what the node has caught up with (CaughtUpReads), so that a number
// another node took meanwhile is seen. An exception out of body undoes the unit; it
// reaches the caller unless it came from a statement of a broken
// transaction (a lost connection), which the result tells.
UnitResult RunUnitOfWork(const std::function<bool()>& body, const UnitOptions& options = {});

// A unit of one insert whose new key (its AUTO_INCREMENT value) the caller
// wants: `insert` sends the one INSERT and reads none of its answers. It goes
// out with the unit's opening, its marker and COMMIT in one request; the key
// comes back with the COMMIT's answer, and after a lost answer from the
// marker, which names it. An insert that adds no row is told NotCommitted
// (nothing is stored; errNo 0). key: the new key when Committed (0 while
// unknown: storedKey tells it once recheck finds the row stored).
UnitResult RunInsertUnit(const std::function<bool()>& insert, long* key, const UnitOptions& options = {});

// Asks the server again about a unit whose outcome was unknown.
UnitOutcome RecheckUnit(const QString& token, cMySQL* db = nullptr);

// A single write sent outside a transaction failed with a lost connection or
// a time-out: settles the connection (see cMySQL::settleDroppedConnection)
// and then asks probe whether the write's rows are on the server.
UnitOutcome SettleLostWrite(const std::function<std::optional<bool>()>& probe, cMySQL* db = nullptr);

// What a single write's probe answers once the connection is settled:
// whether the server holds what the write wrote; nullopt when it cannot tell.
using WriteProbe = std::function<std::optional<bool>()>;

// Probes by a count of `table`'s rows meeting `condition` on db (the write
// connection when none), read on a cluster node once it has caught up: held
// when there is such a row, gone when there is none (a delete's probe).
WriteProbe RowHeld(const QString& table, const QString& condition, cMySQL* db = nullptr);
WriteProbe RowGone(const QString& table, const QString& condition, cMySQL* db = nullptr);

// A single write outside a transaction (one statement, or an insert that
// numbers its code and tries again): `write` runs its statements on db (the
// write connection when none) and answers whether it wrote. A lost
// connection shows no box meanwhile (the caller tells it once, with its
// cause: TellWriteNotDone). Committed when it wrote; when it failed on a
// lost connection after it went out (WriteOutcomeOpen), what `probe` finds
// once the connection is settled (SettleLostWrite; Unknown without a probe);
// NotCommitted otherwise: it never went out (connectionLost with the cause),
// or it failed otherwise (the failed statement has shown its box) or wrote
// nothing (errNo 0).
UnitResult RunWrite(const std::function<bool()>& write, const WriteProbe& probe, cMySQL* db = nullptr);

// The one box of a write (or a unit) that did not go through: the notice of
// an unknown outcome of `work` when the server could not be asked
// (UnitUnknownText, a warning); else `text`, after its cause when the
// connection was lost (UnitFailureText), as information or, with warn, a
// warning.
void TellWriteNotDone(const UnitResult& r, const QString& text, const QString& work, bool warn = false);

// Where a new record's rows are, for the "still held" check of
// PendingWrite::before: the table (or tables joined) and the condition that
// names the record by the key it was stored under. Empty (no where): no check.
struct HeldRecord {
    QString from;
    std::function<QString(const QString& key)> where;
    explicit operator bool() const { return bool(where); }
};

// A write whose outcome was unknown (the server could not be asked), kept by
// its window so that the same entry saved again first asks the server:
// stored after all (the window takes it as saved, under what it was stored
// as, and goes on from there), not stored (the write runs again), or still
// unknown (told again). A retry thus never stores the entry twice.
class PendingWrite {
public:
    explicit PendingWrite(QString work) : m_work(std::move(work)) {}
    enum class Step { Run, Stored, StillUnknown, Gone };
    // Before the next write of the same entry. StillUnknown has been told:
    // the server could not be asked, or, for a new record, whether the record
    // is still there could not be read.
    // held, for a new record's entry: where the record the earlier save
    // stored is, under key(). Once the earlier save is found stored, a count
    // of its rows is read where the write went (the write connection), on a
    // cluster node once it has caught up, as the marker is read; a distinct
    // read host may not hold it yet. Stored is answered only for a record
    // that is there; one another user has deleted since is Gone, told with
    // the one text for another user's change (ChangedByOtherUserText):
    // nothing is pending any more, the window writes nothing now and shows
    // the entry as a new one, which its next save stores as such. A read that
    // fails is told once, with its cause, and NotSavedText: StillUnknown, the
    // earlier save stays known stored and the next save reads again.
    Step before(const HeldRecord& held = {});
    // After a write or unit whose outcome is unknown (told here), asked again
    // as r says; key: what the entry was stored under if the server holds it
    // (its code).
    void remember(const UnitResult& r, const QString& key = QString());
    // The end of a save of the entry: true when r committed (nothing is
    // pending any more); an unknown outcome is remembered as above (told);
    // any other failure is told with failText (TellWriteNotDone).
    bool settle(const UnitResult& r, const QString& failText, const QString& key = QString());
    void clear();
    bool active() const { return bool(m_recheck); }
    const QString& key() const { return m_key; }
    const QString& work() const { return m_work; }

    // What the write sent (its statement, or the entry's fields as text),
    // kept with it: a save after Stored compares the entry made now with it.
    void setSent(const QString& sent) { m_sent = sent; }
    const QString& sent() const { return m_sent; }

    // After Stored, for a window that holds one record: the entry made now
    // is the user's own. The same as was sent: told once that the earlier
    // save was stored (Same: nothing to write). Another: told so in a
    // question whether to write it over the stored record (Overwrite on Yes,
    // under key()); on No nothing is written and the next save asks again
    // (Keep).
    enum class Found { Same, Overwrite, Keep };
    Found storedAgain(const QString& sentNow);
    // Whether the save that just ended was answered Keep: the earlier entry
    // stands as stored, under key(), and the window shows it as the server
    // holds it (the user's No leaves no entry of their own on screen that the
    // server does not hold).
    bool kept() const { return m_kept; }

private:
    QString m_work, m_key, m_sent;
    bool m_kept = false;
    std::function<UnitOutcome()> m_recheck;
    // An insert's key the server is to tell (UnitResult::storedKey).
    std::function<long()> m_storedKey;
};

// The one judgement of a lost connection, for reads and writes alike:
// whether the last statement of db failed because its connection is not
// there — it was lost or timed out (2006, 2013), or could not be made again
// (2002, 2003, 2005, or any failed connect: the connection is not there).
bool ConnectionLost(const cMySQL& db);

// Whether the last statement of db, a write, failed on a lost connection
// after it went out to the server: it may have been carried out, and only
// asking the server tells (SettleLostWrite). A write whose connection could
// not be made sent nothing: nothing of it is on the server.
bool WriteOutcomeOpen(const cMySQL& db);

// The notice of an outcome the server could not be asked about: what was
// being done ("계산서 발행", …) and what the user may do.
QString UnitUnknownText(const QString& work);
// The notice of such an outcome found stored after all, once the server
// answered again (told once, before the window shows what it holds).
QString EarlierStoredText(const QString& work);

// A failure notice with its cause when the connection was lost (whose box
// the unit kept back): "Error n (text)", a blank line, then text; text alone
// otherwise (the failed statement has shown its own box).
QString UnitFailureText(const UnitResult& r, const QString& text);
