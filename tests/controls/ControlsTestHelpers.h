#pragma once
// Typing into widgets the way a user does: ASCII keys, Hangul key events with
// text, and input-method composition (pre-edit, then commit).
#include "controls/EditMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextCharFormat>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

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

// Several characters the input method commits at once (a word it
// completes, a number typed on a phone-style pad): their pre-edit, then one
// commit of them all.
inline void commitWhole(QWidget* w, const QString& text)
{
    QInputMethodEvent pre(text, {});
    QApplication::sendEvent(w, &pre);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

// One event of the input method: its pre-edit, underlined with the caret at
// its end as input methods send it, and what it commits, in place of the
// range [caret + replaceFrom, caret + replaceFrom + replaceLength) when it
// names one (a word before the caret converted to Hanja arrives so).
inline void sendInputMethod(QWidget* w, const QString& preedit, const QString& commit = {}, int replaceFrom = 0,
                            int replaceLength = 0)
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QList<QInputMethodEvent::Attribute> attributes;
    if (!preedit.isEmpty()) {
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline)
                   << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant());
    }
    QInputMethodEvent e(preedit, attributes);
    e.setCommitString(commit, replaceFrom, replaceLength);
    QApplication::sendEvent(w, &e);
}

// Drops text onto a field at a point, as a drag from another program ends:
// the field gets no focus. Answers whether the drop was taken.
inline bool dropText(QWidget* field, const QString& text, QPoint at)
{
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    return drop.isAccepted();
}

// The middle button's paste of the selection at the caret: a real click
// where the platform has a selection clipboard; elsewhere (offscreen) the
// code the click runs with the selection's text, `pasteSelection`.
inline void middleButtonPaste(QLineEdit* field, const QString& text, const std::function<void(const QString&)>& pasteSelection)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        pasteSelection(text);
        return;
    }
    clipboard->setText(text, QClipboard::Selection);
    QTest::mouseClick(field, Qt::MiddleButton, Qt::NoModifier, field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
}

// Pastes text with the field's context menu: the menu a right click opens,
// its Paste item chosen. Answers whether the menu had the item.
inline bool pasteWithMenu(QLineEdit* field, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        if (QAction* paste = StandardPasteAction(menu)) {
            paste->trigger();
            chosen = true;
        }
        menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &click);
    // The offscreen platform gives the window no activation back once the menu has gone.
    QApplication::setActiveWindow(field->window());
    return chosen;
}

inline bool activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace controlstest
