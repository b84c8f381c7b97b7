// The schedule book in the main window: the tools' real registration enables
// its menu item and toolbar button, the rights check guards it, one instance
// opens, and the window's reminder switch decides the next start's reminder.
#include "MainWindowFixture.h"

#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "tools/FrmTool_SCED.h"
#include "tools/ToolsWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiArea>
#include <QToolButton>

using namespace testsupport;

namespace {
// Reads the literal as UTF-8, which the Hangul texts need.
QString u(const char* s) { return QString::fromUtf8(s); }

class SchedWiringTest : public MainWindowDbTest {};
} // namespace

TEST_F(SchedWiringTest, RegistrationEnablesTheMenuItemAndToolbarButton)
{
    // The main window already exists here, so the item must change from disabled to enabled in
    // place, without the window being built again.
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuSchedule"))->isEnabled());
    tools::RegisterToolsWindows();
    EXPECT_TRUE(main().menuAction(QStringLiteral("mnuSchedule"))->isEnabled());
    EXPECT_TRUE(main().toolButton(11)->isEnabled());
}

TEST_F(SchedWiringTest, TheRightsCheckGuardsAndOneInstanceOpens)
{
    tools::RegisterToolsWindows();
    // This user has no row in priv_menu yet, so the command has to end with one box and no window.
    g_sUserCode = QStringLiteral("01");
    main().RunMenuItem(QStringLiteral("mnuSchedule"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, u("해당메뉴[스케줄] 사용권한이 없습니다."));
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmTool_SCED")), nullptr);

    // The menu id is looked up by name, so the test does not depend on its number. The right must
    // count at once, without a new login or main window.
    db.exec("INSERT INTO priv_menu (menuid, ucode) SELECT menuid, '01' FROM app_menu WHERE menuname = 'FRMTOOL_SCED'");
    main().RunToolButton(11);
    auto* w = qobject_cast<tools::FrmTool_SCED*>(main().loadedWindow(QStringLiteral("FrmTool_SCED")));
    ASSERT_NE(w, nullptr);
    // The window came from the toolbar; the menu must find that same instance and add no second
    // frame.
    main().RunMenuItem(QStringLiteral("mnuSchedule"));
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmTool_SCED")), w);
}

TEST_F(SchedWiringTest, UntickingTheReminderSwitchSilencesTheNextStart)
{
    // The day is fixed to the date of the row below, which does not repeat, so the reminder is
    // due. Silence at the end then comes from the switch and not from an empty day.
    TodayOverride day(QDate(2024, 4, 30));
    db.exec("INSERT INTO schedules (ocode, sdate, stime, `note`, cyclic) VALUES (1, '2024-04-30', '09:00', 'visit', 0)");
    tools::RegisterToolsWindows();
    g_sUserCode = QStringLiteral("00");
    main().RunMenuItem(QStringLiteral("mnuSchedule"));
    auto* w = qobject_cast<tools::FrmTool_SCED*>(main().loadedWindow(QStringLiteral("FrmTool_SCED")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    // click() flips the box, so the stored "0" also shows that it was ticked when the window
    // opened.
    w->chkShowmsg->click();
    EXPECT_EQ(cfg::Get(u(cfg::kSchedNotice)), u("0"));

    // A new main window stands for the next start. The presenter is emptied after it is made, so
    // only boxes from CheckSched count.
    recreateMain();
    presenter().reset();
    main().CheckSched();
    EXPECT_EQ(presenter().count(), 0);
}
