// Start-up and shut-down as far as they run before the login.
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "grid/modSpread60.h"
#include "printing/cFpPreview.h"
#include "core/db/modMySQL_Func.h"
#include "platform/InstanceLock.h"
#include "platform/IniFile.h"
#include "platform/OdbcConfig.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "shell/MainHooks.h"
#include "shell/VersionInfo.h"
#include "shell/modMain.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

// Serves both as the application name the settings are stored under and as the title of the
// message boxes.
const QString kTitle = QStringLiteral("타리계산서CS_벨란Soft");
const QString kServer = QStringLiteral("서버정보");

// Runs start-up with the install directory, the ODBC driver list and the user's data sources all
// redirected into a temporary directory. The login and the main window are replaced by step
// functions, which a test can exchange for its own.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shipped defaults without the central server's password (the test
        // server's root has none).
        ini::WritePrivateProfileString(kServer, QStringLiteral("ID"), QStringLiteral("vlsoft_readonly"),
                                       m_install.path() + QStringLiteral("/defaults.ini"));
        paths::setInstallDataDirOverride(m_install.path());
        // The shipped report template, and an installed MariaDB ODBC driver.
        QFile::copy(QStringLiteral(APP_DATA_SOURCE_DIR "/dbReport_SRC.db"), m_install.path() + QStringLiteral("/dbReport_SRC.db"));
        odbc::setDriverListFileOverride(m_install.path() + QStringLiteral("/odbcinst.ini"));
        odbc::setUserDsnFileOverride(m_install.path() + QStringLiteral("/odbc.ini"));
        ini::WritePrivateProfileString(QStringLiteral("MariaDB Unicode"), QStringLiteral("Driver"), QStringLiteral("libmaodbc.so"),
                                       odbc::driverListFile());
        // Several tests call ReadServerSettings and InitApp directly instead of through Main, and
        // the settings they prepare are filed under this name, so it has to be set beforehand.
        g_sAppName = kTitle;
        // The login succeeds at once and no main window runs.
        modMain::runSteps() = {[] { return modMain::LoginEnd::LoggedIn; }, nullptr};
    }
    void TearDown() override
    {
        // Tests that call InitApp themselves leave a connection and shared objects behind. After
        // Main or an explicit DestroyApp this is a repeated call, so DestroyApp must stand being
        // run with nothing left to release.
        modMain::DestroyApp();
        paths::setInstallDataDirOverride(QString());
        odbc::setDriverListFileOverride(QString());
        odbc::setUserDsnFileOverride(QString());
    }
    // Stores the server settings the way a configured installation has them. The globals do not
    // change until ReadServerSettings or Main runs, so this has to come first.
    void pointAt(const QString& host, const QString& dbName)
    {
        settings::SaveSetting(kTitle, kServer, QStringLiteral("IP"), host);
        settings::SaveSetting(kTitle, kServer, QStringLiteral("ID"), QStringLiteral("root"));
        settings::SaveSetting(kTitle, kServer, QStringLiteral("DB명"), dbName);
    }
    QTemporaryDir m_install;
};

} // namespace

