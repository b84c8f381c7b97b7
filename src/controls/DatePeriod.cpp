/*
 * Turns button numbers and box texts into dates without touching any widget; only the invalid-date
 * message opens a window. Texts become QDate values through two parsers, a strict one for what a
 * box shows and a looser one for what a host writes, and both answer a null date on failure. The
 * period functions build on FirstOfMonth, which accepts months outside 1 to 12, so callers can add
 * or subtract months without handling the year themselves.
 */
#include "controls/DatePeriod.h"

#include "core/ui/MsgBox.h"

#include <QRegularExpression>

namespace dateperiod {

QString InvalidDateMessage()
{
    return QStringLiteral("날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다.");
}

QString InvalidDateTitle() { return QStringLiteral("날짜입력 확인"); }

void ShowInvalidDateMsg() { msg::showBox(InvalidDateMessage(), InvalidDateTitle(), msg::vbInformation | msg::vbOKOnly); }

QString DateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QDate ParseBoxText(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    // The pattern checks only the shape; QDate rejects impossible days, so "2023-02-30" matches
    // but still gives an invalid date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QDate ParseHostText(const QString& text)
{
    // The back-reference demands the same separator twice: "2024/1/5" is read, "2024-1/5" is not.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

QDate FirstOfMonth(int y, int m)
{
    // Carry whole years out of the month so that 0 and negatives count backwards.
    const int m0 = m - 1;
    // The division rounds down for negatives too. Month 0 gives m0 = -1 and carry = -1, so
    // December of y-1; month 13 gives m0 = 12 and carry = 1, so January of y+1.
    const int carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    return QDate(y + carry, m0 - carry * 12 + 1, 1);
}

// Stepping back from the next month's first day gets leap years right, and December works because
// month 13 is carried.
QDate LastOfMonth(int y, int m) { return FirstOfMonth(y, m + 1).addDays(-1); }

// Qt numbers Monday 1 to Sunday 7, so the remainder turns only Sunday into 0.
int DaysSinceSunday(const QDate& d) { return d.dayOfWeek() % 7; }

QString QuickPeriodCaption(int index)
{
    // The order must match the case numbers in QuickPeriod, as one button number indexes both.
    static const char* const captions[kQuickPeriodCount] = {
        "그제", "어제", "오늘   日", "내일",
        "지지난주", "지난주", "이번주   ", "다음주",
        "지지난달", "지난달", "이번달 月", "다음달",
        "지지난해", "지난해", "올해   年", "다음해",
        "1분기", "2분기", "3분기", "4분기",
        "전반기", "후반기",
        "최근1개월", "최근2개월", "최근3개월", "최근6개월", "최근1년",
    };
    if (index < 0 || index >= kQuickPeriodCount) return {};
    return QString::fromUtf8(captions[index]);
}

Period QuickPeriod(int index, const QDate& t)
{
    const int w = DaysSinceSunday(t);
    const int y = t.year();
    const int m = t.month();
    auto day = [](const QDate& d) { return Period{d, d}; };
    // Weeks run Sunday to Saturday: on a Wednesday w is 3, so week(0) spans t-3 to t+3.
    auto week = [&](int from) { return Period{t.addDays(from - w), t.addDays(from + 6 - w)}; };
    auto month = [&](int mm) { return Period{FirstOfMonth(y, mm), LastOfMonth(y, mm)}; };
    auto year = [](int yy) { return Period{QDate(yy, 1, 1), QDate(yy, 12, 31)}; };
    auto recent = [&](int days) { return Period{t.addDays(-days), t}; };
    switch (index) {
    case 0: return day(t.addDays(-2));
    case 1: return day(t.addDays(-1));
    case 2: return day(t);
    case 3: return day(t.addDays(1));
    case 4: return week(-14);
    case 5: return week(-7);
    case 6: return week(0);
    case 7: return week(7);
    case 8: return month(m - 2);
    case 9: return month(m - 1);
    case 10: return month(m);
    case 11: return month(m + 1);
    case 12: return year(y - 2);
    case 13: return year(y - 1);
    case 14: return year(y);
    case 15: return year(y + 1);
    case 16: case 17: case 18: case 19: {
        // Index 18 gives first = 7, so July to September.
        const int first = (index - 16) * 3 + 1;
        return Period{FirstOfMonth(y, first), LastOfMonth(y, first + 2)};
    }
    case 20: return Period{QDate(y, 1, 1), QDate(y, 6, 30)};
    case 21: return Period{QDate(y, 7, 1), QDate(y, 12, 31)};
    case 22: return recent(30);
    case 23: return recent(60);
    case 24: return recent(90);
    case 25: return recent(180);
    case 26: return recent(365);
    }
    return {};
}

int QuarterButtonOf(const QDate& t) { return 16 + (t.month() - 1) / 3; }

int HalfButtonOf(const QDate& t) { return t.month() <= 6 ? 20 : 21; }

Period MovePeriod(int index, const QDate& s, const QDate& e)
{
    const int dir = (index % 2 == 0) ? -1 : 1;
    auto months = [&](int n) {
        // Month, quarter and half steps snap to whole months: 15 to 20 January 2024 moved one
        // month later becomes 1 to 29 February.
        return Period{FirstOfMonth(s.year(), s.month() + dir * n), LastOfMonth(e.year(), e.month() + dir * n)};
    };
    switch (index / 2) {
    case 0: return Period{s.addDays(dir), e.addDays(dir)};
    case 1: return Period{s.addDays(7 * dir), e.addDays(7 * dir)};
    case 2: return months(1);
    // QDate::addYears moves 29 February to 28 February in a common year.
    case 3: return Period{s.addYears(dir), e.addYears(dir)};
    case 4: return months(3);
    case 5: return months(6);
    }
    return Period{s, e};
}

QString MoveDayText(const QString& shown, int step, const QDate& today)
{
    if (shown == kEmptyMask) return DateText(today);
    const QDate d = ParseBoxText(shown);
    // A half-typed or impossible date is handed back untouched, so a click does not wipe the
    // entry.
    if (!d.isValid()) return shown;
    return DateText(d.addDays(step));
}

bool EasyDatePickerLeft(int showPos, int controlLeft, int controlWidth, int pickerWidth, int* left)
{
    switch (showPos) {
    case 0: *left = controlLeft; return true;
    // For a control at 500, 100 wide, and a picker 300 wide, this gives 300, and both right edges
    // lie at 600; centring gives 400.
    case 1: *left = controlLeft - (pickerWidth - controlWidth); return true;
    case 2: *left = controlLeft - (pickerWidth - controlWidth) / 2; return true;
    default: return false;
    }
}

} // namespace dateperiod
