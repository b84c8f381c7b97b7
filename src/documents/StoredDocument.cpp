#include "documents/StoredDocument.h"

#include "core/db/AmountLimit.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"

#include <QStringList>

namespace documents {

namespace {

const long kDuplicate = 1062;

QString q(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

// A write's rows: Done for some, Gone for none, Failed when it failed (its
// box held by the unit). A duplicate line number is a document that is not
// as loaded: Gone.
RowWrite rowsWritten(const QString& sql)
{
    long rows = 0;
    if (SQLExecuteQuiet(sql, {kDuplicate}, &rows)) return rows > 0 ? RowWrite::Done : RowWrite::Gone;
    return WriteDB().err_no() == kDuplicate ? RowWrite::Gone : RowWrite::Failed;
}

// The revision of the header row (code, ident), read with the row's lock
// inside a unit: Done, Gone (no such row), Failed.
RowWrite lockedRevision(const DocumentTables& tables, const QString& code, qint64 ident, long& rev)
{
    RecordsetPtr rs;
    if (GetRecordset(rs, QStringLiteral("SELECT rev FROM ") + tables.header + WhereDocument(code, ident) + QStringLiteral(" FOR UPDATE"))
            < 0
        || !rs)
        return RowWrite::Failed;
    if (rs->isEOF()) return RowWrite::Gone;
    rev = long(LeadingNumber(rs->value(0)));
    return RowWrite::Done;
}

// The header row is locked while the document is as loaded: Done, Gone
// (changed or gone), Failed.
RowWrite lockedAsLoaded(const DocumentTables& tables, const LoadedDocument& doc)
{
    long rev = 0;
    const RowWrite locked = lockedRevision(tables, doc.code, doc.ident, rev);
    return locked == RowWrite::Done && rev != doc.rev ? RowWrite::Gone : locked;
}

// A unit that reads under the locks and writes nothing: Done when `read`
// found its rows (Done), Stale when a document was not as loaded (Gone),
// Failed when a statement or the connection failed.
Change readOnlyUnit(const std::function<RowWrite()>& read, UnitResult& unit)
{
    RowWrite found = RowWrite::Failed;
    unit = RunUnitOfWork([&] {
        found = read();
        // Nothing to keep: the locks end with the unit.
        return false;
    });
    if (unit.errNo != 0 || unit.connectionLost) return Change::Failed;
    return found == RowWrite::Done ? Change::Done : found == RowWrite::Gone ? Change::Stale : Change::Failed;
}

} // namespace

const DocumentTables& StatementTables()
{
    static const DocumentTables t{QStringLiteral("sale_m"), QStringLiteral("sale_d"), QStringLiteral("code"), true, true};
    return t;
}

const DocumentTables& TaxInvoiceTables()
{
    static const DocumentTables t{QStringLiteral("taxlist_m"), QStringLiteral("taxlist_d"), QStringLiteral("code"), true, true};
    return t;
}

const DocumentTables& EstimateTables()
{
    static const DocumentTables t{QStringLiteral("estimate_m"), QStringLiteral("estimate_d"), QStringLiteral("mcode"), false,
                                  false};
    return t;
}

std::optional<Decimal> LineSums::total() const
{
    if (!supply || !tax) return std::nullopt;
    DecimalSum sum;
    sum += *supply;
    sum += *tax;
    if (!sum.fitsDecimal() || !AmountFits(sum.value())) return std::nullopt;
    return sum.value();
}

QString SetList(const ColumnValues& values)
{
    QStringList sets;
    for (const auto& [column, literal] : values) sets << column + QStringLiteral(" = ") + literal;
    return sets.join(QStringLiteral(", "));
}

QString EarlierChangeText(const ChangeResult& r)
{
    const QString work = r.earlierDelete ? QStringLiteral("삭제") : QStringLiteral("저장");
    const QString fate = r.outcome == Change::Reload ? QStringLiteral("처리되어 있습니다.") : QStringLiteral("처리되지 않았습니다.");
    return QStringLiteral("앞서 데이터베이스 서버가 응답하지 않았던 %1 작업은 확인 결과 %2\r\n\r\n"
                          "방금 입력한 내용은 저장하지 않았습니다. 저장된 자료를 다시 불러옵니다.")
        .arg(work, fate);
}

QString WhereDocument(const QString& code, qint64 ident)
{
    return QStringLiteral(" WHERE code = ") + q(code) + QStringLiteral(" AND ident = ") + QString::number(ident);
}

RowWrite WriteHeaderRow(StoredDocument* shown, const QString& code, qint64 ident, const std::function<RowWrite()>& write,
                        IfChanged ifChanged)
{
    if (!shown || shown->isNew() || shown->code() != code || shown->identity() != ident) return write();
    switch (shown->alongside(write, ifChanged).outcome) {
    case Change::Done: return RowWrite::Done;
    case Change::Stale: return RowWrite::Gone;
    default: return RowWrite::Failed;
    }
}

Change StillAsLoaded(const DocumentTables& tables, const QList<LoadedDocument>& docs)
{
    UnitResult unit;
    return readOnlyUnit(
        [&] {
            for (const LoadedDocument& d : docs)
                if (const RowWrite locked = lockedAsLoaded(tables, d); locked != RowWrite::Done) return locked;
            return RowWrite::Done;
        },
        unit);
}

qint64 HeaderIdentity(const DocumentTables& tables, const QString& code)
{
    return GetSQLResult(QStringLiteral("SELECT ident FROM ") + tables.header + QStringLiteral(" WHERE code = ") + q(code)).toLongLong();
}

StoredDocument::StoredDocument(const DocumentTables& tables) : m_tables(tables) {}

void StoredDocument::clear()
{
    m_code.clear();
    m_rev = 0;
    m_ident = 0;
    m_stored.reset();
    m_pendingToken.clear();
}

StoredDocument::Read StoredDocument::load(const QString& code, bool quiet, qint64 ident)
{
    QString sql = QStringLiteral("SELECT rev, ident FROM ") + m_tables.header + QStringLiteral(" WHERE code = ") + q(code);
    if (ident > 0) sql += QStringLiteral(" AND ident = ") + QString::number(ident);
    cMySQL& db = ReadDB();
    RecordsetPtr rs = quiet ? db.queryNoBox(sql) : db.query(sql);
    if (!rs) return Read::Failed;
    m_stored.reset();
    m_pendingToken.clear();
    if (rs->isEOF()) {
        m_code.clear();
        m_rev = 0;
        m_ident = 0;
        return Read::Missing;
    }
    m_code = code;
    m_rev = long(LeadingNumber(rs->value(0)));
    m_ident = rs->value(1).toLongLong();
    return Read::Found;
}

void StoredDocument::created(const QString& code, qint64 ident)
{
    clear();
    m_code = code;
    m_ident = ident;
}

QString StoredDocument::whereCode() const { return QStringLiteral(" WHERE code = ") + q(m_code); }

std::optional<Change> StoredDocument::settlePending(Op op, long seq, bool& insertIsUpdate, bool& earlierDelete)
{
    insertIsUpdate = false;
    earlierDelete = m_pendingOp == Op::Delete || m_pendingOp == Op::Whole;
    if (m_pendingToken.isEmpty()) return std::nullopt;
    switch (RecheckUnit(m_pendingToken)) {
    case UnitOutcome::Unknown: return Change::Unknown;
    case UnitOutcome::NotCommitted:
        // The window shows the earlier change, which the database does not
        // hold: nothing more is written before the document is shown as stored.
        m_pendingToken.clear();
        return Change::Dropped;
    case UnitOutcome::Committed: break;
    }
    m_pendingToken.clear();
    m_rev = m_pendingRev;
    // The earlier insert of the same line stored it: this save writes the
    // line as it is now. An update or a header write shows already what the
    // window holds; anything else leaves the window showing another document.
    if (m_pendingOp == Op::Insert && op == Op::Insert && seq > 0 && seq == m_pendingSeq) {
        insertIsUpdate = true;
        return std::nullopt;
    }
    if (m_pendingOp == Op::Update || m_pendingOp == Op::Header) return std::nullopt;
    return Change::Reload;
}

RowWrite StoredDocument::readSums(LineSums& sums, RecordsetPtr* header)
{
    const QString from = QStringLiteral(" FROM %1 WHERE %2 = %3").arg(m_tables.lines, m_tables.lineCode, q(m_code));
    QString sql = QStringLiteral("SELECT (SELECT COALESCE(SUM(amount), 0)") + from + QStringLiteral(") AS sum_supply, ");
    sql += m_tables.lineTax ? QStringLiteral("(SELECT COALESCE(SUM(tax), 0)") + from + QStringLiteral(") AS sum_tax")
                            : QStringLiteral("0 AS sum_tax");
    if (header) sql += QStringLiteral(", h.* FROM ") + m_tables.header + QStringLiteral(" AS h WHERE h.code = ") + q(m_code);
    RecordsetPtr rs;
    if (GetRecordset(rs, sql) < 0 || !rs) return RowWrite::Failed;
    if (rs->isEOF()) return RowWrite::Gone;
    sums.supply = Decimal::parse(rs->value(0));
    sums.tax = Decimal::parse(rs->value(1));
    if (header) *header = rs;
    return RowWrite::Done;
}

RowWrite StoredDocument::applyFigures(const LineSums* before)
{
    LineSums after;
    RecordsetPtr header;
    const RowWrite read = readSums(after, &header);
    if (read != RowWrite::Done) return read;
    m_stored = header;
    const std::optional<QString> set = m_figures(*header, before, after);
    if (!set) return RowWrite::Refused;
    if (set->isEmpty()) return RowWrite::Done;
    return UpdateFoundRows(QStringLiteral("UPDATE ") + m_tables.header + QStringLiteral(" SET ") + *set + whereCode());
}

ChangeResult StoredDocument::run(Op op, long seq, const std::function<RowWrite()>& write, bool figures)
{
    ChangeResult out;
    out.seq = seq;
    if (m_code.isEmpty()) {
        out.outcome = Change::Stale;
        return out;
    }
    bool insertIsUpdate = false;   // (settled by insertLine before it comes here)
    if (const std::optional<Change> early = settlePending(op, seq, insertIsUpdate, out.earlierDelete)) {
        out.outcome = *early;
        return out;
    }
    RowWrite ended = RowWrite::Done;
    const UnitResult u = RunUnitOfWork([&] {
        m_stored.reset();
        ended = UpdateFoundRows(QStringLiteral("UPDATE ") + m_tables.header + QStringLiteral(" SET rev = rev + 1") + whereCode()
                                + QStringLiteral(" AND ident = ") + QString::number(m_ident) + QStringLiteral(" AND rev = ")
                                + QString::number(m_rev));
        if (ended != RowWrite::Done) return false;
        const bool withFigures = m_figures && figures;
        LineSums before;
        if (withFigures && m_sumsBefore && (ended = readSums(before, nullptr)) != RowWrite::Done) return false;
        ended = write();
        if (ended == RowWrite::Done && withFigures) ended = applyFigures(m_sumsBefore ? &before : nullptr);
        return ended == RowWrite::Done;
    });
    out.unit = u;
    switch (u.outcome) {
    case UnitOutcome::Committed:
        out.outcome = Change::Done;
        if (op == Op::Whole) clear();
        else ++m_rev;
        return out;
    case UnitOutcome::Unknown:
        out.outcome = Change::Unknown;
        m_stored.reset();
        m_pendingToken = u.token;
        m_pendingRev = m_rev + 1;
        m_pendingOp = op;
        m_pendingSeq = seq;
        return out;
    case UnitOutcome::NotCommitted: break;
    }
    m_stored.reset();
    if (u.connectionLost) out.outcome = Change::Failed;
    else if (ended == RowWrite::Gone) out.outcome = Change::Stale;
    else if (ended == RowWrite::Refused) out.outcome = Change::Refused;
    else out.outcome = Change::Failed;   // a failed statement (its box held until the unit ended)
    return out;
}

ChangeResult StoredDocument::insertLine(long seq, const ColumnValues& values, const QList<MasterRef>& refs)
{
    ChangeResult out;
    bool asUpdate = false;
    // An earlier insert of this line whose outcome was unknown is asked about
    // first: when it stored the line, this one writes the line's values.
    if (const std::optional<Change> early = settlePending(Op::Insert, seq, asUpdate, out.earlierDelete)) {
        out.outcome = *early;
        out.seq = seq;
        return out;
    }
    if (asUpdate) return updateLine(seq, values, refs);
    long taken = seq;
    out = run(Op::Insert, seq, [&]() -> RowWrite {
        taken = seq;
        if (taken <= 0) {
            const QString max = GetSQLResult(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM ") + m_tables.lines
                                             + QStringLiteral(" WHERE ") + m_tables.lineCode + QStringLiteral(" = ") + q(m_code));
            taken = long(LeadingNumber(max)) + 1;
        }
        QStringList columns{m_tables.lineCode, QStringLiteral("seq")};
        QStringList literals{q(m_code), QString::number(taken)};
        for (const auto& [column, literal] : values) {
            columns << column;
            literals << literal;
        }
        return rowsWritten(InsertNamingMastersSql(m_tables.lines, columns.join(QStringLiteral(", ")),
                                                  literals.join(QStringLiteral(", ")), refs));
    });
    out.seq = taken;
    if (out.outcome == Change::Unknown) m_pendingSeq = taken;
    return out;
}

ChangeResult StoredDocument::updateLine(long seq, const ColumnValues& values, const QList<MasterRef>& refs)
{
    return run(Op::Update, seq, [&] {
        return UpdateFoundRows(QStringLiteral("UPDATE ") + m_tables.lines + QStringLiteral(" SET ") + SetList(values)
                               + QStringLiteral(" WHERE ") + m_tables.lineCode + QStringLiteral(" = ") + q(m_code)
                               + QStringLiteral(" AND seq = ") + QString::number(seq) + MastersExistCondition(refs));
    });
}

ChangeResult StoredDocument::deleteLine(long seq)
{
    return run(Op::Delete, seq, [&]() -> RowWrite {
        const QString where = QStringLiteral(" WHERE ") + m_tables.lineCode + QStringLiteral(" = ") + q(m_code);
        const RowWrite deleted = rowsWritten(QStringLiteral("DELETE FROM ") + m_tables.lines + where
                                             + QStringLiteral(" AND seq = ") + QString::number(seq));
        if (deleted != RowWrite::Done || !m_tables.renumber) return deleted;
        // In line order, so that the (code, seq) key never meets a line not yet moved.
        return SQLExecuteChecked(QStringLiteral("UPDATE ") + m_tables.lines + QStringLiteral(" SET seq = seq - 1") + where
                                 + QStringLiteral(" AND seq > ") + QString::number(seq) + QStringLiteral(" ORDER BY seq"))
            ? RowWrite::Done
            : RowWrite::Failed;
    });
}

ChangeResult StoredDocument::updateHeader(const ColumnValues& values, const QList<MasterRef>& refs, bool figures)
{
    return run(
        Op::Header, 0,
        [&] {
            return UpdateFoundRows(QStringLiteral("UPDATE ") + m_tables.header + QStringLiteral(" SET ") + SetList(values)
                                   + whereCode() + MastersExistCondition(refs));
        },
        figures);
}

ChangeResult StoredDocument::deleteDocument(const std::function<bool()>& alsoDo)
{
    return run(
        Op::Whole, 0,
        [&]() -> RowWrite {
            const RowWrite deleted = rowsWritten(QStringLiteral("DELETE FROM ") + m_tables.header + whereCode());
            if (deleted != RowWrite::Done) return deleted;
            return !alsoDo || alsoDo() ? RowWrite::Done : RowWrite::Failed;
        },
        false);
}

ChangeResult StoredDocument::change(const std::function<RowWrite()>& write) { return run(Op::Other, 0, write); }

ChangeResult StoredDocument::alongside(const std::function<RowWrite()>& write, IfChanged ifChanged)
{
    ChangeResult out;
    if (m_code.isEmpty()) {
        out.outcome = Change::Stale;
        return out;
    }
    bool current = false;
    long after = 0;
    RowWrite ended = RowWrite::Done;
    const UnitResult u = RunUnitOfWork([&] {
        current = false;
        // This document's row, locked before the write so that nobody else
        // moves its revision in between.
        ended = lockedAsLoaded(m_tables, loaded());
        current = ended == RowWrite::Done;
        if (ended == RowWrite::Failed || (!current && ifChanged == IfChanged::Refuse)) return false;
        ended = write();
        if (ended != RowWrite::Done) return false;
        if (current) ended = lockedRevision(m_tables, m_code, m_ident, after);
        return ended == RowWrite::Done;
    });
    out.unit = u;
    switch (u.outcome) {
    case UnitOutcome::Committed:
        out.outcome = Change::Done;
        if (current && after == m_rev + 1) {
            m_rev = after;
            m_stored.reset();
        }
        return out;
    case UnitOutcome::Unknown: out.outcome = Change::Unknown; return out;
    case UnitOutcome::NotCommitted: break;
    }
    out.outcome = !u.connectionLost && ended == RowWrite::Gone ? Change::Stale : Change::Failed;
    return out;
}

ChangeResult StoredDocument::readAsLoaded(const std::function<bool()>& read)
{
    ChangeResult out;
    if (m_code.isEmpty()) {
        out.outcome = Change::Stale;
        return out;
    }
    bool insertIsUpdate = false;
    if (const std::optional<Change> early = settlePending(Op::Other, 0, insertIsUpdate, out.earlierDelete)) {
        out.outcome = *early;
        return out;
    }
    out.outcome = readOnlyUnit(
        [&] {
            const RowWrite locked = lockedAsLoaded(m_tables, loaded());
            return locked != RowWrite::Done ? locked : read() ? RowWrite::Done : RowWrite::Failed;
        },
        out.unit);
    return out;
}

} // namespace documents
