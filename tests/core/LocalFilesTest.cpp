// The report database copy, the managing-server address and the ODBC data
// source: files in the user's folders, no database server needed.
#include "ScriptedPresenter.h"

#include "core/AppState.h"
#include "core/db/OdbcSetup.h"
#include "core/db/modAdoDB.h"
#include "core/settings/modMyServerInfo.h"
#include "core/db/modReport.h"
#include "platform/IniFile.h"
#include "platform/OdbcConfig.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using testsupport::presenter;

namespace {

// Replaces the whole file, since WriteOnly truncates, and closes it on return, so the code under
// test reads complete content. A failed ASSERT leaves only this helper: the calling test is marked
// failed but runs on.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The folder exists but holds no template, so CreateRPTFile returns false after one message, which
// ends with the full path it looked for.
TEST(ReportDb, MissingTemplateEndsStartUpWithTheWarning)
{
    const QString dir = paths::dataPath(QStringLiteral("install"));
    QDir().mkpath(dir);
    EXPECT_FALSE(CreateRPTFile(dir));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("원본 레포트DB파일이 없어졌거나 옮겨졌습니다.\r\n원본 레포트DB파일을 확인하세요.\r\n")
                                           + dir + QStringLiteral("/dbReport_SRC.db"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("파일 오류"));
    EXPECT_FALSE(IsRPTFileOpen());
}

TEST(ReportDb, ALeftoverCopyIsReplacedAndRemovedAtShutDown)
{
    const QString copy = UserDbsDir() + QStringLiteral("/dbReport.db");
    // These bytes are no database: if CreateRPTFile kept an existing copy, the comparison with the
    // template below would fail.
    writeFile(copy, "left over from a crashed run");
    ASSERT_TRUE(CreateRPTFile());
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_TRUE(IsRPTFileOpen());
    QFile a(copy), b(QStringLiteral(APP_DATA_SOURCE_DIR "/dbReport_SRC.db"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Holds only while opening the copy writes nothing to it; a change made by CreateRPTFile
    // itself would show up here.
    EXPECT_EQ(a.readAll(), b.readAll());
    CloseRPTFile();
    EXPECT_FALSE(IsRPTFileOpen());
    EXPECT_FALSE(QFile::exists(copy));
}

// Takes one connection through its life: a failed open, a good one, a query that fails, a close,
// and use after the close. Each failure returns false and shows a message whose title tells the
// cause.
TEST(LocalDb, RecordsetBoxesOfALocalStore)
{
    LocalConnectionPtr conn;
    RecordsetPtr rs;
    EXPECT_FALSE(OpenMDB(conn, paths::dataPath(QStringLiteral("none.db"))));
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("DB 연결 실패\r\n")));
    EXPECT_EQ(presenter().last().title, QStringLiteral("오류"));

    // The pointer left by the failed open is used again: a failure must not keep the next OpenMDB
    // from succeeding.
    ASSERT_TRUE(OpenMDB(conn, QStringLiteral(APP_DATA_SOURCE_DIR "/dbSumBill.db")));
    ASSERT_TRUE(OpenMDBRecordset(conn, rs, QStringLiteral("SELECT regno, date1 FROM presenter")));
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ((*rs)[QStringLiteral("regno")], QString(""));

    // Clears the earlier connection message, so that last() can only be the one about the query.
    presenter().reset();
    const QString sql = QStringLiteral("SELECT * FROM Post");
    EXPECT_FALSE(OpenMDBRecordset(conn, rs, sql));
    EXPECT_EQ(presenter().last().text, QStringLiteral("Jet Data Base Engine의 식을 확인하세요.\r\n") + sql);
    EXPECT_EQ(presenter().last().title, QStringLiteral("Query"));
    // Closing empties the caller's own pointer, which is what makes a second close harmless and
    // lets the next call see that there is no connection.
    CloseRecordset(conn);
    EXPECT_FALSE(conn);
    CloseRecordset(conn);   // twice: nothing happens
    // Without a connection the same SQL is refused under another title than the failed query
    // above, \"MDB 오류\" instead of \"Query\".
    EXPECT_FALSE(OpenMDBRecordset(conn, rs, sql));
    EXPECT_EQ(presenter().last().title, QStringLiteral("MDB 오류"));
}

// The managing-server address is remembered for the whole process, so it is forgotten before and
// after each test; otherwise one test's address would answer the next test's first call.
class ManageServer : public ::testing::Test {
protected:
    void SetUp() override { ResetManageDBHostName(); }
    void TearDown() override { ResetManageDBHostName(); }
    // Points the download folder at a local folder holding the file.
    void serve(const QString& name, const QByteArray& content)
    {
        const QString dir = paths::dataPath(QStringLiteral("web"));
        writeFile(dir + QLatin1Char('/') + name, content);
        // The download address is a setting, so a file URL stands in for the web server. The slash
        // is added because the URL made from the folder has none at its end.
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("DownloadURL"),
                              QUrl::fromLocalFile(dir).toString() + QLatin1Char('/'));
    }
};

