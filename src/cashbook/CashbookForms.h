#pragma once
// Pieces the cash-book windows share: filling a drop-down box from a
// ComboList, red captions, the account box; the list-window frame they stand on.
#include "core/ui/Twips.h"
#include "grid/ListWindow.h"

#include <QString>

class QComboBox;
class QPushButton;

namespace cashbook {

struct ComboList;

// Income rows and the carried-forward row are written in this colour.
constexpr long kIncomeColor = RGBWin(0, 80, 250);

// Replaces the items of the box (item data in kItemDataRole) and selects the list's item.
void ShowComboList(QComboBox* combo, const ComboList& list);

// Its caption red (delete buttons).
void SetRedCaption(QPushButton* button);

// The account names with an empty first item, none chosen, no text.
void FillAccountBox(QComboBox* combo);

// The cash book's list windows are plain list windows.
using CashListWindow = ::ListWindow;

} // namespace cashbook
