#pragma once
// What the document windows (statements, tax invoices, estimates) change as
// one unit of work when they delete: a line with the renumbering of the lines
// behind it, and the texts that tell the user what the database holds when a
// unit did not go through.
#include "core/db/UnitOfWork.h"

#include <QString>
#include <functional>

namespace masterdata {

// Deletes (deleteRows answers the rows deleted, -1 on failure) and then runs
// the rest (the renumbering of the lines behind a line, a total, the links
// of a document), in one unit of work. *missing tells that nothing was there
// to delete (nothing is changed then).
UnitResult DeleteUnit(const std::function<long()>& deleteRows, const std::function<bool()>& rest, bool* missing);

// The notice of a delete that did not go through: the window's text, with
// the cause and "자료는 삭제 전 그대로입니다." when the connection was lost;
// the unknown-outcome notice of `work` when the server could not be asked.
QString DeleteNotDoneText(const UnitResult& r, const QString& text, const QString& work);

} // namespace masterdata
