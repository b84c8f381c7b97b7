#pragma once
// Databases of the older schema versions: a fresh version-6 database with the
// columns of the later upgrade steps taken away again.
#include "TestDb.h"

namespace testsupport {

// version 0 means a database without a version row (the columns of version 1).
inline void makeSchemaVersion(TestDb& db, int version)
{
    if (version < 6) db.exec("DROP TABLE unit_marks");
    if (version < 5) db.exec("ALTER TABLE taxlist_m DROP COLUMN etaxpubcode");
    if (version < 4) db.exec("ALTER TABLE taxlist_m DROP COLUMN admission");
    if (version < 3) db.exec("ALTER TABLE office DROP COLUMN email");
    if (version < 2) db.exec("ALTER TABLE taxlist_m DROP COLUMN etax");
    if (version <= 0) db.exec("DELETE FROM dbversion");
    else db.exec("UPDATE dbversion SET ver = " + QByteArray::number(version) + " WHERE dbid = 'main'");
}

} // namespace testsupport
