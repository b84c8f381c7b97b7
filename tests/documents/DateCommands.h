#pragma once
// A date or a period typed into its box, the focus left there, then a
// command of the window: by its key, by a click of its button, or by a press
// of the button and, once the events of the press have run, its release. A
// date the box refuses stops the command: the date message once, the focus
// in the box, and nothing sent to the server carries the date.
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"

#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "core/db/cMySQL.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

enum class Way { Key, Click, PressRelease };
struct CommandWay {
    const char* name;
    Way way;
};
inline constexpr CommandWay kThreeWays[] = {
    {"the key", Way::Key}, {"a click", Way::Click}, {"a press, then the release", Way::PressRelease}};

// A command of a window: its key (Qt::Key_unknown for none: a button the
// mouse alone gives) and its button.
struct CommandKey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool none() const { return key == Qt::Key_unknown; }
};

// Gives the command: the key where the keyboard focus is (an access key's
// click is waited for), or the button clicked, or pressed and released with
// the press's events run between.
inline void giveCommand(Way way, CommandKey key, QAbstractButton* button)
{
    switch (way) {
    case Way::Key:
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        // An access key presses its button, which clicks as it comes up again.
        if (button->isDown()) EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 60000));
        break;
    case Way::Click: QTest::mouseClick(button, Qt::LeftButton); break;
    case Way::PressRelease: {
        QWidget* typingIn = QApplication::focusWidget();
        const int told = presenter().count();
        QTest::mousePress(button, Qt::LeftButton);
        QApplication::processEvents();
        // The press leaves the box where it is: nothing is checked yet.
        EXPECT_EQ(QApplication::focusWidget(), typingIn);
        EXPECT_EQ(presenter().count(), told);
        QTest::mouseRelease(button, Qt::LeftButton);
        break;
    }
    }
    settle();
}

// Dates a date box refuses, typed as their eight digits, and as the box shows them.
struct RefusedDate {
    const char* digits;
    const char* shown;
};
inline constexpr RefusedDate kRefusedDates[] = {{"20241345", "2024-13-45"}, {"20240230", "2024-02-30"}};

// Types the digits into the box from its start, key by key, as a user does;
// the focus stays in the box.
inline void typeDate(DateBox* box, const char* digits)
{
    box->setFocus(Qt::TabFocusReason);
    box->setCursorPosition(0);
    QTest::keyClicks(box, QString::fromLatin1(digits));
}

// The statements a recorder saw that carry the text.
inline QStringList statementsWith(const StatementRecorder& log, const QString& text)
{
    QStringList out;
    for (const QString& s : log.statements())
        if (s.contains(text)) out << s;
    return out;
}

// What a refused date leaves: the date message told once (its text, title
// and icon), the focus in the box, and no statement carrying the date.
inline void expectDateRefused(DateBox* box, const StatementRecorder& log, const RefusedDate& d)
{
    EXPECT_EQ(presenter().texts(), QStringList{dateperiod::InvalidDateMessage()});
    EXPECT_EQ(presenter().count(), 1) << "no question, prompt or notice besides";
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(statementsWith(log, QString::fromLatin1(d.shown)), QStringList());
}

} // namespace testsupport
