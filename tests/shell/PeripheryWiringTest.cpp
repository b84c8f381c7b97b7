// The background, information windows and launchers in the main window.
#include "ScriptedPresenter.h"

#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modGoURL.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "shell/MainHooks.h"
#include "shell/ShellPeriphery.h"
#include "shell/frmMain.h"
#include "shell/modCompileEnv.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QWidget>
#include <gtest/gtest.h>

using namespace shell;
using testsupport::presenter;

namespace {

class PeripheryWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = mainHooks();
        mainHooks() = MainHooks{};
        // Every rights check passes, so the tests can run menu items without a login or a rights
        // table.
        mainHooks().PassAuthority = [](const QString&, const QString&) { return true; };
        // Requests to start a program or page are only recorded, and each is reported as started.
        // The lambda holds this fixture's address, so TearDown has to remove it before the fixture
        // goes.
        launcher::setStandIn([this](const launcher::Request& r) {
            launches.append(r);
            return true;
        });
        // Runs after the hooks are emptied, so that nothing it sets there is wiped, and before the
        // window that the tests look at is built.
        InstallPeriphery();
        main = new frmMain;
        // TearDown deletes the window itself; if closing it deleted it too, it would be freed
        // twice.
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        main->resize(640, 480);
        main->show();
    }
    void TearDown() override
    {
        delete main;
        FreeMainBG();
        for (const char* n : {"frmAbout", "FrmSignInfo", "frmVelan119"}) winreg::unregisterFactory(QString::fromLatin1(n));
        launcher::setStandIn(nullptr);
        mainHooks() = saved;
    }
    MainHooks saved;
    QList<launcher::Request> launches;
    frmMain* main = nullptr;
};

TEST_F(PeripheryWiring, ItemsAreEnabled)
{
    for (const char* item : {"mnuAbout", "mnuSignInfo", "mnuHelp_QandA", "mnuHelpDeskSub", "mnuHelpDesk_ASCenter",
                             "mnuSupport", "mnuTool_bgsetup1", "mnuTool_bgsetup7"}) {
        SCOPED_TRACE(item);
        const QAction* a = main->menuAction(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
    }
}

TEST_F(PeripheryWiring, ClientAreaShowsTheShippedLogoTiled)
{
    // Lets the pending layout and resize events run, so the viewport has its final size before the
    // background is read.
    QApplication::processEvents();
    const QBrush b = main->mdiArea()->background();
    ASSERT_EQ(b.style(), Qt::TexturePattern);
    const QImage shown = b.textureImage().isNull() ? b.texture().toImage() : b.textureImage();
    // Drawn for the client area as laid out, not for its size before the layout.
    EXPECT_EQ(shown.size(), main->mdiArea()->viewport()->size());
    const QImage logo(DefaultMainBGPath());
    ASSERT_FALSE(logo.isNull());
    // The picture repeats from the top left corner.
    EXPECT_EQ(shown.pixel(5, 5), logo.pixel(5, 5));
    // One logo width further right the same pixel must come again: with a logo 200 pixels wide, x
    // = 205 equals x = 5. This needs a viewport wider than the logo by more than 5 pixels.
    EXPECT_EQ(shown.pixel(logo.width() + 5, 5), logo.pixel(5, 5));
}

TEST_F(PeripheryWiring, BackgroundMenuChangesTheLayout)
{
    main->RunMenuItem(QStringLiteral("mnuTool_bgsetup2"));
    EXPECT_EQ(settings::GetSetting(kMainBGApp, kMainBGSection, kMainBGLayoutKey), QStringLiteral("1"));
    main->RunMenuItem(QStringLiteral("mnuTool_bgsetup4"));
    EXPECT_EQ(settings::GetSetting(kMainBGApp, kMainBGSection, kMainBGPathKey, QStringLiteral("<none>")), QString());
}

TEST_F(PeripheryWiring, HelpDeskAndRemoteSupportItems)
{
    main->RunMenuItem(QStringLiteral("mnuHelpDeskSub"));
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("헬프데스크(") + QCoreApplication::applicationDirPath()
                                                   + QStringLiteral("/헬프데스크)를 찾을 수 없습니다.")))
        << presenter().last().text.toStdString();
    // The answer is queued before the item runs, because the box is answered while RunMenuItem is
    // still working. The presenter is not reset in between, so the box count goes on from 1 to 2.
    presenter().answer({msg::vbNo});
    main->RunMenuItem(QStringLiteral("mnuSupport"));
    ASSERT_EQ(presenter().boxes().size(), 2);
    EXPECT_EQ(presenter().last().text, QStringLiteral("원격지원서비스를 실행하시겠습니까?"));
    EXPECT_TRUE(launches.isEmpty());
    // Yes without a remote-support page configured says which setting to fill.
    presenter().answer({msg::vbYes});
    main->RunMenuItem(QStringLiteral("mnuSupport"));
    EXPECT_EQ(presenter().last().text, NotConfiguredText(QStringLiteral("원격지원 서비스"), QStringLiteral("RemoteSupport")));
    EXPECT_TRUE(launches.isEmpty());
}

TEST_F(PeripheryWiring, AfterSalesWindowOpensOnceLikeAChild)
{
    main->RunMenuItem(QStringLiteral("mnuHelpDesk_ASCenter"));
    QWidget* w = main->loadedWindow(QStringLiteral("frmVelan119"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("벨란119"));
    // A second run must find the open window: the same pointer shows that it was neither replaced
    // nor made twice.
    main->RunMenuItem(QStringLiteral("mnuHelpDesk_ASCenter"));
    EXPECT_EQ(main->loadedWindow(QStringLiteral("frmVelan119")), w);
    w->close();
}

} // namespace
