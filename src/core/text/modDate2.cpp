/*
 * Turns short typed dates into full ones and names the week of the month a date falls in.
 * MyFormatDate first expands bare digits into year-month-day text with completeDate, then lets
 * DateFromText judge the result, so calendar checks such as 30 February sit in one place.
 * GetWeekOfMonthText calls DateFromText directly and so takes separated dates but no bare digits.
 * Apart from the current day read through Today(), the results depend on the arguments alone.
 */
#include "core/text/modDate2.h"

#include "core/ui/MsgBox.h"
#include "core/text/Today.h"

#include <QStringList>

namespace {

bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // An empty text is not a number; this also rejects the empty part a doubled separator leaves
    // in DateFromText.
    return !s.isEmpty();
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The first day of the Sunday-to-Saturday week the date lies in.
QDate weekStart(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }

// What the free input forms stand for, before the date test.
QString completeDate(const QString& typed)
{
    // Texts that are not plain digits go straight to the date test.
    if (!allDigits(typed)) return typed;
    const QDate today = Today();
    const qsizetype len = typed.size();
    const long long n = typed.toLongLong();
    if (len <= 2) {
        QDate month = today;
        // A late day typed in the first days of a month is last month's.
        if (n >= 25 && today.day() <= 5) month = today.addMonths(-1);
        // The year comes from the shifted month: on 3 January 2024, 28 gives 2023-12-28 while 24
        // gives 2024-01-24.
        return QStringLiteral("%1-%2-%3").arg(month.year(), 4, 10, QLatin1Char('0')).arg(twoDigits(month.month()), twoDigits(int(n)));
    }
    // 101 splits into month 1 and day 1, 1001 into month 10 and day 1.
    if (len <= 4)
        return QStringLiteral("%1-%2-%3").arg(today.year(), 4, 10, QLatin1Char('0')).arg(twoDigits(int(n / 100)), twoDigits(int(n % 100)));
    if (len == 6)
        return QStringLiteral("20%1-%2-%3").arg(twoDigits(int(n / 10000)), twoDigits(int(n / 100 % 100)), twoDigits(int(n % 100)));
    if (len == 8)
        return QStringLiteral("%1-%2-%3").arg(n / 10000, 4, 10, QLatin1Char('0')).arg(twoDigits(int(n / 100 % 100)), twoDigits(int(n % 100)));
    // Five, seven or more than eight digits stay without a separator, so DateFromText turns them
    // down.
    return typed;
}

QString notADateText(const QString& typed)
{
    static const QString crlf = QStringLiteral("\r\n");
    return QLatin1Char('[') + typed + QStringLiteral("]는 날짜형식이 아닙니다.") + QString(13, QLatin1Char(' ')) + crlf
        + crlf
        + QStringLiteral(" 가능한 형식은 아래와 같습니다.") + crlf
        + crlf
        + QStringLiteral("   * 2004-01-01") + crlf
        + QStringLiteral("   * 20040101") + crlf
        + QStringLiteral("   * 040101") + crlf
        + QStringLiteral("   * 0101") + crlf
        + QStringLiteral("   * 101 (※10월1일은 1001)") + crlf
        + QStringLiteral("   * 1 (당월의 일자지정시)");
}

} // namespace

QDate DateFromText(const QString& text)
{
    const QString t = text.trimmed();
    QChar sep;
    for (QChar c : t) {
        if (c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.')) {
            sep = c;
            break;
        }
    }
    if (sep.isNull()) return QDate();
    // Splitting at the first separator found makes mixed ones fail: 2004-1/1 yields two parts.
    const QStringList parts = t.split(sep);
    if (parts.size() != 3) return QDate();
    for (const QString& p : parts)
        if (!allDigits(p)) return QDate();
    const QString& y = parts[0];
    if (parts[1].size() > 2 || parts[2].size() > 2) return QDate();
    int year = 0;
    if (y.size() == 4) year = y.toInt();
    else if (y.size() <= 2) year = 2000 + y.toInt();
    else return QDate();
    if (year < 100) return QDate();
    return QDate(year, parts[1].toInt(), parts[2].toInt());
}

bool MyFormatDate(QString& date)
{
    const QDate d = DateFromText(completeDate(date));
    if (d.isValid()) {
        date = d.toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }
    ShowInfoMsg(notADateText(date));
    return false;
}

QString GetWeekOfMonthText(const QString& date, bool shortForm)
{
    const QDate d = DateFromText(date);
    if (!d.isValid()) {
        msg::showBox(date + QStringLiteral("는 올바른 날짜형식이 아닙니다."), QString(), msg::vbOKOnly);
        return QStringLiteral("?");
    }
    const QDate first(d.year(), d.month(), 1);
    // Qt numbers Monday 1 to Sunday 7, so the remainder counts the days from Sunday to the 1st.
    // March 2024 starts on a Friday: w is 5, and the 10th gives (9 + 5) / 7 + 1 = 3.
    const int w = first.dayOfWeek() % 7;
    int n = (d.day() - 1 + w) / 7 + 1;
    int month = d.month();
    const QDate nextFirst = first.addMonths(1);
    // 31 March 2024 is a Sunday in row 6 and shares its week with 1 April, so it becomes 04-1.
    if (n > 4 && weekStart(d) == weekStart(nextFirst)) {
        month = nextFirst.month();
        n = 1;
    }
    if (shortForm) return twoDigits(month) + QLatin1Char('-') + QString::number(n);
    return twoDigits(month) + QStringLiteral("월 ") + QString::number(n) + QStringLiteral("주차");
}
