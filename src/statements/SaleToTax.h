#pragma once
// Statements turned into a tax invoice, without widgets: the numbers the two
// conversion dialogs propose, the invoice they write (one header made from
// statements, `immd` 0, sales, and exactly one line), the selection of the
// statements a period sum takes, and the link of the statements to the new
// invoice, which never takes a statement that another conversion linked
// meanwhile. Invoice and links are one unit of work.
#include "core/db/UnitOfWork.h"
#include "core/text/Decimal.h"
#include "documents/InvoiceRecords.h"
#include "statements/SaleStore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace statements {

// The proposal of both dialogs: sales invoices of the office in the year of
// the issue date, whatever "MCODE_SETTING" says. Throws AppError when a query fails.
documents::TaxNumbers ProposeConversionNumbers(long ocode, const QString& issueDate);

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
enum class MakeResult {
    Made,
    HeaderFailed,        // the header insert failed
    LineFailed,          // the line insert failed
    NoCode,              // the serial of the code prefix is exhausted (its notice shown)
    NoStatements,        // the selection found no statement with lines
    StatementsChanged,   // a selected statement was linked elsewhere, or changed, meanwhile
    TotalTooLarge,       // the statements' sums are more than the program can hold (told)
    LinkFailed,          // the link's UPDATE failed
    NotCommitted,        // the COMMIT failed: nothing stayed
    Unknown,             // the server could not be asked whether it committed
};
// Inserts the header (taxable when the tax is not 0; the blank count of the
// amount) and its line dated "MM-DD" of the issue date. code receives the new
// invoice's code. Runs inside the conversion's unit of work, which undoes
// the header when the line fails.
MakeResult InsertConvertedInvoice(const InvoiceDraft& d, int amountDecimals, QString& code);

// The invoice line made of a statement's stored lines: the first line's
// item (" 외 n건" for n more), their supply and tax sums, and for a single
// line its unit, quantity and price. False (the draft as it was) for no line
// or sums the program cannot hold.
bool DraftFromLines(InvoiceDraft& d, const std::vector<SaleLine>& lines);

// The statements a conversion links, read inside its unit of work (again
// when the unit runs again): fills slips and completes the draft; anything
// but Made ends the conversion with that result.
using StatementSelection = std::function<MakeResult(InvoiceDraft& d, QStringList& slips)>;
// The one statement shown in the statement window, at the revision the window
// loaded it (and of the identity it had: a statement deleted meanwhile and
// another made under its code is not it): its header is locked and its lines
// read inside the unit, and the
// invoice takes their item, unit, quantity, price and sums. StatementsChanged
// when the stored statement is not the one shown — another revision, another
// invoice's already, or lines other than those the draft shows (its item,
// amount and VAT, and for a single line its unit, quantity and price).
StatementSelection OneStatement(const QString& slip, long revision, qint64 ident);
// Every statement of a customer in a period without an invoice, locked
// against other conversions until the unit ends, summed into the draft's line.
StatementSelection PeriodStatements(const QString& from, const QString& to, const QString& ccode);

// Makes the invoice and links the selected statements to it in one unit of
// work: header, line and links are all stored or none. code receives the new
// invoice's code (also with Unknown: the code it has if the server committed);
// unit, when given, the unit's result (its token for RecheckUnit).
MakeResult MakeInvoiceFromStatements(const InvoiceDraft& d, const StatementSelection& select, int amountDecimals,
                                     QString& code, UnitResult* unit = nullptr);

// The statements of a customer in a period (dates inclusive) without an
// invoice, of any office, in code order; statements without lines included.
// forUpdate locks them (inside a transaction). Throws AppError when the query fails.
QStringList UninvoicedStatements(const QString& from, const QString& to, const QString& ccode, bool forUpdate = false);
// The lines of those statements summed: the smallest code holding a line,
// its first line's item, the supply and tax sums and the line count. False
// when none of them holds a line.
struct StatementSum {
    QString minCode;
    QString firstItem;
    Decimal amount, tax;
    long lines = 0;
};
// *tooLarge tells sums beyond what the program can hold (nothing is summed then).
bool SumStatementLines(const QStringList& codes, StatementSum& sum, bool* tooLarge = nullptr);

// Links the statements to the invoice, each only while it has no invoice
// (each linked statement takes a new revision): true when every one of them
// was linked; *failed tells a failed statement apart from a link that fell
// short.
bool LinkStatements(const QStringList& codes, const QString& taxCode, bool* failed = nullptr);
// The notice of a link that fell short.
QString StatementsChangedText();
// What a command that could not read the statement before its invoice left
// undone: "저장된 명세표를 읽지 못해 계산서를 발행하지 않았습니다.".
QString StatementNotReadText();

} // namespace statements
