#pragma once
// The statement records as the statement window writes and reads them:
// `sale_m` (the header, one row per statement) and `sale_d` (its lines, keyed
// by code and line number). No widgets: every routine takes values and answers
// whether the statement it sent stood. Texts go through CnvSQLData; numbers
// are written as the plain text of exact decimals.
#include "core/db/RowWrite.h"
#include "core/text/Decimal.h"
#include "core/db/MasterRefs.h"
#include "documents/DocumentLines.h"
#include "documents/StoredDocument.h"

#include <QString>
#include <functional>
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

// The first line's INSERT, inside the unit that inserts the statement's
// header: Gone when the statement is not there; Refused: a number has more
// than 15 integer digits (told, naming the field); Failed: the statement failed.
RowWrite InsertSaleLine(const QString& code, const SaleLine& line);

// The columns a line's save writes, with their literals.
documents::ColumnValues SaleLineValues(const SaleLine& line);

// A header column written with a value: quoted text, or a number whose text
// must be one whole. values and refs receive the column's literal and the
// master record it names (a customer, an office); false when a balance is
// refused (no number, or more than 15 integer digits: told by the field's
// name). Any other column's text that is no number throws AppError 13 naming
// the column.
bool SaleHeaderValue(const QString& column, const QString& value, bool quoted, documents::ColumnValues& values,
                     QList<MasterRef>& refs);

// What a statement's header keeps beside its lines: the lines' total must
// stay within 15 integer digits ("합계금액", refused and told otherwise); while
// balanceFollowsLines answers true, the balance (미수금, curbaln) becomes the
// previous balance plus that total, and *balance receives it.
documents::StoredDocument::Figures StatementFigures(std::function<bool()> balanceFollowsLines,
                                                    std::optional<Decimal>* balance);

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
