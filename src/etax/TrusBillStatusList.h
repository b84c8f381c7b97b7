#pragma once
// The list of the relay management window without its widgets: the grid's
// design, its rows from the relay's status answer, the registration-number
// check of the partner box, the ticks, and the codes a transmission sends.
#include <QString>
#include <QStringList>

namespace spread { class Spread; }

namespace trusbilllist {

// Columns of the list grid.
enum Col : int {
    ColTick = 1,       // "선택": "1" ticked, "0" not
    ColPubDate = 2,    // 작성일자
    ColSignDate = 3,   // 발행일자; "[합 계]" in the total row
    ColCoName = 4,
    ColCoRegNo = 5,
    ColItem = 6,
    ColSupply = 7,
    ColTax = 8,
    ColTotal = 9,      // RC7+RC8
    ColStatus = 10,
    ColReason = 11,
    ColNts = 12,       // transmission code (hidden)
    ColNtsName = 13,
    ColPubCode = 14,   // the relay's issue code (hidden)
    ColCount = 14,
};

// The list grid's design: locked list cells, header sorting, blocks of rows,
// number columns with the amount decimals, the sum formula of column 9,
// headers and widths.
void SetupStatusGrid(spread::Spread& sp);

// Fills the grid from the relay's status answer: one row per
// "/ebconnector_rule/result/data" element whose "nts" is ntsFilter (two blanks
// take every element), then the bold total row "[합 계]". A missing attribute
// reads "". An answer that does not parse leaves the grid without rows and
// answers its "code:reason"; "" after a fill.
QString FillStatusRows(spread::Spread& sp, const QString& answer, const QString& ntsFilter);

// The text through a digit picture of groups ("0000-00-00" is {4, 2, 2}): the
// digits right-aligned into the groups, the first taking any surplus; "" stays
// "", a text that is not all digits stays as it is.
QString FormatDigitGroups(const QString& text, std::initializer_list<int> groups);

// A partner number as the window shows it: a resident number of 13 digits
// gets its dash after the sixth, any other resident number stays; a valid
// business number becomes "000-00-00000"; anything else is reported
// ("유효한 사업자/주민 등록번호가 아닙니다.") and answers "".
QString FormatRegNo(const QString& text);

// Ticks: every row up to the last holding data (the total row too).
void TickAll(spread::Spread& sp, bool ticked);
// A click on a row flips its tick ("1" becomes "0", anything else "1").
void FlipTick(spread::Spread& sp, int row);
// Every row of a block takes its first row's tick ("0" stays "0", anything
// else becomes "1").
void TickBlock(spread::Spread& sp, int row, int row2);

// The issue codes of the ticked rows not yet transmitted (column 12 "10"), in
// row order.
QStringList UnsentTickedCodes(const spread::Spread& sp);

} // namespace trusbilllist
