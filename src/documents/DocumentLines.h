#pragma once
// The item lines of the documents as their stores read them: statement lines
// (sale_d) and tax-invoice lines (taxlist_d) keep the line number, item, unit,
// quantity, price, supply and VAT in columns of the same names, and both line
// records carry them under those names (DocumentLine).
#include "core/db/Recordset.h"
#include "core/text/Decimal.h"
#include "core/text/LeadingNumber.h"

#include <QString>
#include <functional>
#include <vector>

namespace documents {

// What both line records hold: the line number (1-based, the grid row), the
// item, the unit, the quantity, the unit price, the supply and the VAT.
struct DocumentLine {
    int seq = 0;
    QString pname;
    QString unit;
    Decimal qnt;
    Decimal price;
    Decimal amount;
    Decimal tax;
};

// Runs readRow once for each line of document `code` in `table`, in line
// order; not at all when the query failed (the query layer has told the user).
void ForEachDocumentLine(const QString& table, const QString& code, const std::function<void(const Recordset&)>& readRow);

// The lines of document `code` in `table`, in line order, with the shared
// columns read; readMore then reads what only that kind of line has.
template <class Line>
std::vector<Line> ReadDocumentLines(const QString& table, const QString& code,
                                    const std::function<void(const Recordset&, Line&)>& readMore = {})
{
    std::vector<Line> lines;
    ForEachDocumentLine(table, code, [&](const Recordset& r) {
        Line l;
        l.seq = int(LeadingNumber(r[QStringLiteral("seq")]));
        l.pname = r[QStringLiteral("pname")];
        l.unit = r[QStringLiteral("unit")];
        l.qnt = Decimal::fromText(r[QStringLiteral("qnt")]);
        l.price = Decimal::fromText(r[QStringLiteral("price")]);
        l.amount = Decimal::fromText(r[QStringLiteral("amount")]);
        l.tax = Decimal::fromText(r[QStringLiteral("tax")]);
        if (readMore) readMore(r, l);
        lines.push_back(l);
    });
    return lines;
}

// The first of a document's sums that the program cannot hold — "공급가액
// 합계" (the supplies), "세액 합계" (the VAT), "합계금액" (both together) —
// or "" when it can hold them all.
QString TotalsOutOfRange(const std::vector<Decimal>& supplies, const std::vector<Decimal>& taxes);
template <class Line>
QString TotalsOutOfRange(const std::vector<Line>& lines)
{
    std::vector<Decimal> supplies, taxes;
    for (const Line& l : lines) {
        supplies.push_back(l.amount);
        taxes.push_back(l.tax);
    }
    return TotalsOutOfRange(supplies, taxes);
}
// "<field>이(가) 너무 커서 자료를 불러올 수 없습니다."
QString TotalOutOfRangeText(const QString& field);

} // namespace documents
