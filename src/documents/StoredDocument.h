#pragma once
// A document as a window has it from the database: which document (its code),
// the revision it was loaded at, and its changes as units of work that write
// only while the stored document is still the one loaded. No widgets: the
// windows call it, tests drive it directly.
//
// Every change — a line inserted, updated or deleted (with the lines behind a
// deleted line moved up), header columns written, the whole document
// deleted — runs in one unit of work whose first statement raises the
// header's revision where it still is the one loaded ("UPDATE … SET rev =
// rev + 1 WHERE code = … AND ident = … AND rev = …"). The identity `ident`
// names the document for good: once a document is deleted its code is given
// again to the next one (numbered from zero again), never its identity, so a
// window that still shows the deleted one never writes into the new one.
// That statement locks the header row,
// so two changes of one document on one server come one after the other, and
// on a cluster the changes of two nodes write the same row and cannot both
// commit (the one that fails certification runs again and then finds the
// revision moved). A document another user has changed or deleted meanwhile
// is not written at all (Stale): the window tells ChangedByOtherUserText and
// loads the document again. Lines are named by their number in the document
// the window loaded, which that revision vouches for.
//
// The figures a header keeps beside its lines (an estimate's total, the
// statement balance that follows its lines, an invoice's blank count) are
// computed from the stored lines inside the same unit (setFigures). Where
// they move by the change of the lines' sums (an estimate's total), a line's
// update reads first the header row joined with its lines, all locked
// (SELECT … FOR UPDATE): the lines' sums and that line as the server holds
// them once the header's lock is held, and checks the identity and
// revision it finds; the line is written, then the figures go with the
// revision raised in one statement that still names the revision loaded: no
// read after a write.
//
// A change whose outcome stays unknown (the server could not be asked) is
// remembered: before the next change the server is asked again; until the
// answer is known nothing more is written. Where the answer leaves the
// window showing anything but the stored document (the earlier change was
// not stored, or it was a delete), the new change is not made either: the
// window tells both and loads the document again (EarlierChangeText).
//
// Other writes of a header row — a statement linked to an invoice or set
// free again, an issue mark, the buyer's acceptance — raise its revision as
// well ("rev = rev + 1") and name the row by its code and identity, so that
// a window that loaded the document before is refused and nothing lands on
// a document made later under the same code. Such a write is one statement
// that also names the revision it was checked at (WriteHeaderRow); the
// window whose document it is takes the new revision.
//
// What leaves the program for a document (a paper, an e-issue) is read as
// stored, and only while the document is the one the window loaded
// (readAsLoaded): the reads, then one statement that finds the revision
// still the one loaded. A revision only ever rises, so what was read between
// the load and that statement is the loaded revision's. Right before it goes
// out, the same statement checks again (StillAsLoaded); the mark the issue
// leaves is written at the revision checked and tells when another user's
// change landed in between (HeaderWrite::Overtaken). A read writes nothing
// and runs without a unit of work or its marker.
#include "core/db/MasterRefs.h"
#include "core/db/Recordset.h"
#include "core/db/RowWrite.h"
#include "core/db/UnitOfWork.h"
#include "core/text/Decimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace documents {

// The tables of a kind of document.
struct DocumentTables {
    QString header;     // "sale_m"
    QString lines;      // "sale_d"
    QString lineCode;   // the column of a line naming its header: "code", "mcode"
    bool renumber;      // deleting a line moves the lines behind it up
    bool lineTax;       // the lines carry a VAT column "tax"
};
const DocumentTables& StatementTables();
const DocumentTables& TaxInvoiceTables();
const DocumentTables& EstimateTables();

// Columns with the SQL literals they are set to (CnvSQLData'd text in
// apostrophes, or a plain number).
using ColumnValues = QList<QPair<QString, QString>>;

// The sums of the stored lines, read inside a change.
struct LineSums {
    std::optional<Decimal> supply;   // SUM(amount); nullopt beyond Decimal's range
    std::optional<Decimal> tax;      // SUM(tax); 0 for lines without VAT
    // supply + tax, when both and their sum have at most 15 integer digits.
    std::optional<Decimal> total() const;
};

// What became of a change.
enum class Change {
    Done,      // committed
    Stale,     // the document is no longer the one loaded (changed, deleted): nothing written
    Refused,   // the change itself was refused (a figure too large, told): nothing written
    Failed,    // a statement failed or the connection was lost before COMMIT: nothing written
    Unknown,   // the server could not be asked whether it committed (told by the caller)
    Reload,    // an earlier change whose outcome was unknown did go through: nothing written now,
               // the document is to be loaded again
    Dropped,   // an earlier change whose outcome was unknown did not go through: nothing written
               // now, the document is to be loaded again
};

