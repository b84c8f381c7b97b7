/*
 * Turns sale statements into a tax invoice with a single line. MakeInvoiceFromStatements drives
 * it: inside one unit of work a StatementSelection picks the statements and completes the draft,
 * InsertConvertedInvoice writes header and line, and LinkStatements writes the new code into the
 * statements' `taxlistno`. An empty `taxlistno` is what marks a statement as free, so the
 * selections filter on it and the link tests it again. The selections read with FOR UPDATE, so
 * they belong in the same transaction as the link.
 */
#include "statements/SaleToTax.h"

#include "core/AppError.h"
#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "documents/DocumentLines.h"
#include "documents/DocumentParts.h"
#include "statements/SaleStore.h"

namespace statements {

namespace {

QString q(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }

// Codes A and B become ('A', 'B'). An empty list would give (), which MySQL rejects, so callers
// return before this for an empty list.
QString inList(const QStringList& codes)
{
    QStringList quoted;
    for (const QString& c : codes) quoted << q(c);
    return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

documents::TaxNumbers ProposeConversionNumbers(long ocode, const QString& issueDate)
{
    return documents::ProposeTaxNumbers(ocode, issueDate.left(4), 1, false);
}

int ConversionBlankCount(Decimal supply, int amountDecimals)
{
    // 1234567 with 0 decimals is 7 characters and leaves 4 blanks. A minus sign or decimal point
    // takes a box too, and text longer than 11 characters gives a negative count.
    return 11 - int(supply.round(qBound(0, amountDecimals, Decimal::kScale), RoundRule::HalfAway).toString().size());
}

QString ConversionItemName(const QString& firstItem, long lines)
{
    // Three lines starting with item A give "A 외 2건"; a count of 1 or less gives the item alone.
    return lines > 1 ? firstItem + QStringLiteral(" 외 ") + QString::number(lines - 1) + QStringLiteral("건") : firstItem;
}

MakeResult InsertConvertedInvoice(const InvoiceDraft& d, int amountDecimals, QString& code)
{
    documents::TaxHeader h;
    h.taxsn = d.taxsn;
    h.bookno = d.bookno;
    h.issueno = d.issueno;
    h.ocode = d.ocode;
    h.part = 1;
    h.immd = 0;
    h.taxtype = d.tax.isZero() ? 0 : 1;
    h.ccode = d.ccode;
    h.issuedate = d.issueDate;
    h.blank = ConversionBlankCount(d.amount, amountDecimals);
    h.bigo = d.bigo;
    h.recved = d.recved == 0 ? 0 : 1;
    bool overflow = false;
    code = documents::InsertTaxHeader(documents::DocumentCodePrefix(d.issueDate, g_sUserCode), h, &overflow);
    // An empty code is the failure signal; the overflow flag only tells which failure it was.
    if (code.isEmpty()) return overflow ? MakeResult::NoCode : MakeResult::HeaderFailed;
    documents::TaxLine l;
    l.seq = 1;
    // From "2024-03-15" this takes "03-15".
    l.dealdate = d.issueDate.mid(5, 5);
    l.pname = d.pname;
    l.unit = d.unit;
    l.qnt = d.qnt;
    l.price = d.price;
    l.amount = d.amount;
    l.tax = d.tax;
    // On LineFailed the header is already inserted and code is already set; the caller has to roll
    // back and clear it.
    return documents::InsertTaxLine(code, l) ? MakeResult::Made : MakeResult::LineFailed;
}

bool DraftFromLines(InvoiceDraft& d, const std::vector<SaleLine>& lines)
{
    // Both checks come before the first write to d, which keeps the draft untouched on false and
    // guarantees that lines.front() exists below.
    if (lines.empty() || !documents::TotalsOutOfRange(lines).isEmpty()) return false;
    Decimal amount, tax;
    for (const SaleLine& l : lines) {
        amount += l.amount;
        tax += l.tax;
    }
    d.pname = ConversionItemName(lines.front().pname, long(lines.size()));
    d.amount = amount;
    d.tax = tax;
    // Several lines have no common unit, quantity or price, so whatever the draft held is wiped
    // first and filled again only for a single line.
    d.unit.clear();
    d.qnt = d.price = Decimal();
    if (lines.size() == 1) {
        d.unit = lines.front().unit;
        d.qnt = lines.front().qnt;
        d.price = lines.front().price;
    }
    return true;
}

StatementSelection OneStatement(const QString& slip, long revision, qint64 ident)
{
    // The arguments are captured by value because the selection runs after this function has
    // returned, possibly more than once.
    return [slip, revision, ident](InvoiceDraft& d, QStringList& slips) {
        slips = QStringList{slip};
        RecordsetPtr rs;
        // The row lock keeps revision and link state fixed from this check until the transaction
        // ends. A statement that already has an invoice yields no row and so counts as changed.
        if (GetRecordset(rs, QStringLiteral("SELECT rev FROM sale_m WHERE code = %1 AND ident = %2 AND taxlistno = '' FOR UPDATE")
                                 .arg(q(slip))
                                 .arg(ident))
            < 0)
            throw AppError(3021, QStringLiteral("The statement could not be read"), QStringLiteral("OneStatement"));
        const bool same = rs && !rs->isEOF() && long(LeadingNumber(rs->value(0))) == revision;
        CloseRecordset(rs);
        if (!same) return MakeResult::StatementsChanged;
        const std::vector<SaleLine> lines = ReadSaleLines(slip);
        if (lines.empty()) return MakeResult::NoStatements;
        InvoiceDraft stored = d;
        if (!DraftFromLines(stored, lines)) return MakeResult::TotalTooLarge;
        // For several lines the stored draft has an empty unit and zero quantity and price, so the
        // caller's draft must have them too or it is taken as changed.
        if (stored.pname != d.pname || stored.amount != d.amount || stored.tax != d.tax || stored.unit != d.unit
            || stored.qnt != d.qnt || stored.price != d.price)
            return MakeResult::StatementsChanged;
        d = stored;
        return MakeResult::Made;
    };
}

StatementSelection PeriodStatements(const QString& from, const QString& to, const QString& ccode)
{
    return [from, to, ccode](InvoiceDraft& d, QStringList& slips) {
        // Statements without lines add nothing to the sum but stay in slips, so they are linked
        // along with the others.
        slips = UninvoicedStatements(from, to, ccode, true);
        StatementSum sum;
        bool tooLarge = false;
        if (!SumStatementLines(slips, sum, &tooLarge)) return tooLarge ? MakeResult::TotalTooLarge : MakeResult::NoStatements;
        // Unit, quantity and price stay as the caller's draft has them, even when the period holds
        // just one line.
        d.pname = ConversionItemName(sum.firstItem, sum.lines);
        d.amount = sum.amount;
        d.tax = sum.tax;
        return MakeResult::Made;
    };
}

MakeResult MakeInvoiceFromStatements(const InvoiceDraft& d, const StatementSelection& select, int amountDecimals,
                                     QString& code, UnitResult* unit)
{
    MakeResult stage = MakeResult::Made;
    code.clear();
    const UnitResult r = RunUnitOfWork([&] {
        // The unit may run this body again, so each run starts from a fresh copy of the draft, an
        // empty slip list and an empty code.
        InvoiceDraft draft = d;
        QStringList slips;
        code.clear();
        stage = select(draft, slips);
        if (stage != MakeResult::Made) return false;
        stage = InsertConvertedInvoice(draft, amountDecimals, code);
        if (stage != MakeResult::Made) return false;
        bool failed = false;
        if (!LinkStatements(slips, code, &failed)) {
            stage = failed ? MakeResult::LinkFailed : MakeResult::StatementsChanged;
            return false;
        }
        return true;
    });
    if (unit) *unit = r;
    switch (r.outcome) {
    case UnitOutcome::Committed: return MakeResult::Made;
    case UnitOutcome::Unknown: return MakeResult::Unknown;
    case UnitOutcome::NotCommitted: break;
    }
    if (stage == MakeResult::Made) stage = MakeResult::NotCommitted;   // it failed at COMMIT
    // The header with this code was not kept, so the caller must not receive it.
    code.clear();
    return stage;
}

QStringList UninvoicedStatements(const QString& from, const QString& to, const QString& ccode, bool forUpdate)
{
    QStringList codes;
    RecordsetPtr rs;
    if (GetRecordset(rs, QStringLiteral("SELECT m.code FROM sale_m AS m WHERE m.dealdate BETWEEN %1 AND %2 AND m.ccode = %3"
                                        " AND m.taxlistno = '' ORDER BY m.code")
                                 .arg(q(from), q(to), q(ccode))
                             + (forUpdate ? QStringLiteral(" FOR UPDATE") : QString()))
        < 0)
        throw AppError(3021, QStringLiteral("The statements could not be read"), QStringLiteral("UninvoicedStatements"));
    if (!rs) return codes;
    for (; !rs->isEOF(); rs->MoveNext()) codes << rs->value(0);
    CloseRecordset(rs);
    return codes;
}

bool SumStatementLines(const QStringList& codes, StatementSum& sum, bool* tooLarge)
{
    if (tooLarge) *tooLarge = false;
    if (codes.isEmpty()) return false;
    RecordsetPtr rs;
    // The join drops statements without lines, so MIN(m.code) is the smallest code that has one.
    // Without GROUP BY the query returns a row even when nothing matches; an empty mincode then
    // tells that case.
    GetRecordset(rs, QStringLiteral("SELECT MIN(m.code) AS mincode, SUM(d.amount) AS sumamt, SUM(d.tax) AS sumtax, COUNT(*) AS cnt"
                                    " FROM sale_m AS m, sale_d AS d WHERE m.code = d.code AND m.code IN ")
                         + inList(codes));
    if (!rs || rs->isEOF()) {
        CloseRecordset(rs);
        return false;
    }
    const Recordset& r = *rs;
    sum.minCode = r[QStringLiteral("mincode")];
    const std::optional<Decimal> amount = Decimal::parse(r[QStringLiteral("sumamt")]);
    const std::optional<Decimal> tax = Decimal::parse(r[QStringLiteral("sumtax")]);
    // Sums over no lines are NULL and do not parse, so minCode is tested first; otherwise "no
    // lines" would be reported as too large. With lines present, a sum that does not parse counts
    // as too large.
    if (!sum.minCode.isEmpty()
        && (!amount || !tax || !documents::TotalsOutOfRange(std::vector<Decimal>{*amount}, std::vector<Decimal>{*tax}).isEmpty())) {
        CloseRecordset(rs);
        if (tooLarge) *tooLarge = true;
        return false;
    }
    sum.amount = amount.value_or(Decimal());
    sum.tax = tax.value_or(Decimal());
    sum.lines = long(LeadingNumber(r[QStringLiteral("cnt")]));
    CloseRecordset(rs);
    if (sum.minCode.isEmpty()) return false;
    sum.firstItem = GetSQLResult(QStringLiteral("SELECT pname FROM sale_d WHERE code = ") + q(sum.minCode)
                                 + QStringLiteral(" AND seq = 1"));
    return true;
}

bool LinkStatements(const QStringList& codes, const QString& taxCode, bool* failed)
{
    if (failed) *failed = false;
    if (codes.isEmpty()) return false;
    long rows = 0;
    const QString where = codes.size() == 1 ? QStringLiteral("code = ") + q(codes.first()) : QStringLiteral("code IN ") + inList(codes);
    // The condition on `taxlistno` skips statements linked meanwhile, and raising `rev` makes a
    // window that loaded the old revision fail the check in OneStatement.
    if (!SQLExecuteChecked(QStringLiteral("UPDATE sale_m SET taxlistno = ") + q(taxCode) + QStringLiteral(", rev = rev + 1 WHERE ")
                               + where + QStringLiteral(" AND taxlistno = ''"),
                           &rows)) {
        if (failed) *failed = true;
        return false;
    }
    // With 3 codes and one already linked, rows is 2 and the result is false with *failed still
    // false. The 2 updated rows remain until the caller rolls back.
    return rows == codes.size();
}

QString StatementsChangedText()
{
    return QStringLiteral("명세표 자료가 변경되어 계산서를 발행하지 못했습니다. 다시 조회후 발행하세요.");
}

QString StatementNotReadText() { return QStringLiteral("저장된 명세표를 읽지 못해 계산서를 발행하지 않았습니다."); }

} // namespace statements