TEST_F(StartupTest, ConnectsWritesKeysAndReleasesEverything)
{
    // Passing true yields a database that already has the tables start-up examines, among them
    // options and dbversion.
    TestDb db(QString(), true);
    pointAt(TestDb::socket(), db.name());
    // An empty AppPath makes start-up fill in AppPath and AppExeName. A value that is already
    // there is kept, as the next test shows.
    settings::SaveSetting(kTitle, QStringLiteral("Config"), QStringLiteral("AppPath"), QString());
    EXPECT_EQ(modMain::Main(), 0);
    EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(g_sAppName, kTitle);
    EXPECT_EQ(g_sDBHost, TestDb::socket());
    EXPECT_TRUE(g_bShadowColor);
    EXPECT_EQ(ShadowBackColor(), 16048844);
    EXPECT_EQ(ShadowTextColor(), 407299);
    EXPECT_EQ(g_sExeFile, QStringLiteral("tarix_velan.exe"));

    EXPECT_EQ(settings::GetSetting(QStringLiteral("VaDazuRided"), QStringLiteral("Config"), QStringLiteral("AppID")), QStringLiteral("13"));
    // The section is written here with another letter case than in the line above. Setting names
    // are matched without regard to case, so both spellings reach the same entries.
    const auto keys = settings::GetAllSettings(QStringLiteral("VadazuRided"), QStringLiteral("ASKey"));
    QStringList names;
    for (const auto& kv : keys) names << kv.first;
    // The order is compared too, and the checks by index below depend on it: 1 is SetupFile, 2
    // DBPath, 3 Program and 7 DBName.
    EXPECT_EQ(names, (QStringList{"Exefile", "SetupFile", "DBPath", "Program", "RegiProgram", "DBTable", "DBFold", "DBName"}));
    EXPECT_EQ(keys[1].second, QStringLiteral("tarix_velan.exe"));
    EXPECT_EQ(keys[2].second, QStringLiteral("Config;DB경로"));
    EXPECT_EQ(keys[3].second, kTitle);
    EXPECT_EQ(keys[7].second, QStringLiteral("dbPost.mdb"));

    EXPECT_FALSE(settings::GetSetting(kTitle, QStringLiteral("Config"), QStringLiteral("AppPath")).isEmpty());
    EXPECT_TRUE(settings::GetSetting(kTitle, QStringLiteral("Config"), QStringLiteral("AppExeName")).endsWith(QStringLiteral(".exe")));
    // The main window's menus check rights against the database.
    EXPECT_TRUE(bool(shell::mainHooks().PassAuthority));
    // The hooks are still set after Main has returned, unlike the database and the shared objects
    // checked next.
    EXPECT_TRUE(bool(shell::mainHooks().CloseRPTFile));
    // Released by the end of the run.
    EXPECT_EQ(g_oDB[0], nullptr);
    EXPECT_EQ(g_oFpPreview, nullptr);
    EXPECT_EQ(g_oETaxDB, nullptr);
}

TEST_F(StartupTest, InitAppCreatesSharedObjectsAndKeepsAppPath)
{
    TestDb db(QString(), true);
    pointAt(TestDb::socket(), db.name());
    settings::SaveSetting(kTitle, QStringLiteral("Config"), QStringLiteral("AppPath"), QStringLiteral("/old/place"));
    // InitApp connects with the globals that this call fills from the settings, so the two cannot
    // change places.
    modMain::ReadServerSettings();
    ASSERT_TRUE(modMain::InitApp());
    ASSERT_NE(g_oFpPreview, nullptr);
    EXPECT_EQ(g_oFpPreview->SettingsApp(), kTitle + QStringLiteral("_PritSetUp"));
    ASSERT_NE(g_oETaxDB, nullptr);
    // Start-up only creates this object; its own connection stays closed until something needs it.
    EXPECT_FALSE(g_oETaxDB->isOpen());
    EXPECT_TRUE(g_oETaxDB->verifiedBizNos().isEmpty());
    // Asking the server for the current database shows that the connection works and that it uses
    // the configured name.
    EXPECT_EQ(GetSQLResult(QStringLiteral("SELECT DATABASE()")), db.name());
    EXPECT_EQ(settings::GetSetting(kTitle, QStringLiteral("Config"), QStringLiteral("AppPath")), QStringLiteral("/old/place"));
    EXPECT_FALSE(settings::HasSetting(kTitle, QStringLiteral("Config"), QStringLiteral("AppExeName")));
}

TEST_F(StartupTest, UnreachableServerEndsStartUpAfterTheKeys)
{
    // Nothing is expected to listen on port 1, so the connection is refused and the database name
    // does not matter.
    pointAt(QStringLiteral("127.0.0.1:1"), QStringLiteral("none"));
    EXPECT_EQ(modMain::Main(), 1);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.contains(QStringLiteral("데이터베이스 서버에 접속할 수 없습니다.")));
    EXPECT_EQ(presenter().last().title, kTitle);
    // The key is present although the connection failed, which fixes the order: Main writes the
    // keys first and connects afterwards.
    EXPECT_EQ(settings::GetSetting(QStringLiteral("VaDazuRided"), QStringLiteral("Config"), QStringLiteral("AppID")), QStringLiteral("13"));
}

TEST_F(StartupTest, SecondInstanceIsRefusedAndWritesNothing)
{
    // Holds the lock until the test ends, so Main finds it taken even though both run in the same
    // process.
    platform::InstanceLock running;
    ASSERT_TRUE(running.tryLock());
    // A status of its own, which the run command tells in plain words.
    EXPECT_EQ(modMain::Main(), 2);
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("이미 프로그램이 실행 중입니다."));
    // Shown before the title is set, the box still carries the program's title.
    EXPECT_EQ(presenter().last().title, QStringLiteral("타리계산서CS_벨란Soft"));
    EXPECT_EQ(presenter().last().style, 64);
    // No application has any setting, so Main has to try the lock before it writes its keys. SetUp
    // itself writes only ini files, which do not count here.
    EXPECT_TRUE(settings::Applications().isEmpty());
}

