// The main window with the real office windows against the test server: a
// fresh database opens office 1 at start-up, toolbar button 1 opens it again,
// a save of the login office shows its name in the office panel, and the
// office list opens in the client area and keeps its place.
#include "MainWindowFixture.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRText.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "core/ui/WindowFactories.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/MasterDataWindows.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

using namespace testsupport;
using masterdata::FrmOffice_save;

namespace {

// Runs the real office windows in the main window and takes their factories out again afterwards,
// so that other tests find the registry as it was.
class OfficeWindowsInMainTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Taken before the base SetUp, so TearDown also removes whatever was registered between
        // here and the end of the test.
        before = winreg::registeredNames();
        MainWindowTest::SetUp();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
        cfg::Save(QString::fromUtf8(cfg::kStartForm), QStringLiteral("0"));
        masterdata::RegisterMasterDataWindows();
        // The office factories have just been added; the enabled state is worked out again so that
        // toolbar button 1 can be used.
        main().UpdateEnabled();
    }
    void TearDown() override
    {
        DBClose();
        MainWindowTest::TearDown();
        for (const QString& n : winreg::registeredNames())
            if (!before.contains(n, Qt::CaseInsensitive)) winreg::unregisterFactory(n);
    }
    // Finds the action by its toolIndex property. An action without the property reads as 0 and
    // never matches; null comes back when none has index 1, so the test asserts before it
    // triggers.
    QAction* button1()
    {
        for (QAction* a : main().toolbar()->actions())
            if (a->property("toolIndex").toInt() == 1) return a;
        return nullptr;
    }
    QStringList before;
    TestDb db{QString(), true};
};

} // namespace

TEST_F(OfficeWindowsInMainTest, AFreshDatabaseOpensOfficeOneInEditModeAtStartUp)
{
    // The login office is the one being edited, which is why its saved name has to appear in the
    // panel of the main window.
    g_nOfficeCode = 1;
    // The first function opens the modal window, the second works on it while it is open. The
    // checks on its fields therefore stand inside the second function.
    withModal<FrmOffice_save>([this] { main().StartUp(); }, [](FrmOffice_save* w) {
        EXPECT_EQ(w->Mode(), 2);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("사업장(사용자) - 『수정』"));
        EXPECT_EQ(w->field(0)->Text(), QStringLiteral("1"));
        // The code identifies the row being edited, so it is shown but cannot be changed.
        EXPECT_TRUE(w->field(0)->Locked());
        EXPECT_EQ(w->field(1)->Text(), QStringLiteral("벨란Soft(본사)"));
        // The ampersand has to reach both the table and the panel as typed, although Qt widgets
        // often read it as a shortcut mark.
        w->field(1)->setText(QStringLiteral("A&B 상사"));
        w->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    });
    EXPECT_EQ(db.value("SELECT compname FROM office WHERE code = 1"), QStringLiteral("A&B 상사"));
    EXPECT_EQ(main().userNamePanel()->text(), QStringLiteral("A&B 상사"));

    // With a real name the next start opens nothing; the toolbar button opens it.
    main().StartUp();
    ASSERT_NE(button1(), nullptr);
    EXPECT_TRUE(button1()->isEnabled());
    withModal<FrmOffice_save>([this] { button1()->trigger(); }, [](FrmOffice_save* w) {
        EXPECT_EQ(w->field(1)->Text(), QStringLiteral("A&B 상사"));
        w->reject();
    });
}

TEST_F(OfficeWindowsInMainTest, TheOfficeListOpensCentredAtTheTopOfTheClientAreaAndKeepsItsPlace)
{
    db.execText(QStringLiteral("UPDATE office SET compname = '한빛상사(본사)', compsn = '123-45-67890', ceoname = '홍길동', "
                               "telno1 = '02-123-4567', addr1 = '서울 중구 세종대로', addr2 = '110' WHERE code = 1"));
    // With the updated office 1 these make the three rows expected in the grid; the third has only
    // a name, which covers empty columns.
    db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn, ceoname, hpno, addr1, bigo) VALUES "
                               "(2, '한빛상사(부산지점)', '234-56-78901', '김영희', '010-2345-6789', '부산 해운대구', '지점'), "
                               "(3, 'A&B 무역', '', '', '', '', '')"));
    main().resize(1400, 900);
    main().RunMenuItem(QStringLiteral("mnuUser"));
    // Lets pending layout and show events run before the frame is measured.
    QApplication::processEvents();
    EXPECT_TRUE(log.contains(QStringLiteral("rights FrmOffice_admin/사업장(지점) 관리")));
    QWidget* w = forms::find(QStringLiteral("FrmOffice_admin"));
    ASSERT_NE(w, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The expected size is given in twips; at 15 twips to a pixel it is 739 by 605.
    EXPECT_EQ(frame->size(), QSize(TwipsToPx(11085), TwipsToPx(9075)));
    // Centred across the viewport of the client area, not across the main window, and flush with
    // its top.
    EXPECT_EQ(frame->pos(), QPoint((frame->mdiArea()->viewport()->width() - frame->width()) / 2, 0));
    auto* grid = w->findChild<SpreadView*>(QStringLiteral("spList"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spread().maxRows(), 3);

    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    // QPixmap::save does not create folders, so the path has to exist first.
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/FrmOffice_admin.png")));

    // Moved, closed and opened again: where it was left.
    frame->move(frame->x() + 40, 30);
    const QPoint left = frame->pos();
    w->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    // A widget closed with deferred deletion lives until that event is delivered, and
    // processEvents alone need not deliver it. Sending it here makes sure the second command
    // builds a new window instead of finding the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::find(QStringLiteral("FrmOffice_admin")), nullptr);
    main().RunMenuItem(QStringLiteral("mnuUser"));
    QApplication::processEvents();
    // The earlier pointers to the window and its frame are dead by now, so the window is looked up
    // again.
    w = forms::find(QStringLiteral("FrmOffice_admin"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->pos(), left);
}
