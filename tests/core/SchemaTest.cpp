// The prepared database, the version check and the upgrade steps,
// against the real test server.
#include "SchemaFixtures.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/db/modMain_dbPatch.h"
#include "core/db/modMySQL_Func.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

// Told before the steps run: in the tests where an upgrade fails it is still the first message,
// followed by the reason.
const QString kNotice = QStringLiteral("데이터베이스가 업그레이드 되었습니다.\r\n\r\n곧 업그레이드 작업이 진행 됩니다.");

// Two connections meet in each test: db is the test's own, used to prepare and inspect, and DBInit
// opens the program's, which ChkDBpatch works on. A test that checks another database must
// therefore call DBClose and DBInit first. TearDown closes the program's connection before the
// member db is destroyed.
class SchemaTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test goes on without the
    // program's connection.
    void SetUp() override { ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name())); }
    void TearDown() override { DBClose(); }
    // Reads one attribute of a column from information_schema; what is the name of the attribute
    // and goes into the select list. The answer is empty when the column does not exist, which a
    // test below uses to show that a step did not run.
    QString column(const QString& table, const QString& col, const QString& what)
    {
        return db.value(QStringLiteral("SELECT %1 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = '%2' AND COLUMN_NAME = '%3'").arg(what, table, col));
    }
    TestDb db{QString(), true};
};

TEST_F(SchemaTest, FreshDatabasePassesSilentlyWithItsSeedRows)
{
    EXPECT_TRUE(ChkDBpatch());
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(db.value("SELECT compname FROM office WHERE code = 1"), QStringLiteral("벨란Soft(본사)"));
    // The joined text reads ADMIN, an empty loginpwd, hidden 0 and ocode 1. CONCAT gives NULL if
    // one part is NULL, so this also shows that none of them is.
    EXPECT_EQ(db.value("SELECT CONCAT(loginid, '/', loginpwd, '/', hidden, '/', ocode) FROM local_user WHERE code = '00'"),
              QStringLiteral("ADMIN//0/1"));
    EXPECT_EQ(db.value("SELECT code FROM pclass"), QStringLiteral("0001"));
    EXPECT_EQ(db.value("SELECT code FROM product_m"), QStringLiteral("000000"));
    // Counts the tables that use another engine. InnoDB is needed for transactions and foreign
    // keys, which engines such as MyISAM do not enforce.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND ENGINE <> 'InnoDB'"),
              QStringLiteral("0"));
    EXPECT_EQ(column("local_user", "loginpwd", "CHARACTER_MAXIMUM_LENGTH").toInt() >= 128, true);
}

TEST_F(SchemaTest, CodesIgnoreCaseNamesKeepKoreanWordsApart)
{
    db.execText(QStringLiteral("INSERT INTO customer (code, compname) VALUES ('00000a', '건'), ('000002', '곁')"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM customer WHERE code = '00000A'"), QStringLiteral("1"));
    // A collation that treated the two syllables as equal would count 2 here.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM customer WHERE compname = '건'")), QStringLiteral("1"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT GROUP_CONCAT(compname ORDER BY compname) FROM customer")), QStringLiteral("건,곁"));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM local_user WHERE loginid = 'admin'"), QStringLiteral("1"));

    // GetNextCode's REGEXP leaves out codes with lower-case letters too.
    db.exec("INSERT INTO product_m (code) VALUES ('000001'), ('000017'), ('12345a'), ('A00099')");
    // The codes made of digits only are the seed 000000, 000001 and 000017. The highest is 17, so
    // the next is 18, filled up to six digits; the gap after 000001 is not used.
    EXPECT_EQ(GetNextCode(QStringLiteral("product_m"), QStringLiteral("code"), 6), QStringLiteral("000018"));
}

TEST_F(SchemaTest, DeletingAHeaderDeletesItsLines)
{
    // The lines of an estimate name their header in mcode, those of the other two documents in
    // code.
    const struct { const char* header; const char* lines; const char* key; } docs[] = {
        {"sale_m", "sale_d", "code"}, {"taxlist_m", "taxlist_d", "code"}, {"estimate_m", "estimate_d", "mcode"}};
    for (const auto& d : docs) {
        SCOPED_TRACE(d.header);
        db.exec(QByteArray("INSERT INTO ") + d.header + " (code) VALUES ('240131000001'), ('240131000002')");
        // The first header gets two lines and the second one. After the first header is deleted
        // exactly 1 line must remain: 3 would mean that nothing followed the header, 0 that the
        // other document was hit as well.
        db.exec(QByteArray("INSERT INTO ") + d.lines + " (" + d.key + ", seq) VALUES ('240131000001', 1), "
                "('240131000001', 2), ('240131000002', 1)");
        db.exec(QByteArray("DELETE FROM ") + d.header + " WHERE code = '240131000001'");
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.lines)), QStringLiteral("1"));
    }
}

