#pragma once
// The two ways a user gives a window's command: its key, pressed where the
// keyboard focus is (a cell's editor, a box being typed in), and a click of
// the mouse on its button.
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

} // namespace testsupport
