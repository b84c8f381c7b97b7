// Menu commands against the real rights check and a prepared database.
#include "MainWindowFixture.h"
#include "TestDb.h"

#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"

using namespace testsupport;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Points the program's own database functions at this fixture's database and puts the global
// PassAuthority into the main hooks, so a menu command is decided by rows of app_menu and
// priv_menu.
class MenuRightsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        shell::mainHooks().PassAuthority = &::PassAuthority;
        registerAllWindows();
    }
    void TearDown() override
    {
        // googletest runs TearDown before it destroys the fixture, so the connection is closed
        // while the database held in db still exists.
        DBClose();
        MainWindowTest::TearDown();
    }
    TestDb db{QString(), true};
};
} // namespace

TEST_F(MenuRightsTest, TheAdministratorPassesAndTheDataBackupItemWithoutCommandRunsNothing)
{
    g_sUserCode = QStringLiteral("00");
    main().RunMenuItem(QStringLiteral("mnuProduct"));
    EXPECT_NE(main().loadedWindow(QStringLiteral("FrmProd_admin")), nullptr);
    EXPECT_EQ(db.value("SELECT bigo FROM app_menu WHERE menuname = 'FRMPROD_ADMIN'"), u("품목 관리"));

    // The item has no command: it is disabled, so not even its rights check runs.
    log.clear();
    // The log was cleared just before, so an entry from opening the product window cannot hide one
    // made by this command.
    main().RunMenuItem(QStringLiteral("mnuDataBackup"));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(presenter().count(), 0);
    // The check passed for the product window had its row in app_menu; a count of 0 here shows
    // that no such row exists for the backup.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM app_menu WHERE menuname = 'FRMTOOL_BACKUP'"), QStringLiteral("0"));
}

TEST_F(MenuRightsTest, AUserWithoutTheRightIsRefusedAndOpenWindowsStay)
{
    g_sUserCode = QStringLiteral("00");
    main().RunMenuItem(QStringLiteral("mnuSpecification"));
    ASSERT_NE(main().loadedWindow(QStringLiteral("FrmSlip_sale")), nullptr);

    g_sUserCode = QStringLiteral("01");
    main().RunMenuItem(QStringLiteral("mnuImpOldVer"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, u("해당메뉴[구버전 데이터 가져오기] 사용권한이 없습니다."));
    // The refusal has to come before the open windows are closed, or a user without the right
    // would lose the sales window for nothing.
    EXPECT_NE(main().loadedWindow(QStringLiteral("FrmSlip_sale")), nullptr);
    EXPECT_TRUE(log.filter(QStringLiteral("FrmImpOldVer")).isEmpty());

    // Granted in priv_menu, the same user gets through; the others close first.
    db.exec("INSERT INTO priv_menu (menuid, ucode) SELECT menuid, '01' FROM app_menu WHERE menuname = 'FRMIMPOLDVER'");
    log.clear();
    main().RunMenuItem(QStringLiteral("mnuImpOldVer"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("close FrmSlip_sale"), QStringLiteral("open FrmImpOldVer")}));
}
