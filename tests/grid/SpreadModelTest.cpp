// The grid model on its own: settings stored per level, number cells, formulas
// and their re-aiming when rows move, redraw suspension, sorting and searching.
#include "grid/Spread.h"
#include "grid/SpreadFormula.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace spread;

namespace {
// Sizes the grid before anything is written, as writes beyond its columns or rows are refused.
Spread& grid(Spread& sp, int cols, int rows)
{
    sp.setMaxCols(cols);
    sp.setMaxRows(rows);
    return sp;
}
} // namespace

TEST(SpreadModel, AddressingFromOneWithHeadersAtZero)
{
    Spread sp;
    grid(sp, 3, 2);
    // Arguments go column first, then row: (3, 2) is the last cell of this grid, while (4, 1) and
    // (1, 3) below lie just outside and return false.
    EXPECT_TRUE(sp.setText(3, 2, QStringLiteral("끝")));
    EXPECT_TRUE(sp.setText(2, 0, QStringLiteral("품목")));
    EXPECT_TRUE(sp.setText(0, 1, QStringLiteral("*")));
    EXPECT_FALSE(sp.setText(4, 1, QStringLiteral("x")));
    EXPECT_FALSE(sp.setText(1, 3, QStringLiteral("x")));
    // Filled beforehand to show that a failed read empties the output text instead of leaving the
    // old value.
    QString t = QStringLiteral("junk");
    EXPECT_FALSE(sp.getText(4, 1, t));
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(sp.text(3, 2), QStringLiteral("끝"));
    EXPECT_EQ(sp.colHeaderText(2), QStringLiteral("품목"));
    // A header without text of its own falls back to the column's letter or the row's number.
    EXPECT_EQ(sp.colHeaderText(1), QStringLiteral("A"));
    EXPECT_EQ(sp.rowHeaderText(1), QStringLiteral("*"));
    EXPECT_EQ(sp.rowHeaderText(2), QStringLiteral("2"));
    EXPECT_EQ(sp.dataRowCnt(), 2);
    // Both header texts are still there, yet the count falls from 2 to 0: headers do not count as
    // data.
    sp.setText(3, 2, QString());
    EXPECT_EQ(sp.dataRowCnt(), 0);
}

TEST(SpreadModel, LatestSettingWinsAcrossSheetColumnRowAndCell)
{
    Spread sp;
    grid(sp, 4, 6);
    // -1 stands for all columns or all rows. The order of the writes decides, not how narrow the
    // setting is.
    sp.setLock(-1, -1, true);          // the whole sheet
    sp.setLock(3, -1, false);          // then a column
    sp.setLock(3, 5, true);            // then one cell of it
    EXPECT_TRUE(sp.isLocked(1, 1));
    EXPECT_FALSE(sp.isLocked(3, 1));
    EXPECT_TRUE(sp.isLocked(3, 5));
    sp.setLock(-1, 2, true);           // a row written later covers the column
    EXPECT_TRUE(sp.isLocked(3, 2));
    // A later column write must beat the row setting at (3, 2) and also the cell's own setting at
    // (3, 5).
    sp.setLock(3, -1, false);          // and the column written again covers row and cell
    EXPECT_FALSE(sp.isLocked(3, 2));
    EXPECT_FALSE(sp.isLocked(3, 5));
    // a whole-row setting leaves the row-header cell alone
    sp.setFontBold(-1, 4, true);
    EXPECT_TRUE(sp.cellStyle(2, 4).bold);
    EXPECT_FALSE(sp.cellStyle(0, 4).bold);
    // whole-sheet and whole-column settings never create cells
    const auto before = sp.memoryBytes();
    // Settings this wide have to be kept at their own level; storing them cell by cell would raise
    // the memory figure and fail the check below.
    sp.setBackColor(-1, -1, 0x123456);
    sp.setBackColor(2, -1, 0x654321);
    EXPECT_EQ(sp.memoryBytes(), before);
    // Column 2 takes the later column colour, while column 1 still shows the sheet's.
    EXPECT_EQ(sp.cellStyle(2, 6).backColor, 0x654321);
    EXPECT_EQ(sp.cellStyle(1, 6).backColor, 0x123456);
}

