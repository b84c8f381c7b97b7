#pragma once
// A date or a period typed into its box, the focus left there, then a
// command of the window: by its key, by a click of its button, or by a press
// of the button and, once the events of the press have run, its release. A
// date the box refuses stops the command: the date message once, the focus
// in the box, and nothing sent to the server carries the date. The same for
// a click on a button standing inside a grid (its corner button).
#include "CommandPress.h"
#include "RefusedDates.h"
#include "ScriptedPresenter.h"
#include "controls/WidgetTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyCombination>
#include <QStringList>
#include <functional>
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

// The buttons shown in a window that stand inside a control taking the focus
// by a click (a grid's corner button, which selects all): a press on one
// would give that control the focus and leave the box being typed in on the
// press, before the click's own end of the edit.
inline QList<QAbstractButton*> ButtonsInsideClickFocus(QWidget* window)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible()) continue;
        for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->focusPolicy() & Qt::ClickFocus) {
                out << b;
                break;
            }
    }
    return out;
}

// The names of the controls those buttons stand in, in the same order.
inline QStringList StandingIn(const QList<QAbstractButton*>& buttons)
{
    QStringList out;
    for (QAbstractButton* b : buttons) out << b->parentWidget()->objectName();
    return out;
}

// A date box and the window it stands in.
struct BoxOfWindow {
    QWidget* window = nullptr;
    DateBox* box = nullptr;
};

// Each button ButtonsInsideClickFocus finds, by a click and by a press and
// then the release, as the desktop delivers them, over a date the box
// refuses: `arrange` shows the window with a stored document and the date
// typed over its date (run under ASSERT_NO_FATAL_FAILURE), the buttons
// standing in the controls named by `standingIn`. The date message once,
// the keyboard in the box, which shows `shown` (its own rule's date), and
// nothing sent to the server; `asStored` then looks at the document.
inline void PressEachButtonInsideAControl(const QStringList& standingIn, const std::function<void(BoxOfWindow&)>& arrange,
                                          const QString& shown, const std::function<void()>& asStored)
{
    for (const CommandWay& how : kThreeWays) {
        if (how.way == Way::Key) continue;
        for (int i = 0; i < standingIn.size(); ++i) {
            SCOPED_TRACE(std::string(how.name) + " / the button inside " + standingIn[i].toStdString());
            BoxOfWindow a;
            ASSERT_NO_FATAL_FAILURE(arrange(a));
            const QList<QAbstractButton*> buttons = ButtonsInsideClickFocus(a.window);
            ASSERT_EQ(StandingIn(buttons), standingIn);
            QAbstractButton* button = buttons[i];
            presenter().reset();
            expectNothingSent([&] {
                if (how.way == Way::Click) {
                    desktopClick(button);
                    return;
                }
                desktopPressThenRelease(button, [&] {
                    EXPECT_EQ(QApplication::focusWidget(), a.box) << "the press leaves the box where it is";
                    EXPECT_EQ(presenter().count(), 0);
                });
            });
            expectDateRefused(a.box, shown);
            asStored();
        }
    }
}

} // namespace testsupport
