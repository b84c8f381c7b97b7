#pragma once
// The tax-invoice records both the invoice window and the statements'
// conversions write: the header `taxlist_m`, its lines `taxlist_d`, the
// proposal of serial, book and number, and the link of the statements made
// into an invoice. No widgets; texts go through CnvSQLData, numbers are plain
// decimal text.
#include "core/db/RowWrite.h"
#include "core/db/UnitOfWork.h"
#include "core/text/Decimal.h"
#include "documents/DocumentLines.h"

#include <QString>
#include <optional>

namespace documents {

struct TaxHeader {
    QString code;
    long taxsn = 0;
    long bookno = 0;
    long issueno = 0;
    long ocode = 1;
    int part = 1;      // 0 purchase, 1 sales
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

struct TaxLine : DocumentLine {
    QString dealdate;   // "MM-DD" or ""
};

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
// part: 0 purchase, 1 sales.
TaxNumbers ProposeTaxNumbers(long ocode, const QString& year, int part, bool allYears);
// What a proposal that could not read the stored numbers leaves undone.
QString NumbersNotReadText();

// " 0 0 0 0 0 1 ": six digits, each after a blank, and a blank at the end.
QString SerialText(long serial);
// "000".
QString BookText(long n);
// A box read as a number: blanks skipped, the leading number, 0 for none.
long BoxNumber(const QString& text);
// The number of a serial, book or number box as its column (INT) takes it:
// BoxNumber, or nothing after the refusal by the box's name ("「권」에는 0 ~
// 2,147,483,647 사이의 수만 입력할 수 있습니다.") when it is larger.
std::optional<long> NumberOfBox(const QString& text, const QString& field);
// The boxes' names, by index: 0 book "권", 1 number "호", 2 serial "일련번호".
QString NumberBoxName(int index);
// The three boxes' numbers, the serial's first: nothing once one is refused.
struct BoxNumbers {
    long book = 0, number = 0, serial = 0;
};
std::optional<BoxNumbers> NumbersOfBoxes(const QString& book, const QString& number, const QString& serial);

// Numbers (prefix: date yymmdd + user code) and inserts the header while its
// office and customer exist; the code stored or "" (*overflow: the serial of
// the prefix is exhausted, its notice shown). Throws AppError when the
// numbering's query fails.
QString InsertTaxHeader(const QString& prefix, const TaxHeader& h, bool* overflow = nullptr);
// Whether the line's numbers have at most 15 integer digits; the first that
// has more is told, naming the field.
bool TaxLineFits(const TaxLine& line);
// Inserts a line while its invoice exists (the first line, in the unit that
// inserts the header); true when stored. *outcome tells why not: Refused (a
// number too large, told), Gone (no such invoice), Failed.
bool InsertTaxLine(const QString& code, const TaxLine& line, RowWrite* outcome = nullptr);

// The statements converted into the invoice lose their link (each takes a
// new revision); run in the unit that deletes the invoice.
bool UnlinkStatements(const QString& code);

} // namespace documents
