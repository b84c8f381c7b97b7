#pragma once
// Dates a date box refuses when it is left (a month that does not exist, a
// day the month does not have), typed key by key over the box's date as a
// user types them: the caret at the start, each digit over the one there,
// the focus left in the box. And what such a date leaves once a command (or
// a wheel turn that runs one) has been given: the date message once, the
// focus in the box, nothing sent; mended, the same turn runs.
#include "CommandPress.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"

#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "core/db/cMySQL.h"

#include <QApplication>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

struct RefusedDate {
    const char* typed;
    const char* shown;
};
inline constexpr RefusedDate kRefusedDates[] = {{"20241345", "2024-13-45"}, {"20240230", "2024-02-30"}};

// The cases of a table of refused dates: every way a command is given (by
// its key only where it has one) with every date a box refuses.
struct WayAndDate {
    CommandWay how;
    RefusedDate date;
};
inline std::vector<WayAndDate> waysAndRefusedDates(bool byKey)
{
    std::vector<WayAndDate> out;
    for (const CommandWay& how : kThreeWays) {
        if (how.way == Way::Key && !byKey) continue;
        for (const RefusedDate& d : kRefusedDates) out.push_back({how, d});
    }
    return out;
}

// Types the digits over the box's date from its start, key by key, where the
// focus is (in the box: a date mended where the focus stayed).
inline void typeOver(DateBox* box, const QString& digits)
{
    box->setCursorPosition(0);
    QTest::keyClicks(box, digits);
}

// Goes into the box (by Tab) and types the digits over its date from its
// start; the focus is left in the box.
inline void enterDate(DateBox* box, const char* digits)
{
    box->setFocus(Qt::TabFocusReason);
    typeOver(box, QString::fromLatin1(digits));
}

// The same, run under ASSERT_NO_FATAL_FAILURE: the focus is in the box, and
// the box shows `shown` when given.
inline void typeDate(DateBox* box, const char* digits, const char* shown = nullptr)
{
    enterDate(box, digits);
    ASSERT_EQ(QApplication::focusWidget(), box);
    if (shown) ASSERT_EQ(box->displayText(), QString::fromLatin1(shown));
}

// The statements that carry the text.
inline QStringList statementsWith(const QStringList& statements, const QString& text)
{
    QStringList out;
    for (const QString& s : statements)
        if (s.contains(text)) out << s;
    return out;
}
inline QStringList statementsWith(const StatementRecorder& log, const QString& text)
{
    return statementsWith(log.statements(), text);
}

// Runs `give` (a command, a wheel turn) with every statement recorded, and
// lets the events it posted run: nothing is sent.
inline void expectNothingSent(const std::function<void()>& give)
{
    StatementRecorder sent;
    give();
    settle();
    EXPECT_EQ(sent.statements(), QStringList());
}

// How much of the date message a case looks at: its text, or its text,
// title and icon as the date boxes show it.
enum class DateMessage { Text, TextTitleAndIcon };

// What a refused date leaves once the command has been given: the date
// message told once, and nothing else, and the focus back in the box.
inline void expectDateRefused(DateBox* box, DateMessage seen = DateMessage::TextTitleAndIcon)
{
    EXPECT_EQ(presenter().texts(), QStringList{dateperiod::InvalidDateMessage()});
    EXPECT_EQ(presenter().count(), 1) << "no question, prompt or notice besides";
    if (seen == DateMessage::TextTitleAndIcon) EXPECT_EQ(dateMessages(), 1);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// The same, and the box shows `shown` (as typed, or the date it puts in
// place of the one refused).
inline void expectDateRefused(DateBox* box, const QString& shown, DateMessage seen = DateMessage::TextTitleAndIcon)
{
    expectDateRefused(box, seen);
    EXPECT_EQ(box->displayText(), shown);
}

// The same as the first, and no statement `log` saw carries the date as the
// box showed it.
inline void expectDateRefused(DateBox* box, const StatementRecorder& log, const RefusedDate& d)
{
    expectDateRefused(box);
    EXPECT_EQ(statementsWith(log, QString::fromLatin1(d.shown)), QStringList());
}

// A turn of the mouse wheel over a choice that queries as it turns (see
// turnWheel), under a date the box refuses: nothing is sent, the date
// message's text is told once and the focus is back in the box, which shows
// `shown`; the choice stays at `chosen`.
inline void expectTurnRefused(QComboBox* choice, int chosen, DateBox* box, const QString& shown, bool down = true)
{
    presenter().reset();
    expectNothingSent([&] { turnWheel(choice, down); });
    expectDateRefused(box, shown, DateMessage::Text);
    EXPECT_EQ(choice->currentIndex(), chosen);
}

// The date mended where the focus stayed (the digits typed over it), the
// same turn moves the choice to `next` with no date message; returns the
// statements the turn sent.
inline QStringList turnMended(QComboBox* choice, int next, DateBox* box, const QString& digits, bool down = true)
{
    typeOver(box, digits);
    presenter().reset();
    StatementRecorder sent;
    turnWheel(choice, down);
    settle();
    EXPECT_EQ(choice->currentIndex(), next);
    EXPECT_EQ(dateMessages(), 0);
    return sent.statements();
}

} // namespace testsupport
