#pragma once
// What a window really shows, for the tests that keep a picture of it: the
// texts expected, found in the window's visible controls and grids with their
// place inside the window, and a grid's column header drawn in the picture.
#include "grid/SpreadView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// Where `text` shows in `window` (its coordinates): a visible control whose
// text it is, a visible column header with that caption, or a visible grid cell
// holding it (as a line of the cell, or within it); an empty rectangle when
// nothing shows it. A cell counts only where its grid shows it, not scrolled away.
inline QRect ShownAt(QWidget* window, const QString& text)
{
    auto mapped = [window](QWidget* w, const QRect& r) { return QRect(w->mapTo(window, r.topLeft()), r.size()); };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* v = qobject_cast<spread::SpreadView*>(w)) {
            const spread::Spread& sp = v->spread();
            const QRect seen = v->viewport()->rect();
            QHeaderView* h = v->horizontalHeader();
            for (int col = 1; col <= sp.maxCols(); ++col) {
                if (v->isColumnHidden(col - 1)) continue;
                if (h->isVisible() && sp.colHeaderText(col) == text)
                    return mapped(h->viewport(), QRect(h->sectionViewportPosition(col - 1), 0, h->sectionSize(col - 1), h->height()));
                for (int row = 1; row <= sp.maxRows(); ++row) {
                    if (v->isRowHidden(row - 1) || !sp.displayText(col, row).contains(text)) continue;
                    const QRect cell = v->visualRect(sp.index(row - 1, col - 1));
                    if (seen.contains(cell)) return mapped(v->viewport(), cell);
                }
            }
            continue;
        }
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) shown = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) shown = c->currentText();
        if (!shown.isEmpty() && shown == text) return mapped(w, w->rect());
    }
    return {};
}

// Every text shows, and wholly inside the window.
inline ::testing::AssertionResult ShowsInside(QWidget* window, const QStringList& texts)
{
    QStringList wrong;
    for (const QString& t : texts) {
        const QRect r = ShownAt(window, t);
        if (r.isEmpty()) wrong << QStringLiteral("\"%1\" is not shown").arg(t);
        else if (!window->rect().contains(r))
            wrong << QStringLiteral("\"%1\" stands at %2,%3 %4x%5, outside the window's %6x%7")
                         .arg(t).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(window->width()).arg(window->height());
    }
    if (wrong.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong.join(QStringLiteral("; ")).toStdString();
}

// The grid's column header is drawn in the picture of the window: its band
// holds its background, the captions' ink and the lines, not one colour.
inline ::testing::AssertionResult HeaderDrawn(QWidget* window, const QImage& shot, spread::SpreadView* grid)
{
    QHeaderView* h = grid->horizontalHeader();
    if (!h->isVisible()) return ::testing::AssertionFailure() << "the header is hidden";
    const qreal ratio = shot.devicePixelRatio();
    const QRect band(h->mapTo(window, QPoint(0, 0)) * ratio, h->size() * ratio);
    if (!shot.rect().contains(band)) return ::testing::AssertionFailure() << "the header lies outside the picture";
    QSet<QRgb> colours;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) colours.insert(shot.pixel(x, y));
    if (colours.size() >= 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the header's band holds " << colours.size() << " colour(s): nothing drawn on it";
}

} // namespace testsupport