TEST_F(SchemaTest, OlderVersionsUpgradeWithTheirStepsAndOneNotice)
{
    // Each older version is tried as a starting point, 0 being a database without a version row.
    for (int v = 0; v <= 7; ++v) {
        SCOPED_TRACE(v);
        // The suffix gives each round a database of its own beside the fixture's, so no round sees
        // the columns another one added.
        TestDb old(db.name() + QStringLiteral("_v%1").arg(v), true);
        testsupport::makeSchemaVersion(old, v);
        old.exec("INSERT INTO taxlist_m (code) VALUES ('240131000001')");
        // Inserted out of code order on purpose, so that numbering by code can be told from
        // numbering by insertion.
        old.exec("INSERT INTO sale_m (code) VALUES ('240131000009'), ('240131000002'), ('240131000005')");
        // The column etax exists from version 2 on; below that the fixture has dropped it and the
        // statement would fail.
        if (v >= 2) old.exec("UPDATE taxlist_m SET etax = 7");   // an issued invoice keeps its id
        // ChkDBpatch works on the program's connection, which still points at the fixture's
        // database; without the switch it would find a current version and do nothing.
        DBClose();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), old.name()));
        presenter().reset();

        EXPECT_TRUE(ChkDBpatch());
        // One notice for the whole climb, whether it starts at version 0 or at 7.
        ASSERT_EQ(presenter().count(), 1);
        EXPECT_EQ(presenter().last().text, kNotice);
        EXPECT_EQ(presenter().last().title, QStringLiteral("DB업그레이드"));
        EXPECT_EQ(old.value("SELECT ver FROM dbversion WHERE dbid = 'main'"), QStringLiteral("8"));
        // Version 0 starts without a row, so the upgrade has to insert one; the other versions
        // must have theirs changed, not a second one added.
        EXPECT_EQ(old.value("SELECT COUNT(*) FROM dbversion"), QStringLiteral("1"));
        // From version 2 on the text is 7/1//, that is etax 7 kept, admission at its default 1,
        // and empty etaxpubcode and email. Below version 2 etax is newly added and starts at 0.
        EXPECT_EQ(old.value("SELECT CONCAT(etax, '/', admission, '/', etaxpubcode, '/', "
                            "(SELECT email FROM office WHERE code = 1)) FROM taxlist_m"),
                  QString::fromLatin1(v >= 2 ? "7/1//" : "0/1//"));

        // The columns have the types of the steps.
        const QString typeSql = QStringLiteral("SELECT CONCAT(COLUMN_TYPE, ' ', IS_NULLABLE, ' ', COLUMN_DEFAULT) FROM "
                                               "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                                               "TABLE_NAME = '%1' AND COLUMN_NAME = '%2'");
        // The expected texts are written as this server reports them in information_schema, with
        // display widths for integers and quotes around text defaults. Another server may spell
        // the same column differently.
        EXPECT_EQ(old.value(typeSql.arg("taxlist_m", "etax")), QStringLiteral("int(11) NO 0"));
        EXPECT_EQ(old.value(typeSql.arg("office", "email")), QStringLiteral("varchar(50) NO ''"));
        EXPECT_EQ(old.value(typeSql.arg("taxlist_m", "admission")), QStringLiteral("tinyint(3) unsigned NO 1"));
        EXPECT_EQ(old.value(typeSql.arg("taxlist_m", "etaxpubcode")), QStringLiteral("varchar(50) NO ''"));
        EXPECT_EQ(old.value("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                            "TABLE_NAME = 'unit_marks' AND COLUMN_NAME = 'token'"),
                  QStringLiteral("char(32)"));
        // Every document header carries its revision.
        EXPECT_EQ(old.value("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ' ', COLUMN_TYPE, ' ', COLUMN_DEFAULT) ORDER BY TABLE_NAME) "
                            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'rev'"),
                  QStringLiteral("estimate_m int(11) 0,sale_m int(11) 0,taxlist_m int(11) 0"));
        // ... and its identity: the documents there numbered in code order,
        // a new one numbered after them, never a number given before.
        EXPECT_EQ(old.value("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ' ', COLUMN_TYPE, ' ', EXTRA) ORDER BY TABLE_NAME) "
                            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'ident'"),
                  QStringLiteral("estimate_m bigint(20) auto_increment,sale_m bigint(20) auto_increment,"
                                 "taxlist_m bigint(20) auto_increment"));
        // Inserted as 9, 2, 5 but numbered by code: 2 gets 1, 5 gets 2 and 9 gets 3.
        EXPECT_EQ(old.value("SELECT GROUP_CONCAT(CONCAT(code, ':', ident) ORDER BY code) FROM sale_m"),
                  QStringLiteral("240131000002:1,240131000005:2,240131000009:3"));
        EXPECT_EQ(old.value("SELECT ident FROM taxlist_m"), QStringLiteral("1"));
        // The same code comes back as a new document. Its ident has to differ from the other two
        // and be higher than both, so above 2.
        old.exec("DELETE FROM sale_m WHERE code = '240131000009'");
        old.exec("INSERT INTO sale_m (code) VALUES ('240131000009')");
        EXPECT_EQ(old.value("SELECT COUNT(DISTINCT ident) FROM sale_m"), QStringLiteral("3"));
        EXPECT_EQ(old.value("SELECT ident > (SELECT MAX(ident) FROM sale_m WHERE code <> '240131000009') FROM sale_m "
                            "WHERE code = '240131000009'"),
                  QStringLiteral("1"));

        // The next start finds the current version and says nothing.
        presenter().reset();
        EXPECT_TRUE(ChkDBpatch());
        EXPECT_EQ(presenter().count(), 0);
    }
}

// Another workstation upgraded first, or the version row was set back: the
// columns are there, their values stay, and the version becomes 6.
TEST_F(SchemaTest, StepsWhoseColumnExistsAreSkippedSilently)
{
    // None of these values is a column default, so a step that added or reset a column again would
    // show in the comparison below.
    db.exec("INSERT INTO taxlist_m (code, etax, admission, etaxpubcode) VALUES ('240131000001', 12, 2, 'P-1')");
    db.exec("UPDATE dbversion SET ver = 1");
    EXPECT_TRUE(ChkDBpatch());
    // The notice depends on the version row, not on whether a step finds work to do; the version
    // still climbs from 1 to 8.
    EXPECT_EQ(presenter().texts(), QStringList({kNotice}));
    EXPECT_EQ(db.value("SELECT CONCAT(etax, '/', admission, '/', etaxpubcode) FROM taxlist_m"), QStringLiteral("12/2/P-1"));
    EXPECT_EQ(db.value("SELECT ver FROM dbversion"), QStringLiteral("8"));
}

// A database made before the amounts were widened (version 5, or older): one
// notice, every amount column DECIMAL(18,3) with its values and default, the
// indexes on the columns that name master records, the current version; the next start
// says nothing.
TEST_F(SchemaTest, NarrowAmountColumnsAreWidenedKeepingTheirValues)
{
    // Starting from 3, the steps that add admission and etaxpubcode run in the same upgrade as the
    // widening.
    for (int v : {5, 3}) {
        SCOPED_TRACE(v);
        TestDb old(db.name() + QStringLiteral("_n%1").arg(v), true);
        testsupport::makeSchemaVersion(old, v);
        testsupport::makeNarrowAmounts(old);
        // 999999999999.999 is the largest amount DECIMAL(15,3) can hold, 12 digits before the
        // point and 3 after it. Together with 0.001 it would show a loss at either end.
        old.exec("INSERT INTO sale_m (code, prebaln, curbaln) VALUES ('240131000001', -999999999999.999, 12.5)");
        old.exec("INSERT INTO sale_d (code, seq, qnt, price, amount, tax) VALUES ('240131000001', 1, 3, 0.001, 999999999999.999, 0)");
        DBClose();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), old.name()));
        presenter().reset();

        EXPECT_TRUE(ChkDBpatch());
        EXPECT_EQ(presenter().texts(), QStringList{kNotice});
        EXPECT_EQ(old.value("SELECT ver FROM dbversion WHERE dbid = 'main'"), QStringLiteral("8"));
        // Counts the decimal columns that differ from the wanted type, so 0 means that all of them
        // match.
        EXPECT_EQ(old.value("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                            "AND DATA_TYPE = 'decimal' AND NOT (NUMERIC_PRECISION = 18 AND NUMERIC_SCALE = 3 "
                            "AND IS_NULLABLE = 'NO' AND COLUMN_DEFAULT = '0.000')"),
                  QStringLiteral("0"));
        // Guards the check above, which would also give 0 if columns were missing: the nine tables
        // of makeNarrowAmounts have 27 amount columns between them.
        EXPECT_EQ(old.value("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                            "AND DATA_TYPE = 'decimal'"),
                  QStringLiteral("27"));
        EXPECT_EQ(old.value("SELECT CONCAT_WS('|', prebaln, curbaln, qnt, price, amount) FROM sale_m m, sale_d d WHERE m.code = d.code"),
                  QStringLiteral("-999999999999.999|12.500|3.000|0.001|999999999999.999"));
        // Only the first column of an index counts, as a search by that column alone cannot use an
        // index that starts with another. DISTINCT keeps a column that leads two indexes from
        // being counted twice.
        EXPECT_EQ(old.value("SELECT COUNT(DISTINCT CONCAT(TABLE_NAME, '.', COLUMN_NAME)) FROM information_schema.STATISTICS "
                            "WHERE TABLE_SCHEMA = DATABASE() AND SEQ_IN_INDEX = 1 AND CONCAT(TABLE_NAME, '.', COLUMN_NAME) IN "
                            "('sale_m.ocode', 'local_user.ocode', 'product_m.ccode', 'invn_real.ocode', 'bankbook.ocode')"),
                  QStringLiteral("5"));
        // Now 15 integer digits fit.
        old.exec("UPDATE sale_d SET amount = 999999999999999.999");

        presenter().reset();
        EXPECT_TRUE(ChkDBpatch());
        EXPECT_EQ(presenter().count(), 0);
    }
}

TEST_F(SchemaTest, NewerVersionIsRefusedWithTheSupportNumber)
{
    // The telephone number in the refusal is read from the settings, so it has to be saved before
    // the check runs.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("SupportTel"), QStringLiteral("1588-1234"));
    // One above the current version 8, as if a newer program had upgraded the database.
    db.exec("UPDATE dbversion SET ver = 9");
    EXPECT_FALSE(ChkDBpatch());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("데이터베이스 구조가 업그레이드 되었습니다.\r\n\r\n프로그램을 재설치하시기 바랍니다.\r\n\r\n"
                             "문의전화: 1588-1234\r\n\r\n벨란Soft"));
    // The mask keeps the icon part of the style and leaves out the buttons in the low four bits.
    EXPECT_EQ(presenter().last().style & 0xF0, int(msg::vbExclamation));
    EXPECT_EQ(db.value("SELECT ver FROM dbversion"), QStringLiteral("9"));
}

