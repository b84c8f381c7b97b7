// The cash book in the main window: the real registration, and a window
// opened by name from another window landing inside the main window.
#include "MainWindowFixture.h"
#include "TestDb.h"

#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/FrmSlip_inout.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"

#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>
#include <QMdiSubWindow>

using namespace testsupport;

namespace {

class CashbookWiringTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        winreg::unregisterFactory(QStringLiteral("FrmRPT_cashbook"));
        winreg::unregisterFactory(QStringLiteral("FrmSlip_inout"));
        DBClose();
    }
    TestDb db{QString(), true};
};

} // namespace

TEST_F(CashbookWiringTest, TheReportOpensByNameAsOneChildAtTheTopCentre)
{
    cashbook::RegisterCashbookWindows();
    main().show();
    main().resize(1400, 1000);
    QWidget* w = FormFocus(QStringLiteral("FrmRPT_cashbook"));
    ASSERT_NE(qobject_cast<cashbook::FrmRPT_cashbook*>(w), nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr) << "opened inside the main window";
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
    const int inner = main().mdiArea()->viewport()->width();
    EXPECT_EQ(frame->geometry(), QRect((inner - TwipsToPx(11160)) / 2, 0, TwipsToPx(11160), TwipsToPx(9195)));

    EXPECT_EQ(FormFocus(QStringLiteral("FrmRPT_cashbook")), w);
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(presenter().count(), 0);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("FrmRPT_cashbook")));
}

TEST_F(CashbookWiringTest, TheCashBookMenuFollowsTheRegistrationAndItsRights)
{
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuCash"))->isEnabled());
    EXPECT_FALSE(main().toolButton(9)->isEnabled());
    cashbook::RegisterCashbookWindows();
    EXPECT_TRUE(main().menuAction(QStringLiteral("mnuCash"))->isEnabled());
    EXPECT_TRUE(main().toolButton(9)->isEnabled());

    shell::mainHooks().PassAuthority = &::PassAuthority;
    g_sUserCode = QStringLiteral("01");
    main().RunMenuItem(QStringLiteral("mnuCash"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("해당메뉴[경비 입출관리] 사용권한이 없습니다."));
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmSlip_inout")), nullptr);

    db.exec("INSERT INTO priv_menu (menuid, ucode) SELECT menuid, '01' FROM app_menu WHERE menuname = 'FRMSLIP_INOUT'");
    main().show();
    main().RunToolButton(9);
    auto* w = qobject_cast<cashbook::FrmSlip_inout*>(main().loadedWindow(QStringLiteral("FrmSlip_inout")));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
    main().RunMenuItem(QStringLiteral("mnuCash"));
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmSlip_inout")), w);
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);

    // "현황 (&L)" opens the report inside the main window, without a rights check.
    presenter().reset();
    w->btnList->click();
    QWidget* report = main().loadedWindow(QStringLiteral("FrmRPT_cashbook"));
    ASSERT_NE(qobject_cast<cashbook::FrmRPT_cashbook*>(report), nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(report->parentWidget()), nullptr);
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
    g_sUserCode = QStringLiteral("00");
}
