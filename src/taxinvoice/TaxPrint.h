#pragma once
// The rules of the invoice's paper print without a window: which copies a
// sheet carries and whether the statutory form goes onto the paper, where the
// characters of the two totals fall into the form's digit boxes, and the
// number texts of the item lines and the footer. Positions are the print
// engine's rows (1/6 inch) and columns (1/15 inch).
#include "core/text/Decimal.h"
#include "documents/InvoiceRecords.h"

#include <QList>
#include <QString>
#include <vector>

namespace taxinvoice {

// The e-issue marks of the issued list's column 6.
QString MailIssueMark();    // "메일발행": issued through the service's mail
QString RelayIssueMark();   // "전자발행": issued through the relay

// The print state a click of a paper or mail-issue button sets before it
// prints, and the issue kind it prints with.
struct PaperCopies {
    int copyKind = 0;    // handed to the drawn form: 0 both copies, 1 the supplier's copy alone
    int lastCopy = 1;    // copies 0 .. lastCopy are printed, each 35 rows below the one before
    int blankForm = 0;   // 1: the printer pass draws the form too (blank paper)
    int index = 0;       // 0 the paper print, 1 the mail e-issue
};
// mark: the list row's e-issue mark; upperOnly: "세금계산서_윗면만인쇄";
// paperOnStationery: "세금계산서_전자발행종이양식지". An invoice issued
// electronically prints the supplier's paper copy alone, on blank paper with
// the form unless the stationery is asked for; one issued through the relay
// never starts another e-issue.
PaperCopies PaperCopiesFor(const QString& mark, const QString& upperOnly, const QString& paperOnStationery, int index);

// One character of a total in its digit box.
struct DigitPlace {
    double col = 0;
    QString ch;
};
// The rows of the two copies' lines (the lower copy 35 rows below).
constexpr double kCopyRows = 35;
constexpr double kDigitPitch = 2.47;
// The form's digit boxes: 11 for the supply total, 10 for the tax total. A
// total with more characters (its sign counts), or with a fraction (a box
// holds a digit of its place), is not printed into them at all: never a part
// of it, never rounded.
constexpr int kSupplyBoxes = 11;
constexpr int kTaxBoxes = 10;
// Whether a total goes into that many digit boxes: whole, and no longer.
bool FitsDigitBoxes(Decimal total, int boxes);
// The supply total's characters from the box of the blank count: character j
// at column 33 + 2.47 × (blank + j), so the last one falls into box 10; none
// for a total of more than 11 characters.
QList<DigitPlace> SupplyDigitPlaces(const QString& supplyText, int blank);
// The tax total's characters by their own count: character j of LT at column
// 62.9 + 2.47 × (9 − LT + j), the last one in the box of the units; none for
// a total of more than 10 characters.
QList<DigitPlace> TaxDigitPlaces(const QString& taxText);
// What the user is told before a sheet on that paper whose totals do not fit
// their digit boxes (FitsDigitBoxes; 0 always fits), naming each such total
// and why; "" when both fit.
QString DigitBoxesNotice(Decimal supply, Decimal tax, const QString& paper);

// The totals of an invoice's lines as stored (what its paper prints; the
// window's grid shows them rounded to the window's decimals).
struct InvoiceTotals {
    Decimal supply, tax;
};
InvoiceTotals StoredTotals(const std::vector<documents::TaxLine>& lines);

// An amount with thousands separators, the empty text for 0: a whole amount
// without decimals ("#,###"), any other with its decimals, never rounded away.
QString AmountText(Decimal amount);
// The footer's total: "￦" and the amount (the layout right-aligns it in 15
// bytes); the empty text for 0.
QString FooterTotalText(Decimal total);

// The mark of the paper copy of an invoice issued through the service's mail,
// printed right-aligned under the copy's frame (which ends at row 29.985,
// column 111.56), where the paper has room for it.
QString IssuedElectronicallyMark();   // "[전자세금계산서 발행분]"
constexpr double kIssueMarkRow = 30.2;
constexpr double kIssueMarkEndCol = 111.56;
// The paper's name in the question before a job that would put data off it.
QString TaxPaperName(bool blankPaper);

// Where the form's "(인)" begins beside the supplier's representative (column
// of the upper copy; the buyer's is 52.5 columns further right): the
// representative's cell ends there.
constexpr double kSealMarkCol = 55.5;

// The item's print: up to 16 bytes on its line, longer in pieces of 27 bytes.
constexpr int kItemOneLineBytes = 16;
constexpr int kItemPieceBytes = 27;

} // namespace taxinvoice
