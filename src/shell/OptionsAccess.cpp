/*
 * Answers true to both calls without reading or writing anything.
 */
#include "shell/OptionsAccess.h"

namespace shell::opt {

bool ReadOptions() { return true; }
bool SetOption(const QString&, const QString&) { return true; }

} // namespace shell::opt