TEST_F(ManageServer, AddressIsTrimmedAndRemembered)
{
    writeFile(ManageServerConfigFile(), "[manageserver]\nip =   10.1.2.3  \n");
    // The blanks on both sides of the address in the file are gone.
    EXPECT_EQ(GetManageDBHostName(), QStringLiteral("10.1.2.3"));
    writeFile(ManageServerConfigFile(), "[manageserver]\nip=10.9.9.9\n");
    EXPECT_EQ(GetManageDBHostName(), QStringLiteral("10.1.2.3"));

    // An empty address is not remembered: every call reads the file again.
    ResetManageDBHostName();
    writeFile(ManageServerConfigFile(), "[manageserver]\nip=\n");
    EXPECT_EQ(GetManageDBHostName(), QString());
    writeFile(ManageServerConfigFile(), "[manageserver]\nip=10.4.4.4\n");
    EXPECT_EQ(GetManageDBHostName(), QStringLiteral("10.4.4.4"));

    SetManageDBHostName(QStringLiteral("192.168.0.7"));
    EXPECT_EQ(GetManageDBHostName(), QStringLiteral("192.168.0.7"));
    EXPECT_EQ(ini::GetPrivateProfileString("manageserver", "ip", "", ManageServerConfigFile()), QStringLiteral("192.168.0.7"));
}

TEST_F(ManageServer, FetchedAddressIsCutAndWebPagesRefused)
{
    serve(QStringLiteral("cs_manageip.txt"), "123.123.123.123xxxxxxxxxxxxxxx");
    // The answer is cut to 20 characters: the 15 of the address and 5 of the 15 x's.
    EXPECT_EQ(FetchManageDBIP(), QStringLiteral("123.123.123.123xxxxx"));
    serve(QStringLiteral("cs_manageip.txt"), "<!DOCTYPE html><html>not found</html>");
    // A server may answer a missing file with an HTML page; that gives an empty address and,
    // unlike the failed download below, no message.
    EXPECT_EQ(FetchManageDBIP(), QString());
    EXPECT_EQ(presenter().count(), 0);

    EXPECT_EQ(GetCSManageDBIP(QStringLiteral("missing.txt")), QString());
    EXPECT_EQ(presenter().last().text, QStringLiteral("InternetOpenUrl() 실패!"));
    EXPECT_EQ(presenter().last().style, int(msg::vbOKOnly));
}

// Points the ODBC code at a driver list and a data source file of the test's own. SetUp writes no
// driver list, so a test that needs an installed driver writes one. The file is seeded with an
// unrelated source, keep, to show that writing ours leaves other entries alone.
class OdbcDsn : public ::testing::Test {
protected:
    void SetUp() override
    {
        drivers = paths::configPath(QStringLiteral("odbcinst.ini"));
        dsns = paths::configPath(QStringLiteral("odbc.ini"));
        odbc::setDriverListFileOverride(drivers);
        odbc::setUserDsnFileOverride(dsns);
        writeFile(dsns, "[ODBC Data Sources]\nkeep=X\n[keep]\nDriver=X\n");
    }
    void TearDown() override
    {
        // The overrides outlive the fixture object, so they are taken back here for whatever test
        // runs next.
        odbc::setDriverListFileOverride(QString());
        odbc::setUserDsnFileOverride(QString());
    }
    // The result tells whether start-up goes on: false comes only when the user chooses to install
    // the driver.
    bool setup() { return SetupODBCDSN("velan_taxcs", "taxcs", "VelanSoft TarixC/S", "db.example", "reader"); }
    QString drivers, dsns;
};

const QString kDriverQuestion = QStringLiteral("[MySQL ODBC 3.51]이 설치 되어있지 않습니다.\r\n지금 설치하시겠습니까?\r\n\r\n"
                                               "설치하지 않을 경우 일부 출력물을 사용할 수 없습니다.");

