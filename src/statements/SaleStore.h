#pragma once
// The statement records as the statement window writes and reads them:
// `sale_m` (the header, one row per statement) and `sale_d` (its lines, keyed
// by code and line number). No widgets: every routine takes values and answers
// whether the statement it sent stood. Texts go through CnvSQLData; numbers
// are written as the plain text of exact decimals.
#include "core/db/RowWrite.h"
#include "core/text/Decimal.h"
#include "documents/DocumentLines.h"

#include <QString>
#include <optional>
#include <vector>

namespace statements {

struct SaleHeader {
    QString code;
    long ocode = 1;
    QString ccode;
    QString dealdate;   // "YYYY-MM-DD"
    QString taxlistno;
    QString bigo;
    Decimal prebaln;
    Decimal curbaln;
};

// A statement line holds what every document line holds.
struct SaleLine : documents::DocumentLine {};

// The first eight characters of a statement code: the date as yymmdd and the
// user code as two characters ("00" when there is none).
QString SaleCodePrefix(const QString& dealdate, const QString& userCode);

// Numbers the statement (the highest code beginning with prefix, plus one)
// and inserts its header row with the values of h (its code ignored), while
// its office and customer exist. Answers the code stored, or "" when nothing
// was stored: *told tells whether the user has been told why (the serial of
// the prefix would pass 9999, or a balance has more than 15 digits). Another
// window of the same user taking the same code at the same moment is passed
// over quietly. Throws AppError when the numbering's query fails.
QString InsertSaleHeader(const QString& prefix, const SaleHeader& h, bool* told = nullptr);

// Whether the line's numbers have at most 15 integer digits; the first that
// has more is told, naming the field.
bool SaleLineFits(const SaleLine& line);

// The line's INSERT / UPDATE. Gone: the statement is no longer there (insert),
// or the line is not, or the statement no longer has lineCount lines because
// another user deleted or added one (update); Refused: a number has more than
// 15 integer digits (told, naming the field); Failed: the statement failed.
// An INSERT that meets a line of the same number holding exactly these values
// (its own, from a try whose answer was lost) takes it as stored.
RowWrite InsertSaleLine(const QString& code, const SaleLine& line);
RowWrite UpdateSaleLine(const QString& code, const SaleLine& line, long lineCount);

// Whether the line is stored with exactly these values; nullopt when the
// query failed.
std::optional<bool> SaleLineHolds(const QString& code, const SaleLine& line);

// One-column update of a header: the value as text in quotes, or as a number.
// Gone when the statement is not there, or the customer (ccode) or office
// (ocode) it is set to is not.
RowWrite UpdateSaleText(const QString& code, const QString& column, const QString& value);
RowWrite UpdateSaleNumber(const QString& code, const QString& column, Decimal value);

// Deletes a statement (its lines go with it): the rows deleted, -1 on failure.
long DeleteSale(const QString& code);
// Deletes one line: the rows deleted, -1 on failure.
long DeleteSaleLine(const QString& code, int seq);
// Moves the lines behind seq up by one, in line order, so that the (code, seq)
// key never meets a line not yet moved.
bool RenumberSaleLines(const QString& code, int seq);
// The stored lines of a statement. Throws AppError when the query fails.
long SaleLineCount(const QString& code);

// The header of a code: false when there is none (or the query failed, which
// the query layer has told).
bool ReadSaleHeader(const QString& code, SaleHeader& h);
// The lines of a statement in line order (none after a failed query).
std::vector<SaleLine> ReadSaleLines(const QString& code);

// The statement list's query: statements with at least one line and a customer
// row, one row per statement (code, dealdate, compname, cnt, sumamt), in the
// period when both dates are given, of one customer when ccode is not empty,
// of one office when ocode > 0.
QString SaleListSql(const QString& from, const QString& to, const QString& ccode, long ocode);

} // namespace statements
