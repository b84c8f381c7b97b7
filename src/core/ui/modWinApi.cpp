/*
 * Sets a control's input mode through Qt hints, and builds and runs a pop-up menu from coded
 * texts. ShowPopupMenu lets BuildPopupMenu fill a local menu and reads the command number back
 * from the chosen action's data.
 */
#include "core/ui/modWinApi.h"
#include "core/AppError.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMenu>
#include <QWidget>

namespace {
void reportPopupError(const std::exception& e)
{
    ReportError(e, QStringLiteral("ShowPopupMenu"), UnitKind::Module, QStringLiteral("ModWinApi"));
}
}

void SetImeHangul(bool hangul, QWidget* window)
{
    if (!window) return;
    Qt::InputMethodHints hints = window->inputMethodHints();
    // Hangul must also drop ImhLatinOnly, which would rule it out altogether; the other direction
    // only sets a preference.
    if (hangul) hints &= ~(Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    else hints |= Qt::ImhPreferLatin;
    window->setInputMethodHints(hints);
    window->setProperty("imeHangul", hangul);
    if (window->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
}

void SetImeHangulActive(bool hangul) { SetImeHangul(hangul, QApplication::focusWidget()); }

void BuildPopupMenu(QMenu& menu, const QStringList& items)
{
    bool greyNext = false;
    for (const QString& item : items) {
        // The try is inside the loop, so one unreadable item is reported and the rest are still
        // added. A pending "X" then applies to the next readable item.
        try {
            if (item == QStringLiteral("-")) {
                menu.addSeparator();
                greyNext = false;
            } else if (item == QStringLiteral("X")) {
                greyNext = true;
            } else {
                bool ok = false;
                // "12Save" gives number 12 and caption "Save"; " 3Open" gives 3 and "Open".
                const int number = item.left(2).trimmed().toInt(&ok);
                if (!ok) throw AppError(13, QStringLiteral("Type mismatch"));
                QAction* a = menu.addAction(item.mid(2));
                a->setData(number);
                a->setEnabled(!greyNext);
                greyNext = false;
            }
        } catch (const std::exception& e) {
            reportPopupError(e);
        }
    }
}

int ShowPopupMenu(QWidget* owner, const QStringList& items)
{
    QMenu menu(owner);
    BuildPopupMenu(menu, items);
    const QAction* chosen = nullptr;
    try {
        chosen = menu.exec(QCursor::pos());
    } catch (const std::exception& e) {
        reportPopupError(e);
    }
    // A command numbered 0 could not be told from a dismissed menu.
    return chosen ? chosen->data().toInt() : 0;
}
