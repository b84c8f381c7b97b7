/*
 * Draws a month as 42 day cells and writes the schedule entries under their day numbers. DrawMonth
 * lays out the days, then reads the entries between the dates of the first and last cell and hands
 * them to PlaceRows, which appends one line per entry to the content cell of its day. The layout
 * stores the year, month and first weekday, from which later cell dates and positions follow, so a
 * month has to be laid out before the other steps are used. SetupLook comes before that, since it
 * gives the grid its rows and columns.
 */
#include "tools/SchedSheet.h"

#include "core/AppError.h"
#include "core/text/Today.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"

namespace tools {

const long SchedSheet::kDayRowColor = RGBWin(192, 255, 192);
const long SchedSheet::kOtherMonthColor = RGBWin(128, 128, 128);
const long SchedSheet::kFilledColor = RGBWin(255, 255, 192);
const long SchedSheet::kTodayColor = RGBWin(255, 210, 76);
const long SchedSheet::kCursorColor = RGBWin(190, 215, 245);

namespace {

constexpr int kCols = 7;
constexpr int kRows = 12;
const long kRed = RGBWin(255, 0, 0);
const long kBlue = RGBWin(0, 0, 255);

// The cell of the g-th day counted from the sheet's first cell (0-based).
int colOf(int g) { return g % 7 + 1; }
// Each week takes two rows: g = 9 is week 1, so it lands in column 3 of day row 3, with its
// content in row 4.
int dayRowOf(int g) { return (g / 7) * 2 + 1; }

} // namespace

void SchedSheet::SetupLook()
{
    m_sp.setReDraw(false);
    m_sp.setMaxCols(kCols);
    m_sp.setMaxRows(kRows);
    m_sp.setRowHeadersShow(false);
    m_sp.setLock(-1, -1, true);
    static const char* headers[kCols] = {"일요일(日)", "월요일(月)", "화요일(火)", "수요일(水)",
                                         "목요일(木)", "금요일(金)", "토요일(土)"};
    for (int c = 1; c <= kCols; ++c) {
        m_sp.setText(c, 0, QString::fromUtf8(headers[c - 1]));
        m_sp.setColWidth(c, 16);
    }
    m_sp.setFontBold(-1, 0, true);
    m_sp.setFontSize(-1, 0, 10);
    m_sp.setHAlign(-1, 0, spread::HAlignCenter);
    m_sp.setForeColor(1, 0, kRed);
    m_sp.setForeColor(7, 0, kBlue);
    // Starts with six weeks at their normal heights, the state from which LayOutMonth switches
    // only when a month needs it.
    for (int r = 1; r <= kRows; ++r) m_sp.setRowHeight(r, r % 2 ? kDayRowHeight : kSixWeekHeight);
    auto& look = m_sp.look();
    look.noBeep = true;
    // The cursor cell in a light colour, so its lines stay readable.
    look.selBackColor = kCursorColor;
    m_sp.lookChanged();
    m_sp.setReDraw(true);
}

void SchedSheet::DrawMonth(int year, int month)
{
    LayOutMonth(year, month);
    // The whole six weeks, also while the sixth is hidden.
    RefreshSheet(CellDate(1, 2), CellDate(7, 12));
}

void SchedSheet::LayOutMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    m_sp.setReDraw(false);
    m_sp.clearRange(1, 1, kCols, kRows, false);
    for (int r = 1; r <= kRows; r += 2) {
        m_sp.setBackColor(-1, r, kDayRowColor);
        m_sp.setFontBold(-1, r, true);
        m_sp.setFontSize(-1, r, 10);
        // Set before the grey further down, which has to win over red and blue in columns 1 and 7.
        m_sp.setForeColor(1, r, kRed);
        m_sp.setForeColor(7, r, kBlue);
    }
    for (int r = 2; r <= kRows; r += 2) m_sp.setVAlign(-1, r, spread::VAlignTop);

    const QDate first(year, month, 1);
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 1 and Saturday 7. A month
    // starting on a Wednesday gives 3 % 7 + 1 = 4, and its day 1 gets g = 3, column 4.
    m_nFirstWeekday = first.dayOfWeek() % 7 + 1;
    const int lastDay = first.daysInMonth();
    for (int d = 1; d <= lastDay; ++d) {
        const int g = m_nFirstWeekday + d - 2;
        m_sp.setText(colOf(g), dayRowOf(g), QString::number(d));
    }

