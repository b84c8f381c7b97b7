#pragma once
// The month sheet of the schedule book on its grid, without the window: six
// weeks of seven days, Sunday first; week w takes the day-number row 2w + 1 and
// the content row 2w + 2 under it. A month whose sixth week holds only days of
// the next month hides that week and makes the other content rows taller.
//
// The window reads the shown year and month from its controls and hands them
// to DrawMonth; everything else here works from what DrawMonth laid out.
#include "tools/SchedBook.h"

#include <QDate>
#include <QString>
#include <vector>

namespace spread { class Spread; }

namespace tools {

class SchedSheet {
public:
    // Colours (Windows RGB values) and heights (points) of the sheet.
    static const long kDayRowColor;      // RGB(192,255,192)
    static const long kOtherMonthColor;  // RGB(128,128,128)
    static const long kFilledColor;      // RGB(255,255,192)
    static const long kTodayColor;       // RGB(255,210,76)
    static const long kCursorColor;      // the cursor cell
    static constexpr double kSixWeekHeight = 48.5;
    static constexpr double kFiveWeekHeight = 60.5;
    static constexpr double kDayRowHeight = 13;

    explicit SchedSheet(spread::Spread& sp) : m_sp(sp) {}

    // The grid's fixed look: 7 columns, 12 rows, the weekday headers, read-only cells.
    void SetupLook();

    // Lays out the sheet of the month and fills it from the database (RefreshSheet).
    void DrawMonth(int year, int month);
    // Steps of DrawMonth before the filling: day numbers, grey days, the sixth
    // week, today's marker.
    void LayOutMonth(int year, int month);
    // The date of a cell (columns 1 to 7, rows 1 to 12); both rows of a week give the same date.
    QDate CellDate(int col, int row) const;
    // Reads the entries of the range (inclusive) and writes them into the content cells.
    void RefreshSheet(const QDate& first, const QDate& last);
    // Writes rows, in their order, into the content cells of the range starting at `first`.
    void PlaceRows(const std::vector<SchedRow>& rows, const QDate& first);
    // Appends a line to a content cell (its back colour turns light yellow when it was empty).
    void AddCellText(int col, int row, const QString& sText);
    // The active cell becomes today's content cell.
    void GoToToday();

    // While set, finished entries stay off the sheet.
    bool hideFinished = true;
    int officeCode = 1;

    int firstWeekday() const { return m_nFirstWeekday; }
    int year() const { return m_year; }
    int month() const { return m_month; }

private:
    spread::Spread& m_sp;
    int m_nFirstWeekday = 1;   // 1 = Sunday … 7 = Saturday
    int m_year = 0;
    int m_month = 0;
};

} // namespace tools
