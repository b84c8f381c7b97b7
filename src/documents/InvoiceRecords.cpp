/*
 * Builds the SQL that numbers, stores and unlinks tax invoices, and reads the numbers typed into
 * the window's boxes. A proposal is made from the stored maxima, shown as padded text, parsed back
 * and range-checked, then written with the header. The code that the header insert returns is what
 * the lines are stored under, so the header must come first. Nothing is kept between calls.
 */
#include "documents/InvoiceRecords.h"

#include "core/db/AmountLimit.h"
#include "core/db/MasterRefs.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/LeadingNumber.h"
#include "core/ui/MsgBox.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentUnits.h"
#include "grid/NumberCellInput.h"

#include <QStringList>

#include <cstdint>
#include <limits>

namespace documents {

namespace {

// Adds the quotes itself, so callers pass bare text; text already quoted would be stored with its
// quotes.
QString q(const QString& s) { return QLatin1Char('\'') + CnvSQLData(s) + QLatin1Char('\''); }
QString n(Decimal d) { return d.toString(); }
QString num(long v) { return QString::number(v); }

} // namespace

// ---- numbering ----------------------------------------------------------------------

TaxNumbers ProposeTaxNumbers(long ocode, const QString& year, int part, bool allYears)
{
    QString cond = QStringLiteral("ocode = ") + num(ocode);
    // Year "2024" gives LIKE '2024%', so issuedate has to begin with the year in the form the
    // caller passes.
    if (!allYears) cond += QStringLiteral(" AND issuedate LIKE '") + CnvSQLData(LikeLiteral(year)) + QStringLiteral("%'");
    cond += QStringLiteral(" AND part = ") + num(part == 0 ? 0 : 1);
    TaxNumbers t;
    const QString table = QStringLiteral("taxlist_m");
    t.serial = GetNextNo(table, QStringLiteral("taxsn"), cond);
    // The same condition serves the serial and the book, so both stay within one office, side and
    // period.
    const long maxBook = GetMaxNo(table, QStringLiteral("bookno"), cond);
    const QString bookText = BookText(maxBook);
    // With no book yet the number is sought in book "000", while the book proposed is 1.
    long book = maxBook == 0 ? 1 : maxBook;
    const long next = GetNextNo(table, QStringLiteral("issueno"), cond + QStringLiteral(" AND bookno = ") + bookText);
    long number = next;
    // If book 7 ends at number 999, next is 1000 and the proposal becomes "008" and "001"; ending
    // at 998 it stays "007" with "999". The serial runs on regardless.
    if (next >= 1000) {
        ++book;
        number = 1;
    }
    t.book = BookText(book);
    t.number = BookText(number);
    return t;
}

QString NumbersNotReadText() { return QStringLiteral("저장된 자료를 읽지 못해 계산서의 권, 호, 일련번호를 정하지 못했습니다."); }

QString SerialText(long serial)
{
    // The width is a minimum: 42 becomes " 0 0 0 0 4 2 ", while a seven-digit serial keeps all its
    // digits.
    const QString digits = QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
    QString out;
    for (QChar c : digits) out += QLatin1Char(' ') + QString(c);
    return out + QLatin1Char(' ');
}

QString BookText(long n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

long BoxNumber(const QString& text)
{
    QString t = text;
    // Lets the spaced form from SerialText be read back: " 0 0 0 0 4 2 " gives 42.
    t.remove(QLatin1Char(' '));
    return long(LeadingNumber(t));
}

std::optional<long> NumberOfBox(const QString& text, const QString& field)
{
    constexpr long kMax = std::numeric_limits<std::int32_t>::max();
    const double v = LeadingNumber(QString(text).remove(QLatin1Char(' ')));
    // Compared while still a double, so a number too long for the integer is refused before it is
    // converted. Negative numbers are refused too.
    if (v >= 0 && v <= double(kMax)) return long(v);
    ShowInfoMsg(spread::NumberOutOfRangeText(field, 0, double(kMax)));
    return std::nullopt;
}

std::optional<BoxNumbers> NumbersOfBoxes(const QString& book, const QString& number, const QString& serial)
{
    BoxNumbers n;
    const std::pair<const QString*, long*> boxes[] = {{&serial, &n.serial}, {&book, &n.book}, {&number, &n.number}};
    // Translates the loop's order (serial, book, number) into NumberBoxName's indexes; reordering
    // boxes means reordering this as well, or a refusal names the wrong box.
    const int index[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const std::optional<long> v = NumberOfBox(*boxes[i].first, NumberBoxName(index[i]));
        if (!v) return std::nullopt;
        *boxes[i].second = *v;
    }
    return n;
}

QString NumberBoxName(int index)
{
    switch (index) {
    case 0: return QStringLiteral("권");
    case 1: return QStringLiteral("호");
    default: return QStringLiteral("일련번호");
    }
}

// ---- records ----------------------------------------------------------------------------

QString InsertTaxHeader(const QString& prefix, const TaxHeader& h, bool* overflow)
{
    // Stored only while its office and customer exist (core/db/MasterRefs.h).
    const QList<MasterRef> refs = {{QStringLiteral("office"), QStringLiteral("code"), num(h.ocode)},
                                   {QStringLiteral("customer"), QStringLiteral("code"), q(h.ccode)}};
    // The statement is built from the code the numbering hands in, so h.code is not read; etax,
    // admission and etaxpubcode are not written here either.
    return InsertDocumentHeader(
        QStringLiteral("taxlist_m"), prefix,
        [&](const QString& c) {
            // Thirteen values: joined, so that no value is read as a placeholder.
            const QStringList values = {q(c), num(h.taxsn), num(h.bookno), num(h.issueno), num(h.ocode), num(h.part),
                                        num(h.immd), num(h.taxtype), q(h.ccode), q(h.issuedate), num(h.blank), q(h.bigo),
                                        num(h.recved)};
            // The column list must keep the order of the values above, as they are matched by
            // position only.
            return InsertNamingMastersSql(QStringLiteral("taxlist_m"),
                                          QStringLiteral("code, taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, "
                                                         "issuedate, blank, bigo, recved"),
                                          values.join(QStringLiteral(", ")), refs);
        },
        overflow);
}

bool TaxLineFits(const TaxLine& l)
{
    return CheckAmountsFit({{"수량", l.qnt}, {"단가", l.price}, {"공급가액", l.amount}, {"세액", l.tax}});
}

bool InsertTaxLine(const QString& code, const TaxLine& l, RowWrite* outcome)
{
    RowWrite result = RowWrite::Refused;
    if (TaxLineFits(l)) {
        // An invoice another user has deleted takes no line.
        long rows = 0;
        // All nine texts go into one arg call, which replaces the markers in a single pass; with
        // chained calls a product name containing "%2" would itself be filled in.
        const bool ok = SQLExecuteChecked(
            InsertNamingMastersSql(QStringLiteral("taxlist_d"),
                                   QStringLiteral("code, seq, dealdate, pname, unit, qnt, price, amount, tax"),
                                   QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9")
                                       .arg(q(code), num(l.seq), q(l.dealdate), q(l.pname), q(l.unit), n(l.qnt), n(l.price),
                                            n(l.amount), n(l.tax)),
                                   {{QStringLiteral("taxlist_m"), QStringLiteral("code"), q(code)}}),
            &rows);
        // Execution is judged first, since the row count means something only after success. No
        // row then means that the invoice's header was not there.
        result = !ok ? RowWrite::Failed : rows > 0 ? RowWrite::Done : RowWrite::Gone;
    }
    if (outcome) *outcome = result;
    return result == RowWrite::Done;
}

// Link and revision change in one UPDATE, so no statement is freed without its revision rising.
bool UnlinkStatements(const QString& code)
{
    // Each statement set free is another revision of it.
    return SQLExecuteChecked(QStringLiteral("UPDATE sale_m SET taxlistno = '', rev = rev + 1 WHERE taxlistno = ") + q(code));
}

} // namespace documents
