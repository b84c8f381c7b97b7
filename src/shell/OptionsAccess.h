#pragma once
// The settings dialog's door to the options table and the login state.
#include <QString>

namespace shell::opt {

// Re-reads the options and the mirrored settings into the login state.
bool ReadOptions();
// Writes one option; false when the write failed (already reported to the user).
bool SetOption(const QString& name, const QString& value);

} // namespace shell::opt
