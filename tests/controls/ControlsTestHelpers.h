#pragma once
// Typing into widgets the way a user does: ASCII keys, Hangul key events with
// text, and input-method composition (pre-edit, then commit).
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

namespace controlstest {

inline void typeText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 0x80 && ch.isPrint())
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// One syllable composed by the input method: a pre-edit, then the commit.
// The input method sends no key release.
inline void commitText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QInputMethodEvent pre(QString(ch), {});
        QApplication::sendEvent(w, &pre);
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QApplication::sendEvent(w, &commit);
    }
}

inline bool activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace controlstest
