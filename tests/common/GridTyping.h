#pragma once
// Typing into a grid as a user does: the first key reaches the grid (and
// starts the cell's edit), the rest the cell's editor, Enter ends it.
#include "grid/SpreadView.h"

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

} // namespace testsupport
