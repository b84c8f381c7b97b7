#pragma once
// The deletion of every work document ("작업전표 삭제") without its window:
// the statements, cash-book entries, estimates and tax invoices of every
// office, in one unit of work. Their lines go with their headers (the line
// tables' keys); products, customers, offices, accounts and schedules stay.
#include "core/db/UnitOfWork.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tools {

// The tables emptied, in order: sale_m, cashbook, estimate_m, taxlist_m.
QStringList WorkDocumentTables();

// Empties the tables in one unit of work, calling progress(n) after the n-th.
// Committed: all of them are empty; NotCommitted: nothing was deleted, and
// failure holds the server's error ("Error n (text)", empty when none was
// met); Unknown: the server could not be asked whether the COMMIT it was
// sent went through.
UnitResult DeleteWorkDocuments(const std::function<void(int done)>& progress, QString* failure);

} // namespace tools
