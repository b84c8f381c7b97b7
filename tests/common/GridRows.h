#pragma once
// A grid's rows as texts a test compares at a glance: the plain cell values
// of the columns asked for, joined with '|'.
#include "grid/Spread.h"

#include <QList>
#include <QStringList>

namespace testsupport {

// Every row (1 to maxRows) as the texts of `cols` in their order.
inline QStringList GridRows(const spread::Spread& sp, const QList<int>& cols)
{
    QStringList out;
    for (int r = 1; r <= sp.maxRows(); ++r) {
        QStringList cells;
        for (int c : cols) cells << sp.text(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Every row as the texts of columns 1 to lastCol.
inline QStringList GridRows(const spread::Spread& sp, int lastCol)
{
    QList<int> cols;
    for (int c = 1; c <= lastCol; ++c) cols << c;
    return GridRows(sp, cols);
}

} // namespace testsupport
