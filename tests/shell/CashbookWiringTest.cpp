// The cash book in the main window: the real registration, a window opened
// by name from another window landing inside the main window, and the main
// window's commands given while the user is in the cash book's period: over
// a date the box refuses they keep the user there, and once they have run
// the keyboard is where the user was.
#include "CommandPress.h"
#include "MainWindowFixture.h"
#include "RefusedDates.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/FrmSlip_inout.h"
#include "controls/DateBox.h"
#include "controls/ZRTerm.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "core/text/Today.h"
#include "core/ui/Twips.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QMdiSubWindow>
#include <functional>
#include <ostream>
#include <string>

using namespace testsupport;

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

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

namespace {

// The cash book open in the main window beside a stand-in estimate window,
// the cash book in front; the statement window's stand-in not open yet.
class CashbookInMainTest : public CashbookWiringTest {
protected:
    void SetUp() override
    {
        CashbookWiringTest::SetUp();
        cashbook::RegisterCashbookWindows();
        registerWindow(QStringLiteral("FrmSlip_sale"));
        registerWindow(QStringLiteral("FrmSlip_esti"));
        registerWindow(QStringLiteral("frmAbout"), true);
        main().resize(1200, 900);
        showActive(&main());
    }

    cashbook::FrmSlip_inout& openCashBook()
    {
        main().RunMenuItem(QStringLiteral("mnuEstimate"));
        main().RunMenuItem(QStringLiteral("mnuCash"));
        settle();
        auto* w = qobject_cast<cashbook::FrmSlip_inout*>(main().loadedWindow(QStringLiteral("FrmSlip_inout")));
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(QStringLiteral("FrmSlip_inout")));
        log.clear();
        return *w;
    }
    QMdiSubWindow* frameOf(const QString& name)
    {
        QWidget* w = main().loadedWindow(name);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    // Picks the Window menu's entry of the window named, as the menu lists it.
    void pickWindowEntry(const QString& name)
    {
        auto* menu = main().findChild<QMenu*>(QStringLiteral("mnu_window"));
        emit menu->aboutToShow();
        const QString title = frameOf(name)->windowTitle();
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->property("windowEntry").toBool() && a->text().endsWith(QLatin1Char(' ') + title)) entry = a;
        ASSERT_NE(entry, nullptr) << name.toStdString();
        entry->trigger();
    }
    // Picks the item from its menu bar menu, as the user does: the menu pops
    // up (taking the keyboard for a while), the item is clicked.
    void pickMenuItem(const char* menuName, const char* itemName)
    {
        auto* menu = main().findChild<QMenu*>(QString::fromLatin1(menuName));
        QAction* item = main().menuAction(QString::fromLatin1(itemName));
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(item, nullptr);
        menu->popup(main().mapToGlobal(QPoint(100, 30)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
};

} // namespace

// A command of the main window given while the cash book's period holds a
// date its box refuses (either box): the statement window by its toolbar
// button (a click and a press and then the release, as QTest and as the
// desktop deliver them), its key and its menu item, and the Window menu's
// entry of another window. As with a click on the other window's frame, the
// date message comes once, nothing else opens or comes forward, and the
// user stays in the box with the date as typed; F5 there is refused again.
// The date corrected, the same command does what it does.
TEST_F(CashbookInMainTest, AMainWindowCommandOverARefusedDateKeepsTheUserInTheBox)
{
    const TodayOverride today(QDate(2024, 3, 20));
    const auto toolbar = [this](std::function<void(QToolButton*)> give) {
        return [this, give] { give(main().toolButton(6)); };
    };
    const struct {
        const char* name;
        std::function<void()> give;
        const char* opens;   // the window that comes forward once the date is mended
    } commands[] = {
        {"명세서 clicked", toolbar([](QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }), "FrmSlip_sale"},
        {"명세서 pressed, then released", toolbar([](QToolButton* b) { pressThenRelease(b); }), "FrmSlip_sale"},
        {"명세서 clicked on the desktop", toolbar([](QToolButton* b) { desktopClick(b); }), "FrmSlip_sale"},
        {"명세서 pressed, then released on the desktop", toolbar([](QToolButton* b) { desktopPressThenRelease(b); }),
         "FrmSlip_sale"},
        {"Ctrl+G", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier); }, "FrmSlip_sale"},
        {"the menu item", [this] { pickMenuItem("mnuSaleRoot", "mnuSpecification"); }, "FrmSlip_sale"},
        {"the Window menu's entry of the estimate window", [this] { pickWindowEntry(QStringLiteral("FrmSlip_esti")); },
         "FrmSlip_esti"},
        {"a click on the estimate window's frame",
         [this] {
             QMdiSubWindow* frame = frameOf(QStringLiteral("FrmSlip_esti"));
             desktopClick(frame, QPoint(frame->width() / 2, 8));
         },
         "FrmSlip_esti"},
    };
    const char* mended[] = {"20240301", "20240331"};
    for (const auto& c : commands)
        for (int b = 0; b < 2; ++b) {
            SCOPED_TRACE(std::string(c.name) + (b ? " / the end box" : " / the start box"));
            cashbook::FrmSlip_inout& w = openCashBook();
            QMdiSubWindow* cashFrame = frameOf(QStringLiteral("FrmSlip_inout"));
            DateBox* box = w.hmDate->box(b);
            ASSERT_NO_FATAL_FAILURE(typeDate(box, "20241345", "2024-13-45"));
            presenter().reset();
            c.give();
            settle();
            expectDateRefused(box, QStringLiteral("2024-13-45"));
            EXPECT_EQ(main().mdiArea()->activeSubWindow(), cashFrame);
            EXPECT_EQ(log, QStringList());
            // F5 there: refused again, nothing read.
            presenter().reset();
            expectNothingSent([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); });
            expectDateRefused(box, QStringLiteral("2024-13-45"));

