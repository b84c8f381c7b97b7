#pragma once
// The schema version check at start-up: version 6 passes, versions 0 to 5 are
// upgraded in one go, a newer database is refused.
#include <QString>

constexpr int kDBVersion = 6;

// True when the database carries version 6 after the check. A failing upgrade
// step leaves the version as it was and answers false.
bool ChkDBpatch();

// The upgrade steps: each adds one column (the last one a table) (skipped, with its filling, when the
// column is there already) and answers whether it succeeded.
bool DBVer_2();   // taxlist_m.etax
bool DBVer_3();   // office.email
bool DBVer_4();   // taxlist_m.admission
bool DBVer_5();   // taxlist_m.etaxpubcode
bool DBVer_6();   // the table unit_marks (skipped when it exists)

// Removes the markers of units of work older than a week (quietly; a
// failure changes nothing). Run at start-up once the version is current.
void SweepUnitMarks();

// The amount columns' precision: DECIMAL(18,3), 15 integer digits.
constexpr int kAmountPrecision = 18;

// The structure of version 6 besides unit_marks, part of the upgrade to it:
// amount, price, VAT, balance and quantity columns of fewer digits widened to
// DECIMAL(18,3), keeping their values, nullability and default; an index on
// each column that names a master record. Each is made only where the
// catalogue shows it missing (another workstation may have made it first).
// False (after the report) when a step failed.
bool UpgradeStructure();

// Whether a column exists in the current database (throws AppError when the
// catalogue cannot be read).
bool ColumnExists(const QString& table, const QString& column);
