#pragma once
// Drop-down list routines. A list item's 32-bit item data is kept in the
// item's kItemDataRole; the program's own combo keeps it there as well.
#include <Qt>

class QComboBox;

constexpr int kItemDataRole = Qt::UserRole;

// Opens (flag clear) or closes (flag set) the list of the focused control when it
// is a combo box; does nothing otherwise.
void CmbShowList(bool close = false);
// Index of the first item whose item data equals the value, or -1; with select the item is selected.
int CmbFindData(QComboBox* combo, long value, bool select = false);
// The selected item's item data, or the default when nothing is selected.
long CmbGetData(QComboBox* combo, long defaultValue = 0);
// Keeps the combo's place and width; its dropped list reaches height (twips, the closed
// box included) and is at least listWidth (twips) wide.
void CmbSetSize(QComboBox* combo, long listWidth, long height);
// Clears the target and copies every item with its item data; with copySelection
// the target selects the source's selected index.
void CmbCopyList(QComboBox* source, QComboBox* target, bool copySelection = false);

// The dropped-list size in pixels, shared by CmbSetSize and the program's own combo:
// the list is at least widthPx wide and shows as many rows as fit below the closed
// box within heightPx.
void ApplyDropDownSize(QComboBox* combo, int widthPx, int heightPx);
