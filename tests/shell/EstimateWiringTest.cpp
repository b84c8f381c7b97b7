// The estimate window in the main window: the estimates' real registration
// enables its menu item and toolbar button, the rights check ("견적서 관리")
// guards it, one instance opens as a child window, and start window 1 opens it.
#include "MainWindowFixture.h"

#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "estimates/EstimateWindows.h"
#include "estimates/FrmEsti_sel.h"
#include "grid/Spread.h"
#include "estimates/FrmSlip_esti.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

using namespace testsupport;

namespace {

// Adds two helpers to the main-window fixture. Each test registers the estimate windows first,
// because their menu item stays disabled until then, and sets the user code before a command runs,
// because the rights check depends on it. Rows that a window is to show go into the database
// before the window is opened. The picture tests then let pending events run and save what the
// main window has drawn.
class EstimateWiringTest : public MainWindowDbTest {
protected:
    // The estimate window opened by the menu as the administrator, the main window at 1024 × 768.
    estimates::FrmSlip_esti* openEstimateWindow()
    {
        estimates::RegisterEstimateWindows();
        g_sUserCode = QStringLiteral("00");
        // Resizing comes before the window is opened, so that the child is placed in a main window
        // of the final size and the pictures come out alike.
        main().resize(1024, 768);
        main().RunMenuItem(QStringLiteral("mnuEstimate"));
        // Null when nothing was loaded under that name or the window is of another class, so
        // callers assert on it before using the pointer.
        return qobject_cast<estimates::FrmSlip_esti*>(main().loadedWindow(QStringLiteral("FrmSlip_esti")));
    }
    // A picture of the main window, kept in the build folder ("artifacts/<name>").
    void saveShot(const QString& name)
    {
        const QImage shot = main().grab().toImage();
        const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
        // QImage::save does not create directories, so the folder has to exist first; mkpath also
        // succeeds when it is already there.
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name));
    }
};
} // namespace

TEST_F(EstimateWiringTest, RegistrationEnablesTheMenuItemAndToolbarButtonAndTheRightsCheckGuardsThem)
{
    // Checked before registering, to show that the registration is what enables the item.
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuEstimate"))->isEnabled());
    estimates::RegisterEstimateWindows();
    QAction* item = main().menuAction(QStringLiteral("mnuEstimate"));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_TRUE(main().toolButton(5)->isEnabled());

    // User 01 has no right to this menu yet: the command must answer with the refusal and load
    // nothing.
    g_sUserCode = QStringLiteral("01");
    main().RunMenuItem(QStringLiteral("mnuEstimate"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("해당메뉴[견적서 관리] 사용권한이 없습니다."));
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmSlip_esti")), nullptr);

    // Grants the right by copying the menu's own id from app_menu, so no id is fixed here. The
    // next command must pass for the same user at once, without a new login.
    db.exec("INSERT INTO priv_menu (menuid, ucode) SELECT menuid, '01' FROM app_menu WHERE menuname = 'FRMSLIP_ESTI'");
    main().RunToolButton(5);
    auto* w = qobject_cast<estimates::FrmSlip_esti*>(main().loadedWindow(QStringLiteral("FrmSlip_esti")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
    // A second command, this time through the menu instead of the toolbar, must leave the single
    // child window in place.
    main().RunMenuItem(QStringLiteral("mnuEstimate"));
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
}

TEST_F(EstimateWiringTest, StartWindowOneIsTheEstimateWindow)
{
    estimates::RegisterEstimateWindows();
    g_sUserCode = QStringLiteral("00");
    // The setting is written before StartUp, which picks the window to open from it.
    cfg::Save(QString::fromUtf8(cfg::kStartForm), QStringLiteral("1"));
    main().StartUp();
    EXPECT_NE(main().loadedWindow(QStringLiteral("FrmSlip_esti")), nullptr);
}

// A picture of the window on a saved estimate, kept in the build folder
// ("artifacts/FrmSlip_esti.png") for people to look at.
TEST_F(EstimateWiringTest, ScreenshotOfASavedEstimate)
{
    db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, telno1, fax, part) "
                               "VALUES ('000001', '한빛상사', '한빛상사', '02-123-4567', '02-765-4321', 1)"));
    // The total agrees with the two detail lines below: 3 × 1200 = 3600, plus 1 × 2350, gives
    // 5950. The remark holds a line break, so the picture also shows text of two lines.
    db.execText(QStringLiteral(
        "INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, vattype, refer, validate, paytype, bigo) "
        "VALUES ('250314010001', 1, '000001', '2025-03-14', '2025-04-01', '공구 납품', 5950, 1, '김과장', '1개월', '현금', "
        "'납기 협의\r\n현장 인도')"));
    db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount) VALUES "
                               "('250314010001', 1, '000101', '볼트', 'M8', 'EA', 3, 1200, 3600), "
                               "('250314010001', 2, '000000', '시공비', '', '식', 1, 2350, 2350)"));
    estimates::FrmSlip_esti* w = openEstimateWindow();
    ASSERT_NE(w, nullptr);
    w->DispData(QStringLiteral("250314010001"));
    // Lets the pending layout and paint events run, so that the picture shows the loaded estimate.
    QApplication::processEvents();
    saveShot(QStringLiteral("FrmSlip_esti.png"));
}

// A picture of the search window over the estimate window ("artifacts/FrmEsti_sel.png").
TEST_F(EstimateWiringTest, ScreenshotOfTheSearchWindow)
{
    db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, part) VALUES ('000001', '한빛상사', '한빛상사', 1)"));
    // Codes are the date as yyMMdd, then 01, then a four-digit number: on 14 March 2025 the first
    // is 250314010001. The rows are dated today because the test enters no search period and still
    // expects both in the list.
    const QString prefix = Today().toString(QStringLiteral("yyMMdd")) + QStringLiteral("01");
    const QString date = Today().toString(QStringLiteral("yyyy-MM-dd"));
    db.execText(QStringLiteral("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, state) VALUES ('")
                + prefix + QStringLiteral("0001', 1, '000001', '") + date + QStringLiteral("', '', '공구 납품', 5950, 1), ('") + prefix
                + QStringLiteral("0002', 1, '000001', '") + date + QStringLiteral("', '', '배관 자재', 1200000, 2)"));
    // Gives every estimate in the table one detail line, without repeating the codes.
    db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pname) SELECT code, 1, '볼트' FROM estimate_m"));
    estimates::FrmSlip_esti* w = openEstimateWindow();
    ASSERT_NE(w, nullptr);
    w->btnFind->click();
    QApplication::processEvents();
    QWidget* sel = main().loadedWindow(QStringLiteral("FrmEsti_sel"));
    ASSERT_NE(sel, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(sel->parentWidget()), nullptr);
    // Both estimates are listed as soon as the window opens, and the grid has no spare row beyond
    // them.
    EXPECT_EQ(qobject_cast<estimates::FrmEsti_sel*>(sel)->list().maxRows(), 2);
    saveShot(QStringLiteral("FrmEsti_sel.png"));
}