// Another user's program holds a table the upgrade alters: the upgrade waits
// a short while, not the statement time-out, and says that the others must
// close the program first; the version stays, and the next start upgrades.
TEST_F(SchemaTest, AnUpgradeThatMeetsAnotherUsersProgramSaysSoAndChangesNothing)
{
    // From version 6 the steps for rev and ident are still to come, and both alter sale_m, the
    // table held below.
    testsupport::makeSchemaVersion(db, 6);
    // Shortens the wait for the lock to one second for this test. The variable is global, so the
    // last line has to put the usual value back for later tests.
    g_nUpgradeLockWaitSeconds = 1;
    TestDb other(db.name(), false, TestDb::socket(), false);
    other.exec("START TRANSACTION");
    // Inside a transaction even a plain SELECT keeps a metadata lock on the table, and ALTER TABLE
    // has to wait for it until the transaction ends.
    other.value(QStringLiteral("SELECT COUNT(*) FROM sale_m"));   // holds sale_m until it ends
    EXPECT_FALSE(ChkDBpatch());
    EXPECT_EQ(presenter().texts().first(), kNotice);
    EXPECT_EQ(presenter().last().text, UpgradeBusyText());
    // Ends the transaction and frees sale_m, so the second ChkDBpatch can go through.
    other.exec("COMMIT");
    EXPECT_EQ(db.value("SELECT ver FROM dbversion"), QStringLiteral("6"));
    presenter().reset();
    EXPECT_TRUE(ChkDBpatch());
    EXPECT_EQ(presenter().texts(), QStringList{kNotice});
    EXPECT_EQ(db.value("SELECT ver FROM dbversion"), QStringLiteral("8"));
    g_nUpgradeLockWaitSeconds = kUpgradeLockWaitSeconds;
}

