#pragma once
// The deletion of every work document ("작업전표 삭제") without its window:
// the statements, cash-book entries, estimates and tax invoices of every
// office, in one unit of work. Their lines go with their headers (the line
// tables' keys); products, customers, offices, accounts and schedules stay.
#include <QString>
#include <QStringList>
#include <functional>

namespace tools {

// The tables emptied, in order: sale_m, cashbook, estimate_m, taxlist_m.
QStringList WorkDocumentTables();

// Empties the tables in one transaction, calling progress(n) after the n-th.
// True after the commit; otherwise everything is rolled back and failure
// holds the server's error ("Error n (text)") or is empty when the
// transaction could not start (the database client has shown its box).
bool DeleteWorkDocuments(const std::function<void(int done)>& progress, QString* failure);

} // namespace tools