TEST_F(OdbcDsn, InstalledDriverWritesTheDataSourceWithoutAsking)
{
    writeFile(drivers, "[MariaDB Unicode]\nDriver=libmaodbc.so\n");
    EXPECT_TRUE(setup());
    EXPECT_EQ(presenter().count(), 0);
    // The exact list also shows what is left out: a plain host name writes no SOCKET or PORT, and
    // no password key is stored.
    EXPECT_EQ(ini::keyNames("velan_taxcs", dsns), QStringList({"DATABASE", "DESCRIPTION", "Driver", "SERVER", "UID"}));
    EXPECT_EQ(ini::GetPrivateProfileString("velan_taxcs", "Driver", "", dsns), QStringLiteral("MariaDB Unicode"));
    EXPECT_EQ(ini::GetPrivateProfileString("velan_taxcs", "UID", "", dsns), QStringLiteral("reader"));
    // A data source stands in two places, its own section and the index of names and drivers; both
    // must name the driver found in the list.
    EXPECT_EQ(ini::GetPrivateProfileString("ODBC Data Sources", "velan_taxcs", "", dsns), QStringLiteral("MariaDB Unicode"));
    EXPECT_EQ(ini::GetPrivateProfileString("keep", "Driver", "", dsns), QStringLiteral("X"));
}

// One server setting is spread over up to three attributes. A path becomes SERVER localhost plus
// SOCKET; db.example:3307 becomes SERVER db.example plus PORT 3307. 99999 is above the highest
// port, 65535, so that text stays whole in SERVER.
TEST_F(OdbcDsn, AddressGoesToTheAttributesTheDriverReadsItFrom)
{
    writeFile(drivers, "[MariaDB Unicode]\nDriver=libmaodbc.so\n");
    // The server setting's three forms; each row rewrites the data source the
    // previous one wrote, so a socket or port of an earlier form must not linger.
    const struct { const char* setting; const char* server; const char* socket; const char* port; } cases[] = {
        {"/home/kim/.local/share/tradedocs/mariadb/mysqld.sock", "localhost", "/home/kim/.local/share/tradedocs/mariadb/mysqld.sock", ""},
        {"db.example:3307", "db.example", "", "3307"},
        {"db.example", "db.example", "", ""},
        {"10.0.0.5:99999", "10.0.0.5:99999", "", ""},   // no valid port: one host name, as the client reads it
    };
    // The order of the rows matters: the second must remove the first one's SOCKET, and the third
    // the second one's PORT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(SetupODBCDSN("velan_taxcs", "taxcs", "VelanSoft TarixC/S", QString::fromUtf8(c.setting), "reader"));
        const auto value = [&](const char* key) { return ini::GetPrivateProfileString("velan_taxcs", key, "<none>", dsns); };
        EXPECT_EQ(value("SERVER"), QString::fromUtf8(c.server));
        EXPECT_EQ(value("SOCKET"), *c.socket ? QString::fromUtf8(c.socket) : QStringLiteral("<none>"));
        EXPECT_EQ(value("PORT"), *c.port ? QString::fromUtf8(c.port) : QStringLiteral("<none>"));
        EXPECT_EQ(value("UID"), QStringLiteral("reader"));
    }
}

TEST_F(OdbcDsn, MissingDriverQuestion)
{
    // No: start-up goes on and the data source is written all the same.
    presenter().answer({msg::vbNo});
    // No driver list was written, so the question comes up; the scripted answer has to be queued
    // before this call.
    EXPECT_TRUE(setup());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, kDriverQuestion);
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), int(msg::vbDefaultButton1));
    EXPECT_EQ(ini::GetPrivateProfileString("velan_taxcs", "DATABASE", "", dsns), QStringLiteral("taxcs"));

    // Yes: names the driver package, nothing is run, the program ends.
    QFile::remove(dsns);
    // Starts the count again, so the 2 below are the question and the notice naming the package.
    // The data source file was removed first, as the No branch had written it and its absence is
    // checked at the end.
    presenter().reset();
    presenter().answer({msg::vbYes});
    EXPECT_FALSE(setup());
    ASSERT_EQ(presenter().count(), 2);
    EXPECT_TRUE(presenter().last().text.contains(QStringLiteral("\"odbc-mariadb\""))) << presenter().last().text.toStdString();
    EXPECT_FALSE(QFile::exists(dsns));
}

} // namespace
