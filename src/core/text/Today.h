#pragma once
// The program's "today" and "now". Every routine that completes or checks a
// date against the current day, or stamps a time of day, asks here, so that
// tests can fix the clock.
#include <QDate>
#include <QDateTime>

// The current local date, or the date fixed by setTodayForTests (or by
// setNowForTests, whose date it is).
QDate Today();

// The current local date and time, or the moment fixed by setNowForTests. When
// only the date is fixed (setTodayForTests), the fixed date with the clock's
// time of day.
QDateTime Now();

// Fixes Today() to the given date; an invalid (null) date restores the clock.
void setTodayForTests(QDate date);

// Fixes Now() (and Today(), its date); an invalid moment restores the clock.
void setNowForTests(const QDateTime& moment);

// Fixes Today() for the lifetime of the object and restores the clock after.
class TodayOverride {
public:
    explicit TodayOverride(QDate date) { setTodayForTests(date); }
    ~TodayOverride() { setTodayForTests(QDate()); }
    TodayOverride(const TodayOverride&) = delete;
    TodayOverride& operator=(const TodayOverride&) = delete;
};

// Fixes Now() for the lifetime of the object and restores the clock after.
class NowOverride {
public:
    explicit NowOverride(const QDateTime& moment) { setNowForTests(moment); }
    ~NowOverride() { setNowForTests(QDateTime()); }
    NowOverride(const NowOverride&) = delete;
    NowOverride& operator=(const NowOverride&) = delete;
};