TEST(SpreadModel, NumberCellsKeepThePlainValueAndShowTheFormat)
{
    Spread sp;
    grid(sp, 2, 1);
    sp.setNumberType(1, -1, 2, true, -999999999999.0, 999999999999.0, true);
    struct Case { const char* in; const char* text; const char* shown; };
    // Rounding to two decimals changes the stored value too, not just the display: "1.005" is kept
    // as "1.01". The stored text has no separators or padding zeros, and trailing letters are
    // dropped, so "12abc" keeps 12 and "abc" leaves the cell empty.
    const Case cases[] = {
        {"1234567.5", "1234567.5", "1,234,567.50"},
        {"1,234", "1234", "1,234.00"},
        {"1.005", "1.01", "1.01"},          // half away from zero through the decimal text
        {"-2.345", "-2.35", "-2.35"},
        {"007", "7", "7.00"},
        {"12abc", "12", "12.00"},
        {"abc", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        sp.setText(1, 1, QString::fromUtf8(c.in));
        EXPECT_EQ(sp.text(1, 1), QString::fromUtf8(c.text));
        EXPECT_EQ(sp.displayText(1, 1), QString::fromUtf8(c.shown));
    }
    // Half goes away from zero for negatives as well: -1234.5 becomes -1,235, where rounding half
    // to even would give -1,234.
    EXPECT_EQ(formatNumber(-1234.5, 0, true), QStringLiteral("-1,235"));
    EXPECT_EQ(formatNumber(999999999999.0, 0, true), QStringLiteral("999,999,999,999"));
}

TEST(SpreadModel, FormulasRecalculateAndRaiseChange)
{
    Spread sp;
    grid(sp, 3, 4);
    // Column 2 gets 10, 20 and 30, so the total is 60 and the relative formula gives 10 + 20 * 2 =
    // 50.
    for (int r = 1; r <= 3; ++r) sp.setText(2, r, QString::number(r * 10));
    ASSERT_TRUE(sp.setFormula(2, 4, QStringLiteral("SUM(R1C2:R3C2)")));
    ASSERT_TRUE(sp.setFormula(3, 1, QStringLiteral("RC[-1]+R[1]C2*2")));   // relative: row 1 col 2 + row 2 col 2 * 2
    EXPECT_EQ(sp.text(2, 4), QStringLiteral("60"));
    EXPECT_EQ(sp.text(3, 1), QStringLiteral("50"));
    EXPECT_EQ(sp.formula(3, 1), QStringLiteral("RC[-1]+R[1]C2*2"));
    // Created after the formulas are set, so it counts just the signals of the recalculation that
    // follows.
    QSignalSpy changes(&sp, &Spread::Change);
    sp.setText(2, 2, QStringLiteral("25"));
    EXPECT_EQ(sp.text(2, 4), QStringLiteral("65"));
    EXPECT_EQ(sp.text(3, 1), QStringLiteral("60"));
    // Replacing 20 by 25 turns the total into 65 and the other formula into 10 + 25 * 2 = 60.
    // Those two cells raise Change; the setText call itself raises none.
    ASSERT_EQ(changes.count(), 2);
    // Text that cannot be taken as a formula is reported by the return value: a range cut off
    // after the colon, and a COUNT call.
    EXPECT_FALSE(sp.setFormula(1, 1, QStringLiteral("SUM(R1C2:")));
    EXPECT_FALSE(sp.setFormula(1, 1, QStringLiteral("=COUNT(R1C2)")));
    // removing the formula keeps the shown value
    sp.setFormula(2, 4, QString());
    EXPECT_TRUE(sp.formula(2, 4).isEmpty());
    EXPECT_EQ(sp.text(2, 4), QStringLiteral("65"));
    // With its formula gone the cell is a plain value, so a new amount in the range no longer
    // reaches it.
    sp.setText(2, 1, QStringLiteral("1000"));
    EXPECT_EQ(sp.text(2, 4), QStringLiteral("65"));
}

TEST(SpreadModel, InsertAndDeleteRowsReaimReferences)
{
    struct Case {
        const char* name;
        bool insert;
        int row, count;
        const char* formula;   // of the total cell after the move
        int totalRow;
    };
    // rows 1..5 hold 1..5, row 6 the total SUM(R1C1:R5C1), (2,6) a relative R[-1]C[-1]
    const Case cases[] = {
        {"insert inside the range grows it", true, 3, 2, "SUM(R1C1:R7C1)", 8},
        {"insert at the first row moves it", true, 1, 1, "SUM(R2C1:R6C1)", 7},
        {"insert at the total row leaves it", true, 6, 1, "SUM(R1C1:R5C1)", 7},
        {"delete inside shrinks it", false, 2, 2, "SUM(R1C1:R3C1)", 4},
        {"delete the first row", false, 1, 1, "SUM(R1C1:R4C1)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spread sp;
        // Nine rows leave room for the total to move down to row 8; inserting and deleting must
        // not change the row count.
        grid(sp, 2, 9);
        for (int r = 1; r <= 5; ++r) sp.setText(1, r, QString::number(r));
        sp.setFormula(1, 6, QStringLiteral("SUM(R1C1:R5C1)"));
        sp.setFormula(2, 6, QStringLiteral("R[-1]C[-1]*10"));
        if (c.insert) sp.insertRows(c.row, c.count);
        else sp.deleteRows(c.row, c.count);
        EXPECT_EQ(sp.maxRows(), 9);
        EXPECT_EQ(sp.formula(1, c.totalRow), QString::fromUtf8(c.formula));
        // Adds up what really stands above the total after the move. Inserted rows are empty and
        // add 0; deleting rows 2 and 3 leaves 1 + 4 + 5 = 10.
        double sum = 0;
        for (int r = 1; r < c.totalRow; ++r) sum += sp.value(1, r);
        EXPECT_EQ(sp.value(1, c.totalRow), sum);
        // the relative reference still reads the row that stood above it
        EXPECT_EQ(sp.value(2, c.totalRow), c.insert && c.row <= 5 && c.row > 1 ? 50 : (c.insert ? 50 : sp.value(1, c.totalRow - 1) * 10));
    }
    // a single reference to a deleted row is broken
    Spread sp;
    grid(sp, 2, 4);
    sp.setText(1, 2, QStringLiteral("7"));
    sp.setFormula(2, 4, QStringLiteral("R2C1+1"));
    EXPECT_EQ(sp.text(2, 4), QStringLiteral("8"));
    // The formula moves up from row 4 to row 3 and its only source row is gone. A range would
    // shrink here, but a single reference has nothing left to point at.
    sp.deleteRows(2, 1);
    EXPECT_EQ(sp.text(2, 3), QStringLiteral("#REF!"));
}

TEST(SpreadModel, RedrawSuspensionHoldsBackCellSignals)
{
    Spread sp;
    grid(sp, 2, 100);
    // The formula is in place before the spies are, so its own signals are not counted.
    sp.setFormula(2, 100, QStringLiteral("SUM(R1C1:R99C1)"));
    QSignalSpy data(&sp, &QAbstractItemModel::dataChanged);
    QSignalSpy changes(&sp, &Spread::Change);
    sp.setReDraw(false);
    for (int r = 1; r <= 99; ++r) sp.setText(1, r, QStringLiteral("1"));
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    // While redraw is off the formula is not recalculated either, so code that reads the total at
    // this point gets the old value.
    EXPECT_EQ(sp.text(2, 100), QStringLiteral("0"));
    // Switching redraw on catches up in one go: one recalculation to 99, one Change for the total
    // and at most two dataChanged signals instead of one per cell.
    sp.setReDraw(true);
    EXPECT_EQ(sp.text(2, 100), QStringLiteral("99"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_LE(data.count(), 2);
}

TEST(SpreadModel, StableSortMovesWholeRows)
{
    Spread sp;
    grid(sp, 2, 5);
    // Makes column 2 numeric, which the later sort by value relies on.
    sp.setNumberType(2, -1, 0, false, -1e12, 1e12, false);
    const char* keys[] = {"b", "a", "b", "a", ""};
    const char* vals[] = {"10", "9", "2", "100", "5"};
    for (int r = 1; r <= 5; ++r) {
        sp.setText(1, r, QString::fromUtf8(keys[r - 1]));
        sp.setText(2, r, QString::fromUtf8(vals[r - 1]));
    }
    // Tag, height and hidden state belong to the row "b 2" and must travel with it from row 3 to
    // row 4.
    sp.setCellTag(0, 3, QStringLiteral("subtot"));
    sp.setRowHeight(3, 30);
    sp.setRowHidden(3, true);
    // Ascending by column 1. Equal keys keep their order, so 9 stays before 100 and 10 before 2,
    // and the row with the empty key goes last.
    sp.sortRows(1, 5, {SortKey{1, true}});
    QStringList order;
    for (int r = 1; r <= 5; ++r) order << sp.text(1, r) + sp.text(2, r);
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("a9 a100 b10 b2 5"));   // stable, empty last
    EXPECT_EQ(sp.cellTag(0, 4), QStringLiteral("subtot"));
    EXPECT_EQ(sp.rowHeight(4), 30);
    EXPECT_TRUE(sp.rowHidden(4));
    // Descending by column 2 gives 100, 10, 9, 5, 2; compared as text, 9 would come first.
    sp.sortRows(1, 5, {SortKey{2, false}});
    EXPECT_EQ(sp.text(2, 1), QStringLiteral("100"));   // by value, not by text
    EXPECT_EQ(sp.text(2, 2), QStringLiteral("10"));

    // a header click: the hooks run around the sort and may cancel it
    QStringList log;
    // action is passed by reference, and setting it to 0 calls the sort off. AfterUserSort then
    // stays silent, so column 2 leaves a "before" entry without an "after".
    QObject::connect(&sp, &Spread::BeforeUserSort, [&](int col, int, int& action) {
        log << QStringLiteral("before %1").arg(col);
        if (col == 2) action = 0;
    });
    QObject::connect(&sp, &Spread::AfterUserSort, [&](int col) { log << QStringLiteral("after %1").arg(col); });
    sp.userSort(2);
    sp.userSort(1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("before 2"), QStringLiteral("before 1"), QStringLiteral("after 1")}));
    EXPECT_EQ(sp.text(1, 1), QStringLiteral("a"));
}

TEST(SpreadModel, SearchAlongRowsAndColumnsStartsAfterThePosition)
{
    Spread sp;
    grid(sp, 4, 4);
    sp.setText(2, 3, QStringLiteral("서울상사"));
    sp.setText(4, 3, QStringLiteral("서울"));
    // Searches row 3 and returns a column. Starting at 0 takes in column 1; starting at 2 skips
    // the match in column 2 itself and finds column 4.
    EXPECT_EQ(sp.searchRow(3, 0, -1, QStringLiteral("서울"), SearchPartial), 2);
    EXPECT_EQ(sp.searchRow(3, 2, -1, QStringLiteral("서울"), SearchPartial), 4);
    // A whole match passes over the longer text in column 2, which merely contains the word.
    EXPECT_EQ(sp.searchRow(3, 0, -1, QStringLiteral("서울"), SearchWhole), 4);
    // The match is in row 3, the very position the search starts after, so nothing is left and the
    // result is -1.
    EXPECT_EQ(sp.searchCol(2, 3, -1, QStringLiteral("서울"), SearchPartial), -1);
    EXPECT_EQ(sp.searchCol(2, 0, -1, QStringLiteral("상사"), SearchPartial), 3);
}

TEST(SpreadModel, EditEventsAndLeaveCellVeto)
{
    Spread sp;
    grid(sp, 2, 2);
    sp.setNumberType(2, -1, 0, true, -1e12, 1e12, false);
    QStringList log;
    // Logs column and row, then 1 for entering or 0 for leaving edit mode, then whether the value
    // changed.
    QObject::connect(&sp, &Spread::EditMode, [&](int c, int r, int mode, bool changed) {
        log << QStringLiteral("edit %1,%2 %3 %4").arg(c).arg(r).arg(mode).arg(changed);
    });
    QObject::connect(&sp, &Spread::Change, [&](int c, int r) { log << QStringLiteral("change %1,%2").arg(c).arg(r); });
    sp.beginUserEdit(2, 1);
    sp.endUserEdit(2, 1, QStringLiteral("1,500"), true);
    sp.beginUserEdit(2, 1);
    sp.endUserEdit(2, 1, QStringLiteral("1500"), true);   // the same value: no change
    // Leaving edit mode is reported before Change. "1,500" and "1500" are compared as values, so
    // the second edit ends with 0 and raises no Change.
    EXPECT_EQ(log, (QStringList{QStringLiteral("edit 2,1 1 0"), QStringLiteral("edit 2,1 0 1"), QStringLiteral("change 2,1"),
                                QStringLiteral("edit 2,1 1 0"), QStringLiteral("edit 2,1 0 0")}));
    // a typed number beyond the column's range is refused
    log.clear();
    sp.setNumberType(2, -1, 0, true, -999999999999.0, 999999999999.0, false);
    sp.beginUserEdit(2, 1);
    // One above the maximum of 999,999,999,999. The cell keeps 1500 and the edit is reported as
    // unchanged.
    sp.endUserEdit(2, 1, QStringLiteral("1000000000000"), true);
    EXPECT_EQ(sp.text(2, 1), QStringLiteral("1500"));
    EXPECT_EQ(log.last(), QStringLiteral("edit 2,1 0 0"));
    bool veto = true;
    // The handler reads veto by reference, so the flag can be flipped later without connecting
    // again. Setting cancel makes moveActiveCell return false and the active cell stays where it
    // was.
    QObject::connect(&sp, &Spread::LeaveCell, [&](int, int, int, int, bool& cancel) { cancel = veto; });
    sp.setActiveCell(1, 1);
    EXPECT_FALSE(sp.moveActiveCell(2, 2));
    EXPECT_EQ(sp.activeRow(), 1);
    veto = false;
    EXPECT_TRUE(sp.moveActiveCell(2, 2));
    EXPECT_EQ(sp.activeRow(), 2);
}

TEST(SpreadFormulaText, LeadingNumberReadsAsTheWindowsDo)
{
    struct Case { const char* in; double v; };
    // Reading skips leading blanks and thousands separators and stops at the first character that
    // does not fit: " 12.5kg" gives 12.5. Text without a leading number, such as a subtotal label,
    // counts as 0.
    const Case cases[] = {{"", 0}, {"abc", 0}, {" 12.5kg", 12.5}, {"-3", -3}, {"1,234", 1234}, {"[소 계]", 0}, {".5", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.in)), c.v);
    }
    // The double sum is 0.30000000000000004; the plain text must hide that tail, and also the sign
    // of a negative zero.
    EXPECT_EQ(plainNumberText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(plainNumberText(-0.0), QStringLiteral("0"));
}