TEST_F(SchemaTest, AFailingStepLeavesTheVersionAsItWas)
{
    testsupport::makeSchemaVersion(db, 2);
    db.exec("DROP TABLE office");     // DBVer_3 cannot add its column
    EXPECT_FALSE(ChkDBpatch());
    // At least the notice and the error of the failed step; only the first and the last message
    // are compared.
    ASSERT_GE(presenter().count(), 2);
    EXPECT_EQ(presenter().texts().first(), kNotice);
    // 1146 is the server's error number for a table that does not exist.
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 1146"))) << presenter().last().text.toStdString();
    EXPECT_EQ(db.value("SELECT ver FROM dbversion"), QStringLiteral("2"));
    // The steps after the failed one did not run.
    EXPECT_EQ(column("taxlist_m", "admission", "COLUMN_NAME"), QString());
}

TEST_F(SchemaTest, AnUnreadableVersionEndsTheCheck)
{
    // A missing table is not the same as a missing row: without a row the database counts as
    // version 0 and is upgraded, without the table the check fails and reports the error.
    db.exec("DROP TABLE dbversion");
    EXPECT_FALSE(ChkDBpatch());
    ASSERT_GE(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.endsWith(QStringLiteral(") in procedure ChkDBpatch of Module modMain_dbPatch")))
        << presenter().last().text.toStdString();
}

} // namespace
