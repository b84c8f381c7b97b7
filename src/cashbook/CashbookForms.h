#pragma once
// Pieces the cash-book windows share: filling a drop-down box from a
// ComboList, the placement of a child window at the top centre of the main
// window's client area, the smallest size a list window takes, red captions.
#include "core/ui/Twips.h"
#include "grid/modFormIni.h"

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;
namespace spread { class SpreadView; }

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

// The account names with an empty first item, none chosen, no text.
void FillAccountBox(QComboBox* combo);

// What the cash book's list windows share: placed at the top centre of the
// main window's client area when first shown, then at their saved place and
// layout; the smallest list-window size; the layout saved on closing when
// the window moved; keys seen before the controls; the grid's saved widths
// and its menu.
class CashListWindow : public QWidget {
    Q_OBJECT
public:
    CashListWindow(QWidget* parent, const QString& name, int widthTwips, int heightTwips);

protected:
    // A key the window handles before its controls, also while a grid cell is edited.
    void addKey(Qt::Key key, std::function<void()> act);
    // Column widths saved as the user drags them; the grid menu on the right button.
    void watchGrid(spread::SpreadView* view);
    // After the first show has placed the window and loaded its layout.
    virtual void firstShown() {}
    // What the window releases when it closes.
    virtual void released() {}

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    FormLayout m_layout;
    int m_widthTwips, m_heightTwips;
    bool m_shown = false;
};

} // namespace cashbook
