#pragma once
// Shows windows as the active window, so that
// focus moves behave as they do for a user.
#include "ScriptedPresenter.h"
#include "controls/DatePeriod.h"
#include "core/text/Today.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

inline void showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Lets the events a step posted run (deferred deletes and closes, timers of
// no delay) before the test looks.
inline void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Types text into the focused widget key by key.
inline void typeKeys(QWidget* w, const QString& text)
{
    for (QChar c : text) QTest::keyClick(w, c.toLatin1());
}

// Runs `act` on the modal window of type T that `open` shows, once it is up;
// a window `act` leaves open is a failure and is closed.
template <class T>
void withModal(const std::function<void()>& open, const std::function<void(T*)>& act)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        seen = true;
        act(w);
        if (w->isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            w->reject();
        }
    });
    open();
    EXPECT_TRUE(seen);
}

// Runs act on the modal window of type T that open brings up, however many
// events open handles before it shows the window (a list that opens its edit
// window once it is shown, a press whose release opens it); a window act
// leaves open is a failure and is closed.
template <class T>
void whenModalShows(const std::function<void()>& open, const std::function<void(T*)>& act)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) return;
        poll.stop();
        seen = true;
        act(w);
        if (w->isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            w->reject();
        }
    });
    poll.start();
    open();
    QApplication::processEvents();
    poll.stop();
    EXPECT_TRUE(seen);
}

// How many date messages (text, title and icon as the date boxes show them) were shown.
inline int dateMessages()
{
    int n = 0;
    for (const auto& b : testsupport::presenter().boxes())
        if (b.text == dateperiod::InvalidDateMessage() && b.title == QStringLiteral("날짜입력 확인") && b.style == 64) ++n;
    return n;
}