            // Mended where the focus stayed, the same command runs.
            typeOver(box, QString::fromLatin1(mended[b]));
            presenter().reset();
            c.give();
            settle();
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
            const QString opens = QString::fromLatin1(c.opens);
            const QStringList opened{QStringLiteral("rights FrmSlip_sale/거래명세표 발행"), QStringLiteral("open FrmSlip_sale")};
            EXPECT_EQ(log, opens == QStringLiteral("FrmSlip_sale") ? opened : QStringList());
            ASSERT_NE(frameOf(opens), nullptr);
            EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(opens));
            main().UnloadFormsExcept(QStringLiteral("frmMain"));
            settle();
        }
}

// A command of the main window that runs and leaves the cash book where it
// is (a modal window shown and closed, a program started, the cash book's
// own item or entry while it is in front), or that brings the cash book back
// in front of another window: the keyboard is in the box the user was in,
// the caret where it was, and the next key typed goes there.
TEST_F(CashbookInMainTest, AMainWindowCommandThatRanLeavesTheKeyboardInTheCashBooksBox)
{
    const TodayOverride today(QDate(2024, 3, 20));
    const struct {
        const char* name;
        std::function<void()> before;   // where the user went first (nowhere when empty)
        std::function<void()> give;
        QStringList log;                // what the command did
    } commands[] = {
        {"the about window from its menu", {}, [this] { pickMenuItem("mnuHelp", "mnuAbout"); },
         {QStringLiteral("open frmAbout")}},
        {"계산기 clicked on the desktop", {}, [this] { desktopClick(main().toolButton(15)); }, {}},
        {"F1", {}, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); }, {QStringLiteral("help desk")}},
        {"the cash book's own menu item", {}, [this] { pickMenuItem("mnuETCRoot", "mnuCash"); },
         {QStringLiteral("rights FrmSlip_inout/경비 입출관리")}},
        {"경비관리 clicked on the desktop", {}, [this] { desktopClick(main().toolButton(9)); },
         {QStringLiteral("rights FrmSlip_inout/경비 입출관리")}},
        {"the cash book's own entry of the Window menu", {}, [this] { pickWindowEntry(QStringLiteral("FrmSlip_inout")); }, {}},
        {"경비관리 clicked on the desktop, the estimate window in front",
         [this] { pickWindowEntry(QStringLiteral("FrmSlip_esti")); }, [this] { desktopClick(main().toolButton(9)); },
         {QStringLiteral("rights FrmSlip_inout/경비 입출관리")}},
        {"the cash book's entry of the Window menu, the estimate window in front",
         [this] { pickWindowEntry(QStringLiteral("FrmSlip_esti")); },
         [this] { pickWindowEntry(QStringLiteral("FrmSlip_inout")); }, {}},
        {"a click on the cash book's frame, the estimate window in front",
         [this] { pickWindowEntry(QStringLiteral("FrmSlip_esti")); },
         [this] {
             QMdiSubWindow* frame = frameOf(QStringLiteral("FrmSlip_inout"));
             desktopClick(frame, QPoint(frame->width() / 2, 8));
         },
         {}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        cashbook::FrmSlip_inout& w = openCashBook();
        DateBox* box = w.hmDate->box(0);
        ASSERT_NO_FATAL_FAILURE(typeDate(box, "20240305", "2024-03-05"));
        box->setCursorPosition(5);
        if (c.before) {
            c.before();
            settle();
            ASSERT_NE(main().mdiArea()->activeSubWindow(), frameOf(QStringLiteral("FrmSlip_inout")));
            log.clear();
        }
        presenter().reset();
        c.give();
        settle();
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(QStringLiteral("FrmSlip_inout")));
        // The main window's own focus (a modal window closed, the desktop
        // gives the activation back a moment later).
        EXPECT_EQ(main().focusWidget(), box);
        showActive(&main());
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->cursorPosition(), 5);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("04"));
        EXPECT_EQ(box->displayText(), QStringLiteral("2024-04-05"));
        main().UnloadFormsExcept(QStringLiteral("frmMain"));
        settle();
    }
}

// Back in the cash book from the estimate window by a click into another of
// its boxes: the keyboard is in the box clicked, where the user put it.
TEST_F(CashbookInMainTest, AClickIntoAnotherBoxOfTheCashBookKeepsTheKeyboardThere)
{
    const TodayOverride today(QDate(2024, 3, 20));
    cashbook::FrmSlip_inout& w = openCashBook();
    ASSERT_NO_FATAL_FAILURE(typeDate(w.hmDate->box(0), "20240305", "2024-03-05"));
    pickWindowEntry(QStringLiteral("FrmSlip_esti"));
    settle();
    ASSERT_EQ(main().mdiArea()->activeSubWindow(), frameOf(QStringLiteral("FrmSlip_esti")));
    DateBox* end = w.hmDate->box(1);
    presenter().reset();
    desktopClick(end, QPoint(4, end->height() / 2));
    settle();
    EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(QStringLiteral("FrmSlip_inout")));
    EXPECT_EQ(QApplication::focusWidget(), end);
    EXPECT_EQ(w.hmDate->box(0)->displayText(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(presenter().texts(), QStringList());
}
