// The month sheet on a grid without window or database: day numbers, grey days
// of the neighbouring months, the sixth week, today's marker, cell dates and
// where entries land.
#include "tools/SchedSheet.h"

#include "core/text/Today.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"

#include <gtest/gtest.h>

using tools::SchedRow;
using tools::SchedSheet;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

class SchedSheetTest : public ::testing::Test {
protected:
    void SetUp() override { sheet.SetupLook(); }
    Spread sp;
    SchedSheet sheet{sp};
};
} // namespace

TEST_F(SchedSheetTest, SixthWeekHiddenAndShownAgainWithItsHeights)
{
    // February 2026 begins on a Sunday and fills four weeks: week 6 holds only March.
    sheet.LayOutMonth(2026, 2);
    EXPECT_EQ(sheet.firstWeekday(), 1);
    EXPECT_TRUE(sp.rowHidden(11));
    EXPECT_TRUE(sp.rowHidden(12));
    for (int r = 2; r <= 10; r += 2) EXPECT_DOUBLE_EQ(sp.rowHeight(r), 60.5) << r;
    EXPECT_EQ(sp.text(1, 1), u("1"));
    EXPECT_EQ(sp.text(7, 7), u("28"));
    EXPECT_EQ(sp.text(1, 9), u("1"));     // March in week 5, grey
    EXPECT_EQ(sp.cellStyle(1, 9).foreColor, SchedSheet::kOtherMonthColor);
    EXPECT_EQ(sheet.CellDate(7, 12), QDate(2026, 3, 14));   // the range still covers week 6

    // August 2025 begins on a Friday and needs all six weeks.
    sheet.LayOutMonth(2025, 8);
    EXPECT_EQ(sheet.firstWeekday(), 6);
    EXPECT_FALSE(sp.rowHidden(11));
    for (int r = 2; r <= 12; r += 2) EXPECT_DOUBLE_EQ(sp.rowHeight(r), 48.5) << r;
    EXPECT_EQ(sp.text(6, 1), u("1"));
    EXPECT_EQ(sp.text(1, 11), u("31"));
    EXPECT_EQ(sp.text(2, 11), u("1"));    // September, grey
    EXPECT_EQ(sp.cellStyle(2, 11).foreColor, SchedSheet::kOtherMonthColor);
    EXPECT_EQ(sp.cellStyle(1, 11).foreColor, RGBWin(255, 0, 0));
    EXPECT_EQ(sp.cellStyle(7, 3).foreColor, RGBWin(0, 0, 255));
    EXPECT_EQ(sp.cellStyle(4, 3).backColor, SchedSheet::kDayRowColor);

    // Heights are set only on a change: a height set meanwhile stays.
    sp.setRowHeight(4, 50);
    sheet.LayOutMonth(2025, 3);   // starts on a Saturday, 31 days: six weeks again
    EXPECT_DOUBLE_EQ(sp.rowHeight(4), 50);
}

TEST_F(SchedSheetTest, CellDatesOfGreyAndOwnDays)
{
    sheet.LayOutMonth(2025, 8);
    struct Case { int col, row; QDate date; const char* text; };
    const Case cases[] = {
        {1, 1, QDate(2025, 7, 27), "27"},   // the previous month's last days, grey
        {5, 2, QDate(2025, 7, 31), ""},
        {6, 1, QDate(2025, 8, 1), "1"},
        {6, 2, QDate(2025, 8, 1), ""},      // a content row gives the date of its day number
        {7, 12, QDate(2025, 9, 6), ""},
        {7, 11, QDate(2025, 9, 6), "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(c.col).arg(c.row).toStdString());
        EXPECT_EQ(sheet.CellDate(c.col, c.row), c.date);
        EXPECT_EQ(sp.text(c.col, c.row), u(c.text));
    }
    EXPECT_EQ(sp.cellStyle(1, 1).foreColor, SchedSheet::kOtherMonthColor);
}

TEST_F(SchedSheetTest, TodayIsMarkedOnlyInItsOwnMonth)
{
    TodayOverride day(QDate(2024, 4, 30));
    sheet.LayOutMonth(2024, 4);
    // April 2024 begins on a Monday: the 30th is Tuesday of week 5.
    EXPECT_EQ(sp.text(3, 9), u("30   [오늘]"));
    EXPECT_EQ(sp.cellStyle(3, 9).backColor, SchedSheet::kTodayColor);
    sheet.GoToToday();
    EXPECT_EQ(sp.activeCol(), 3);
    EXPECT_EQ(sp.activeRow(), 10);

    // In May the 30th of April is a grey day and carries no marker.
    sheet.LayOutMonth(2024, 5);
    EXPECT_EQ(sp.text(3, 1), u("30"));
    EXPECT_EQ(sp.cellStyle(3, 1).backColor, SchedSheet::kDayRowColor);
}

TEST_F(SchedSheetTest, EntriesLandInTheirCellsInQueryOrder)
{
    sheet.LayOutMonth(2024, 4);   // 31 March … 11 May
    const QDate first = sheet.CellDate(1, 2);
    ASSERT_EQ(first, QDate(2024, 3, 31));
    const std::vector<SchedRow> rows = {
        {u("2024-03-31"), u("10:00"), u("지난달 말일"), 0},   // a one-time entry on a grey day is shown
        {u("2024-04-30"), u(""), u("월말 결산"), 0},
        {u("2023-01-31"), u("09:00"), u("매월 말일"), 1},         // the 31st: on 30 April
        {u("2023-01-01"), u(""), u("매월 초하루"), 1},            // never on the grey 1 May
        {u("2020-04-30"), u(""), u("창립기념일"), 2},
        {u("2020-05-01"), u(""), u("노동절"), 2},                 // yearly in May: not in April's sheet
        {u("2024-04-30"), u(""), u("매주 회의"), 3},              // unknown kinds on their own date
    };
    sheet.PlaceRows(rows, first);
    EXPECT_EQ(sp.text(1, 2), u("-10:00 지난달 말일\r\n"));
    EXPECT_EQ(sp.text(3, 10), u("-월말 결산\r\n-09:00 매월 말일\r\n-창립기념일\r\n-매주 회의\r\n"));
    EXPECT_EQ(sp.text(2, 2), u("-매월 초하루\r\n"));   // 1 April
    EXPECT_EQ(sp.text(4, 10), QString());             // 1 May, grey
    EXPECT_EQ(sp.cellStyle(3, 10).backColor, SchedSheet::kFilledColor);
    EXPECT_EQ(sp.cellStyle(4, 10).backColor, spread::kNoColor);
}
