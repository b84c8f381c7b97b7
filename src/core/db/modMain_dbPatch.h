#pragma once
// The schema version check at start-up: version 5 passes, versions 0 to 4 are
// upgraded in one go, a newer database is refused.
#include <QString>

constexpr int kDBVersion = 5;

// True when the database carries version 5 after the check. A failing upgrade
// step leaves the version as it was and answers false.
bool ChkDBpatch();

// The upgrade steps: each adds one column (skipped, with its filling, when the
// column is there already) and answers whether it succeeded.
bool DBVer_2();   // taxlist_m.etax
bool DBVer_3();   // office.email
bool DBVer_4();   // taxlist_m.admission
bool DBVer_5();   // taxlist_m.etaxpubcode

// Whether a column exists in the current database (throws AppError when the
// catalogue cannot be read).
bool ColumnExists(const QString& table, const QString& column);
