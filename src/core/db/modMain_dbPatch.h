#pragma once
// The schema version check at start-up: version 8 passes, versions 0 to 7 are
// upgraded in one go, a newer database is refused.
#include <QString>

constexpr int kDBVersion = 8;

// True when the database carries version 8 after the check. A failing upgrade
// step leaves the version as it was and answers false. The steps run on a
// connection of their own without the statement time-out (a table of many
// rows takes its time), waiting at most kUpgradeLockWaitSeconds for a table
// that another user's program is using: then the user is told that the other
// users must close the program first (UpgradeBusyText).
bool ChkDBpatch();
constexpr int kUpgradeLockWaitSeconds = 10;
extern int g_nUpgradeLockWaitSeconds;   // kUpgradeLockWaitSeconds unless a test says otherwise
QString UpgradeBusyText();

// The upgrade steps: each adds one column (the last one a table) (skipped, with its filling, when the
// column is there already) and answers whether it succeeded.
bool DBVer_2();   // taxlist_m.etax
bool DBVer_3();   // office.email
bool DBVer_4();   // taxlist_m.admission
bool DBVer_5();   // taxlist_m.etaxpubcode
bool DBVer_6();   // the table unit_marks (skipped when it exists)
bool DBVer_7();   // the revision column rev of sale_m, taxlist_m and estimate_m
bool DBVer_8();   // the identity column ident of sale_m, taxlist_m and estimate_m (numbered)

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
