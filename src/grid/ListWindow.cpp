/*
 * Sizes, places and remembers windows built around one grid. The first show applies the default
 * placement, then the saved layout, then the firstShown() hook, so a saved place wins over the
 * default. Each resize event passes through KeepListWindowSize, and closing runs released() before
 * the layout is saved. When a window sits in a QMdiSubWindow, sizes are applied to that frame
 * instead of the widget.
 */
#include "grid/ListWindow.h"

#include "core/ui/Twips.h"
#include "grid/SpreadMenu.h"
#include "grid/SpreadView.h"

#include <QCloseEvent>
#include <QFrame>
#include <QVBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

namespace {

constexpr int kMinWidth = 4635;
constexpr int kSmallHeight = 4635;
constexpr int kRaisedHeight = 5000;

} // namespace

void PlaceTopCentre(QWidget* form, int widthTwips, int heightTwips)
{
    const int w = TwipsToPx(widthTwips), h = TwipsToPx(heightTwips);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        const QMdiArea* area = frame->mdiArea();
        // Without an area the window's own width stands in, so x comes out 0. A window wider than
        // the area gets a negative x: 800 and 1000 px give -100, cutting both sides equally.
        const int inner = area ? area->viewport()->width() : w;
        frame->setGeometry((inner - w) / 2, 0, w, h);
        return;
    }
    form->resize(w, h);
}

bool KeepListWindowSize(QWidget* form)
{
    QWidget* outer = form;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) outer = frame;
    if (outer->isMinimized() || outer->isMaximized()) return !outer->isMinimized();
    int w = outer->width(), h = outer->height();
    if (w < TwipsToPx(kMinWidth)) w = TwipsToPx(kMinWidth);
    // A height of 4700 twips stays as it is, while 4600 jumps to 5000 and not just to the limit.
    if (h < TwipsToPx(kSmallHeight)) h = TwipsToPx(kRaisedHeight);
    // ListWindow::resizeEvent calls this function, so a resize comes back here; the second pass
    // finds nothing to raise and the recursion ends.
    if (w != outer->width() || h != outer->height()) outer->resize(w, h);
    return true;
}

ListWindow::ListWindow(QWidget* parent, const QString& name, int widthTwips, int heightTwips)
    : QWidget(parent), m_widthTwips(widthTwips), m_heightTwips(heightTwips)
{
    setObjectName(name);
    resize(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
}

spread::SpreadView* ListWindow::makeListPanel(QFrame*& panel, bool bottomMargin)
{
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlList"));
    auto* grid = new spread::SpreadView(panel);
    grid->setObjectName(QStringLiteral("spList"));
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, bottomMargin ? 2 : 0);
    lay->addWidget(grid);
    return grid;
}

void ListWindow::stackPanels(const QList<QWidget*>& panels, QWidget* stretch)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* p : panels) outer->addWidget(p, p == stretch ? 1 : 0);
}

void ListWindow::addKey(Qt::Key key, std::function<void()> act)
{
    auto* s = new QShortcut(QKeySequence(key), this);
    // Limits the key to focus inside this window, so sibling windows can bind the same key.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, std::move(act));
}

void ListWindow::watchGrid(spread::SpreadView* view, bool subTotalItems)
{
    m_layout.watchColWidths(this, view);
    connect(&view->spread(), &spread::Spread::RightClick, this, [this, view, subTotalItems](int, int, int, int) {
        ShowSpreadMenu(this, view, false, QString(), false, subTotalItems);
    });
}

void ListWindow::placeFirst() { PlaceTopCentre(this, m_widthTwips, m_heightTwips); }

void ListWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events recur after hiding, and repeating the steps below would undo the user's moves.
    if (m_shown) return;
    m_shown = true;
    // Placed once it stands in its frame in the main window, then the saved place.
    placeFirst();
    m_layout.load(this);
    firstShown();
}

void ListWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    KeepListWindowSize(this);
}

void ListWindow::closeEvent(QCloseEvent* e)
{
    released();
    m_layout.save();
    e->accept();
}
