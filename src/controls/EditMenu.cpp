/*
 * Shows a line edit's standard context menu with its paste item rewired to the caller's function.
 */
#include "controls/EditMenu.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>

QAction* StandardPasteAction(const QMenu* menu)
{
    // The caption the field gives the item, before the shortcut it may show.
    const QString caption = QLineEdit::tr("&Paste");
    for (QAction* a : menu->actions())
        if (a->text().section(QLatin1Char('\t'), 0, 0) == caption) return a;
    return nullptr;
}

void ExecEditMenu(QLineEdit* field, const QPoint& globalPos, const std::function<void()>& paste)
{
    // The field owns the menu and may be destroyed while exec runs; the pointer is then null and
    // the delete does nothing.
    QPointer<QMenu> menu = field->createStandardContextMenu();
    if (QAction* item = StandardPasteAction(menu)) {
        // Otherwise the field's own paste would run as well.
        item->disconnect();
        QObject::connect(item, &QAction::triggered, field, paste);
    }
    menu->exec(globalPos);
    delete menu.data();
}
