#include "documents/StoredDocument.h"

#include "core/db/AmountLimit.h"
#include "core/db/cMySQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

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

const long kDeadlock = 1213;

// One UPDATE of a header row outside any unit: Done (it found its row),
// Gone (none), Failed, Unknown. A deadlock is tried again; a lost answer is
// settled by asking whether the row meets `written`.
HeaderWrite updateHeaderRow(const DocumentTables& tables, const QString& sql, const QString& code, qint64 ident,
                            const QString& written)
{
    cMySQL& db = WriteDB();
    const QuietBreaks quiet(db);
    for (int attempt = 1;; ++attempt) {
        long changed = 0;
        if (SQLExecuteQuiet(sql, {kDeadlock}, &changed)) {
            if (changed > 0) return HeaderWrite::Done;
            // The connection counts changed rows, the information line found ones.
            return MatchedRowsOf(db.info()) > 0 ? HeaderWrite::Done : HeaderWrite::Gone;
        }
        const long err = db.err_no();
        if (err == kDeadlock && attempt < 5) {
            QThread::msleep(QRandomGenerator::global()->bounded(10u << attempt));
            continue;
        }
        if (err == kDeadlock) ShowWarnMsg(QStringLiteral("Error %1 (%2)").arg(err).arg(db.err_description()));
        // Only a write that went out and lost its answer may be on the server;
        // one whose connection could not be made sent nothing.
        if (!WriteOutcomeOpen(db)) return HeaderWrite::Failed;
        if (written.isEmpty()) return HeaderWrite::Unknown;
        const UnitOutcome settled = SettleLostWrite([&]() -> std::optional<bool> {
            RecordsetPtr rs = db.queryNoBox(QStringLiteral("SELECT COUNT(*) FROM ") + tables.header + WhereDocument(code, ident)
                                            + QStringLiteral(" AND (") + written + QLatin1Char(')'));
            if (!rs || rs->isEOF()) return std::nullopt;
            return LeadingNumber(rs->value(0)) > 0;
        });
        switch (settled) {
        case UnitOutcome::Committed: return HeaderWrite::Done;
        case UnitOutcome::NotCommitted: return HeaderWrite::Failed;
        case UnitOutcome::Unknown: return HeaderWrite::Unknown;
        }
        return HeaderWrite::Unknown;
    }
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

QString PaperNotReadText() { return QStringLiteral("저장된 자료를 읽지 못해 인쇄하지 않았습니다."); }

QString WhereDocument(const QString& code, qint64 ident)
{
    return QStringLiteral(" WHERE code = ") + q(code) + QStringLiteral(" AND ident = ") + QString::number(ident);
}

HeaderWrite WriteHeaderRow(const DocumentTables& tables, LoadedDocument checked, const QString& set, IfChanged ifChanged,
                           StoredDocument* shown, const QString& condition, const QString& written)
{
    const bool isShown = shown && !shown->isNew() && shown->code() == checked.code && shown->identity() == checked.ident;
    if (isShown) checked.rev = shown->revision();
    const QString update = QStringLiteral("UPDATE ") + tables.header + QStringLiteral(" SET ") + set
        + QStringLiteral(", rev = rev + 1") + WhereDocument(checked.code, checked.ident) + condition;
    if (checked.rev >= 0) {
        const HeaderWrite asChecked = updateHeaderRow(tables, update + QStringLiteral(" AND rev = ") + QString::number(checked.rev),
                                                      checked.code, checked.ident, written);
        if (asChecked == HeaderWrite::Done && isShown) shown->raisedByOne();
        if (asChecked != HeaderWrite::Gone || ifChanged == IfChanged::Refuse) return asChecked;
    }
    const HeaderWrite anyway = updateHeaderRow(tables, update, checked.code, checked.ident, written);
    return anyway == HeaderWrite::Done && checked.rev >= 0 ? HeaderWrite::Overtaken : anyway;
}

ChangeResult StillAsLoaded(const DocumentTables& tables, const QList<LoadedDocument>& docs)
{
    ChangeResult out;
    out.outcome = Change::Done;
    if (docs.isEmpty()) return out;
    QStringList idents;
    for (const LoadedDocument& d : docs) idents << QString::number(d.ident);
    cMySQL& db = WriteDB();
    RecordsetPtr rs;
    // A connection lost here, or one that cannot be made again, is the
    // caller's to tell with its cause.
    if (const std::optional<UnitResult> failed = RunReads(db, [&] {
            rs = db.query(QStringLiteral("SELECT ident, code, rev FROM ") + tables.header + QStringLiteral(" WHERE ident IN (")
                          + idents.join(QStringLiteral(", ")) + QLatin1Char(')'));
            return rs != nullptr;
        })) {
        out.unit = *failed;
        out.outcome = Change::Failed;
        return out;
    }
    QHash<qint64, QPair<QString, long>> stored;
    for (; !rs->isEOF(); rs->MoveNext())
        stored.insert(rs->value(0).toLongLong(), {rs->value(1), long(LeadingNumber(rs->value(2)))});
    for (const LoadedDocument& d : docs) {
        const auto it = stored.constFind(d.ident);
        if (d.ident <= 0 || it == stored.constEnd() || it->first != d.code || it->second != d.rev) {
            out.outcome = Change::Stale;
            break;
        }
    }
    return out;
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

RowWrite StoredDocument::readForLineUpdate(long seq, const ColumnValues& values, LineSums& before, LineSums& after,
                                           RecordsetPtr& header)
{
    const QString tax = QStringLiteral("tax"), amount = QStringLiteral("amount");
    const QString ofLine = QStringLiteral("d.seq = ") + QString::number(seq);
    const auto sum = [&](const QString& column, bool lineOnly) {
        if (!m_tables.lineTax && column == tax) return QStringLiteral("0");
        return lineOnly ? QStringLiteral("SUM(IF(%1, d.%2, 0))").arg(ofLine, column)
                        : QStringLiteral("COALESCE(SUM(d.%1), 0)").arg(column);
    };
    // The header row joined with its lines in one locking read: the header
    // is read and locked first, then its lines, locked too, as the server
    // holds them once the header's lock is held. (Subqueries beside the
    // header that do not depend on its row may be read from a view taken
    // before the wait for its lock: a total moved by their difference would
    // miss what the holder of that lock changed.)
    const QString sql = QStringLiteral("SELECT ") + sum(amount, false) + QStringLiteral(" AS sum_supply, ") + sum(tax, false)
        + QStringLiteral(" AS sum_tax, ") + sum(amount, true) + QStringLiteral(" AS line_supply, ") + sum(tax, true)
        + QStringLiteral(" AS line_tax, COUNT(IF(") + ofLine + QStringLiteral(", 1, NULL)) AS line_found, h.* FROM ")
        + m_tables.header + QStringLiteral(" AS h LEFT JOIN ") + m_tables.lines + QStringLiteral(" AS d ON d.")
        + m_tables.lineCode + QStringLiteral(" = h.code WHERE h.code = ") + q(m_code)
        + QStringLiteral(" GROUP BY h.code FOR UPDATE");
    RecordsetPtr rs;
    if (GetRecordset(rs, sql) < 0 || !rs) return RowWrite::Failed;
    if (rs->isEOF()) return RowWrite::Gone;
    const Recordset& r = *rs;
    if (r[QStringLiteral("ident")].toLongLong() != m_ident || long(LeadingNumber(r[QStringLiteral("rev")])) != m_rev
        || LeadingNumber(r[QStringLiteral("line_found")]) < 1)
        return RowWrite::Gone;
    // Before: every stored line. After: the same with this line's figures
    // as the change writes them (as stored where it writes none).
    const auto figure = [&](const QString& column, const QString& stored) -> std::optional<Decimal> {
        for (const auto& [name, literal] : values)
            if (name == column) return Decimal::parse(literal);
        return Decimal::parse(r[stored]);
    };
    const auto moved = [](std::optional<Decimal> all, std::optional<Decimal> old, std::optional<Decimal> now) {
        std::optional<Decimal> out;
        if (!all || !old || !now) return out;
        DecimalSum s;
        s += *all;
        s -= *old;
        s += *now;
        if (s.fitsDecimal()) out = s.value();
        return out;
    };
    before.supply = Decimal::parse(r[QStringLiteral("sum_supply")]);
    before.tax = Decimal::parse(r[QStringLiteral("sum_tax")]);
    after.supply = moved(before.supply, Decimal::parse(r[QStringLiteral("line_supply")]),
                         figure(amount, QStringLiteral("line_supply")));
    after.tax = m_tables.lineTax
        ? moved(before.tax, Decimal::parse(r[QStringLiteral("line_tax")]), figure(tax, QStringLiteral("line_tax")))
        : before.tax;
    header = rs;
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

ChangeResult StoredDocument::run(Op op, long seq, const std::function<RowWrite()>& write, bool figures,
                                 const ColumnValues* lineValues)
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
    const QString guard = whereCode() + QStringLiteral(" AND ident = ") + QString::number(m_ident) + QStringLiteral(" AND rev = ")
        + QString::number(m_rev);
    // Figures that move by the change of the stored lines, for a change of
    // one line: the lines' sums and that line as stored are read with the
    // header locked, then the line is written, then the figures go with the
    // revision in one statement.
    const bool byLine = lineValues && m_figures && m_sumsBefore && figures;
    const UnitResult u = RunUnitOfWork([&] {
        m_stored.reset();
        if (byLine) {
            LineSums before, after;
            RecordsetPtr header;
            if ((ended = readForLineUpdate(seq, *lineValues, before, after, header)) != RowWrite::Done) return false;
            m_stored = header;
            const std::optional<QString> set = m_figures(*header, &before, after);
            if (!set) {
                ended = RowWrite::Refused;
                return false;
            }
            if ((ended = write()) != RowWrite::Done) return false;
            ended = UpdateFoundRows(QStringLiteral("UPDATE ") + m_tables.header + QStringLiteral(" SET ")
                                    + (set->isEmpty() ? QString() : *set + QStringLiteral(", ")) + QStringLiteral("rev = rev + 1")
                                    + guard);
            return ended == RowWrite::Done;
        }
        ended = UpdateFoundRows(QStringLiteral("UPDATE ") + m_tables.header + QStringLiteral(" SET rev = rev + 1") + guard);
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
    return run(
        Op::Update, seq,
        [&] {
            return UpdateFoundRows(QStringLiteral("UPDATE ") + m_tables.lines + QStringLiteral(" SET ") + SetList(values)
                                   + QStringLiteral(" WHERE ") + m_tables.lineCode + QStringLiteral(" = ") + q(m_code)
                                   + QStringLiteral(" AND seq = ") + QString::number(seq) + MastersExistCondition(refs));
        },
        true, &values);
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
    // The reading helpers read where a change is written. A connection that
    // is gone, and could not be made again, the caller tells with its cause,
    // once.
    cMySQL& db = WriteDB();
    std::optional<UnitResult> failed;
    {
        const UseConnection on(db);
        failed = RunReads(db, read);
    }
    if (failed && failed->connectionLost) {
        out.unit = *failed;
        out.outcome = Change::Failed;
        return out;
    }
    // Also after a failed read: a document that is gone is told as such.
    out = StillAsLoaded(m_tables, {loaded()});
    if (out.outcome == Change::Done && failed) {
        out.outcome = Change::Failed;
        out.unit = *failed;
    }
    return out;
}

} // namespace documents
