#pragma once
// The estimate tables without windows: the statements of the estimate window
// (header and lines), its numbering, the VAT-mode mapping and the line amount.
//
// Every function that writes answers whether its statement stood; the
// database client has shown its own box for a failed one. Reading helpers
// throw AppError when their statement fails, so that the calling procedure's
// trap reports it.
#include "core/db/Recordset.h"
#include "core/db/RowWrite.h"
#include "core/text/Decimal.h"
#include "core/db/MasterRefs.h"
#include "documents/LineAmounts.h"
#include "documents/StoredDocument.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace estimates {

// The header row as the first line inserts it (`code` is given by the numbering).
struct EstimateHeader {
    int ocode = 1;
    QString ccode;
    QString estidate;
    QString derivedate;
    QString title;
    Decimal amount;
    int vattype = 1;
    QString refer;
    QString validate;
    QString paytype;
    QString bigo;
    int state = 0;
};

// One line as it is inserted (`seq` is given by the numbering).
struct EstimateLine {
    QString pcode;
    QString pname;
    QString pnorm;
    QString unit;
    Decimal qnt;
    Decimal price;
    Decimal amount;
};

// The estimate's VAT mode (`vattype`) of the window's options: option 0
// "부가세 포함" is 1, option 1 "별도" is 0, option 2 "면세" is 2; and back, a
// stored 0 shows "별도", 1 "부가세 포함", anything else "면세".
int VatTypeOfOption(int option);
int OptionOfVatType(const QString& vattype);

// A line amount: quantity × unit price made whole, halves away from zero, as
// every document line's.
using lineamt::LineAmount;

// The 8-character code prefix: the estimate date (YYYY-MM-DD) as yymmdd and
// the user's code ("00" when none).
QString EstimateCodePrefix(const QString& estidate, const QString& userCode);

// The office whose row supplies the estimate's supplier block: the setting
// "DefaultOCode"; 0, a text that is not a number or a value outside the
// office codes means the login office.
int SupplierOfficeCode();

// Column names the window writes; any other name is refused.
const QStringList& HeaderColumns();
const QStringList& LineColumns();

// A value as a SQL literal: the text between apostrophes (CnvSQLData), a
// number as its plain decimal text.
QString SqlText(const QString& value);
QString SqlNumber(Decimal value);

// Inserts the header under the next free code of the prefix, while its office
// and customer (when one is given) exist; a code another user has just taken is
// passed over quietly. Answers the code stored, "" when nothing was inserted;
// *told tells that the user has been told why (the prefix had no serial left,
// or the total has more than 15 integer digits), nothing was sent then.
QString InsertEstimateHeader(const QString& prefix, const EstimateHeader& h, bool* told = nullptr);

// Whether a line column's number ("qnt", "price", "amount") has at most 15
// integer digits; the message naming the field is shown when not. Other
// columns pass.
bool EstimateNumberFits(const QString& column, Decimal value);

// Whether a line's numbers have at most 15 integer digits; the first that
// has more is told, naming the field.
bool EstimateLineFits(const EstimateLine& line);

// A stored line's quantity or unit price changed (`column` "qnt" or
// "price"): the columns the one change of the line writes — the figure and
// the amount made anew from the quantity and the price (LineAmount) — and
// *amount that amount. nullopt when the figure or the amount has more than
// 15 integer digits (told, naming the field): nothing is to be written.
std::optional<documents::ColumnValues> EstimateFigureValues(const QString& column, Decimal qnt, Decimal price,
                                                            Decimal* amount = nullptr);

// Inserts a line as the next `seq` of the estimate (one above the highest),
// passing over a number another user has just taken, while the estimate and
// the line's registered product exist. Answers the seq, -1 when nothing was
// inserted; *outcome tells why: Refused (a number too large, told), Gone (the
// estimate or the product is no longer there), Failed.
long InsertEstimateLine(const QString& code, const EstimateLine& line, RowWrite* outcome = nullptr);

// The masters a line names: its product (none for a name typed freely, or
// for the unregistered product "000000").
QList<MasterRef> EstimateLineRefs(const QString& pcode);

// The columns a new line's insert writes (beside mcode and seq).
documents::ColumnValues EstimateLineValues(const EstimateLine& line);

// A header column of HeaderColumns() with a value already written as a
// literal (SqlText / SqlNumber): values and refs receive it and the master it
// names (ccode: a customer, ocode: an office). False for a column not in the
// list, or an amount too large (told).
bool EstimateHeaderValue(const QString& column, const QString& literal, documents::ColumnValues& values,
                         QList<MasterRef>& refs);

// What an estimate's header keeps beside its lines: the total (amount) moves
// by the change of the stored lines' sum (a total typed by hand is the base
// later changes move from), refused beyond 15 integer digits ("견적금액",
// told); *total receives the new total.
documents::StoredDocument::Figures EstimateFigures(std::optional<Decimal>* total);

// The header row (none when there is no such estimate) and the lines in seq
// order; throw AppError when the query fails.
RecordsetPtr ReadEstimateHeader(const QString& code);
RecordsetPtr ReadEstimateLines(const QString& code);
// The office row of the supplier (none when missing).
RecordsetPtr ReadSupplierOffice(int officeCode);
// A customer's telephone and fax; false when there is no such customer.
bool ReadCustomerPhones(const QString& ccode, QString& telno, QString& fax);

// The pick window's list: the estimates of an office dated within the period
// (bounds included) that have at least one line, of one customer when ccode
// is not empty, ordered by code; with the customer's name and the line count.
// Columns: estidate, ccode, compname, amount, cnt, title, derivedate, code, state.
QString EstimateListSql(int office, const QString& from, const QString& to, const QString& ccode);

// The word of an estimate's state: 1 "매출", 2 "주문", anything else "".
QString EstimateStateText(const QString& state);

} // namespace estimates
