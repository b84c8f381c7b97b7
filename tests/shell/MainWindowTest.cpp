// The main window's own parts: status bar, office panel, closing, start window.
#include "MainWindowFixture.h"

#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "shell/MenuTable.h"

#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace testsupport;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}

TEST_F(MainWindowTest, NineStatusPanelsInOrder)
{
    // SetUp built its window under the real date, so the window is created again while the
    // override is in force. Panels 1 and 2 must then show 2024-03-18 and its weekday.
    TodayOverride day(QDate(2024, 3, 18));   // a Monday
    recreateMain();
    for (int i = 1; i <= 9; ++i)
        ASSERT_NE(main().findChild<QLabel*>(QStringLiteral("StatusBar1_Panel_%1").arg(i)), nullptr) << i;
    EXPECT_EQ(main().statusPanel(1)->text(), QStringLiteral("2024-03-18"));
    EXPECT_EQ(main().statusPanel(2)->text(), u("월"));
    EXPECT_FALSE(main().statusPanel(3)->text().isEmpty());
    EXPECT_EQ(main().statusPanel(4)->text(), QStringLiteral("DB: db.local"));
    EXPECT_EQ(main().statusPanel(5)->text(), QStringLiteral("taxuser"));
    EXPECT_EQ(main().statusPanel(6)->text(), QStringLiteral("01"));
    EXPECT_EQ(main().statusPanel(7)->text(), QStringLiteral("KIM"));
    EXPECT_EQ(main().statusPanel(8)->text(), u("김철수"));
    EXPECT_EQ(main().statusPanel(9)->text(), QString());
    EXPECT_EQ(main().statusBar()->objectName(), QStringLiteral("StatusBar1"));
}

TEST_F(MainWindowTest, WeekdayIsKoreanWhateverTheLocale)
{
    // A default-constructed QLocale is a copy of the current default. It is put back at the end,
    // because the default is global and would otherwise reach later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const char* days[] = {"월", "화", "수", "목", "금", "토", "일"};
    // Starting from Monday 2024-03-18, i = 0 to 6 runs to Sunday 2024-03-24 and so meets each
    // weekday once.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shell::frmMain::WeekdayText(QDate(2024, 3, 18).addDays(i)), u(days[i]));
    QLocale::setDefault(saved);
}

TEST_F(MainWindowTest, OfficeNameShowsAmpersandsAsTyped)
{
    // The name must be set before the window is created again, since the window from SetUp was
    // built with the other office name.
    g_sOfficeName = QStringLiteral("A&B 상사");
    recreateMain();
    QLabel* pnl = main().findChild<QLabel*>(QStringLiteral("pnlUserName"));
    ASSERT_NE(pnl, nullptr);
    EXPECT_EQ(pnl->parentWidget(), main().toolbar());
    EXPECT_EQ(pnl->text(), u("A&B 상사"));
    // The panel stays at the toolbar's right end after a resize, and after a restore.
    for (int width : {1600, 1900}) {
        main().resize(width, 700);
        // Lets the pending resize and layout events run before the geometry is read; the panel may
        // end at most 12 pixels short of the toolbar's width.
        QApplication::processEvents();
        EXPECT_LE(main().toolbar()->width() - pnl->geometry().right(), 12) << main().toolbar()->width() << " " << pnl->geometry().right();
    }
}

TEST_F(MainWindowTest, CloseAsksAndNoKeepsEveryWindow)
{
    registerAllWindows();
    main().RunMenuItem(QStringLiteral("mnuTax"));
    // Keeps the object alive even if the close should go through, so the checks below would fail
    // instead of reading a deleted window.
    main().setAttribute(Qt::WA_DeleteOnClose, false);
    presenter().answer({msg::vbNo});
    // QWidget::close() returns false when the close event was ignored, which is how the answer No
    // shows here.
    EXPECT_FALSE(main().close());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, u("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(presenter().last().title, u("프로그램 종료"));
    EXPECT_EQ(msg::buttonsOf(presenter().last().style), msg::vbYesNo);
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton1);
    EXPECT_NE(main().loadedWindow(QStringLiteral("FrmSlip_tax")), nullptr);
    EXPECT_TRUE(main().isVisible());
}

