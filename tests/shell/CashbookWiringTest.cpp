// The cash book in the main window: the real registration, and a window
// opened by name from another window landing inside the main window.
#include "MainWindowFixture.h"
#include "TestDb.h"

#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_cashbook.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"

#include <QMdiArea>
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
