#pragma once
// The main window's reads of the database: office 1's name and the schedule
// rows of the reminder. A failed statement does not answer (it throws).
#include "tools/SchedBook.h"

#include <QDate>
#include <QString>
#include <vector>

namespace shell::data {

// `compname` of office 1 ("" when the row is missing).
QString OfficeOneName();
// The rows of the reminder's query, in its order.
std::vector<tools::SchedRow> SchedRows(const QDate& today, int officeCode);

} // namespace shell::data
