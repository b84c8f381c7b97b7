/*
 * Exercises the SQLite-backed local store and the Access file reader against real files. The store
 * tests build a file with createFile, open a Connection on it, and pass the same Error and Table
 * to successive calls, so a check must directly follow the call it judges. The template test opens
 * the databases in the source tree instead, and the Access test unpacks an installed sample and
 * skips itself where that or mdbtools is absent.
 */
#include "platform/AccessReader.h"
#include "platform/LocalStore.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Makes the data folder but neither creates nor removes the file itself.
// OpenRefusesMissingAndNonDatabaseFiles relies on this, since nothing.db has to be absent, and
// each caller passes a name of its own so that tests do not meet each other's files.
QString freshPath(const QString& name)
{
    QDir().mkpath(paths::dataDir());
    return paths::dataPath(name);
}

TEST(LocalStore, QueryAnswersTextRowsAndMapsErrors)
{
    const QString file = freshPath(QStringLiteral("t.db"));
    localstore::Error err;
    // The two rows put a NULL once in the DOUBLE column and once in the TEXT column, so both kinds
    // are read back below.
    ASSERT_TRUE(localstore::createFile(file,
        QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT, c DOUBLE); INSERT INTO t VALUES (1, '한글', NULL), (2, NULL, 1.5);"), &err))
        << err.description.toStdString();

    localstore::Connection c;
    // The second argument is a filled text here and an empty one in the other tests; a plain file
    // opens with either.
    ASSERT_TRUE(c.open(file, QStringLiteral("unused"), &err));
    localstore::Table t;
    ASSERT_TRUE(c.query(QStringLiteral("SELECT a, b, c FROM t ORDER BY a"), t, &err));
    EXPECT_EQ(t.columns, QStringList({"a", "b", "c"}));
    ASSERT_EQ(t.rows.size(), 2);
    // NULL comes back as an empty string, so a Table cannot tell NULL from empty text; that has to
    // be asked in SQL.
    EXPECT_EQ(t.rows[0], QStringList({"1", QStringLiteral("한글"), ""}));
    EXPECT_EQ(t.rows[1], QStringList({"2", "", "1.5"}));

    int changes = 0;
    // Without a WHERE both rows count as changed, also the one whose b was NULL.
    ASSERT_TRUE(c.execute(QStringLiteral("UPDATE t SET b = 'x'"), &err, &changes));
    EXPECT_EQ(changes, 2);

    // A statement naming a table the file lacks carries the number callers react to.
    EXPECT_FALSE(c.query(QStringLiteral("SELECT * FROM missing"), t, &err));
    EXPECT_EQ(err.number, localstore::kErrObjectNotFound);
    // A missing column is reported with the same number as a missing table.
    EXPECT_FALSE(c.query(QStringLiteral("SELECT nocol FROM t"), t, &err));
    EXPECT_EQ(err.number, localstore::kErrObjectNotFound);
    // A syntax error must not share that number, or callers would take a misspelt statement for a
    // missing table.
    EXPECT_FALSE(c.execute(QStringLiteral("SELEC 1"), &err));
    EXPECT_NE(err.number, localstore::kErrObjectNotFound);
    EXPECT_FALSE(err.description.isEmpty());
}

TEST(LocalStore, BoundValuesAreStoredExactly)
{
    const QString file = freshPath(QStringLiteral("bound.db"));
    ASSERT_TRUE(localstore::createFile(file, QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT, c DOUBLE, d TEXT)")));
    localstore::Connection c;
    localstore::Error err;
    ASSERT_TRUE(c.open(file, QString(), &err));
    // Comes after open and before the first write; the inserts below must still be stored and read
    // back exactly.
    ASSERT_TRUE(c.setScratch(&err)) << err.description.toStdString();
    const QString insert = QStringLiteral("INSERT INTO t (a, b, c, d) VALUES (?, ?, ?, ?)");
    // Quotes and backslashes go in as typed, whole numbers beyond 32 bits stay whole.
    int changes = 0;
    // 1200000000000000 is far above the 32-bit limit of 2147483647, hence the qint64. The invalid
    // QVariant() binds as NULL, which the IS NULL count below confirms.
    ASSERT_TRUE(c.execute(insert, {qint64(1200000000000000), QStringLiteral("'역삼' \\로 \\"), 1.5, QVariant()}, &err, &changes));
    EXPECT_EQ(changes, 1);
    // The same statement again (kept prepared), then a read with a bound condition.
    ASSERT_TRUE(c.execute(insert, {2, QString(), 0.25, QStringLiteral("x")}, &err));
    localstore::Table t;
    ASSERT_TRUE(c.query(QStringLiteral("SELECT a, b, c, d FROM t WHERE a > ? ORDER BY a"), {0}, t, &err));
    ASSERT_EQ(t.rows.size(), 2);
    // The row inserted second comes first, because ORDER BY a compares numbers: 2 before
    // 1200000000000000.
    EXPECT_EQ(t.rows[0], (QStringList{"2", "", "0.25", "x"}));
    EXPECT_EQ(t.rows[1], (QStringList{"1200000000000000", QStringLiteral("'역삼' \\로 \\"), "1.5", ""}));
    // Only the first insert left d NULL, so the count is 1; the rows above show such a cell merely
    // as empty text.
    ASSERT_TRUE(c.query(QStringLiteral("SELECT count(*) FROM t WHERE d IS NULL"), t));
    EXPECT_EQ(t.rows.value(0).value(0), QStringLiteral("1"));
    // A wrong number of values, or a failing statement, is refused with its error.
    EXPECT_FALSE(c.execute(insert, {1, 2}, &err));
    // The statement has four placeholders and got two values; it must fail with a number set, not
    // fill the rest with NULL.
    EXPECT_NE(err.number, 0);
    EXPECT_FALSE(c.execute(QStringLiteral("INSERT INTO missing VALUES (?)"), {1}, &err));
    EXPECT_EQ(err.number, localstore::kErrObjectNotFound) << err.description.toStdString();
}

TEST(LocalStore, OpenRefusesMissingAndNonDatabaseFiles)
{
    localstore::Connection c;
    localstore::Error err;
    const QString missing = freshPath(QStringLiteral("nothing.db"));
    EXPECT_FALSE(c.open(missing, QString(), &err));
    EXPECT_FALSE(QFile::exists(missing)) << "opening must not create the file";

    const QString junk = freshPath(QStringLiteral("junk.db"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of x lack the header a SQLite file starts with. The file is closed before the
    // open below so that the bytes are on disk by then.
    f.write(QByteArray(4096, 'x'));
    f.close();
    // SQLite itself reads a file only when first needed, so refusing junk here means that open has
    // to look into the content. A failed open also leaves the connection closed.
    EXPECT_FALSE(c.open(junk, QString(), &err));
    EXPECT_FALSE(c.isOpen());
    EXPECT_NE(err.number, 0);
}

TEST(LocalStore, ShippedTemplatesHoldTheirTables)
{
    localstore::Connection c;
    localstore::Table t;
    // APP_DATA_SOURCE_DIR must be defined as a string literal, since it is joined to the file name
    // at compile time.
    ASSERT_TRUE(c.open(QStringLiteral(APP_DATA_SOURCE_DIR "/dbSumBill.db"), QString()));
    ASSERT_TRUE(c.query(QStringLiteral("SELECT count(*) FROM presenter"), t));
    EXPECT_EQ(t.rows.value(0).value(0), QStringLiteral("1"));
    // Only the column names matter here: one missing from details makes the query fail, whatever
    // rows there are.
    ASSERT_TRUE(c.query(QStringLiteral("SELECT formtype, regno, cname, calias, pages, price, vat, bigo, personal FROM details"), t));
    // Amounts are whole thousandths, so their sums stay exact.
    ASSERT_TRUE(c.query(QStringLiteral("SELECT type FROM pragma_table_info('details') WHERE name IN ('price', 'vat')"), t));
    // Two rows prove that both columns exist; as both types are equal, the order of the rows does
    // not matter.
    EXPECT_EQ(t.rows, (QList<QStringList>{{"INTEGER"}, {"INTEGER"}}));
    // Opens a second file on a Connection that is still open, without a close in between.
    ASSERT_TRUE(c.open(QStringLiteral(APP_DATA_SOURCE_DIR "/dbReport_SRC.db"), QString()));
}

// The Access 97 sample Debian's Free Pascal package ships, when installed.
TEST(AccessReader, ReadsTablesOfAnAccessFile)
{
    if (!mdb::available()) GTEST_SKIP() << "built without mdbtools";
    const QString gz = QStringLiteral("/usr/share/doc/fp-units-db/3.2.2/examples/odbc/testodbc.mdb.gz");
    if (!QFile::exists(gz)) GTEST_SKIP() << "no sample Access file";
    const QString file = freshPath(QStringLiteral("sample.mdb"));
    QProcess gunzip;
    // With -c gunzip writes to its standard output, which goes into the data folder; the packaged
    // archive stays untouched.
    gunzip.setStandardOutputFile(file);
    gunzip.start(QStringLiteral("gunzip"), {QStringLiteral("-c"), gz});
    // This only tells that gunzip ended within ten seconds; whether the result is usable shows in
    // the open below.
    ASSERT_TRUE(gunzip.waitForFinished(10000));

    mdb::AccessReader r;
    QString err;
    ASSERT_TRUE(r.open(file, &err)) << err.toStdString();
    const QStringList tables = r.tableNames();
    ASSERT_FALSE(tables.isEmpty());
    // Access keeps its own system tables under the MSys prefix; they must not be listed among the
    // user's tables.
    for (const QString& t : tables) EXPECT_FALSE(t.startsWith(QLatin1String("MSys"))) << t.toStdString();

    localstore::Table t;
    ASSERT_TRUE(r.readTable(tables.first(), t, &err)) << err.toStdString();
    EXPECT_FALSE(t.columns.isEmpty());
    // Each row is as wide as the column list, so a cell can be found by its column's position.
    for (const QStringList& row : t.rows) EXPECT_EQ(row.size(), t.columns.size());
    // Table names are matched without regard to case; unknown ones fail.
    EXPECT_TRUE(r.readTable(tables.first().toUpper(), t));
    EXPECT_FALSE(r.readTable(QStringLiteral("no_such_table"), t, &err));
    EXPECT_FALSE(err.isEmpty());

    mdb::AccessReader missing;
    EXPECT_FALSE(missing.open(freshPath(QStringLiteral("none.mdb")), &err));
}

} // namespace
