#pragma once
// What a window attaches to its grids besides the set-up: the right-click
// menu (row height, font size, layout reset, report columns, hot-key list,
// sub-total rows), the Ctrl hot keys (find, hide a row, show the rows beside
// it, the list of keys) and the confirmation before a filled cell is changed.
//
//   connect(&spList->spread(), &Spread::RightClick, this, [this](int, int, int, int) {
//       ShowSpreadMenu(this, spList, false, QString(), false, true);
//   });
//   connect(&sp, &Spread::KeyDown, this, [&](int& key, int shift) { SpreadHotKey(sp, key, shift); });
#include <QString>
#include <QStringList>

class QWidget;
namespace spread { class Spread; class SpreadView; }

// The menu's item texts (two-digit command number + caption, "-" a separator).
QStringList SpreadMenuItems(bool bReportCols, bool bHotKeys, bool bSubTotal);
// Carries out one menu command (0 or an unknown number: nothing).
void RunSpreadMenuCommand(QWidget* form, spread::SpreadView* view, int command, const QString& suffix);
// Shows the menu at the mouse pointer and carries out the choice.
void ShowSpreadMenu(QWidget* form, spread::SpreadView* view, bool bReportCols, const QString& suffix, bool bHotKeys,
                    bool bSubTotal);

// Ctrl+F find, Ctrl+E hide the active row, Ctrl+W show the rows above and
// below it, Ctrl+H the key list; only with exactly Ctrl held. Never swallows
// the key: the grid receives it as well.
void SpreadHotKey(spread::Spread& sp, int keyCode, int shift);
void ShowSpreadHotKeys(spread::Spread& sp);
// Opens the find window on the grid (MinCol / MaxCol -1: all columns).
void ShowFindInSpread(spread::Spread& sp, int MinCol, int MaxCol);

// Asks before cell (col, row), which held sOldValue, takes a new value; the
// cell stands out while asked. No writes the old value back. True when confirmed.
bool ReallyEdit(spread::Spread& sp, const QString& sOldValue, int col, int row, bool bDefaultYes,
                const QString& sPrompt = QString());
