#pragma once
// Typing into a grid as a user does: the first key reaches the grid (and
// starts the cell's edit), the rest the cell's editor, Enter ends it.
#include "InputMethodStandIn.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

inline QWidget* gridKeyTarget(spread::SpreadView* v)
{
    return v->editor() ? static_cast<QWidget*>(v->editor()) : static_cast<QWidget*>(v);
}

// Types into the active cell key by key (Hangul too) and, with enter, ends the
// edit with Enter.
inline void typeIntoGrid(spread::SpreadView* v, const QString& text, bool enter = true)
{
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, gridKeyTarget(v), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    if (enter) QTest::keyClick(gridKeyTarget(v), Qt::Key_Return);
}

// The same into a given cell.
inline void typeIntoCell(spread::SpreadView* v, int col, int row, const QString& text, bool enter = true)
{
    v->spread().setActiveCell(col, row);
    typeIntoGrid(v, text, enter);
}

// Types into a cell key by key as a user does and leaves its editor open,
// the edit not ended; false when no editor opened.
[[nodiscard]] inline bool typeLeavingEditorOpen(spread::SpreadView* v, int col, int row, const QString& text)
{
    v->spread().setActiveCell(col, row);
    v->setFocus();
    typeIntoGrid(v, text, false);
    return v->editor() != nullptr;
}

// Types where the keyboard focus is, key by key as a user does (the first
// key into a grid opens the cell's editor, which then has the focus), and,
// with enter, ends with Enter there. Nothing is typed when no widget has the
// focus (the test then fails on what was not stored).
inline void typeAtFocus(const QString& text, bool enter = true)
{
    for (QChar ch : text) {
        QWidget* to = QApplication::focusWidget();
        if (!to) return;
        const Qt::Key key = ch.unicode() < 0x80 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, to, key, QString(ch), Qt::NoModifier);
    }
    if (enter && QApplication::focusWidget()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Types into a cell key by key and starts composing `syllable` after it
// (the input method's pre-edit in the cell's editor), the edit left open;
// false when no editor opened or the syllable is not being composed there.
[[nodiscard]] inline bool composeInCell(spread::SpreadView* v, int col, int row, const QString& typed, const QString& syllable)
{
    if (!typeLeavingEditorOpen(v, col, row, typed)) return false;
    ime::Compose(syllable);
    return ime::Composing() == syllable && QGuiApplication::focusObject() == v->editor();
}

// What the active cell of a grid holds as the user sees it: its editor's
// text while one is open, else the cell's.
inline QString cellBeingEdited(spread::SpreadView* v)
{
    if (v->editor()) return v->editor()->text();
    return v->spread().text(v->spread().activeCol(), v->spread().activeRow());
}

// A click of the left mouse button on a cell of a grid.
inline void clickCell(spread::SpreadView* v, int col, int row)
{
    const QRect cell = v->visualRect(v->spread().index(row - 1, col - 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The window takes the activation back, as the desktop gives it after a box;
// false when it could not.
[[nodiscard]] inline bool activateAgain(QWidget* window)
{
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace testsupport
