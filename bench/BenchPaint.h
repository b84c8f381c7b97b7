#pragma once
// Painting inside a benchmark's clock: a run that ends "shown and painted"
// runs the event loop once more and checks that a list (the viewport of an
// item view: our grid or a QTableView) was painted by it; and an anchor's
// QTableView laid out as our grid is (its size, row height, column widths).
#include "BenchCompare.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QSize>
#include <QTableView>

#include <cstdio>
#include <vector>

namespace bench {

// Counts the paints of the lists; installed on the application by watchPaints.
class PaintWatch : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && qobject_cast<QAbstractItemView*>(o->parent())) ++paints;
        return false;
    }
};

inline PaintWatch& paintWatch()
{
    static PaintWatch w;
    return w;
}

// Once, after the application is made.
inline void watchPaints(QApplication& app) { app.installEventFilter(&paintWatch()); }

// Runs the event loop once more: what the fill scheduled, its paint above
// all; fails the benchmark when no list was painted.
inline void paintNow()
{
    paintWatch().paints = 0;
    QApplication::processEvents();
    if (paintWatch().paints == 0) {
        std::fprintf(stderr, "the list was not painted\n");
        BENCH_FAIL();
    }
}

// An anchor's view laid out as our grid: its size, row height and column
// widths (after the model is set).
inline void layOut(QTableView& view, QSize size, int rowHeight, const std::vector<int>& widths)
{
    view.resize(size);
    view.verticalHeader()->setDefaultSectionSize(rowHeight);
    for (std::size_t k = 0; k < widths.size(); ++k) view.setColumnWidth(int(k), widths[k]);
}

} // namespace bench