    // Cells left after the last day: 30 days from weekday 4 leave 43 - 30 - 4 = 9, so the sixth
    // week is not needed; 31 days from weekday 7 leave 5, so it is.
    const int trailing = 43 - lastDay - m_nFirstWeekday;
    // Heights change only when the sixth week goes or comes back.
    if (trailing >= 7 && !m_sp.rowHidden(11)) {
        m_sp.setRowHidden(11, true);
        m_sp.setRowHidden(12, true);
        // Five weeks of 13 + 60.5 points make 367.5, close to the 369 of six weeks at 13 + 48.5,
        // so the sheet keeps nearly the same height.
        for (int r = 2; r <= 10; r += 2) m_sp.setRowHeight(r, kFiveWeekHeight);
    } else if (trailing <= 6 && m_sp.rowHidden(11)) {
        m_sp.setRowHidden(11, false);
        m_sp.setRowHidden(12, false);
        for (int r = 2; r <= 12; r += 2) m_sp.setRowHeight(r, kSixWeekHeight);
    }
    for (int i = 1; i <= trailing; ++i) {
        const int h = m_nFirstWeekday + lastDay + i - 2;
        m_sp.setText(colOf(h), dayRowOf(h), QString::number(i));
        m_sp.setForeColor(colOf(h), dayRowOf(h), kOtherMonthColor);
    }
    // Walks left from day 1: with first weekday 4, columns 3, 2 and 1 get the last three days of
    // the previous month.
    for (int i = 1; i <= m_nFirstWeekday - 1; ++i) {
        m_sp.setText(m_nFirstWeekday - i, 1, QString::number(first.addDays(-i).day()));
        m_sp.setForeColor(m_nFirstWeekday - i, 1, kOtherMonthColor);
    }

    const QDate today = Today();
    if (today.year() == year && today.month() == month) {
        const int t = today.day() + m_nFirstWeekday - 2;
        m_sp.setBackColor(colOf(t), dayRowOf(t), kTodayColor);
        m_sp.setText(colOf(t), dayRowOf(t), QString::number(today.day()) + QStringLiteral("   [오늘]"));
    }
    m_sp.setReDraw(true);
}

QDate SchedSheet::CellDate(int col, int row) const
{
    // Integer division gives rows 1 and 2 the same week 0. With first weekday 4, column 1 lies 1 -
    // 4 = -3 days from the 1st, in the previous month.
    const int week = (row - 1) / 2;
    return QDate(m_year, m_month, 1).addDays(week * 7 + col - m_nFirstWeekday);
}

// `first` has to be the date of the sheet's first cell, because positions are counted from it.
// Lines are appended, so a second call without a new layout would repeat the entries.
void SchedSheet::RefreshSheet(const QDate& first, const QDate& last)
{
    std::vector<SchedRow> rows;
    // A failed query has shown its box; the sheet keeps its day numbers.
    if (!ReadSchedRows(SchedRangeQuery(first, last, officeCode, hideFinished), rows)) return;
    PlaceRows(rows, first);
}

void SchedSheet::PlaceRows(const std::vector<SchedRow>& rows, const QDate& first)
{
    m_sp.setReDraw(false);
    try {
        for (const SchedRow& row : rows) {
            const QDate d = SchedDateIn(row, m_year, m_month);
            if (!d.isValid()) continue;
            // Repeated entries only inside the shown month; a one-time entry on a grey day is shown there.
            if (row.cyclic == scMonthly || row.cyclic == scYearly) {
                if (d.year() != m_year || d.month() != m_month) continue;
            }
            // Days from the first cell: n = 16 goes to column 3, content row 6. One-time entries
            // outside the 42 cells are dropped here.
            const qint64 n = first.daysTo(d);
            if (n < 0 || n >= 42) continue;
            AddCellText(int(n % 7) + 1, int(n / 7 + 1) * 2, SchedSheetLine(row.stime, row.note));
        }
    } catch (const AppError& e) {
        ReportError(e, QStringLiteral("RefreshSheet"), UnitKind::Form, QStringLiteral("FrmTool_SCED"));
    } catch (const std::exception& e) {
        ReportError(e, QStringLiteral("RefreshSheet"), UnitKind::Form, QStringLiteral("FrmTool_SCED"));
    }
    m_sp.setReDraw(true);
}

void SchedSheet::AddCellText(int col, int row, const QString& sText)
{
    const QString old = m_sp.text(col, row);
    if (old.isEmpty()) m_sp.setBackColor(col, row, kFilledColor);
    m_sp.setText(col, row, old + sText + QStringLiteral("\r\n"));
}

// Combines today's day number with the first weekday of the month laid out, so the current month
// has to be on the sheet. The 15th with first weekday 4 gives t = 17, column 4, row 6.
void SchedSheet::GoToToday()
{
    const int t = Today().day() + m_nFirstWeekday - 2;
    m_sp.setActiveCell(colOf(t), (t / 7 + 1) * 2);
}

} // namespace tools
