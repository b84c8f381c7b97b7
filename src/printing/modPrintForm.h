#pragma once
// The blank forms the print engine draws: the statutory tax-invoice form on
// blank paper, and pictures of the two kinds of statement stationery (the
// full A4 sheet and the A4 sheet of two half-page copies) that the preview
// shows under a statement's data. They draw labels, rules and boxes only,
// never a document's data, on the engine's current target (the pass opened by
// `PrnInit`), through the raw operations `PrintLine_raw` / `PrintText_raw`:
// the pass's offsets are not added, each form computes its own origin from its
// position arguments. They therefore follow the engine's preview rules (page 1
// only, no bold, halved line widths).
//
// Each form sets the target's unit, font ("돋움체") and transparent text
// itself and leaves the unit in inches, the text colour black and the font
// name "돋움체": a caller that wants the engine's "굴림체" for its data sets it
// again. A failing step is reported as "Error n (…) in procedure X of Module
// modPrintForm" and the drawing goes on with the next step; nothing is
// reported to the caller.
//
// How a document window calls them, and where its data lands on them, is in
// the folder's README.
#include <QString>

namespace printing {

// Colours of the two-copy forms: the supplier's copy red, the buyer's blue.
constexpr long kFormRed = 255;
constexpr long kFormBlue = 16711680;

// ---- tax invoice on blank paper (inches) --------------------------------------------

// The form's two variants: the tax invoice ("세 금 계 산 서", with its tax
// columns) and the invoice without VAT ("계    산    서", a remark cell where
// the tax columns are). Every cell a caller prints into is the same in both.
enum TaxBillForm : int { kTaxBillTaxInvoice = 0, kTaxBillInvoice = 1 };
// Which copies a sheet carries.
enum TaxBillCopies : int { kTaxBillBothCopies = 0, kTaxBillSupplierCopy = 1, kTaxBillBuyerCopy = 2 };

// Size of one copy, and where the copies lie from the sheet's origin (inches).
constexpr double kTaxBillWidth = 6.8125;
constexpr double kTaxBillHeight = 4.81;
constexpr double kTaxBillLowerCopyY = 5.813;
constexpr double kTaxBillCutLineY = 5.5;

// The sheet: origin left = dX / 12 + 0.625 and top = dY / 6 + 0.1875 inch
// (dX the left margin in twelfths, dY the top margin in sixths of an inch).
// Copies 0: the red supplier's copy at the origin, the black dashed cutting
// line and the blue buyer's copy 5.813 inch lower; 1: the red copy alone;
// 2: the blue copy alone at its lower place; any other value: no copy. Kind
// 0 draws the tax invoice, any other kind the invoice without VAT.
void Print_Form_TaxBill(double dX, double dY, int nKind, int nCopies);
// One copy with its top left corner at (x0, y0), inches from the target's
// corner, in the colour; the supplier's copy says "공  급  자" in the title's
// brackets, the buyer's "공급받는자". The footer line below the frame is left
// out when `벨란공통` / `양식인쇄` / `계산서A4반장PR제거` is "1". A failure
// ends the copy and reaches the caller.
void Print_Form_TaxBill_Sub(double x0, double y0, long nColor, bool bSupplierCopy, int nKind);

// ---- statement on a full A4 page (centimetres) -----------------------------------------

// The blue form of the 21-line sheet with its origin at L = dX / 12 × 2.54 + 0.8
// and T = dY / 6 × 2.54 + 2.2 cm (dX in twelfths, dY in sixths of an inch);
// the item rules lie on every second engine row (inches). The footer line is
// left out when `벨란공통` / `양식인쇄` / `명세표A4전체PR제거` is "1".
void Print_Form_DealList_A4All(double dX, double dY);

// ---- statement on half A4 pages (inches) ------------------------------------------------

// Where the lower copy lies below the upper one (inches).
constexpr double kDealHalfLowerCopyY = 5.84;

// The sheet of two half-page copies: the red supplier's copy "(공급자 보관용)"
// with its origin at X0 = dX / 12 + 0.5, Y0 = dY / 6 + 0.40875 inch, a black
// cut line at Y0 + 5.3125 and the blue buyer's copy "(공급받는자 보관용)" at
// Y0 + 5.84.
void Print_Form_DealList_A4Half(double dX, double dY);
// One copy at (x0, y0) inches in the colour; the upper copy carries the
// supplier's label, the lower the buyer's.
void Print_Form_DealList_A4Half_Sub(double x0, double y0, long nColor, bool bUpperCopy);

// The texts of the footer lines (the application title, then the maker's
// contact: the support telephone "SupportTel" of the settings and the web
// address "HomePage" of the shipped defaults); the empty text, and no contact
// on the form, while neither is set.
QString TaxBillFooterContact();
QString DealListFooterContact();

} // namespace printing