TEST_F(StartupTest, EmptyServerSectionUsesTheDefaults)
{
    modMain::ReadServerSettings();
    EXPECT_EQ(g_sDBHost, QStringLiteral("127.0.0.1"));
    // This value comes from the defaults.ini written in SetUp. That file has no entry for the host
    // or the database name, so those two show the fallback for a missing entry.
    EXPECT_EQ(g_sDBUser, QStringLiteral("vlsoft_readonly"));
    EXPECT_EQ(g_sDBName, QStringLiteral("taxcs_vlsoft"));
    EXPECT_EQ(g_sDBPassword, QString());
    // Names are matched without regard to letter case.
    settings::SaveSetting(kTitle.toLower(), kServer, QStringLiteral("ip"), QStringLiteral("db.example:3307"));
    modMain::ReadServerSettings();
    // Host and port stay together in one string; reading the settings does not split them.
    EXPECT_EQ(g_sDBHost, QStringLiteral("db.example:3307"));

    // The statement time-out: a leading number of seconds, else the default.
    struct Case { const char* value; int seconds; } cases[] = {{"", 60}, {"15", 15}, {"20초", 20}, {"0", 60}, {"abc", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The empty value is not saved, so the first case tests a missing setting and has to stay
        // first: every later case leaves its value behind for the next to overwrite. "20초" gives
        // 20, while "0" and "abc" fall back to 60.
        if (*c.value) settings::SaveSetting(kTitle, kServer, QStringLiteral("Timeout"), QString::fromUtf8(c.value));
        modMain::ReadServerSettings();
        EXPECT_EQ(g_nDBTimeout, c.seconds);
    }
}

TEST_F(StartupTest, InitAppChecksTheDatabaseAndPreparesTheStores)
{
    TestDb db(QString(), true);
    pointAt(TestDb::socket(), db.name());
    // Inserted before InitApp runs, because the option is read into g_nDecAmount during that call.
    db.execText(QStringLiteral("INSERT INTO options (optname, optvalue) VALUES ('금액소수점수', '2')"));
    modMain::ReadServerSettings();
    ASSERT_TRUE(modMain::InitApp());
    EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(g_nDecAmount, 2);
    // The data source names the local server's socket where the driver reads it.
    EXPECT_EQ(ini::GetPrivateProfileString(QStringLiteral("velan_taxcs"), QStringLiteral("SOCKET"), QString(),
                                           odbc::userDsnFile()), TestDb::socket());
    // InitApp makes this working copy from the template in the install directory and DestroyApp
    // deletes it, so it exists only between the two calls.
    const QString copy = paths::dataPath(QStringLiteral("DBS/dbReport.db"));
    EXPECT_TRUE(QFile::exists(copy));
    modMain::DestroyApp();
    EXPECT_FALSE(QFile::exists(copy));
}

// Each refusal ends start-up with its box; the steps after it do not run.
TEST_F(StartupTest, InitAppEndsAtTheFirstRefusal)
{
    const struct {
        const char* name;
        QByteArray sql;
        bool removeTemplate;
        QString firstWords;
    } cases[] = {
        {"newer schema", "UPDATE dbversion SET ver = 9", false, QStringLiteral("데이터베이스 구조가 업그레이드 되었습니다.")},
        {"failing upgrade", "UPDATE dbversion SET ver = 4; DROP TABLE taxlist_d, taxlist_m", false, QStringLiteral("Error 1146")},
        {"foreign database", "UPDATE options SET optvalue = 'other' WHERE optname = 'appname'", false,
         QStringLiteral("비정상적인 Database입니다.")},
        // Last: the template stays removed for the rest of the test.
        {"no report template", "", true, QStringLiteral("원본 레포트DB파일이 없어졌거나 옮겨졌습니다.")},
    };
    // Version 9 is newer than the program accepts. Version 4 starts an upgrade that runs into the
    // dropped tables, and 1146 is the server's error number for a table that does not exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter().reset();
        // Each case damages a database of its own, named after the case with blanks replaced, for
        // example t_startup_refusal_newer_schema, so no damage carries over into the next.
        TestDb db(QString::fromLatin1("t_startup_refusal_%1").arg(QString::fromLatin1(c.name).replace(' ', '_')), true);
        if (!c.sql.isEmpty()) db.exec(c.sql);
        if (c.removeTemplate) QFile::remove(m_install.path() + QStringLiteral("/dbReport_SRC.db"));
        pointAt(TestDb::socket(), db.name());
        // A marker value: if InitApp went on to read the options in spite of the refusal, it would
        // be overwritten.
        g_nDecAmount = 9;
        modMain::ReadServerSettings();
        EXPECT_FALSE(modMain::InitApp());
        ASSERT_GE(presenter().count(), 1);
        EXPECT_TRUE(presenter().last().text.startsWith(c.firstWords)) << presenter().last().text.toStdString();
        EXPECT_EQ(g_nDecAmount, 9) << "options are read only after every check passed";
        // Closes what InitApp had opened before it refused, while the database of this case still
        // exists.
        modMain::DestroyApp();
    }
}