// SUM, + and − add amounts exactly: 100,000 random three-decimal amounts (a
// fifth negative), whose total doubles got wrong in the last digits; the
// expected total is built from the whole and the thousandths parts apart.
// A product or quotient, or a number with more decimals, is a double.
TEST(SpreadModel, SumsOfAmountsAreExact)
{
    constexpr int kRows = 100000;
    Spread sp;
    grid(sp, 3, kRows + 1);
    // Keeps the 100,000 writes below from signalling one by one.
    sp.setReDraw(false);
    // A fixed start value gives the same amounts on each run, so a failure can be repeated. It
    // must not be zero, as shifting and xoring zero stays zero.
    std::uint64_t seed = 88172645463325252ull;
    auto next = [&seed] { seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17; return seed; };
    std::int64_t total = 0;
    for (int r = 1; r <= kRows; ++r) {
        const std::int64_t whole = std::int64_t(next() % 100000000), frac = std::int64_t(next() % 1000);
        const bool negative = r % 5 == 0;
        // Counts in whole thousandths, so no rounding enters. The sum stays below 100,000 * 10^11
        // = 10^16, far within 64 bits.
        total += (negative ? -1 : 1) * (whole * 1000 + frac);
        // The sign is written as separate text because a whole part of 0 could not carry it:
        // -0.005 is "-", 0 and "005". The padding keeps 5 thousandths from reading as .5.
        sp.setText(1, r, QStringLiteral("%1%2.%3").arg(negative ? "-" : "").arg(whole).arg(frac, 3, 10, QLatin1Char('0')));
    }
    sp.setReDraw(true);
    ASSERT_TRUE(sp.setFormula(1, kRows + 1, QStringLiteral("SUM(R1C1:R%1C1)").arg(kRows)));
    // Division and remainder work on the absolute value, since the remainder of a negative number
    // is negative too: -1234567 becomes "-1234.567".
    const QString expected = QStringLiteral("%1%2.%3")
                                 .arg(total < 0 ? "-" : "")
                                 .arg(std::llabs(total) / 1000)
                                 .arg(std::llabs(total) % 1000, 3, 10, QLatin1Char('0'));
    // Formatting with three decimals puts back trailing zeros that the cell's text leaves out, so
    // both sides have the same form.
    EXPECT_EQ(GridNumber::fromText(sp.text(1, kRows + 1)).format(3, false), expected);

    sp.setText(3, 1, QStringLiteral("0.1"));
    sp.setText(3, 2, QStringLiteral("0.2"));
    sp.setText(3, 3, QStringLiteral("0.3"));
    struct Case { const char* formula; const char* value; } cases[] = {
        {"R1C3+R2C3-R3C3", "0"},   // doubles: 5.55e-17
        {"SUM(R1C3:R3C3)-R3C3*2", "0"},
        {"-R1C3-R2C3", "-0.3"},
        {"R1C3*3", "0.3"},         // a double, shown as its plain text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        ASSERT_TRUE(sp.setFormula(2, 1, QString::fromLatin1(c.formula)));
        EXPECT_EQ(sp.text(2, 1), QString::fromLatin1(c.value));
    }
    // Three decimals are exact, even with separators and a unit behind them. Four decimals or an
    // exponent are not, and a product is a double even for whole factors such as 1 * 2.
    EXPECT_TRUE(GridNumber::fromText(QStringLiteral("1,234.500원")).isExact());
    EXPECT_FALSE(GridNumber::fromText(QStringLiteral("0.0001")).isExact());
    EXPECT_FALSE(GridNumber::fromText(QStringLiteral("1e-5")).isExact());
    EXPECT_DOUBLE_EQ(GridNumber::fromText(QStringLiteral("1e-5")).toDouble(), 1e-5);
    EXPECT_FALSE((GridNumber::fromText(QStringLiteral("1")) * GridNumber::fromText(QStringLiteral("2"))).isExact());

    // The largest amounts keep their last digit when summed and shown.
    sp.setText(3, 4, QStringLiteral("999999999999999.999"));
    // Three decimals and a range up to 1e18, wide enough for a sum of about 2e15.
    sp.setNumberType(2, 2, 3, true, -1e18, 1e18, true);
    ASSERT_TRUE(sp.setFormula(2, 2, QStringLiteral("R4C3+R4C3")));
    // The sum has 19 digits, more than a double can hold, so it shows that neither adding nor
    // formatting goes through one.
    EXPECT_EQ(sp.text(2, 2), QStringLiteral("1999999999999999.998"));
    EXPECT_EQ(sp.displayText(2, 2), QStringLiteral("1,999,999,999,999,999.998"));
}