struct ChangeResult {
    Change outcome = Change::Failed;
    UnitResult unit;
    long seq = 0;   // the line number an insert took
    bool earlierDelete = false;   // Reload, Dropped: the earlier change was a delete
    bool done() const { return outcome == Change::Done; }
};

// What became of an earlier change whose outcome was unknown (Reload:
// stored; Dropped: not stored), and that the change just asked for was not
// made: the document is loaded again.
QString EarlierChangeText(const ChangeResult& r);

// The failure of a paper's read of its document as stored: nothing printed.
QString PaperNotReadText();

// A document as a window or a list loaded it: its code, identity and revision.
struct LoadedDocument {
    QString code;
    qint64 ident = 0;
    long rev = 0;
    bool operator==(const LoadedDocument&) const = default;
};

// What a write of a header row beside the document's own changes does when
// another user has changed the document since it was loaded (a document that
// is gone is never written: the write names its identity).
enum class IfChanged {
    Refuse,   // nothing is written: the user acted on what the window showed
    Write,    // written all the same: it records what happened to that
              // document (an issue's mark, the buyer's acceptance)
};

class StoredDocument {
public:
    explicit StoredDocument(const DocumentTables& tables);

    const DocumentTables& tables() const { return m_tables; }
    const QString& code() const { return m_code; }
    bool isNew() const { return m_code.isEmpty(); }
    long revision() const { return m_rev; }
    qint64 identity() const { return m_ident; }
    LoadedDocument loaded() const { return {m_code, m_ident, m_rev}; }

    // A new document: nothing loaded, nothing pending.
    void clear();
    // Reads the revision of document `code`, before the window reads its
    // header and lines (a change committed in between makes the window's next
    // change Stale, never a write over lines it did not see). Missing: no such
    // document; Failed: the read failed (quietly when asked: the window keeps
    // what it shows). Found and Missing forget a change pending.
    enum class Read { Found, Missing, Failed };
    // With an identity: Missing unless the document of that code is still
    // the one of that identity.
    Read load(const QString& code, bool quiet = false, qint64 ident = 0);
    // A document this window has just created (its header at revision 0),
    // with the identity the header was given (HeaderIdentity).
    void created(const QString& code, qint64 ident);

    // The header's figures kept beside its lines: answers the SET list
    // ("amount = 1200") from the stored header row (after the change's own
    // writes; before them for a line's update with the sums before) and the
    // stored lines' sums after the change (and before it, when asked for:
    // else none), "" for none, nullopt to refuse the change (the reason
    // told, held until the unit has ended).
    using Figures =
        std::function<std::optional<QString>(const Recordset& header, const LineSums* before, const LineSums& after)>;
    void setFigures(Figures figures, bool sumsBefore = false)
    {
        m_figures = std::move(figures);
        m_sumsBefore = sumsBefore;
    }

    // ---- changes, each one unit of work ----------------------------------------
    // Inserts line `seq` (0: one above the highest) with the values (the code
    // and seq columns are added), while the masters named exist.
    ChangeResult insertLine(long seq, const ColumnValues& values, const QList<MasterRef>& refs = {});
    // Updates line `seq`; Stale when it is not there or a master named is gone.
    ChangeResult updateLine(long seq, const ColumnValues& values, const QList<MasterRef>& refs = {});
    // Deletes line `seq` (and moves the lines behind it up where the kind does).
    ChangeResult deleteLine(long seq);
    // Writes header columns; Stale when a master named is gone. The figures
    // are computed again only when asked (a column they are made from).
    ChangeResult updateHeader(const ColumnValues& values, const QList<MasterRef>& refs = {}, bool figures = false);
    // Deletes the document (its lines go with it), then runs alsoDo (the links
    // that go with it) in the same unit.
    ChangeResult deleteDocument(const std::function<bool()>& alsoDo = {});
    // Any change: `write` runs after the revision check and answers Done to go on.
    ChangeResult change(const std::function<RowWrite()>& write);
    // Reads what leaves the program for this document (a paper, an e-issue)
    // as stored: `read` runs on the write connection (the one a change
    // meets), outside any unit of work, and answers false when a read
    // failed; then one statement finds the document still the one loaded
    // (code, identity, revision). Nothing is written. Done, Stale (changed
    // or gone: what was read is dropped), Failed (a statement failed; the
    // cause in `unit`), or what an earlier change whose outcome was unknown
    // leaves (Unknown, Reload, Dropped).
    ChangeResult readAsLoaded(const std::function<bool()>& read);
    // A change of this document made by another unit of work or statement
    // that checked the revision loaded and raised it by one (the statement
    // shown made into an invoice, an issue's mark): the document takes it.
    void raisedByOne()
    {
        ++m_rev;
        m_stored.reset();
    }

