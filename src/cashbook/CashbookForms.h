#pragma once
// Pieces the cash-book windows share: filling a drop-down box from a
// ComboList, the placement of a child window at the top centre of the main
// window's client area, the smallest size a list window takes, red captions.
#include "core/ui/Twips.h"

#include <QString>

class QComboBox;
class QPushButton;
class QWidget;

namespace cashbook {

struct ComboList;

// Income rows and the carried-forward row are written in this colour.
constexpr long kIncomeColor = RGBWin(0, 80, 250);

// Replaces the items of the box (item data in kItemDataRole) and selects the list's item.
void ShowComboList(QComboBox* combo, const ComboList& list);

// Places a window widthTwips x heightTwips at the top, centred on the width of
// the main window's client area when it is a child window there; a window of
// its own only takes the size.
void PlaceTopCentre(QWidget* form, int widthTwips, int heightTwips);

// The smallest size of a list window: a width under 4635 twips becomes 4635,
// a height under 4635 twips becomes 5000 (the frame of a child window grows
// with it). Answers false while the window is minimised.
bool KeepListWindowSize(QWidget* form);

// Its caption red (delete buttons).
void SetRedCaption(QPushButton* button);

} // namespace cashbook
