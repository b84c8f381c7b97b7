#pragma once
// The tax-invoice records as the invoice window writes and reads them —
// `taxlist_m` (the header) and `taxlist_d` (up to four lines keyed by the
// grid row) — the proposal of serial, book and number, the issued list's
// queries with its duplicate runs, and the texts the window shows for them.
// No widgets. Texts go through CnvSQLData; numbers are plain decimal text.
#include "core/text/Decimal.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace taxinvoice {

// enBMode, enTaxType, enRecved, enImmd.
enum Part : int { kPurchase = 0, kSales = 1 };

struct TaxHeader {
    QString code;
    long taxsn = 0;
    long bookno = 0;
    long issueno = 0;
    long ocode = 1;
    int part = kSales;
    int immd = 1;
    int taxtype = 1;   // 1 taxable, 0 tax-free
    QString ccode;
    QString issuedate;
    long blank = 0;
    QString bigo;
    int recved = 1;    // 0 claim, 1 receipt
    long etax = 0;
    int admission = 1;
    QString etaxpubcode;
};

struct TaxLine {
    int seq = 0;
    QString dealdate;   // "MM-DD" or ""
    QString pname;
    QString unit;
    Decimal qnt;
    Decimal price;
    Decimal amount;
    Decimal tax;
};

// ---- numbering -------------------------------------------------------------------

// The serial, book and number proposed for a new invoice of an office, side
// and year (numbering over all years when allYears): serial = highest + 1;
// book = the highest book (continued, not +1; "001" when there is none); number
// = highest of that book + 1, and from 1000 on the next book starts at "001".
// Throws AppError when a query fails.
struct TaxNumbers {
    long serial = 1;
    QString book;     // "000" pattern
    QString number;   // "000" pattern
};
TaxNumbers ProposeTaxNumbers(long ocode, const QString& year, int part, bool allYears);

// " 0 0 0 0 0 1 ": six digits, each after a blank, and a blank at the end.
QString SerialText(long serial);
// "000".
QString BookText(long n);
// A box read as a number: blanks skipped, the leading number, 0 for none.
long BoxNumber(const QString& text);

// ---- records ---------------------------------------------------------------------

// Numbers (prefix: date yymmdd + user code) and inserts the header; the code
// stored or "" (*overflow: the serial of the prefix is exhausted, its notice
// shown). Throws AppError when the numbering's query fails.
QString InsertTaxHeader(const QString& prefix, const TaxHeader& h, bool* overflow = nullptr);
bool InsertTaxLine(const QString& code, const TaxLine& line);
bool UpdateTaxLine(const QString& code, const TaxLine& line);
// One-column update: quoted text, or a number.
bool UpdateTaxColumn(const QString& code, const QString& column, const QString& value, bool quoted);

enum class ReadResult { Found, Missing, Failed };
ReadResult ReadTaxHeader(const QString& code, TaxHeader& h);
std::vector<TaxLine> ReadTaxLines(const QString& code);

// Deletes an invoice (its lines go with it): rows deleted, -1 on failure.
long DeleteTaxInvoice(const QString& code);
// The statements converted into the invoice lose their link.
bool UnlinkStatements(const QString& code);
long DeleteTaxLine(const QString& code, int seq);
// The lines behind seq move up by one, in line order.
bool RenumberTaxLines(const QString& code, int seq);
long TaxLineCount(const QString& code);
// etax of the invoice (the mail e-issue's record id); "" without a row.
QString TaxETaxValue(const QString& code);
// Removes the e-issue mark of an invoice (etax = 0).
bool ClearETaxMark(const QString& code);

// ---- the issued list ----------------------------------------------------------------

struct ListFilter {
    QString code;        // one invoice; the other filters are then ignored
    QString from, to;    // both set, or no date condition
    QString ccode;
    long ocode = 0;      // 0: every office
    int part = kSales;
    int taxType = -1;    // -1 both, else taxtype
};
// The list condition ("" when there is none), each clause beginning with " AND ".
QString ListCondition(const ListFilter& f);
// The plain list (also the rows of one duplicate pair when pairName is given):
// code, issuedate, taxsn, compname, taxtype, etax, admission, sumamt.
QString ListSql(const ListFilter& f, bool eTaxOnly, const QString* pairName = nullptr, const QString* pairTotal = nullptr);
// Pass one of the duplicate mode: code, compname, sumamt in code order.
QString DuplicateScanSql(const ListFilter& f);
// The (name, total) of each run of two or more consecutive rows with the same
// name and total, in the order of the runs.
std::vector<std::pair<QString, QString>> DuplicateRuns(const std::vector<std::pair<QString, QString>>& rows);

// The mark of column 6 for an e-issue value, and its cell colour for an
// acceptance state (Windows RGB values).
QString ETaxMarkText(long etax);
long AdmissionColour(int admission);

// ---- the paper's displays ------------------------------------------------------------

// The spaced digits of a total in `digits` boxes, leading zeros but the last
// as "*": " * * * * 1 2 3 4 0 0 0" for 1,234,000 in 11. A total that cannot
// stand in the boxes — negative, with decimals, or longer — shows its plain
// number text instead.
QString DigitDisplay(Decimal total, int digits);
// 11 minus the characters of the supply total as plain text (a minus sign or
// decimal point counts).
int BlankCount(Decimal supplyTotal);

// The item name split at its specification: the text before the opening
// delimiter, with the inner text between it and the closing one; the text
// unchanged (inner empty) without a closing delimiter or an opening one before it.
QString SplitByDelims(const QString& text, const QString& open, const QString& close, QString& inner);

// ---- the pick window ----------------------------------------------------------------

// Invoices typed in the window (immd 1) of one side and office in a period
// (always applied), optionally of one customer.
QString PickListSql(int part, long ocode, const QString& from, const QString& to, const QString& ccode);
// Column 6 of the pick list: the smallest item name, with " 외" n "건" for more lines.
QString PickDescription(const QString& minName, long lines);

} // namespace taxinvoice
