#pragma once
// The schema version check at start-up: version 5 passes, versions 0 to 4 are
// upgraded in one go, a newer database is refused; the structure steps below
// run within the same check, under the same notice.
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

// The amount columns' precision: DECIMAL(18,3), 15 integer digits.
constexpr int kAmountPrecision = 18;

// The structure a version-5 database gets from this program whatever its
// version row says, made at the check only where the catalogue shows it
// missing (so another workstation's upgrade is not done twice): amount,
// price, VAT, balance and quantity columns of fewer digits widened to
// DECIMAL(18,3), keeping their values, nullability and default; an index on
// each column that names a master record. False (after the report) when a
// step failed.
bool UpgradeStructure();

// Whether a column exists in the current database (throws AppError when the
// catalogue cannot be read).
bool ColumnExists(const QString& table, const QString& column);
