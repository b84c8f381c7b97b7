// The toolkit procedures on a grid without a view: set-up flags, header colours,
// number and lock columns, row deletion, total rows, sub-totals and the parked
// total row around a user sort.
#include "grid/modSpread60.h"

#include "ScriptedPresenter.h"
#include "core/ui/Twips.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest finds PrintTo through the namespace of the type, which for QString is the global one, so
// the function must stay outside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace spread;
using testsupport::presenter;

namespace {

// The header colours are globals that outlive a test. The constructor switches them on with both
// colours at 0, meaning none chosen; the destructor clears them again even when an ASSERT leaves
// the test early.
struct ShadowReset {
    ShadowReset() { g_bShadowColor = true; SetShadowColor(0); SetShadowText(0); }
    ~ShadowReset() { g_bShadowColor = false; SetShadowColor(0); SetShadowText(0); }
};

// A grid of keys in column 1, amounts in column 3 (number column), labels in column 2.
void fill(Spread& sp, const QStringList& keys, int cols = 4)
{
    sp.setMaxCols(cols);
    sp.setMaxRows(int(keys.size()));
    // Column 3 must exist, so cols may not be less than 3. The amounts run 10, 20, 30 down the
    // rows, and the expected sums below rest on that.
    SetSpreadNumCol(sp, 3, 0);
    for (int i = 0; i < keys.size(); ++i) {
        sp.setText(1, i + 1, keys[i]);
        sp.setText(3, i + 1, QString::number((i + 1) * 10));
    }
}

// Joins rows 1 to the last with bars, so the bars also give the row count: "c|" is two rows, the
// second one empty.
QString column(const Spread& sp, int col)
{
    QStringList out;
    for (int r = 1; r <= sp.maxRows(); ++r) out << GetCellText(sp, col, r);
    return out.join(QLatin1Char('|'));
}

void subTotals(Spread& sp, bool hasTotal, int cumRows = 0, bool keyText = false)
{
    // Groups by column 1, sums column 3 and puts the label into column 2. The 0 after {3} is the
    // last index into the list of sum columns, not its length.
    InsertSubTotal(sp, 1, {3}, 0, 2, 0, 1, hasTotal, 0, false, 0, keyText, 0, true, 0, QStringLiteral("[소 계]"), 0, false, cumRows);
}

} // namespace

TEST(CommonSpreadDesign, ListAndTypingModes)
{
    ShadowReset shadow;
    Spread list;
    list.setMaxCols(3);
    list.setMaxRows(5);
    CommonSpreadDesign(list, true, true, true, true, true);
    EXPECT_EQ(list.maxRows(), 0);
    EXPECT_EQ(list.operationMode(), OpModeSingle);
    EXPECT_EQ(list.look().selectBlockOptions, 0);
    EXPECT_EQ(list.look().userColAction, 1);
    EXPECT_EQ(list.look().selBackColor, RGBWin(254, 254, 186));
    EXPECT_TRUE(list.look().oddEven);
    EXPECT_EQ(list.look().evenBack, RGBWin(243, 249, 251));
    EXPECT_EQ(list.text(0, 0), QStringLiteral("No"));
    // The design has removed the five rows, so the lock found in row 2 belongs to the columns and
    // reaches rows added later.
    list.setMaxRows(2);
    EXPECT_TRUE(list.isLocked(2, 2));

    // typing mode leaves selection, cursor and locks as designed, whatever bSingleSelect says
    Spread typing;
    typing.setMaxCols(3);
    typing.setMaxRows(2);
    typing.setOperationMode(OpModeNormal);
    typing.look().selectBlockOptions = 15;
    typing.setText(1, 1, QStringLiteral("keep"));
    CommonSpreadDesign(typing, false, false, false, true, false);
    EXPECT_EQ(typing.operationMode(), OpModeNormal);
    EXPECT_EQ(typing.look().selectBlockOptions, 15);
    EXPECT_FALSE(typing.isLocked(1, 1));
    EXPECT_TRUE(typing.look().editModePermanent);
    EXPECT_TRUE(typing.look().editModeReplace);
    EXPECT_EQ(typing.maxRows(), 2);                      // rows kept
    EXPECT_TRUE(typing.text(0, 0).isEmpty());            // no "No" without clearing rows
    EXPECT_EQ(typing.look().userColAction, 0);

    Spread noHeaders;
    // Hidden before the design call, which otherwise writes "No" into the corner when it clears
    // the rows.
    noHeaders.setRowHeadersShow(false);
    CommonSpreadDesign(noHeaders, true, true, true, true, true);
    EXPECT_TRUE(noHeaders.text(0, 0).isEmpty());
}