TEST_F(MainWindowTest, ShutDownUnloadsThenFreesTheBackgroundThenSnapshotsThenReleases)
{
    registerAllWindows();
    auto& h = shell::mainHooks();
    h.FreeMainBG = [this](shell::frmMain&) { log.append(QStringLiteral("free background")); };
    h.RegBackUP = [this] { log.append(QStringLiteral("snapshot")); };
    h.DestroyApp = [this] { log.append(QStringLiteral("destroy")); };
    main().RunMenuItem(QStringLiteral("mnuCash"));
    // Drops the lines from opening the cash window, so the comparison below covers the shutdown
    // alone.
    log.clear();
    presenter().answer({msg::vbYes});
    main().RunMenuItem(QStringLiteral("mnuExit"));   // the window deletes itself on close
    // Delete-on-close only queues the deletion, and no event loop runs here to carry it out, so it
    // is sent by hand. m_main is a QPointer and turns null once the window is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(log, (QStringList{QStringLiteral("close FrmSlip_inout"), QStringLiteral("free background"),
                                QStringLiteral("snapshot"), QStringLiteral("destroy")}));
    EXPECT_TRUE(m_main.isNull());
}

TEST_F(MainWindowTest, StartWindowFollowsTheSetting)
{
    registerAllWindows();
    // Pairs of setting value and expected log line, where "" means that nothing opens. The nullptr
    // case must stay first: it saves no setting, and no later round removes the one saved before
    // it. A missing value opens the tax window, while "x", which has no leading number, opens
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "open FrmSlip_tax"}, {"1", "open FrmSlip_esti"}, {"2", "open FrmSlip_sale"},
        {"3", "open FrmSlip_tax"}, {"0", ""}, {"7", ""}, {"x", ""},
        {" 2", "open FrmSlip_sale"}, {"1.0", "open FrmSlip_esti"}, {"3번", "open FrmSlip_tax"},   // leading numbers
    };
    for (const auto& [value, opens] : cases) {
        SCOPED_TRACE(value ? value : "missing");
        if (value) cfg::Save(u(cfg::kStartForm), u(value));
        // Unloads the window of the round before. One that is still loaded would be raised without
        // a new "open" line, and the round would fail.
        main().UnloadFormsExcept(QStringLiteral("frmMain"));
        log.clear();
        main().StartUp();
        // The filter leaves out the rights lines, which this test does not compare. *opens is the
        // first character, so an empty text asks for an empty list.
        EXPECT_EQ(log.filter(QStringLiteral("open ")), *opens ? QStringList{u(opens)} : QStringList{});
    }
    // A refused start window leaves the main window empty.
    main().UnloadFormsExcept(QStringLiteral("frmMain"));
    cfg::Save(u(cfg::kStartForm), QStringLiteral("3"));
    refused = {QStringLiteral("FrmSlip_tax")};
    log.clear();
    main().StartUp();
    EXPECT_TRUE(log.filter(QStringLiteral("open ")).isEmpty());
    EXPECT_TRUE(main().mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, CaptionNamesCompanyProductAndVersion)
{
    // The shipped defaults name no home page, so the caption ends with the version.
    EXPECT_EQ(main().windowTitle(), u("벨란Soft 타리계산서CS Ver.5.0.0"));
    EXPECT_EQ(main().objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(main().toolbar()->objectName(), QStringLiteral("Toolbar1"));
}

TEST_F(MainWindowTest, ToolbarPicturesAreOneSetOfOneSizeShippedWithTheProgram)
{
    // Each button shows the picture of its image-list entry, compiled into the
    // program, so the desktop's icon theme plays no part.
    QSet<QByteArray> pictures;
    for (const auto& b : shell::toolButtons()) {
        SCOPED_TRACE(b.index);
        const QString file = QStringLiteral(":/toolbar/%1.png").arg(b.image);
        const QImage img(file);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(48, 48));
        const QToolButton* button = main().toolButton(b.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->iconSize(), QSize(32, 32));
        // The icon must hold the 48x48 picture and no other size; the button scales it down to its
        // 32x32 icon size.
        EXPECT_EQ(button->icon().availableSizes(), QList<QSize>{QSize(48, 48)});
        // The pixels are copied into the set, so equal pictures count once even when their file
        // names differ, and the copy outlives img.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    // Only the two e-invoice buttons share a picture.
    EXPECT_EQ(pictures.size(), int(shell::toolButtons().size()) - 1);
}