    // After a change: the stored header row as the figures saw it (empty when
    // the kind keeps no figures, or the document was deleted).
    const RecordsetPtr& storedHeader() const { return m_stored; }
    // Whether a change whose outcome is unknown waits to be asked about.
    bool pending() const { return !m_pendingToken.isEmpty(); }

private:
    enum class Op { Insert, Update, Delete, Header, Whole, Other };
    // lineValues: the change of line `seq` writes those values.
    ChangeResult run(Op op, long seq, const std::function<RowWrite()>& write, bool figures = true,
                     const ColumnValues* lineValues = nullptr);
    // Before a change: the unknown outcome of the last one asked about.
    std::optional<Change> settlePending(Op op, long seq, bool& insertIsUpdate, bool& earlierDelete);
    RowWrite applyFigures(const LineSums* before);
    // The stored lines' sums (and the header row, when asked for).
    RowWrite readSums(LineSums& sums, RecordsetPtr* header);
    // Before line `seq` is written with `values`: the header row, locked,
    // and the sums of the stored lines before and after that write. Gone
    // when the document is not the one loaded or has no such line.
    RowWrite readForLineUpdate(long seq, const ColumnValues& values, LineSums& before, LineSums& after,
                               RecordsetPtr& header);
    QString whereCode() const;

    const DocumentTables& m_tables;
    QString m_code;
    long m_rev = 0;
    qint64 m_ident = 0;
    Figures m_figures;
    bool m_sumsBefore = false;
    RecordsetPtr m_stored;
    // The change whose outcome is unknown: its marker, the revision the
    // document has if it committed, what it did.
    QString m_pendingToken;
    long m_pendingRev = 0;
    Op m_pendingOp = Op::Other;
    long m_pendingSeq = 0;
};

// The values of a line's columns as a SET list: "a = 1, b = 'x'".
QString SetList(const ColumnValues& values);

// " WHERE code = '…' AND ident = …": a header row named by its identity.
QString WhereDocument(const QString& code, qint64 ident);

// What became of a write of a header row beside the document's own changes.
enum class HeaderWrite {
    Done,        // written on the document as it was checked
    Overtaken,   // written (IfChanged::Write), though another user had changed
                 // the document since it was checked
    Gone,        // nothing written: no such document, or (IfChanged::Refuse)
                 // one changed since it was checked
    Failed,      // nothing written: the statement failed (its box shown, or
                 // the connection lost)
    Unknown,     // the connection was lost and the server could not be asked
};

// Writes the header row of document `checked` (named by code and identity)
// in one statement: `set` ("etax = 7"), its revision raised, while the row
// also meets `condition` (" AND admission <> 2", or ""). The revision the
// document was checked at is checked.rev (the window's own when `shown` is
// that document; none when below 0): while the row still has it, Done and
// the window's document takes the new revision; otherwise nothing is written
// (Refuse: Gone) or the row is written all the same (Write: Overtaken) — a
// record of what happened to that document (an issue's mark, the buyer's
// acceptance). `written` is a condition that holds on the row once this
// write is there ("etax = 7"): it settles a write whose answer was lost. A
// deadlock (a cluster's certification failure) is tried again.
HeaderWrite WriteHeaderRow(const DocumentTables& tables, LoadedDocument checked, const QString& set, IfChanged ifChanged,
                           StoredDocument* shown, const QString& condition, const QString& written);

// Whether every document is still stored as loaded (code, identity,
// revision), in one statement: Done, Stale (one changed or gone), Failed
// (the cause in `unit`).
ChangeResult StillAsLoaded(const DocumentTables& tables, const QList<LoadedDocument>& docs);

// The identity of the header of `code`, read on the program's connection
// (inside the unit that inserted it, it is that header's); 0 when none.
qint64 HeaderIdentity(const DocumentTables& tables, const QString& code);

} // namespace documents
