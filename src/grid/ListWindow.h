#pragma once
// What the list windows (child windows of the main window built around one
// grid) share: placed at the top centre of the main window's client area when
// first shown, then at their saved place and layout; the smallest list-window
// size; the layout saved on closing when the window moved; keys seen before
// the controls; the grid's saved widths and its menu.
#include "grid/modFormIni.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
namespace spread { class SpreadView; }

// Places a window widthTwips x heightTwips at the top, centred on the width of
// the main window's client area when it is a child window there; a window of
// its own only takes the size.
void PlaceTopCentre(QWidget* form, int widthTwips, int heightTwips);

// The smallest size of a list window: a width under 4635 twips becomes 4635,
// a height under 4635 twips becomes 5000 (the frame of a child window grows
// with it). Answers false while the window is minimised.
bool KeepListWindowSize(QWidget* form);

class ListWindow : public QWidget {
    Q_OBJECT
public:
    ListWindow(QWidget* parent, const QString& name, int widthTwips, int heightTwips);

protected:
    // The panel "pnlList" holding the window's grid "spList", 2 px around it
    // (none below when a total grid follows); answers the grid.
    spread::SpreadView* makeListPanel(QFrame*& panel, bool bottomMargin = true);
    // The window's panels top to bottom, edge to edge; `stretch` takes the
    // height left. The window may become smaller than its controls (they are
    // cut off): only the smallest list-window size holds.
    void stackPanels(const QList<QWidget*>& panels, QWidget* stretch);
    // A key the window handles before its controls, also while a grid cell is edited.
    void addKey(Qt::Key key, std::function<void()> act);
    // Column widths saved as the user drags them; the grid menu on the right
    // button (with its sub-total items when asked).
    void watchGrid(spread::SpreadView* view, bool subTotalItems = true);
    // Where the first show places the window before its saved layout:
    // PlaceTopCentre unless the window says otherwise.
    virtual void placeFirst();
    // After the first show has placed the window and loaded its layout.
    virtual void firstShown() {}
    // What the window releases when it closes.
    virtual void released() {}

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }

private:
    FormLayout m_layout;
    int m_widthTwips, m_heightTwips;
    bool m_shown = false;
};
