#include "core/text/Today.h"

namespace {
QDate g_fixedToday;
}

QDate Today() { return g_fixedToday.isValid() ? g_fixedToday : QDate::currentDate(); }

void setTodayForTests(QDate date) { g_fixedToday = date; }
