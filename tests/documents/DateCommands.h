#pragma once
// A date or a period typed into its box, the focus left there, then a
// command of the window: by its key, by a click of its button, or by a press
// of the button and, once the events of the press have run, its release. A
// date the box refuses stops the command: the date message once, the focus
// in the box, and nothing sent to the server carries the date.
#include "CommandPress.h"
#include "RefusedDates.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyCombination>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// A command of a window: its key (Qt::Key_unknown for none: a button the
// mouse alone gives) and its button.
struct CommandKey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool none() const { return key == Qt::Key_unknown; }
};

// Gives the command (see CommandPress.h) and lets its events run; between
// the press and the release of its button, the press has left the box where
// it is and nothing is checked yet.
inline void giveCommand(Way way, CommandKey key, QAbstractButton* button)
{
    if (way == Way::PressRelease) {
        QWidget* typingIn = QApplication::focusWidget();
        const int told = presenter().count();
        pressThenRelease(button, [&] {
            EXPECT_EQ(QApplication::focusWidget(), typingIn);
            EXPECT_EQ(presenter().count(), told);
        });
    } else {
        giveCommand(way, QKeyCombination(key.modifiers, key.key), button);
    }
    settle();
}

// Types the refused date into the box (see enterDate). Run under
// ASSERT_NO_FATAL_FAILURE: the box holds it as typed.
inline void typeRefused(DateBox* box, const RefusedDate& d)
{
    enterDate(box, d.typed);
    ASSERT_EQ(box->text(), QString::fromUtf8(d.shown));
}

// A case of a table named in a trace: its parts (the way, the command, the
// box, the date) joined by " / ", the last one left out when not given.
inline std::string trace(const char* a, const char* b, const char* c, const char* d = nullptr)
{
    std::string s = std::string(a) + " / " + b + " / " + c;
    if (d) s += std::string(" / ") + d;
    return s;
}

} // namespace testsupport
