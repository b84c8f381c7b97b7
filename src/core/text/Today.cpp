/*
 * Answers the day and the moment from two overrides shared by the whole file; a valid fixed moment
 * wins over a fixed date, and the clock serves when neither is valid.
 */
#include "core/text/Today.h"

namespace {
QDate g_fixedToday;
QDateTime g_fixedNow;
}

QDate Today()
{
    if (g_fixedNow.isValid()) return g_fixedNow.date();
    return g_fixedToday.isValid() ? g_fixedToday : QDate::currentDate();
}

QDateTime Now()
{
    if (g_fixedNow.isValid()) return g_fixedNow;
    const QDateTime clock = QDateTime::currentDateTime();
    if (g_fixedToday.isValid()) return QDateTime(g_fixedToday, clock.time());
    return clock;
}

void setTodayForTests(QDate date)
{
    g_fixedToday = date;
    // Clears the other override too, so that one call restores the clock.
    if (!date.isValid()) g_fixedNow = QDateTime();
}

void setNowForTests(const QDateTime& moment)
{
    g_fixedNow = moment;
    if (!moment.isValid()) g_fixedToday = QDate();
}
