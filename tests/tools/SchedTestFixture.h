#pragma once
// A schedule book against the test server: its own database with the real
// schema, the program's connection to it, office 2 logged in, and helpers to
// store and read entries.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/modMySQL_Func.h"

#include <gtest/gtest.h>

namespace testsupport {

class SchedDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        // The login office: a schedule is stored only while its office exists.
        db.execText(QStringLiteral("INSERT INTO office (code, compname) VALUES (2, '지점')"));
        g_nOfficeCode = 2;
    }
    void TearDown() override
    {
        DBClose();
        g_nOfficeCode = 1;
    }
    // Stores an entry and answers its seq.
    long sched(int office, const char* date, const char* time, const char* note, int cyclic, int hidden = 0)
    {
        db.execText(QStringLiteral("INSERT INTO schedules (ocode, sdate, stime, `note`, cyclic, hidden) "
                                   "VALUES (%1, '%2', '%3', '%4', %5, %6)")
                        .arg(office)
                        .arg(QString::fromUtf8(date), QString::fromUtf8(time), QString::fromUtf8(note))
                        .arg(cyclic)
                        .arg(hidden));
        return db.value(QStringLiteral("SELECT MAX(seq) FROM schedules")).toLong();
    }
    QString field(long seq, const char* column)
    {
        return db.value(QStringLiteral("SELECT `%1` FROM schedules WHERE seq = %2").arg(QString::fromUtf8(column)).arg(seq));
    }
    long rows(const char* where = "1")
    {
        return db.value(QStringLiteral("SELECT COUNT(*) FROM schedules WHERE %1").arg(QString::fromUtf8(where))).toLong();
    }
    TestDb db{QString(), true};
};

inline QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace testsupport
