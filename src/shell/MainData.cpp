#include "shell/MainData.h"

namespace shell::data {

QString OfficeOneName() { return QString(); }
std::vector<SchedRow> SchedRows(const QDate&, int) { return {}; }

} // namespace shell::data
