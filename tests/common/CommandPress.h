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

namespace testsupport {

struct CommandPress {
    const char* name;
    bool click;   // the button clicked, else the key pressed
};
inline constexpr CommandPress kKeyAndButton[] = {{"the key", false}, {"the button", true}};

// The click as the event loop delivers it: what the press set going (a box
// left, an editor's end queued) runs before the release clicks.
inline void pressCommand(const CommandPress& how, Qt::Key key, QAbstractButton* button)
{
    if (how.click) {
        QTest::mousePress(button, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseRelease(button, Qt::LeftButton);
    } else {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
}

// The three ways, for tables that give each command each way.
enum class Way { Key, Click, PressRelease };
struct CommandWay {
    const char* name;
    Way way;
};
inline constexpr CommandWay kThreeWays[] = {
    {"the key", Way::Key}, {"a click", Way::Click}, {"a press, then the release", Way::PressRelease}};

inline void pressThenRelease(QAbstractButton* button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseRelease(button, Qt::LeftButton);
}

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
        if (b && b->isDown()) {
            [[maybe_unused]] const bool clicked = QTest::qWaitFor([&] { return !b || !b->isDown(); }, 10000);
        }
        break;
    }
    case Way::Click: QTest::mouseClick(button, Qt::LeftButton); break;
    case Way::PressRelease: pressThenRelease(button); break;
    }
}

} // namespace testsupport
