#pragma once
// Statements turned into a tax invoice, without widgets: the numbers the two
// conversion dialogs propose, the invoice they write (one header made from
// statements, `immd` 0, sales, and exactly one line), the selection of the
// statements a period sum takes, and the link of the statements to the new
// invoice, which never takes a statement that another conversion linked
// meanwhile.
#include "core/text/Decimal.h"
#include "masterdata/InvoiceRecords.h"

#include <QString>
#include <QStringList>

namespace statements {

// The proposal of both dialogs: sales invoices of the office in the year of
// the issue date, whatever "MCODE_SETTING" says. Throws AppError when a query fails.
masterdata::TaxNumbers ProposeConversionNumbers(long ocode, const QString& issueDate);

// The blank boxes of a supply amount: 11 minus the characters of the amount
// written as plain number text rounded to the amount decimals.
int ConversionBlankCount(Decimal supply, int amountDecimals);
// The invoice line's item: the first item, with " 외 " n "건" for n more lines.
QString ConversionItemName(const QString& firstItem, long lines);

// What a dialog makes into an invoice.
struct InvoiceDraft {
    QString issueDate;   // "YYYY-MM-DD"
    long ocode = 1;
    QString ccode;
    long taxsn = 0, bookno = 0, issueno = 0;
    QString bigo;
    int recved = 1;      // 0 claim, 1 receipt
    // The one line.
    QString pname;
    QString unit;
    Decimal qnt, price, amount, tax;
};
enum class MakeResult { Made, HeaderFailed, LineFailed, NoCode };
// Inserts the header (taxable when the tax is not 0; the blank count of the
// amount) and its line dated "MM-DD" of the issue date; a line that fails
// takes its header away again. code receives the new invoice's code.
MakeResult InsertConvertedInvoice(const InvoiceDraft& d, int amountDecimals, QString& code);

// The statements of a customer in a period (dates inclusive) without an
// invoice, of any office, in code order; statements without lines included.
// Throws AppError when the query fails.
QStringList UninvoicedStatements(const QString& from, const QString& to, const QString& ccode);
// The lines of those statements summed: the smallest code holding a line,
// its first line's item, the supply and tax sums and the line count. False
// when none of them holds a line.
struct StatementSum {
    QString minCode;
    QString firstItem;
    Decimal amount, tax;
    long lines = 0;
};
bool SumStatementLines(const QStringList& codes, StatementSum& sum);

// Links the statements to the invoice, each only while it has no invoice:
// true when every one of them was linked.
bool LinkStatements(const QStringList& codes, const QString& taxCode);
// After a link that fell short: the statements linked lose the link and the
// new invoice goes (its line with it).
void DropConvertedInvoice(const QString& taxCode);
// The notice of a link that fell short.
QString StatementsChangedText();

} // namespace statements
