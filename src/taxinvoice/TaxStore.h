#pragma once
// The tax-invoice records as the invoice window writes and reads them —
// `taxlist_m` (the header) and `taxlist_d` (up to four lines keyed by the
// grid row) — the proposal of serial, book and number, the issued list's
// queries with its duplicate runs, and the texts the window shows for them.
// No widgets. Texts go through CnvSQLData; numbers are plain decimal text.
#include "core/text/Decimal.h"
#include "core/db/MasterRefs.h"
#include "documents/InvoiceRecords.h"
#include "documents/StoredDocument.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace taxinvoice {

// enBMode, enTaxType, enRecved, enImmd.
enum Part : int { kPurchase = 0, kSales = 1 };

// The records and numbering shared with the statements' conversions.
using documents::BookText;
using documents::BoxNumber;
using documents::InsertTaxHeader;
using documents::InsertTaxLine;
using documents::ProposeTaxNumbers;
using documents::SerialText;
using documents::TaxHeader;
using documents::TaxLine;
using documents::TaxNumbers;
using documents::UnlinkStatements;

// ---- records ---------------------------------------------------------------------

// The columns a line's save writes, with their literals.
documents::ColumnValues TaxLineValues(const TaxLine& line);
// A header column written with a value: quoted text, or a number whose text
// must be one whole (blank is 0): anything else throws AppError 13 naming the
// column. values and refs receive the literal and the master record it names
// (a customer, an office).
void TaxHeaderValue(const QString& column, const QString& value, bool quoted, documents::ColumnValues& values,
                    QList<MasterRef>& refs);
// What an invoice's header keeps beside its lines: the blank count of the
// supply total (BlankCount); a total of supply and VAT beyond 15 integer
// digits is refused ("합계금액", told).
documents::StoredDocument::Figures TaxFigures();

enum class ReadResult { Found, Missing, Failed };
ReadResult ReadTaxHeader(const QString& code, TaxHeader& h);
std::vector<TaxLine> ReadTaxLines(const QString& code);

// etax of the invoice (the mail e-issue's record id); "" without a row.
QString TaxETaxValue(const QString& code);
// Removes the e-issue mark of invoice `listed` (etax = 0; a new revision of
// it) while it is stored at the revision listed (the window's own when
// `shown` is that invoice, which then takes the new revision; any when it
// is below 0). Done, Gone (the invoice is gone, or was changed meanwhile:
// nothing written), Failed.
RowWrite ClearETaxMark(const documents::LoadedDocument& listed, documents::StoredDocument* shown = nullptr);
// The same at any revision.
RowWrite ClearETaxMark(const QString& code, qint64 ident, documents::StoredDocument* shown = nullptr);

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
// code, ident, issuedate, taxsn, compname, taxtype, etax, admission, sumamt.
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

// The item name split at its norm: the text before the opening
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
