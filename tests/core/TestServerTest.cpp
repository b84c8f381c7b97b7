#include "TestDb.h"

#include <gtest/gtest.h>

// The throwaway server keeps CP949 bytes unchanged in latin1 columns.
TEST(TestServer, Cp949BytesSurvive)
{
    testsupport::TestDb db;
    db.exec("CREATE TABLE t (v VARCHAR(20) COLLATE latin1_bin)");
    db.execText(QStringLiteral("INSERT INTO t VALUES ('똠가￦')"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT v FROM t")), QStringLiteral("똠가￦"));
}
