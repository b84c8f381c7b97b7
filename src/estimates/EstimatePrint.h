#pragma once
// The layout rules of the estimate print without a window: the table's
// columns from the grid's widths, the page count, and the texts the page
// prints from the options (the estimate number, the date modes).
#include "core/text/Decimal.h"

#include <QString>

#include <array>

namespace estimates {

// The six printed columns, in their order: product name, norm,
// unit, quantity, unit price, amount; and the grid column each one prints.
inline constexpr int kPrintColumns = 6;
inline constexpr std::array<int, kPrintColumns> kPrintGridCols = {1, 2, 4, 3, 5, 6};
inline constexpr std::array<const char*, kPrintColumns> kPrintCaptions = {"상품명", "규격", "단위", "수량", "단가", "금액"};

// Where the printed columns stand, in centimetres: the table spans 0.6 to
// 18; a grid width under 4 characters leaves its column out (width 0, the
// next column starts at the same edge); the others share 17.4 cm in
// proportion to their grid widths, and the last one printed ends at 18.
struct PrintColumns {
    std::array<double, kPrintColumns + 1> left{};   // the seventh entry: the table's right edge (18)
    std::array<double, kPrintColumns> width{};
    bool printed(int i) const { return width[i] > 0; }
    // The right edge of a printed column.
    double right(int i) const { return left[i] + width[i]; }
};
PrintColumns LayoutPrintColumns(const std::array<double, kPrintColumns>& gridWidths);

// A line's figures as the estimate stores them (what its print prints).
struct LineFigures {
    Decimal qnt, price, amount;
};

// Pages of a grid of maxRows rows (its last row the empty entry row), 20 lines a page.
int EstimatePageCount(int maxRows);

// "견적년월만인쇄" as a mode 0..3; any other value reads 0.
int EstimateDateMode(const QString& setting);
// The estimate date (YYYY-MM-DD) as the mode prints it: 0 "yyyy년 mm월 dd일",
// 1 "yyyy년 mm월", 2 "yyyy년", 3 nothing.
QString EstimateDateText(const QString& date, int mode);
// The delivery date after "납품예정일:": a date as the mode prints it (0 as
// shown, 1 "yyyy-mm", 2 "yyyy년", 3 nothing); a box without a date, its text.
QString DeliveryDateText(const QString& date, int mode);
// The lines the memo takes in its box as the block print cuts it: each of
// its own lines (CR LF) in pieces of bytesPerLine CP949 bytes, blank lines
// counted, trailing blanks of a piece not (an empty memo takes none).
int MemoLineCount(const QString& memo, int bytesPerLine);
// "No. " and the 12-character code as 6-4-2 characters: "No. 250314-0100-01".
QString EstimateNoText(const QString& code);

} // namespace estimates
