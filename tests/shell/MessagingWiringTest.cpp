// Messaging in the started program: the tools' real registration enables the
// phone-list window's menu item and toolbar button, which open it after the
// rights check, and installs the preview's mail hand-off, whose button opens
// the mail login.
#include "MainWindowFixture.h"
#include "TestDb.h"

#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "printing/FrmPrintPreview.h"
#include "printing/PreviewSeam.h"
#include "tools/FrmEmailLogin.h"
#include "tools/FrmTool_SMS.h"
#include "tools/ToolsWindows.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace testsupport;

namespace {

// Leaves RegisterToolsWindows to the tests instead of SetUp, so that the first one can see the
// menu item and the button before and after it.
class MessagingWiringTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        shell::mainHooks().PassAuthority = &::PassAuthority;
    }
    void TearDown() override
    {
        // The windows go first, while their factories and the connection still exist. The
        // factories and the hand-off are set through free functions and would outlive the fixture;
        // the first test relies on finding mnuSMS disabled.
        MainWindowTest::TearDown();
        winreg::unregisterFactory(QStringLiteral("FrmTool_SCED"));
        winreg::unregisterFactory(QStringLiteral("FrmTool_SMS"));
        printing::setMailHandOff(nullptr);
        DBClose();
    }
    TestDb db{QString(), true};
};

} // namespace

TEST_F(MessagingWiringTest, TheSmsItemsComeAliveAndOpenThePhoneListWindow)
{
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuSMS"))->isEnabled());
    EXPECT_FALSE(main().toolButton(12)->isEnabled());
    tools::RegisterToolsWindows();
    EXPECT_TRUE(main().menuAction(QStringLiteral("mnuSMS"))->isEnabled());
    EXPECT_TRUE(main().toolButton(12)->isEnabled());

    g_sUserCode = QStringLiteral("01");
    // Button 12 and the menu item lead to the same window and the same right: the button is
    // refused for user 01, then one row in priv_menu lets the menu item through.
    main().RunToolButton(12);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("해당메뉴[문자/팩스 전송] 사용권한이 없습니다.")});
    db.exec("INSERT INTO priv_menu (menuid, ucode) SELECT menuid, '01' FROM app_menu WHERE menuname = 'FRMTOOL_SMS'");
    main().RunMenuItem(QStringLiteral("mnuSMS"));
    auto* w = qobject_cast<tools::FrmTool_SMS*>(main().loadedWindow(QStringLiteral("FrmTool_SMS")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("문자, 음성, 팩스 전송"));
}

TEST_F(MessagingWiringTest, ThePreviewsMailButtonOpensTheMailLogin)
{
    tools::RegisterToolsWindows();
    auto prv = printing::FrmPrintPreview::Load();
    prv->SyncSendMailView(QStringLiteral("가나상사"), QStringLiteral("a@b.test"), QStringLiteral("받는분"),
                          QStringLiteral("c@d.test"), QStringLiteral("[가나상사] - 견 적 서"), true);
    bool shown = false;
    // The mail login is modal, so the click below does not return while it is open. The timer is
    // queued beforehand and fires inside the dialog's event loop, where it can look at the window
    // and cancel it; started after the click, it would come too late.
    QTimer::singleShot(0, [&] {
        auto* login = qobject_cast<tools::FrmEmailLogin*>(forms::find(QStringLiteral("FrmEmailLogin")));
        // Recorded while the window is open, because by the time the click returns it is gone from
        // the registry, as the later check expects.
        shown = login && login->isVisible() && login->isModal();
        if (login) login->cmdCancel->click();
    });
    prv->btnSendMail->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(forms::find(QStringLiteral("FrmEmailLogin")), nullptr);
    // The same click leaves the path of the page image in the global g_sFilePath; only the file
    // name is compared, since the folder depends on the machine.
    EXPECT_TRUE(g_sFilePath.endsWith(QStringLiteral("/prtimg.jpg")));
}
