#pragma once
// The yardstick of the report benchmarks: a plain fill of a record set as the
// list windows fill theirs, every field into a cell of its own, then the
// total row summing the number columns. A report's own work on the same
// record set is measured against it.
#include "core/db/Recordset.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/modSpread60.h"

#include <QElapsedTimer>
#include <QList>

// A number column of the plain fill: its grid column and its decimals.
struct PlainNumberCol {
    int col;
    int decimals;
};

// Nanoseconds of the fill alone (the grid's design and the number columns
// are set up before the clock starts); the total row sums `numbers` in
// their order.
inline double PlainFill(const RecordsetPtr& rs, const QList<PlainNumberCol>& numbers)
{
    spread::Spread sp;
    CommonSpreadDesign(sp, true, true, false, true, true);
    const int fields = rs->FieldCount();
    sp.setMaxCols(fields);
    for (const PlainNumberCol& n : numbers) SetSpreadNumCol(sp, n.col, n.decimals, true, -1, true);
    QElapsedTimer t;
    t.start();
    sp.setReDraw(false);
    sp.setMaxRows(rs->RecordCount());
    for (int r = 0; r < rs->RecordCount(); ++r)
        for (int f = 0; f < fields; ++f) sp.setText(f + 1, r + 1, rs->rawValue(r, f));
    AddTotalRow(sp, 1, true, QStringLiteral("[합 계]"), RGBWin(224, 240, 224));
    for (const PlainNumberCol& n : numbers) SetTotalFormula(sp, n.col);
    sp.setReDraw(true);
    return double(t.nsecsElapsed());
}