TEST_F(StartupTest, DecliningTheOdbcDriverGoesOn)
{
    TestDb db(QString(), true);
    pointAt(TestDb::socket(), db.name());
    // Without the driver list no driver counts as installed, which brings up the question answered
    // below.
    QFile::remove(odbc::driverListFile());
    modMain::ReadServerSettings();
    // Answers are queued before the call because the box is answered while InitApp is running.
    presenter().answer({msg::vbNo});
    EXPECT_TRUE(modMain::InitApp());
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("[MySQL ODBC 3.51]이 설치 되어있지 않습니다.")));

    // Yes names the driver package and ends start-up.
    modMain::DestroyApp();
    // Clears the box of the first run, so the count of 2 below is the question plus the box that
    // follows Yes. The server settings are still in the globals and need no second reading.
    presenter().reset();
    presenter().answer({msg::vbYes});
    EXPECT_FALSE(modMain::InitApp());
    EXPECT_EQ(presenter().count(), 2);
}

TEST_F(StartupTest, TheLoginDecidesBetweenTheMainWindowAndTheEnd)
{
    TestDb db(QString(), true);
    pointAt(TestDb::socket(), db.name());
    // The connection is closed again by the time Main returns, so its state has to be noted from
    // inside the main window step.
    bool dbOpenInMainWindow = false;
    modMain::runSteps() = {[] { return modMain::LoginEnd::LoggedIn; }, [&] {
                               dbOpenInMainWindow = g_oDB[0] != nullptr;
                               return 7;
                           }};
    EXPECT_EQ(modMain::Main(), 7);
    EXPECT_TRUE(dbOpenInMainWindow);
    modMain::DestroyApp();

    // No successful login: what start-up made is released before the end. The
    // user leaving at the login window ends the program normally; a refusal
    // does not.
    const struct {
        // Leaving the login gives exit code 0 and a refusal gives 1. The main window step would
        // return 7, so a wrong turn would also show in the exit code.
        const char* name;
        modMain::LoginEnd end;
        int exitCode;
    } cases[] = {
        {"left", modMain::LoginEnd::Left, 0},
        {"refused", modMain::LoginEnd::Refused, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool loginShown = false, mainWindowRun = false;
        modMain::runSteps() = {[&] {
                                   loginShown = true;
                                   return c.end;
                               },
                               [&] {
                                   mainWindowRun = true;
                                   return 7;
                               }};
        EXPECT_EQ(modMain::Main(), c.exitCode);
        EXPECT_TRUE(loginShown);
        EXPECT_FALSE(mainWindowRun);
        EXPECT_EQ(g_oDB[0], nullptr);
        EXPECT_EQ(g_oFpPreview, nullptr);
        EXPECT_EQ(g_oETaxDB, nullptr);
    }
}

namespace {

TEST(QtTranslations, StandardButtonsAndDialogsSpeakKorean)
{
    // The translator comes back already installed and belongs to the caller.
    QTranslator* t = shell::LoadQtTranslations();
    ASSERT_NE(t, nullptr) << "Qt's Korean translations (qt6-translations-l10n) are not installed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
    // Qt's Korean translation spells the answer "아니요".
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QStringLiteral("(&Y)")).toStdString(), "예");
    // The shortcut suffix is removed before comparing, so the check holds whether or not the
    // button text carries one.
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QStringLiteral("(&N)")).toStdString(), "아니요");
    // Taken out again so that tests running later in the same process do not get Korean button
    // texts.
    QCoreApplication::removeTranslator(t);
    delete t;
}

} // namespace
