#pragma once
// The program's "today". Every routine that completes or checks a date against
// the current day asks here, so that tests can fix the day.
#include <QDate>

// The current local date, or the date fixed by setTodayForTests.
QDate Today();

// Fixes Today() to the given date; an invalid (null) date restores the clock.
void setTodayForTests(QDate date);

// Fixes Today() for the lifetime of the object and restores the clock after.
class TodayOverride {
public:
    explicit TodayOverride(QDate date) { setTodayForTests(date); }
    ~TodayOverride() { setTodayForTests(QDate()); }
    TodayOverride(const TodayOverride&) = delete;
    TodayOverride& operator=(const TodayOverride&) = delete;
};
