#pragma once
// Dates a date box refuses when it is left (a month that does not exist, a
// day the month does not have), typed key by key over the box's date as a
// user types them: the caret at the start, each digit over the one there,
// the focus left in the box.
#include "controls/DateBox.h"

#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

struct RefusedDate {
    const char* typed;
    const char* shown;
};
inline constexpr RefusedDate kRefusedDates[] = {{"20241345", "2024-13-45"}, {"20240230", "2024-02-30"}};

// Run under ASSERT_NO_FATAL_FAILURE: the box shows `shown` when given.
inline void typeDate(DateBox* box, const char* digits, const char* shown = nullptr)
{
    box->setFocus(Qt::TabFocusReason);
    box->setCursorPosition(0);
    QTest::keyClicks(box, QString::fromLatin1(digits));
    ASSERT_EQ(QApplication::focusWidget(), box);
    if (shown) ASSERT_EQ(box->displayText(), QString::fromLatin1(shown));
}

} // namespace testsupport
