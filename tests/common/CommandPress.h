#pragma once
// The ways a user gives a window's command: its key, pressed where the
// keyboard focus is (a cell's editor, a box being typed in), and the mouse on
// its button: a click, or a press and then, once what the press set going has
// run, the release.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyCombination>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

struct CommandPress {
    const char* name;
    bool click;   // the button clicked, else the key pressed
};
inline constexpr CommandPress kKeyAndButton[] = {{"the key", false}, {"the button", true}};

// The mouse on a control as the desktop delivers it: to the window the
// control stands in, which hands it to the control under the pointer and,
// on a press, the focus to the control the press gives it to. (The widget
// forms of QTest's mouse hand the event to the control itself.) `at` is in
// the control's coordinates, its centre when not given.
inline void desktopPress(QWidget* w, QPoint at = QPoint())
{
    QWidget* top = w->window();
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at.isNull() ? w->rect().center() : at));
}
inline void desktopRelease(QWidget* w, QPoint at = QPoint())
{
    QWidget* top = w->window();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at.isNull() ? w->rect().center() : at));
}
inline void desktopClick(QWidget* w, QPoint at = QPoint())
{
    desktopPress(w, at);
    desktopRelease(w, at);
}
// A press, the events it set going, `between` (when given), then the release, as the desktop delivers them.
inline void desktopPressThenRelease(QWidget* w, const std::function<void()>& between = {}, QPoint at = QPoint())
{
    desktopPress(w, at);
    QApplication::processEvents();
    if (between) between();
    desktopRelease(w, at);
}

// The press, the events it set going, then the release; `between`, when
// given, runs (and looks) once those events have run, before the release.
inline void pressThenRelease(QAbstractButton* button, const std::function<void()>& between = {})
{
    QTest::mousePress(button, Qt::LeftButton);
    QApplication::processEvents();
    if (between) between();
    QTest::mouseRelease(button, Qt::LeftButton);
}

// The click as the event loop delivers it: what the press set going (a box
// left, an editor's end queued) runs before the release clicks.
inline void pressCommand(const CommandPress& how, Qt::Key key, QAbstractButton* button)
{
    if (how.click)
        pressThenRelease(button);
    else
        QTest::keyClick(QApplication::focusWidget(), key);
}

// The three ways a user gives a command, which must end alike: its key
// where the keyboard focus is, a click of its button, and a press of the
// button whose events run before the release.
enum class Way { Key, Click, PressRelease };
struct CommandWay {
    const char* name;
    Way way;
};
inline constexpr CommandWay kThreeWays[] = {
    {"the key", Way::Key}, {"a click", Way::Click}, {"a press, then the release", Way::PressRelease}};

// Gives the command the way asked: its key (an F-key, Escape, an access key
// with Alt) where the focus is, else its button. An access key presses its
// button for a moment before the click: the click has happened on return.
inline void giveCommand(Way how, QKeyCombination key, QAbstractButton* button)
{
    switch (how) {
    case Way::Key: {
        const QPointer<QAbstractButton> b(button);
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : button->window(), key.key(), key.keyboardModifiers());
        if (b && b->isDown())
            EXPECT_TRUE(QTest::qWaitFor([&] { return !b || !b->isDown(); }, 10000)) << "the access key's click never came";
        break;
    }
    case Way::Click: QTest::mouseClick(button, Qt::LeftButton); break;
    case Way::PressRelease: pressThenRelease(button); break;
    }
}

inline constexpr const CommandWay (&kKeyClickAndPress)[3] = kThreeWays;

// The same, the key given with its modifiers apart (an access key: Alt and the letter).
inline void giveCommand(Way way, QAbstractButton* button, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    giveCommand(way, QKeyCombination(mods, key), button);
}

// One notch of the mouse wheel turned over a control (down: a list's next
// item), as the desktop delivers it: a control that takes the focus by the
// wheel gets it first.
inline void turnWheel(QWidget* w, bool down = true)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(w, &e);
}

} // namespace testsupport
