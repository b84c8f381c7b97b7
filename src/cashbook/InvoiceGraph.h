#pragma once
// The invoice graph's query without its window: the supply value and VAT of
// the invoice lines of a period summed per day, Sunday-to-Saturday week,
// month or year, each bucket a whole number (a half to the even neighbour)
// with its label, in ascending order.
#include "core/db/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace cashbook {

// The bucket basis (optType).
enum GraphBasis : int { kDaily = 0, kWeekly = 1, kMonthly = 2, kYearly = 3 };
// The lines taken by their VAT (opTax).
enum GraphTaxLines : int { kAllTaxLines = 0, kTaxableLines = 1, kTaxFreeLines = 2 };

struct InvoiceGraphConditions {
    QString from, to;             // the period, "YYYY-MM-DD", both included
    std::optional<long> office;   // none: every office
    int part = 0;                 // 0 purchases, 1 sales
    int taxLines = kAllTaxLines;
    int basis = kDaily;
};

struct GraphBucket {
    double value = 0;
    QString label;
    bool operator==(const GraphBucket&) const = default;
};

// The Sunday that starts the week of a date.
QDate WeekStart(const QDate& date);

// The statement: one row per day, month or year ("name", "total"), in order.
QString InvoiceGraphSQL(const InvoiceGraphConditions& c);
// The buckets of the statement's rows; weeks are gathered here from the days.
QList<GraphBucket> GraphBuckets(const RecordsetPtr& rs, int basis);
// Runs the statement and answers its row count (-1 when it failed: no bucket).
long LoadInvoiceGraph(const InvoiceGraphConditions& c, QList<GraphBucket>& buckets);

} // namespace cashbook
