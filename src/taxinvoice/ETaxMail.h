#pragma once
// What the mail e-issue of the tax-invoice window does without widgets: the
// checks of the invoice's lines, the row it writes into the service's
// bill_publish table (from which the operator's service mails the invoice to
// the buyer) and the member's issue quota. The window gathers a MailInvoice
// from its party blocks and the invoice as stored, and runs the steps with
// their messages (FrmSlip_tax::IssueETaxMail).
#include "core/db/UnitOfWork.h"
#include "documents/InvoiceRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class cMySQL;

namespace taxinvoice {

// One line of the invoice, by its number (plain numbers, as stored).
struct MailLine {
    QString seq;      // column 1: empty for an empty row
    QString date;     // "MM-DD"
    QString item;
    QString qty, price, supply, vat;
};

// The invoice as stored, with the parties as the window shows them.
struct MailInvoice {
    QString supplierNo;                  // as shown (the office's compsn)
    QString bookNo, issueNo, serialNo;   // as stored, written as the boxes show them (the serial with its blanks)
    QString buyerNo, buyerName, ceo, addr1, addr2, bizType, bizItem;
    QString issueDate;                   // "YYYY-MM-DD"
    QString blankCount;                  // of the supply total (BlankCount)
    QString supplyTotal, vatTotal;       // plain numbers, the sums of the lines
    QString remark;
    bool claim = true;                   // "청구" chosen (else "영수")
    QString buyerMail;
    std::array<MailLine, 4> lines;
};

// Lines the service takes: three; a fourth line in use is refused.
constexpr int kMailLines = 3;

// The invoice's part of a MailInvoice from the invoice as stored: its
// numbers, date, remark and claim, the blank count and totals of its lines,
// and its lines 1 to 4 by their number (a number without a line stays empty).
void FillMailInvoice(MailInvoice& inv, const documents::TaxHeader& h, const std::vector<documents::TaxLine>& lines);

// The refusal of a sender address of the web-mail service that the settings
// name ("WebMailName" / "WebMailDomain", the domain compared without case);
// "" when the address may send (also while either setting is empty).
QString WebMailRefusal(const QString& officeMail);

// The refusal of a grid line (row 1..4): an item name too long to split at
// its norm, a quantity of more than six characters; "" when it passes.
QString MailLineRefusal(const MailLine& line, int row);

// The eight values of a line: month, day, item, standard, quantity, unit
// price, supply, VAT; eight empty texts for an empty row.
QStringList MailLineColumns(const MailLine& line);

// The INSERT of the invoice into bill_publish: the 44 columns in the
// service's order, every value a quoted text but irecved.
QString BillPublishInsertSQL(const MailInvoice& inv);

// How many invoices went to this buyer on the invoice's date from this supplier.
QString SameDayCountSQL(const MailInvoice& inv);

// The member's quota: one issue taken (only while one is left; the day of the
// member's last issue is set with it) or given back.
QString TakeIssuePointSQL(const QString& supplierNo);
QString ReturnIssuePointSQL(const QString& supplierNo);

// The issue on the service database as one unit of work: one issue of the
// member's quota taken (only while one is left) and the invoice's row written
// in one transaction of the service connection. A row whose id reads back 0
// is a failure (nothing stays). After a lost COMMIT the server is asked
// whether the row (by its id) is there.
struct MailIssue {
    UnitResult unit;
    long idx = 0;           // the row's id (also when the outcome is unknown)
    bool noPoints = false;  // the quota was used up: nothing was written
};
MailIssue PublishMailInvoice(cMySQL& service, const MailInvoice& inv);
// An issue whose outcome was unknown, asked about again: whether row idx is
// on the service.
UnitOutcome RecheckMailIssue(cMySQL& service, long idx);

} // namespace taxinvoice