TEST(CommonSpreadDesign, HeaderColours)
{
    ShadowReset shadow;
    struct Case { bool on; long back, text; long wantBack, wantText; };
    // A colour of 0 counts as not chosen and falls back to the built-in one, separately for
    // background and text. With the switch off, both stay kNoColor whatever is chosen.
    const Case cases[] = {
        {true, RGBWin(204, 226, 244), 0, RGBWin(204, 226, 244), RGBWin(3, 55, 6)},
        {true, 0, 0, RGBWin(185, 220, 185), RGBWin(3, 55, 6)},
        {true, 0, RGBWin(1, 2, 3), RGBWin(185, 220, 185), RGBWin(1, 2, 3)},
        {false, RGBWin(204, 226, 244), RGBWin(1, 2, 3), kNoColor, kNoColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        g_bShadowColor = c.on;
        SetShadowColor(c.back);
        SetShadowText(c.text);
        Spread sp;
        CommonSpreadDesign(sp, true, true, true, true, true);
        EXPECT_EQ(sp.look().shadowColor, c.wantBack);
        EXPECT_EQ(sp.look().shadowText, c.wantText);
        Spread check;
        CheckSpreadDesign(check, 1, true, false);
        EXPECT_EQ(check.look().shadowColor, c.wantBack);
    }
}

TEST(CheckSpreadDesign, OnlyTheEditColumnIsOpen)
{
    Spread sp;
    sp.setMaxCols(4);
    CheckSpreadDesign(sp, 1, true, false);
    sp.setMaxRows(3);
    EXPECT_FALSE(sp.isLocked(1, 2));
    EXPECT_TRUE(sp.isLocked(2, 2));
    EXPECT_EQ(sp.look().selBackColor, RGBWin(0, 80, 250));
    EXPECT_EQ(sp.look().selectBlockOptions, 4);
    EXPECT_FALSE(sp.look().oddEven);
    SetBlockBackColor(sp, 1, 2, sp.maxCols(), 2, RGBWin(254, 254, 186));
    EXPECT_EQ(sp.cellStyle(4, 2).backColor, RGBWin(254, 254, 186));
    EXPECT_EQ(sp.cellStyle(4, 3).backColor, kNoColor);
}

TEST(NumberAndLockColumns, WholeColumnOrOneCell)
{
    Spread sp;
    sp.setMaxCols(3);
    sp.setMaxRows(3);
    SetSpreadNumCol(sp, 2, 2, true, 2, true, true);   // one cell only
    EXPECT_EQ(sp.cellStyle(2, 2).type.kind, CellTypeNumber);
    EXPECT_EQ(sp.cellStyle(2, 2).hAlign, HAlignCenter);
    EXPECT_TRUE(sp.cellStyle(2, 2).type.negRed);
    EXPECT_EQ(sp.cellStyle(2, 1).type.kind, CellTypeEdit);
    SetSpreadNumCol(sp, 3, 1);
    // With one decimal -1234.56 rounds to -1234.6; GetCellText gives that rounded value, and
    // displayText adds the comma.
    sp.setText(3, 3, QStringLiteral("-1234.56"));
    EXPECT_EQ(GetCellText(sp, 3, 3), QStringLiteral("-1234.6"));   // plain value, no separators
    EXPECT_EQ(sp.displayText(3, 3), QStringLiteral("-1,234.6"));
    EXPECT_EQ(sp.cellStyle(3, 1).type.max, 999999999999.0);
    // The false leaves out the separators: 1234.5 shows as 1235, not 1,235.
    SetSpreadIntCol(sp, 1, false);
    sp.setText(1, 1, QStringLiteral("1234.5"));
    EXPECT_EQ(sp.displayText(1, 1), QStringLiteral("1235"));

    sp.setBackColor(1, -1, RGBWin(9, 9, 9));
    SetColLock(sp, 1, false, true);
    EXPECT_TRUE(sp.isLocked(1, 2));
    EXPECT_EQ(sp.cellStyle(1, 2).backColor, RGBWin(9, 9, 9));   // no colour asked: none changed
    SetColLock(sp, 1, true, true);
    EXPECT_EQ(sp.cellStyle(1, 2).backColor, LockColor);
    // Unlocking with colour paints the column white; the colour it had before the lock is not
    // brought back.
    SetColLock(sp, 1, true, false);
    EXPECT_FALSE(sp.isLocked(1, 2));
    EXPECT_EQ(sp.cellStyle(1, 2).backColor, RGBWin(255, 255, 255));
}

TEST(GetCellText, ActiveCellAndUnreadableCells)
{
    Spread sp;
    sp.setMaxCols(2);
    sp.setMaxRows(2);
    sp.setText(2, 2, QStringLiteral("활성"));
    sp.setActiveCell(2, 2);
    // -2 stands for the active column or row, each independently; a cell outside the grid gives an
    // empty text instead of an error.
    EXPECT_EQ(GetCellText(sp, -2, -2), QStringLiteral("활성"));
    EXPECT_EQ(GetCellText(sp, 2, -2), QStringLiteral("활성"));
    EXPECT_TRUE(GetCellText(sp, 9, 9).isEmpty());
    EXPECT_TRUE(GetCellText(sp, -5, 1).isEmpty());
}

TEST(SpreadDelRow, ActiveRowNoticeAndShrink)
{
    Spread sp;
    fill(sp, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    sp.setMaxRows(5);   // two empty rows at the end
    sp.setActiveCell(1, 2);
    // Deletes the active row, b, and then cuts the grid back to its last row with data, so five
    // rows become two and not four.
    SpreadDelRow(sp, -2, true, true);
    EXPECT_EQ(column(sp, 1), QStringLiteral("a|c"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, QStringLiteral("자료를 삭제하였습니다."));
    EXPECT_EQ(presenter().last().delayMs, 500);

    SpreadDelRow(sp, 1, false, false);
    EXPECT_EQ(sp.maxRows(), 2);   // the row count stays, an empty row remains
    EXPECT_EQ(column(sp, 1), QStringLiteral("c|"));
    EXPECT_EQ(presenter().count(), 1);
}

TEST(ClearSheet, TextsAndCellFormattingGoHeadersAndCountStay)
{
    Spread sp;
    fill(sp, {QStringLiteral("a"), QStringLiteral("b")});
    sp.setText(1, 0, QStringLiteral("거래처"));
    // Colour, tag and formula are set on single cells and must go, while the number type was set
    // for the whole column by fill and must stay.
    sp.setBackColor(2, 1, RGBWin(1, 1, 1));
    sp.setCellTag(0, 2, QStringLiteral("subtot"));
    sp.setFormula(4, 2, QStringLiteral("SUM(R1C3:R1C3)"));
    ClearSheet(sp);
    EXPECT_EQ(sp.maxRows(), 2);
    EXPECT_EQ(sp.text(1, 0), QStringLiteral("거래처"));
    EXPECT_EQ(sp.dataRowCnt(), 0);
    EXPECT_TRUE(sp.formula(4, 2).isEmpty());
    EXPECT_EQ(sp.cellStyle(2, 1).backColor, kNoColor);
    EXPECT_TRUE(sp.cellTag(0, 2).isEmpty());
    EXPECT_EQ(sp.cellStyle(3, 1).type.kind, CellTypeNumber);   // the column's design stays
}

TEST(TotalRow, LabelLookAndFormula)
{
    Spread sp;
    fill(sp, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The last data row is made 20 high so that the total row can be seen to take over the height
    // of the row above it.
    sp.setRowHeight(3, 20);
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    // The formula goes into the last row and covers the rows above it, so AddTotalRow must have
    // added that row first: 10 + 20 + 30 = 60.
    SetTotalFormula(sp, 3);
    EXPECT_EQ(sp.maxRows(), 4);
    EXPECT_EQ(sp.text(1, 4), QStringLiteral("[합 계]"));
    EXPECT_EQ(sp.formula(3, 4), QStringLiteral("SUM(R1C3:R3C3)"));
    EXPECT_EQ(sp.text(3, 4), QStringLiteral("60"));
    const CellStyle st = sp.cellStyle(2, 4);
    EXPECT_TRUE(st.locked);
    EXPECT_TRUE(st.bold);
    EXPECT_EQ(st.backColor, RGBWin(224, 240, 224));
    EXPECT_FALSE(sp.cellStyle(0, 4).bold);
    EXPECT_EQ(sp.rowHeight(4), 20);
    sp.setText(3, 2, QStringLiteral("1000"));
    EXPECT_EQ(sp.text(3, 4), QStringLiteral("1040"));

    SetColSumFormula(sp, 3, 4);
    // This range runs to the last row, the total included: 10 + 1000 + 30 + 1040 = 2080.
    EXPECT_EQ(sp.formula(4, 1), QStringLiteral("SUM(R1C3:R4C3)"));
    EXPECT_EQ(sp.text(4, 1), QStringLiteral("2080"));
}

TEST(TotalGrid, FollowsTheListColumns)
{
    Spread list;
    list.setMaxCols(4);
    list.setColHidden(2, true);
    list.setColWidth(3, 15);
    list.setColWidth(0, 5);
    Spread total;
    InitTotalSpread(total, list, 2);
    EXPECT_EQ(total.maxCols(), 4);
    EXPECT_TRUE(total.colHidden(2));
    EXPECT_EQ(total.colWidth(3), 15);
    EXPECT_EQ(total.colWidth(0), 5);
    EXPECT_EQ(total.text(2, 1), QStringLiteral("[합 계]"));
    EXPECT_EQ(total.operationMode(), OpModeNormal);
    EXPECT_EQ(total.cellStyle(1, 1).backColor, RGBWin(224, 240, 224));
    EXPECT_EQ(total.rowHeaderText(1), QStringLiteral(" "));
}

TEST(InsertSubTotal, GroupedKeys)
{
    struct Case {
        const char* name;
        QStringList keys;
        bool total;
        int cum;
        const char* labels;   // column 2 after the insertion
        const char* amounts;  // column 3
    };
    // Rows keyed with the text in F get no sub-total, though two of them stand together: the sum
    // in that case is 30 + 40 = 70, for A alone.
    const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C"), F = QStringLiteral("[전기이월]");
    // In the first case A gives 10 + 20 = 30 and C gives 40 + 50 = 90, while B has one row and
    // gets no sub-total. A single group of several rows gets one when no total row follows; before
    // a total it would repeat the same sum. Running totals add up the sub-totals: 30, then 30 + 90
    // = 120.
    const Case cases[] = {
        {"groups without a total row", {A, A, B, C, C}, false, 0, "||[소 계]||||[소 계]", "10|20|30|30|40|50|90"},
        {"groups before a total row", {A, A, B, C, C}, true, 0, "||[소 계]||||[소 계]|", "10|20|30|30|40|50|90|150"},
        {"one group and a total row", {A, A, A}, true, 0, "|||", "10|20|30|60"},
        {"one group, no total row", {A, A, A}, false, 0, "|||[소 계]", "10|20|30|60"},
        {"one data row before the total", {A}, true, 0, "|", "10|10"},
        {"one row alone", {A}, false, 0, "", "10"},
        {"a carried-forward group", {F, F, A, A}, false, 0, "||||[소 계]", "10|20|30|40|70"},
        {"running totals", {A, A, B, C, C}, false, 1, "||[소 계]|[누 계]||||[소 계]|[누 계]",
         "10|20|30|30|30|40|50|90|120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spread sp;
        QStringList keys = c.keys;
        fill(sp, keys);
        // The total row has to exist before the sub-totals go in, because hasTotal makes
        // InsertSubTotal treat the last row as the total and not as data.
        if (c.total) {
            AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
            SetTotalFormula(sp, 3);
        }
        subTotals(sp, c.total, c.cum);
        EXPECT_EQ(column(sp, 2), QString::fromUtf8(c.labels));
        EXPECT_EQ(column(sp, 3), QString::fromUtf8(c.amounts));
        for (int r = 1; r <= sp.maxRows(); ++r) {
            const bool sub = sp.text(2, r) == QStringLiteral("[소 계]") || sp.text(2, r) == QStringLiteral("[누 계]");
            EXPECT_EQ(sp.cellTag(0, r) == QStringLiteral("subtot"), sub) << r;
            if (sub) {
                EXPECT_TRUE(sp.isLocked(1, r));
                EXPECT_TRUE(sp.cellStyle(4, r).bold);
                EXPECT_EQ(sp.cellStyle(4, r).backColor, RGBWin(224, 255, 224));
            }
        }
        if (c.total) {
            EXPECT_EQ(sp.text(1, sp.maxRows()), QStringLiteral("[합 계]"));
            // The total no longer holds a formula. A SUM over all rows above would count the
            // sub-totals too: in the second case 270 instead of 150.
            EXPECT_TRUE(sp.formula(3, sp.maxRows()).isEmpty());
        }
    }
}

TEST(InsertSubTotal, TaggedRowsCountButAreNotSummedAndKeysRepeat)
{
    Spread sp;
    fill(sp, {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B")});
    sp.setCellTag(0, 2, QStringLiteral("subtot"));   // an earlier sub-total inside group A
    // Group A sums to 10, as the tagged 20 is left out, yet the tagged row counts towards the two
    // rows a group needs for a sub-total. B gives 30 + 40 = 70.
    subTotals(sp, false, 0, true);
    EXPECT_EQ(column(sp, 3), QStringLiteral("10|20|10|30|40|70"));
    EXPECT_EQ(column(sp, 1), QStringLiteral("A|A|A|B|B|B"));   // the key repeated in the sub-total rows
}

TEST(InsertSubTotal, SeparatorRowsAndPageBreaks)
{
    Spread sp;
    fill(sp, {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B")});
    // The sum list has two entries, so its last index is 1. The 1 and true near the end ask for
    // the separator rows and the page breaks.
    InsertSubTotal(sp, 1, {3, 0}, 1, 2, 0, 1, false, 0, false, 0, false, 0, true, 0, QStringLiteral("[소 계]"), 1, true, 0);
    // both groups closed, each followed by a spanning separator row
    EXPECT_EQ(column(sp, 2), QStringLiteral("||[소 계]||||[소 계]|"));
    EXPECT_EQ(column(sp, 3), QStringLiteral("10|20|30||30|40|70|"));
    ASSERT_NE(sp.spanAt(2, 4), nullptr);
    EXPECT_EQ(sp.spanAt(2, 4)->numCols, sp.maxCols());
    EXPECT_DOUBLE_EQ(sp.rowHeight(4), sp.rowHeight(3) * 1.5);
    // Rows 1 to 4 are group A with its sub-total and separator, so the break falls on row 5, the
    // first of B. No break follows the last group.
    EXPECT_TRUE(sp.rowPageBreak(5));
    EXPECT_FALSE(sp.rowPageBreak(8));
}

TEST(SaveLastRow, TotalRowStaysLastThroughAUserSort)
{
    Spread sp;
    fill(sp, {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    SetTotalFormula(sp, 3);
    sp.look().userColAction = 1;
    // The two handlers belong together: one parks the total row before the sort, the other puts it
    // back at the end. Without the first, the label would be sorted in among the keys. An empty
    // grid has no last row to park.
    QObject::connect(&sp, &Spread::BeforeUserSort, [&](int, int, int&) { if (sp.maxRows() > 0) SaveLastRow(sp); });
    QObject::connect(&sp, &Spread::AfterUserSort, [&](int) { if (sp.maxRows() > 0) RestoreLastRow(sp); });
    sp.userSort(1);
    EXPECT_EQ(column(sp, 1), QStringLiteral("a|b|c|[합 계]"));
    EXPECT_EQ(column(sp, 3), QStringLiteral("30|10|20|60"));
    EXPECT_TRUE(sp.cellStyle(2, 4).bold);
    EXPECT_EQ(sp.cellStyle(2, 4).backColor, RGBWin(224, 240, 224));
    sp.userSort(1);   // descending
    EXPECT_EQ(column(sp, 1), QStringLiteral("c|b|a|[합 계]"));
    // The formula came back with the row: 100 + 10 + 30 = 140.
    sp.setText(3, 1, QStringLiteral("100"));
    EXPECT_EQ(sp.text(3, 4), QStringLiteral("140"));
}

TEST(RemakeTotalRowAroundSort, TheTotalRowLeavesTheSortAndIsMadeAgainLast)
{
    Spread sp;
    fill(sp, {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    auto addTotal = [&sp] {
        AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
        SetTotalFormula(sp, 3);
    };
    addTotal();
    sp.look().userColAction = 1;
    int made = 0;
    {
        QObject context;
        // The total row is removed before the sort and the callback has to add it again
        // afterwards, formula included; it runs once per sort. The connections last as long as
        // context, so the inner block ends them.
        RemakeTotalRowAroundSort(&context, sp, [&] {
            ++made;
            addTotal();
        });
        sp.userSort(1);
        EXPECT_EQ(column(sp, 1), QStringLiteral("a|b|c|[합 계]"));
        EXPECT_EQ(column(sp, 3), QStringLiteral("30|10|20|60"));
        EXPECT_EQ(made, 1);
        sp.userSort(1);   // descending
        EXPECT_EQ(column(sp, 1), QStringLiteral("c|b|a|[합 계]"));
        EXPECT_EQ(made, 2);
    }
    // Gone with its context: the total row is then sorted like any other row.
    sp.userSort(1);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(sp.maxRows(), 4);
}

TEST(InsertSubTotal, GroupSumsAreExact)
{
    Spread sp;
    fill(sp, {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B")});
    SetSpreadNumCol(sp, 3, 3);
    // In binary floating point 0.1 + 0.2 + 0.3 comes to 0.6000000000000001, and the second group
    // needs thousandths beside a 13-digit number, so sums in plain doubles could show stray
    // digits.
    const QStringList amounts = {"0.1", "0.2", "0.3", "-1000000000000.001", "-0.002"};
    for (int r = 1; r <= 5; ++r) sp.setText(3, r, amounts[r - 1]);
    subTotals(sp, false);
    EXPECT_EQ(column(sp, 3), QStringLiteral("0.1|0.2|0.3|0.6|-1000000000000.001|-0.002|-1000000000000.003"));
}

// A failing step is reported and the rest goes on: a sum-column index past
// the array fails on every use; the other columns are summed, the rows are in
// and the grid draws again.
TEST(InsertSubTotal, CarriesOnAfterAFailingStepAndRedrawsAgain)
{
    // The drawing state must come back as it was, so both values are tried; simply switching it on
    // at the end would fail for false.
    for (const bool redrawBefore : {true, false}) {
        SCOPED_TRACE(redrawBefore);
        presenter().reset();
        Spread sp;
        fill(sp, {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B")});
        sp.setReDraw(redrawBefore);
        // The last index 1 points past the single entry of {3}. Column 3, at index 0, is still
        // summed: 10 + 20 = 30 and 30 + 40 = 70.
        InsertSubTotal(sp, 1, {3}, 1, 2, 0, 1, false, 0, false, 0, false, 0, true, 0, QStringLiteral("[소 계]"), 0, false, 0);
        EXPECT_EQ(column(sp, 2), QStringLiteral("||[소 계]|||[소 계]"));
        EXPECT_EQ(column(sp, 3), QStringLiteral("10|20|30|30|40|70"));
        EXPECT_EQ(sp.reDraw(), redrawBefore);
        ASSERT_GE(presenter().count(), 1);
        for (const auto& b : presenter().shown())
            EXPECT_EQ(b.text, QStringLiteral("Error 9 (Subscript out of range) in procedure InsertSubTotal of Module modMain"));
    }
}
