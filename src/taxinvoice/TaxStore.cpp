/*
 * Turns tax-invoice headers and lines into SQL literals and reads them back, builds the queries of
 * the issued list and the pick window, and derives the texts shown for them. Text values pass
 * through q, which escapes and quotes them, while numbers enter the SQL bare. ListCondition
 * filters both ListSql and DuplicateScanSql. The scan's rows go through DuplicateRuns, whose pairs
 * ListSql accepts again to list the invoices behind a pair. BlankCount reaches the stored header
 * by way of TaxFigures. No state is kept between calls.
 */
#include "taxinvoice/TaxStore.h"

#include "core/db/AmountLimit.h"
#include "core/db/MasterRefs.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "documents/DocumentLines.h"
#include "documents/DocumentParts.h"

namespace taxinvoice {

namespace {

QString q(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }
QString n(Decimal d) { return d.toString(); }
QString num(long v) { return QString::number(v); }

int intOf(const Recordset& r, const char* col) { return int(LeadingNumber(r[QString::fromLatin1(col)])); }

} // namespace

// ---- records ----------------------------------------------------------------------------

documents::ColumnValues TaxLineValues(const TaxLine& l)
{
    return {{QStringLiteral("dealdate"), q(l.dealdate)}, {QStringLiteral("pname"), q(l.pname)},
            {QStringLiteral("unit"), q(l.unit)},         {QStringLiteral("qnt"), n(l.qnt)},
            {QStringLiteral("price"), n(l.price)},       {QStringLiteral("amount"), n(l.amount)},
            {QStringLiteral("tax"), n(l.tax)}};
}

void TaxHeaderValue(const QString& column, const QString& value, bool quoted, documents::ColumnValues& values,
                    QList<MasterRef>& refs)
{
    // The bare branch has no quotes around it, so the text must be parsed as a number first;
    // forField throws on anything else before it can reach the SQL. The resulting literal serves
    // both the column and the master reference, so the two name the same record.
    const QString v = quoted ? q(value) : Decimal::forField(value, column).toString();
    if (column == QStringLiteral("ccode")) refs << MasterRef{QStringLiteral("customer"), QStringLiteral("code"), v};
    else if (column == QStringLiteral("ocode")) refs << MasterRef{QStringLiteral("office"), QStringLiteral("code"), v};
    values << qMakePair(column, v);
}

documents::StoredDocument::Figures TaxFigures()
{
    return [](const Recordset&, const documents::LineSums*, const documents::LineSums& sums) -> std::optional<QString> {
        // The combined total is tested before the supply sum is dereferenced below. Returning no
        // text is how the refusal reaches the caller, after the user has been told.
        if (!sums.total()) {
            ShowInfoMsg(AmountTooLargeText(QStringLiteral("합계금액")));
            return std::nullopt;
        }
        return QStringLiteral("blank = ") + num(BlankCount(*sums.supply));
    };
}

ReadResult ReadTaxHeader(const QString& code, TaxHeader& h)
{
    RecordsetPtr rs;
    // A failed query and an absent row are kept apart, so a caller can tell a database problem
    // from a deleted invoice. In both cases h is left as it was.
    if (GetRecordset(rs, QStringLiteral("SELECT * FROM taxlist_m WHERE code = ") + q(code)) < 0 || !rs) return ReadResult::Failed;
    if (rs->isEOF()) {
        CloseRecordset(rs);
        return ReadResult::Missing;
    }
    const Recordset& r = *rs;
    h.code = r[QStringLiteral("code")];
    h.taxsn = intOf(r, "taxsn");
    h.bookno = intOf(r, "bookno");
    h.issueno = intOf(r, "issueno");
    h.ocode = intOf(r, "ocode");
    h.part = intOf(r, "part");
    h.immd = intOf(r, "immd");
    h.taxtype = intOf(r, "taxtype");
    h.ccode = r[QStringLiteral("ccode")];
    h.issuedate = r[QStringLiteral("issuedate")];
    h.blank = intOf(r, "blank");
    h.bigo = r[QStringLiteral("bigo")];
    h.recved = intOf(r, "recved");
    h.etax = intOf(r, "etax");
    h.admission = intOf(r, "admission");
    h.etaxpubcode = r[QStringLiteral("etaxpubcode")];
    // r refers into the record set, so each field is copied into h before it is closed.
    CloseRecordset(rs);
    return ReadResult::Found;
}

std::vector<TaxLine> ReadTaxLines(const QString& code)
{
    // The tax-invoice lines have their own date ("MM-DD").
    return documents::ReadDocumentLines<TaxLine>(QStringLiteral("taxlist_d"), code,
                                                  [](const Recordset& r, TaxLine& l) { l.dealdate = r[QStringLiteral("dealdate")]; });
}

QString TaxETaxValue(const QString& code)
{
    return GetSQLResult(QStringLiteral("SELECT etax FROM taxlist_m WHERE code = ") + q(code));
}

RowWrite ClearETaxMark(const documents::LoadedDocument& listed, documents::StoredDocument* shown)
{
    // Refuse leaves an invoice alone that was changed since it was listed, unlike
    // MarkIssuedByRelay, which writes regardless. The last argument repeats the target state as a
    // condition.
    switch (documents::WriteHeaderRow(documents::TaxInvoiceTables(), listed, QStringLiteral("etax = 0"), documents::IfChanged::Refuse,
                                      shown, QString(), QStringLiteral("etax = 0"))) {
    case documents::HeaderWrite::Done:
    case documents::HeaderWrite::Overtaken: return RowWrite::Done;
    case documents::HeaderWrite::Gone: return RowWrite::Gone;
    case documents::HeaderWrite::Failed:
    // An outcome that could not be determined is reported as a failure, so the mark is not taken
    // for removed.
    case documents::HeaderWrite::Unknown: break;
    }
    return RowWrite::Failed;
}

RowWrite ClearETaxMark(const QString& code, qint64 ident, documents::StoredDocument* shown)
{
    // Revision -1 matches whatever revision is stored.
    return ClearETaxMark(documents::LoadedDocument{code, ident, -1}, shown);
}

// ---- the issued list ---------------------------------------------------------------------

QString ListCondition(const ListFilter& f)
{
    // A code returns at once, so even the part clause, which is otherwise unconditional, does not
    // apply.
    if (!f.code.isEmpty()) return QStringLiteral(" AND m.code = ") + q(f.code);
    QString c;
    // Both bounds go into one arg call: Qt then replaces the markers in a single pass, and a
    // percent sequence inside the first value is not taken for a marker.
    if (!f.from.isEmpty() && !f.to.isEmpty()) c += QStringLiteral(" AND m.issuedate BETWEEN %1 AND %2").arg(q(f.from), q(f.to));
    if (!f.ccode.isEmpty()) c += QStringLiteral(" AND m.ccode = ") + q(f.ccode);
    if (f.ocode > 0) c += QStringLiteral(" AND m.ocode = ") + num(f.ocode);
    // Values other than kPurchase fall back to sales, so the list never mixes both sides unless a
    // code is given.
    c += QStringLiteral(" AND m.part = ") + num(f.part == kPurchase ? kPurchase : kSales);
    if (f.taxType >= 0) c += QStringLiteral(" AND m.taxtype = ") + num(f.taxType);
    return c;
}

QString ListSql(const ListFilter& f, bool eTaxOnly, const QString* pairName, const QString* pairTotal)
{
    // The joins are inner: an invoice without lines, or whose customer row is gone, does not
    // appear. Each selected column outside the SUM has to be repeated in the GROUP BY below.
    QString sql = QStringLiteral(
        "SELECT m.code, m.ident, m.rev, m.issuedate, m.taxsn, c.compname, m.taxtype, m.etax, m.admission, SUM(d.amount + d.tax) AS sumamt"
        " FROM taxlist_m AS m, taxlist_d AS d, customer AS c WHERE m.code = d.code AND c.code = m.ccode");
    // Relay issues carry etax -1 and so drop out here; what remains are the invoices issued by
    // mail.
    if (eTaxOnly) sql += QStringLiteral(" AND m.etax > 0");
    sql += ListCondition(f);
    sql += QStringLiteral(" GROUP BY m.code, m.ident, m.rev, m.issuedate, m.taxsn, c.compname, m.taxtype, m.etax, m.admission");
    // Both pointers are needed for the pair filter. It stands in HAVING because the total exists
    // only after grouping, and the total is rebuilt from a Decimal because it is written without
    // quotes.
    if (pairName && pairTotal)
        sql += QStringLiteral(" HAVING c.compname = %1 AND SUM(d.amount + d.tax) = %2")
                   .arg(q(*pairName), Decimal::fromText(*pairTotal).toString());
    return sql + QStringLiteral(" ORDER BY m.issuedate, m.taxsn");
}

QString DuplicateScanSql(const ListFilter& f)
{
    return QStringLiteral("SELECT m.code, c.compname, SUM(d.amount + d.tax) AS sumamt FROM taxlist_m AS m"
                          " INNER JOIN taxlist_d AS d ON m.code = d.code INNER JOIN customer AS c ON c.code = m.ccode"
                          " WHERE 1 = 1")
        + ListCondition(f) + QStringLiteral(" GROUP BY m.code, c.compname ORDER BY m.code, c.compname");
}

// Compares each row with the last differing one. For A 100, A 100, A 100, B 50 the first row
// becomes the previous pair, the second opens a run that swallows the third, and B then becomes
// the previous pair: the result is the single entry (A, 100). Equal rows separated by a different
// one do not form a run, so the row order matters.
std::vector<std::pair<QString, QString>> DuplicateRuns(const std::vector<std::pair<QString, QString>>& rows)
{
    std::vector<std::pair<QString, QString>> runs;
    QString prevName;
    Decimal prevTotal;
    QString prevText = QStringLiteral("0");
    // Totals are compared as numbers, not as text; prevText keeps the first row's spelling for the
    // result.
    auto same = [&](const std::pair<QString, QString>& r) { return r.first == prevName && Decimal::fromText(r.second) == prevTotal; };
    std::size_t i = 0;
    while (i < rows.size()) {
        if (same(rows[i])) {
            runs.emplace_back(prevName, prevText);
            while (i < rows.size() && same(rows[i])) ++i;
            continue;   // the first differing row is examined against the same previous pair
        }
        prevName = rows[i].first;
        prevTotal = Decimal::fromText(rows[i].second);
        prevText = rows[i].second;
        ++i;
    }
    return runs;
}

QString ETaxMarkText(long etax)
{
    if (etax == 0) return QString();
    return etax == -1 ? QStringLiteral("전자발행") : QStringLiteral("메일발행");
}

long AdmissionColour(int admission)
{
    // A state without a case gives 0, which is black as an RGB value.
    switch (admission) {
    case 1: return RGBWin(255, 255, 255);
    case 2: return RGBWin(102, 202, 255);
    case 3: return RGBWin(255, 0, 0);
    default: return 0;
    }
}

// ---- the paper's displays -------------------------------------------------------------------

QString DigitDisplay(Decimal total, int digits)
{
    const QString plain = total.toString();
    // Truncation changes a number that has a fraction, so equality proves the total whole.
    const bool whole = total.round(0, RoundRule::Trunc) == total;
    if (total.isNegative() || !whole || plain.size() > digits) return plain;
    // Padding comes before spacing, so each box takes two characters: a space and its digit or
    // star. A total of 0 keeps its one digit after the stars.
    const QString padded = QString(digits - plain.size(), QLatin1Char('*')) + plain;
    QString out;
    for (QChar c : padded) out += QLatin1Char(' ') + QString(c);
    return out;
}

// 1234000 has 7 characters and leaves 4 blanks. A text longer than 11 characters gives a negative
// count.
int BlankCount(Decimal supplyTotal) { return 11 - int(supplyTotal.toString().size()); }

QString SplitByDelims(const QString& text, const QString& open, const QString& close, QString& inner)
{
    inner.clear();
    int openPos = 0, closePos = 0;   // 1-based, 0 none
    // The scan stops at the first closing delimiter, so one that precedes the opening delimiter
    // leaves the text unsplit.
    for (int p = 1; p <= text.size(); ++p) {
        if (openPos == 0 && !open.isEmpty() && text.mid(p - 1, open.size()) == open) openPos = p;
        if (!close.isEmpty() && text.mid(p - 1, close.size()) == close) {
            closePos = p;
            break;
        }
    }
    if (closePos == 0 || openPos == 0) return text;
    // openPos is 1-based, so as mid's 0-based index it points just past a one-character delimiter.
    // In "Bolt(M8)" the positions are 5 and 8: mid(5, 2) gives "M8" and left(4) gives "Bolt".
    inner = text.mid(openPos, closePos - openPos - 1);
    return text.left(openPos - 1);
}

// ---- the pick window --------------------------------------------------------------------------

QString PickListSql(int part, long ocode, const QString& from, const QString& to, const QString& ccode)
{
    // The join yields one row per invoice line, so the count is the number of lines, the figure
    // PickDescription turns into its suffix.
    QString sql = QStringLiteral(
        "SELECT m.issuedate, m.ccode, c.compname, SUM(d.amount) AS sumsupl, SUM(d.tax) AS sumvat, MIN(pname) AS minpname,"
        " count(*) as cnt, m.code FROM taxlist_m AS m, taxlist_d AS d, customer AS c"
        " WHERE m.code = d.code AND m.ccode = c.code");
    sql += QStringLiteral(" AND m.part = %1 AND m.immd = 1 AND m.ocode = %2").arg(part).arg(ocode);
    sql += QStringLiteral(" AND m.issuedate between %1 and %2").arg(q(from), q(to));
    if (!ccode.isEmpty()) sql += QStringLiteral(" and m.ccode = ") + q(ccode);
    return sql + QStringLiteral(" GROUP BY m.issuedate, m.ccode, c.compname, m.code ORDER BY m.issuedate, m.code");
}

QString PickDescription(const QString& minName, long lines)
{
    // The named item is not counted again: three lines read as the name followed by " 외2건".
    return lines <= 1 ? minName : minName + QStringLiteral(" 외") + QString::number(lines - 1) + QStringLiteral("건");
}

} // namespace taxinvoice
