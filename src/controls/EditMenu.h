#pragma once
// The standard context menu of a box's edit field with its Paste taken by the
// box: the menu's Paste must pass the box's rules as the paste keys do.
#include <QString>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPoint;

// The Paste item of a line edit's standard menu (found by its caption, which
// may be translated; Qt gives the item no name); nullptr when there is none.
QAction* StandardPasteAction(const QMenu* menu);

// Shows the field's standard menu at a screen point; its Paste runs `paste`
// instead of the field's own paste.
void ExecEditMenu(QLineEdit* field, const QPoint& globalPos, const std::function<void()>& paste);
