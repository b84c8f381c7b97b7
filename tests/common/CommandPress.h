#pragma once
// The ways a user gives a window's command: its key, pressed where the
// keyboard focus is (a cell's editor, a box being typed in), and the mouse on
// its button, in one click or as a press and a release with the events the
// press set going delivered between them.
#include <QAbstractButton>
#include <QApplication>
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

// The three ways apart: a click (press and release at once) is not a press
// followed by its release after the event loop ran.
enum class Way { Key, Click, PressRelease };
struct CommandWay {
    const char* name;
    Way way;
};
inline constexpr CommandWay kThreeWays[] = {
    {"the key", Way::Key}, {"a click", Way::Click}, {"a press, then the release", Way::PressRelease}};

inline void giveCommand(Way way, QKeyCombination key, QAbstractButton* button)
{
    switch (way) {
    case Way::Key: QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers()); break;
    case Way::Click: QTest::mouseClick(button, Qt::LeftButton); break;
    case Way::PressRelease:
        QTest::mousePress(button, Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseRelease(button, Qt::LeftButton);
        break;
    }
}

} // namespace testsupport
