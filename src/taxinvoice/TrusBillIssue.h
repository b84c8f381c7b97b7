#pragma once
// What the relay e-issue of the tax-invoice window needs without its widgets:
// the office and customer rows of an invoice, the parties and lines of the
// record handed to the relay (core/TrusBillRelay.h), and the mark an accepted
// issue leaves on the invoice; and the check of the parties' numbers both
// e-issues make.
#include "core/TrusBillRelay.h"
#include "documents/StoredDocument.h"

#include <QString>
#include <QStringList>

namespace spread { class Spread; }

namespace taxinvoice {

// The columns of an office or customer row the issue reads; all empty when
// the row is missing.
struct IssueParty {
    QString compsn;
    QString compname;
    QString ceoname;
    QString status;     // 업태
    QString item;       // 종목
    QString addr1;
    QString addr2;
    QString hpno;
    QString email;
    QString compalias;  // customers only
};

// Throws AppError with the connection's error number and text when the query
// fails: a lost connection shows no box of the database layer inside RunReads
// or while a LostReadsTold lives (ReadTrap.h), another failure has shown it.
IssueParty ReadOfficeParty(long ocode);
IssueParty ReadCustomerParty(const QString& ccode);

// The supplier block of the record from the office, the buyer block from the
// customer (numbers without "-", addresses as line 1, a blank and line 2,
// the representative also the contact).
void FillIssueParties(EBillRecord& r, const IssueParty& office, const IssueParty& customer);

// A line's date as the relay takes it: a full "YYYY-MM-DD" date without "-",
// else the issue date's year followed by the stored "MM-DD" without "-" (an
// empty date gives the year alone, which the relay module refuses).
QString RelayLineDate(const QString& cellDate, const QString& issueDate);

// The month-days of the lines of the invoice shown as its relay issue takes
// them: an empty one takes the nearest one above, else the issue date's.
QStringList FilledMonthDays(QStringList monthDays, const QString& issueDate);

// The parties' registration numbers as the window shows them, checked before
// either e-issue: both present and the supplier's valid (else an information
// box and false); a buyer's number that fails the check is issued only when
// the user confirms it (No, the default, answers false without more).
bool CheckETaxPartyNumbers(const QString& supplierNo, const QString& buyerNo);

// The refusal of a relay issue dated after today (the issue cannot be undone),
// "" for today or earlier; dates "YYYY-MM-DD" compared as text.
QString RelayIssueDateRefusal(const QString& issueDate);

// The issued list's total row (its last, "[합 계]"): no invoice.
bool IsListTotalRow(const spread::Spread& list, int row);
// The invoice rows selected in the issued list (its total row never counts,
// though the list selects its active row, which after a query is the total row).
int SelectedInvoiceRows(const spread::Spread& list);

// The widest issue code `etaxpubcode` holds.
constexpr int kPubCodeWidth = 50;

// Records an accepted relay issue on the invoice issued, named by its code
// and identity (etax -1, its issue code; a new revision of it), in one
// UPDATE at the revision its record was checked at (the window's document
// `shown` takes the new one when it is that invoice); tried once more when
// it fails. Done; Overtaken: recorded, though another user changed the
// invoice after the check; Gone (a later invoice under its code is never
// marked), Failed or Unknown: not recorded.
documents::HeaderWrite MarkIssuedByRelay(const documents::LoadedDocument& checked, const QString& pubCode,
                                         documents::StoredDocument* shown = nullptr);
// The same at any revision: whether the mark was recorded.
bool MarkIssuedByRelay(const QString& code, qint64 ident, const QString& pubCode, documents::StoredDocument* shown = nullptr);

} // namespace taxinvoice
