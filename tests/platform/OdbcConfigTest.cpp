/*
 * Checks the search for a MySQL-compatible driver and the writing of user data sources, both
 * working on ini files. The fixture points the odbc functions at files in the test's config
 * folder, and the tests fill those files first and read the results back through the ini
 * functions.
 */
#include "platform/IniFile.h"
#include "platform/OdbcConfig.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class OdbcConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(paths::configDir());
        drivers = paths::configPath(QStringLiteral("odbcinst.ini"));
        dsns = paths::configPath(QStringLiteral("odbc.ini"));
        odbc::setDriverListFileOverride(drivers);
        odbc::setUserDsnFileOverride(dsns);
    }
    // The overrides are set through free functions and outlive the fixture object, so they are
    // cleared for the tests that follow.
    void TearDown() override
    {
        odbc::setDriverListFileOverride(QString());
        odbc::setUserDsnFileOverride(QString());
    }
    // Replaces the whole file. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void write(const QString& file, const QByteArray& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString drivers, dsns;
};

TEST_F(OdbcConfigTest, FindsAMariaDbOrMySqlDriver)
{
    // The answer is the section name, not the library in its Driver line, and other drivers ahead
    // of it are passed over.
    const struct { QByteArray list; QString found; } cases[] = {
        {"", ""},
        {"[ODBC]\nTrace=No\n[MDBTools]\nDriver=libmdbodbc.so\n", ""},
        {"[MDBTools]\nDriver=a.so\n[MariaDB Unicode]\nDriver=libmaodbc.so\n", "MariaDB Unicode"},
        {"[MySQL ODBC 8.0 Unicode Driver]\nDriver=libmyodbc8w.so\n", "MySQL ODBC 8.0 Unicode Driver"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        // Removes the previous case's file, so the case with an empty list runs with no file at
        // all.
        QFile::remove(drivers);
        if (!c.list.isEmpty()) write(drivers, c.list);
        EXPECT_EQ(odbc::findMySqlDriver(), c.found);
    }
}

TEST_F(OdbcConfigTest, WritingADataSourceKeepsTheFilesOtherEntries)
{
    write(dsns, "[ODBC Data Sources]\nother=Some Driver\n\n[other]\nDriver=Some Driver\nDATABASE=x\n");
    ASSERT_TRUE(odbc::writeUserDsn(QStringLiteral("mine"), QStringLiteral("MariaDB Unicode"),
                                   {{"DATABASE", "db1"}, {"Driver", "MariaDB Unicode"}, {"SERVER", "h"}}));
    // Rewriting replaces values, never duplicates them.
    ASSERT_TRUE(odbc::writeUserDsn(QStringLiteral("mine"), QStringLiteral("MariaDB Unicode"),
                                   {{"DATABASE", "db2"}, {"Driver", "MariaDB Unicode"}, {"SERVER", "h"}}));
    // The other source must survive in both places: its own section and its line in the ODBC Data
    // Sources list.
    EXPECT_EQ(ini::GetPrivateProfileString("other", "DATABASE", "", dsns), "x");
    EXPECT_EQ(ini::GetPrivateProfileString("ODBC Data Sources", "other", "", dsns), "Some Driver");
    EXPECT_EQ(ini::GetPrivateProfileString("ODBC Data Sources", "mine", "", dsns), "MariaDB Unicode");
    EXPECT_EQ(ini::GetPrivateProfileString("mine", "DATABASE", "", dsns), "db2");
    // Three names after two writes show that the second replaced the keys; a duplicate would make
    // the list longer.
    EXPECT_EQ(ini::keyNames("mine", dsns), QStringList({"DATABASE", "Driver", "SERVER"}));
}

} // namespace