TEST(SpreadModel, RestrictedColumnsMergeOnlyInsideTheRunsOfTheColumnOnTheirLeft)
{
    Spread sp;
    sp.setMaxCols(4);
    const char* rows[][4] = {
        {"A", "03-01", "x", "1"},
        {"A", "03-01", "x", "1"},
        {"B", "03-01", "x", "1"},   // same date, another account: not merged
        {"B", "03-02", "x", "1"},
    };
    sp.setMaxRows(4);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) sp.setText(c, r, QString::fromUtf8(rows[r - 1][c - 1]));
    // Column 1 merges on equal text alone; columns 2 and 3 also need the column on their left to
    // be merged at that row.
    sp.setColMergeMode(1, MergeAlways);
    sp.setColMergeMode(2, MergeRestricted);
    sp.setColMergeMode(3, MergeRestricted);
    sp.setColHidden(2, true);   // a hidden column still bounds the one on its right
    // Row 1 has nothing above it. At (2, 3) the date is equal but the account changes from A to B;
    // at (3, 4) the account is equal but the date changes, which also splits column 3. Column 4
    // has no merge mode, so its equal values stay apart.
    struct Case {
        int col, row;
        bool merged;
    } cases[] = {
        {1, 1, false}, {1, 2, true}, {1, 3, false}, {1, 4, true},
        {2, 2, true},  {2, 3, false}, {2, 4, false},
        {3, 2, true},  {3, 3, false}, {3, 4, false},
        {4, 2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sp.mergedWithAbove(c.col, c.row), c.merged) << c.col << "," << c.row;
    // The yes/no view of the merge mode counts restricted as merging; switching it off sets
    // MergeNone.
    EXPECT_TRUE(sp.colMerge(2));
    sp.setColMerge(2, false);
    EXPECT_EQ(sp.colMergeMode(2), MergeNone);
    EXPECT_FALSE(sp.mergedWithAbove(3, 2)) << "the column on its left no longer merges";
    // A restricted first column has nothing on its left: it merges as always.
    sp.setColMergeMode(1, MergeRestricted);
    EXPECT_TRUE(sp.mergedWithAbove(1, 2));
}
