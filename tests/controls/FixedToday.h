#pragma once
// Fixes "today" for one test (TodayOverride) and shows windows as the active window, so that
// focus moves behave as they do for a user.
#include "core/Today.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using FixedToday = TodayOverride;

inline void showActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Types text into the focused widget key by key.
inline void typeKeys(QWidget* w, const QString& text)
{
    for (QChar c : text) QTest::keyClick(w, c.toLatin1());
}
