// The menu and toolbar commands, driven through the main window's actions.
#include "MainWindowFixture.h"
#include "ShippedDefaults.h"

#include "core/ui/modGoURL.h"

#include "shell/MenuTable.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace testsupport;

namespace {

// One row of the table below: what a menu item must write to the log when run with one other
// window open. The first test builds its expected log from these fields.
struct Expected {
    const char* item;
    const char* rightsWindow;   // "" = no check
    // Passed to the rights check together with the window name and logged after the slash.
    const char* rightsCaption;
    // True when the item unloads the other windows between its passed rights check and its own
    // opening.
    bool closeOthers;
    const char* opens;          // log line after the check, "" when nothing opens
};

// Every item with its rights pair as the menus must carry it.
const Expected kItems[] = {
    {"mnuUser", "FrmOffice_admin", "사업장(지점) 관리", true, "open FrmOffice_admin"},
    {"mnuLoginPwd", "FrmLoginPwd", "로그인 암호변경", false, "open FrmLoginPwd"},
    {"mnuBuyer", "FrmCust_admin", "거래처 관리", false, "open FrmCust_admin"},
    {"mnuProduct", "FrmProd_admin", "품목 관리", false, "open FrmProd_admin"},
    {"mnuNetWorkSetUp", "", "", false, ""},
    {"mnuOptions", "frmOptions", "환경설정창", false, "open frmOptions"},
    {"mnuEstimate", "FrmSlip_esti", "견적서 관리", false, "open FrmSlip_esti"},
    {"mnuSpecification", "FrmSlip_sale", "거래명세표 발행", false, "open FrmSlip_sale"},
    {"mnuTax", "FrmSlip_tax", "세금계산서 발행", false, "open FrmSlip_tax"},
    {"mnuTaxTot", "FrmTax_tot", "계산서 합계표", false, "open FrmTax_tot"},
    {"mnuSaleRoot_TaxAmount", "", "", false, "open FrmTax_Amount"},
    {"mnuCash", "FrmSlip_inout", "경비 입출관리", false, "open FrmSlip_inout"},
    {"mnuSMS", "FrmTool_SMS", "문자/팩스 전송", false, "open FrmTool_SMS"},
    {"mnuSchedule", "FrmTool_SCED", "스케줄", false, "open FrmTool_SCED"},
    {"mnuDataBackup", "", "", false, ""},   // no command: disabled, nothing runs
    {"mnuTool_ClearAll", "FrmTool_ClearAll", "작업전표 삭제", true, "open FrmTool_ClearAll"},
    {"mnuImpOldVer", "FrmImpOldVer", "구버전 데이터 가져오기", true, "open FrmImpOldVer"},
    {"mnuTool_bgsetup1", "", "", false, "background 1"},
    {"mnuTool_bgsetup7", "", "", false, "background 7"},
    {"mnuSupport", "", "", false, "remote support"},
    {"mnuSignInfo", "", "", false, "open FrmSignInfo"},
    {"mnuHelp_QandA", "", "", false, "q and a"},
    {"mnuAbout", "", "", false, "open frmAbout"},
    {"mnuHelpDeskSub", "", "", false, "help desk"},
    {"mnuHelpDesk_ASCenter", "", "", false, "open frmVelan119"},
    {"mnuProposal", "", "", false, "open FrmSkill"},
};

// The caption of every item, with its blanks.
const std::pair<const char*, const char*> kCaptions[] = {
    {"mnuUser", "사용자   정보 관리(&F)"}, {"mnuLoginPwd", "로그인   암호 변경(&P)"},
    {"mnuBuyer", "거래처         관리(&C)"}, {"mnuProduct", "상   품         관리(&P)"},
    {"mnuNetWorkSetUp", "네트워크      설정(&N)"}, {"mnuOptions", "환   경         설정(&O)"},
    {"mnuBase_Exit", "종료(&X)"}, {"mnuEstimate", "견적서       발행(&E)"},
    {"mnuSpecification", "거래명세표 발행(&F)"}, {"mnuTax", "세금계산서 발행(&T)"},
    {"mnuTaxTot", "세금계산서 합계표"}, {"mnuSaleRoot_TaxAmount", "계산서발행 집계"},
    {"mnuCash", "경비          입출관리(&C)"}, {"mnuSMS", "문자/팩스  전송(&S)"},
    {"mnuSchedule", "스케줄       관리"}, {"mnuDataBackup", "데이터       백업(&B)"},
    {"mnuTool_ClearAll", "작업전표    삭제"}, {"mnuTool_Calc", "계산기"},
    {"mnuImpOldVer", "구버전 데이터 가져오기"}, {"mnuTool_bgsetup1", "Logo 타일형 배치"},
    {"mnuTool_bgsetup2", "Logo 가운데 배치"}, {"mnuTool_bgsetup3", "Logo 이미지 변경"},
    {"mnuTool_bgsetup4", "Logo 없애기"}, {"mnuTool_bgsetup5", "Logo 기본 이미지"},
    {"mnuTool_bgsetup6", "배경색 변경"}, {"mnuTool_bgsetup7", "기본 배경색"},
    {"mnuReInstall", "최신버전   업데이트"}, {"mnuSupport", " 원격지원(&E) "},
    {"mnuAllWinClose", "모든 창 닫기(&C)"}, {"mnuPaperOrder", " 용지주문(&O) "},
    {"mnuSignInfo", "도장인쇄    방법"}, {"mnuHelp_QandA", "자주하는 질문"},
    {"mnuAbout", "프로그램    안내(&G)"}, {"mnuHelpDeskSub", "헬프데스크 실행"},
    {"mnuHelpDesk_ASCenter", "A/S센타"}, {"mnuHelpDesk_SOS", "문제해결(Q)"},
    {"mnuProposal", "개선건의(&R)"}, {"mnu_MSN", "메신저"}, {"mnuExit", " 종료(&X) "},
};

// Reads the literal as UTF-8, so the Korean texts compare equal to the window's own strings.
QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Runs each row of kItems against a window that already has one child open and compares the
// complete log, so a missing, extra or misplaced step fails. The second loop covers the menu items
// that have no row.
TEST_F(MainWindowTest, EveryItemCarriesItsRightsPairAndClosesOthersOnlyAfterThePassedCheck)
{
    registerAllWindows();
    for (const Expected& e : kItems) {
        SCOPED_TRACE(e.item);
        // One open child window, so the close-others step shows in the log.
        main().RunMenuItem(QStringLiteral("mnuProposal"));
        // Forgets the opening of the extra child, so the log starts with the item under test.
        log.clear();
        main().RunMenuItem(u(e.item));
        QStringList want;
        // The lines are added in the order the steps must happen: check, close, open. For mnuUser
        // that gives the rights line for FrmOffice_admin, then "close FrmSkill", then "open
        // FrmOffice_admin".
        if (*e.rightsWindow) want << QStringLiteral("rights %1/%2").arg(u(e.rightsWindow), u(e.rightsCaption));
        if (e.closeOthers) want << QStringLiteral("close FrmSkill");
        // mnuProposal picks the window that is already open. It is raised instead of created
        // again, so no second "open" line is expected.
        if (*e.opens && !(u(e.opens) == QStringLiteral("open FrmSkill"))) want << u(e.opens);
        EXPECT_EQ(log, want);
        // Starts the next round without leftovers. A window still open would add its own "close"
        // line when an item such as mnuTool_ClearAll closes the others.
        main().UnloadFormsExcept(QStringLiteral("frmMain"));
    }
    // Items without an expectation here must not check rights either.
    for (const auto& it : shell::menuItems()) {
        const bool listed = std::any_of(std::begin(kItems), std::end(kItems),
                                        [&](const Expected& e) { return u(e.item) == u(it.name); });
        // A new item with a rights window therefore fails here until it gets a row in kItems.
        if (!listed) EXPECT_STREQ(it.rightsWindow, "") << it.name;
    }
}

// Compares captions, shortcuts and the order of the menu bar with the lists written out here, so a
// change in the menu table has to be made in both places.
TEST_F(MainWindowTest, CaptionsAndShortcutsOfTheMenus)
{
    for (const auto& [name, caption] : kCaptions) {
        SCOPED_TRACE(name);
        QAction* a = main().menuAction(u(name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), u(caption));
    }
    // The loop above finds only captions that are wrong or belong to no item. The equal counts
    // also catch an item added to the menu table without a caption here.
    EXPECT_EQ(std::size(kCaptions), shell::menuItems().size());

    const std::pair<const char*, const char*> keys[] = {
        {"mnuEstimate", "Ctrl+E"}, {"mnuSpecification", "Ctrl+G"}, {"mnuTax", "Ctrl+T"},
        {"mnuTaxTot", "Ctrl+M"}, {"mnuHelpDeskSub", "F1"}, {"mnuHelp_QandA", "Ctrl+F11"},
    };
    for (const auto& it : shell::menuItems()) {
        SCOPED_TRACE(it.name);
        // Stays empty for an item that is not in keys, and an empty text gives an empty key
        // sequence. The comparison below thus also checks that no other item has a shortcut.
        QString want;
        for (const auto& [n, k] : keys)
            if (u(n) == u(it.name)) want = u(k);
        EXPECT_EQ(main().menuAction(u(it.name))->shortcut(), QKeySequence(want));
        // The menu shows the shortcut beside the caption: a key the caption
        // names itself ("(F11)") must be that shortcut, or the menu shows two.
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("\\(((?:Ctrl\\+|Shift\\+|Alt\\+)*F\\d+)\\)")).match(u(it.caption));
        // The pattern accepts a function key in brackets, with or without modifiers: "(Ctrl+F11)"
        // yields Ctrl+F11, while a mnemonic such as "(&F)" has no digit and is passed over.
        if (named.hasMatch()) EXPECT_EQ(QKeySequence(named.captured(1)), QKeySequence(want)) << it.caption;
    }

    // The menu titles of the menu bar, in order.
    QStringList titles;
    // Name and text are joined, so one list comparison checks both along with the order.
    for (QAction* a : main().menuBar()->actions()) titles << a->objectName() + QLatin1Char('=') + a->text();
    // The bar mixes menus with plain items: mnuSupport, mnuPaperOrder, mnuHelpDesk_SOS,
    // mnuProposal, mnu_MSN and mnuExit also have a caption in kCaptions and run directly from the
    // bar.
    EXPECT_EQ(titles, (QStringList{
        u("mnuBase= 기초등록(&B) "), u("mnuSaleRoot= 업무관리(&P) "), u("mnuETCRoot= 보조관리(&T) "),
        u("mnuSupport= 원격지원(&E) "), u("mnu_window= 창(&W) "), u("mnuPaperOrder= 용지주문(&O) "),
        u("mnuHelp= 도움말(&H) "), u("mnuHelpDesk=헬프데스크(&H)"), u("mnuHelpDesk_SOS=문제해결(Q)"),
        u("mnuProposal=개선건의(&R)"), u("mnu_MSN=메신저"), u("mnuExit= 종료(&X) ")}));
    // This is a submenu and so not among the bar's own entries; findChild searches the whole tree
    // below the main window.
    QMenu* bg = main().findChild<QMenu*>(QStringLiteral("mnuTool_bgsetup_root"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->title(), u("바탕화면 설정"));
}

// Sends real key presses, so it also covers the way from the shortcut to the command, which
// RunMenuItem would skip.
TEST_F(MainWindowTest, ShortcutKeysRunTheirItems)
{
    registerAllWindows();
    const std::pair<QKeySequence, const char*> keys[] = {
        {QKeySequence(QStringLiteral("Ctrl+G")), "rights FrmSlip_sale/거래명세표 발행"},
        {QKeySequence(QStringLiteral("Ctrl+T")), "rights FrmSlip_tax/세금계산서 발행"},
        {QKeySequence(QStringLiteral("Ctrl+E")), "rights FrmSlip_esti/견적서 관리"},
        {QKeySequence(QStringLiteral("Ctrl+M")), "rights FrmTax_tot/계산서 합계표"},
        {QKeySequence(QStringLiteral("F1")), "help desk"},
        {QKeySequence(QStringLiteral("Ctrl+F11")), "q and a"},
    };
    // Qt fires a window's shortcuts only while that window is active, so without this line the key
    // presses could go unanswered.
    QApplication::setActiveWindow(&main());
    for (const auto& [key, first] : keys) {
        SCOPED_TRACE(first);
        log.clear();
        QTest::keySequence(&main(), key);
        // Stops the test here if the key did nothing, because first() must not be called on an
        // empty list.
        ASSERT_FALSE(log.isEmpty());
        // The first line is enough to tell which item ran; an "open" line may follow a rights
        // line.
        EXPECT_EQ(log.first(), u(first));
    }
}

// Clicks the buttons themselves and looks at the first log line each one causes, then compares the
// names and texts of the whole toolbar.
TEST_F(MainWindowTest, ToolbarButtonsRunTheirItemsOrTheirOwnChecks)
{
    registerAllWindows();
    // Button index and the first log line expected. In the line for button 12 the second slash
    // belongs to the caption. Buttons 16 and 17 check windows that have no row in kItems, and
    // button 1 starts with an opening because it makes no check.
    const std::pair<int, const char*> buttons[] = {
        {2, "rights FrmCust_admin/거래처 관리"},
        {3, "rights FrmProd_admin/품목 관리"},
        {5, "rights FrmSlip_esti/견적서 관리"},
        {6, "rights FrmSlip_sale/거래명세표 발행"},
        {7, "rights FrmSlip_tax/세금계산서 발행"},
        {9, "rights FrmSlip_inout/경비 입출관리"},
        {11, "rights FrmTool_SCED/스케줄"},
        {12, "rights FrmTool_SMS/문자/팩스 전송"},
        {16, "rights FrmETax_manage/전자세금계산서 관리(구)"},
        {17, "rights FrmTrusBill_Manage/전자세금계산서 관리(신)"},
        {1, "open FrmOffice_save"},   // the base office opens without a check
    };
    for (const auto& [index, first] : buttons) {
        SCOPED_TRACE(index);
        // Windows stay open from one click to the next, but each button names a different window,
        // so clearing the log is enough to separate the rounds.
        log.clear();
        QToolButton* b = main().toolButton(index);
        ASSERT_NE(b, nullptr);
        // A disabled button ignores the click and leaves the log empty, so this also shows that
        // the button is enabled.
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.first(), u(first));
    }
    // Captions and separators of the toolbar, by objectName.
    QStringList captions;
    // Actions without an objectName are left out. Separators are named and share the numbering
    // with the buttons, which is why the list has Toolbar1_Sep_4 with an empty text between
    // buttons 3 and 5.
    for (QAction* a : main().toolbar()->actions())
        if (!a->objectName().isEmpty()) captions << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(captions, (QStringList{
        u("Toolbar1_Button_1=사용자"), u("Toolbar1_Button_2=거래처"), u("Toolbar1_Button_3=상품"), u("Toolbar1_Sep_4="),
        u("Toolbar1_Button_5=견적서"), u("Toolbar1_Button_6=명세서"), u("Toolbar1_Button_7=계산서"), u("Toolbar1_Sep_8="),
        u("Toolbar1_Button_9=경비관리"), u("Toolbar1_Sep_10="), u("Toolbar1_Button_11=스케줄"), u("Toolbar1_Button_12=문자팩스"),
        u("Toolbar1_Sep_13="), u("Toolbar1_Button_14=용지주문"), u("Toolbar1_Button_15=계산기"), u("Toolbar1_Button_16=E-TAX"),
        u("Toolbar1_Button_17=전자계산"), u("Toolbar1_Sep_18="), u("Toolbar1_Button_19=종료")}));
}

// Uses the three items that close other windows when allowed. An open window must survive each of
// them once the check says no.
TEST_F(MainWindowTest, ARefusedCheckOpensNothingAndKeepsOtherWindowsOpen)
{
    registerAllWindows();
    main().RunMenuItem(QStringLiteral("mnuSpecification"));
    ASSERT_NE(main().loadedWindow(QStringLiteral("FrmSlip_sale")), nullptr);
    for (const char* item : {"mnuImpOldVer", "mnuUser", "mnuTool_ClearAll"}) {
        SCOPED_TRACE(item);
        // Replaces the set in each round, so just the window of the current item is refused. The
        // name comes from the menu table, and the item must exist there because the result is used
        // without a null test.
        refused = {u(shell::findMenuItem(u(item))->rightsWindow)};
        log.clear();
        main().RunMenuItem(u(item));
        // One line means that neither the close step nor the open step ran after the refusal.
        EXPECT_EQ(log.size(), 1);   // only the check
        EXPECT_NE(main().loadedWindow(QStringLiteral("FrmSlip_sale")), nullptr);
    }
}

// Opens the tax window, puts another in front, minimizes the first and picks it again. The same
// object must come back, restored and active.
TEST_F(MainWindowTest, ASecondPickRaisesTheSameWindow)
{
    registerAllWindows();
    main().RunMenuItem(QStringLiteral("mnuTax"));
    QWidget* first = main().loadedWindow(QStringLiteral("FrmSlip_tax"));
    ASSERT_NE(first, nullptr);
    main().RunMenuItem(QStringLiteral("mnuEstimate"));
    // The parent of a window in the MDI area is its QMdiSubWindow, and that frame is what gets
    // minimized.
    first->parentWidget()->showMinimized();
    main().RunMenuItem(QStringLiteral("mnuTax"));
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmSlip_tax")), first);
    // A single "open" line shows that the factory was not called a second time; the two subwindows
    // counted next are the tax and the estimate window.
    EXPECT_EQ(log.filter(QStringLiteral("open FrmSlip_tax")).size(), 1);
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(main().mdiArea()->activeSubWindow()->widget(), first);
    EXPECT_FALSE(first->parentWidget()->isMinimized());
}

// Follows one item through three states: no factory, factory registered, factory removed. Menu
// item and toolbar button 7 are both checked, since they stand for the same window.
TEST_F(MainWindowTest, ItemsFollowTheRegistry)
{
    shell::mainHooks().ChangeMainBG = nullptr;
    // Assigning a hook does not tell the window anything, so the enabled states are worked out
    // again by hand. Without ChangeMainBG the background items have nothing to run.
    main().UpdateEnabled();
    // Nothing registered: every window item and its toolbar button is disabled.
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuTax"))->isEnabled());
    EXPECT_FALSE(main().toolButton(7)->isEnabled());
    EXPECT_FALSE(main().toolButton(16)->isEnabled());
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuTool_bgsetup3"))->isEnabled());
    EXPECT_TRUE(main().disabledItems().contains(QStringLiteral("mnuTax")));
    // Items that have no window by design stay usable; those without a command are never enabled.
    for (const char* item : {"mnuTool_Calc", "mnuAllWinClose", "mnuExit", "mnu_MSN"})
        EXPECT_TRUE(main().menuAction(u(item))->isEnabled()) << item;
    for (const char* item : {"mnuDataBackup", "mnuNetWorkSetUp"})
        EXPECT_FALSE(main().menuAction(u(item))->isEnabled()) << item;
    log.clear();
    // Running a disabled item by name must do nothing at all; the empty log shows that not even
    // the rights check was asked.
    main().RunMenuItem(QStringLiteral("mnuTax"));
    EXPECT_TRUE(log.isEmpty());

    // No UpdateEnabled call follows: the window has to notice the registration by itself.
    registerWindow(QStringLiteral("FrmSlip_tax"));
    EXPECT_TRUE(main().menuAction(QStringLiteral("mnuTax"))->isEnabled());
    EXPECT_TRUE(main().toolButton(7)->isEnabled());
    // Destroying the scoped factories unregisters their names, and the item must be disabled
    // again, also without a call.
    factories.clear();
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuTax"))->isEnabled());
}

// Opens one window inside the MDI area and one outside it, because closing everything has to reach
// both kinds while the main window stays.
TEST_F(MainWindowTest, CloseAllUnloadsEveryOtherWindow)
{
    registerAllWindows();
    main().RunMenuItem(QStringLiteral("mnuTax"));
    main().RunMenuItem(QStringLiteral("mnuLoginPwd"));   // a top-level window shown like a child
    ASSERT_NE(main().loadedWindow(QStringLiteral("FrmLoginPwd")), nullptr);
    main().RunMenuItem(QStringLiteral("mnuAllWinClose"));
    // Lets queued events run before the windows are looked up again.
    QApplication::processEvents();
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmSlip_tax")), nullptr);
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmLoginPwd")), nullptr);
    EXPECT_TRUE(main().isVisible());
}

TEST_F(MainWindowTest, CalculatorTriesTheConfiguredThenTheUsualCalculatorsBeforeSayingNoneIsThere)
{
    ShippedDefaults shipped;
    const QStringList usual{u("gnome-calculator"), u("kcalc"), u("galculator"), u("mate-calc"), u("xcalc")};
    // Reads launches anew at each call, so the same helper serves all three rounds.
    auto targets = [&] {
        QStringList t;
        for (const auto& r : launches) t << r.target;
        return t;
    };
    // Only the last of the usual ones is installed (x11-apps, which the setup script installs).
    launcher::setStandIn([this](const launcher::Request& r) {
        launches.append(r);
        // Returning false stands for a program that could not be started, which sends the search
        // on to the next name. Requests of another kind fail as well.
        return r.kind == launcher::Request::Program && r.target == u("xcalc");
    });
    main().RunMenuItem(QStringLiteral("mnuTool_Calc"));
    // All five names were tried in order because only xcalc, the last, succeeds. No message may
    // appear once a calculator has started.
    EXPECT_EQ(targets(), usual);
    EXPECT_EQ(presenter().count(), 0);

    // The first that starts ends the search; a configured one comes first.
    shipped.set(u("외부연결"), u("Calculator"), u("/opt/calc/mycalc"));
    // Forgets the earlier attempts, so the list below holds this round's only.
    launches.clear();
    launcher::setStandIn([this](const launcher::Request& r) { launches.append(r); return true; });
    main().RunMenuItem(QStringLiteral("mnuTool_Calc"));
    // The configured program starts at once, so the usual names are not tried.
    EXPECT_EQ(targets(), QStringList{u("/opt/calc/mycalc")});

    // None there: every one was tried, and the message names them and the setting.
    launches.clear();
    launcher::setStandIn([this](const launcher::Request& r) { launches.append(r); return false; });
    // Uses the toolbar button this time, which must run the same search as the menu item.
    QTest::mouseClick(main().toolButton(15), Qt::LeftButton);
    // The configured program stays in front and the five usual ones follow, six attempts in all.
    EXPECT_EQ(targets(), QStringList{u("/opt/calc/mycalc")} + usual);
    ASSERT_EQ(presenter().count(), 1);
    const QString text = presenter().last().text;
    // Takes the text up to the first line break; the rest is checked below for the section, the
    // key and the settings file.
    EXPECT_EQ(text.section(u("\r\n"), 0, 0),
              u("계산기(/opt/calc/mycalc, gnome-calculator, kcalc, galculator, mate-calc, xcalc)를 찾을 수 없습니다."));
    EXPECT_TRUE(text.contains(u("[외부연결] 항목 Calculator")) && text.contains(shipped.file())) << text.toStdString();
    EXPECT_EQ(presenter().last().title, g_sAppName);
    EXPECT_EQ(msg::iconOf(presenter().last().style), msg::vbExclamation);
}

// Runs the item twice, first with No and then with Yes. Both times the question comes first, and
// only the second run may reach the launcher.
TEST_F(MainWindowTest, MessengerMissingAsksAndOpensThePageOnlyOnYes)
{
    ShippedDefaults shipped;
    shipped.setWebServer(QStringLiteral("http://www.example.test"));
    presenter().answer({msg::vbNo});
    main().RunMenuItem(QStringLiteral("mnu_MSN"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, u("메신저 프로그램이 설치되어 있지 않습니다. 최신버젼으로 설치하시겠습니까?"));
    EXPECT_EQ(presenter().last().title, u("벨란MSN"));
    EXPECT_EQ(msg::defaultButtonOf(presenter().last().style), msg::vbDefaultButton1);
    // The answer No must end the command before a request is made.
    EXPECT_TRUE(launches.isEmpty());

    presenter().answer({msg::vbYes});
    main().RunMenuItem(QStringLiteral("mnu_MSN"));
    // The list was empty after No, so this one request belongs to the second run.
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].kind, launcher::Request::Desktop);   // a page, never a program
    EXPECT_EQ(launches[0].target, QStringLiteral("http://www.example.test/download/vlmsnpack.exe"));
}

// Without a server setting each item must show a message naming what is missing and the key to
// fill, and launch nothing. With the setting filled, the page items must open the full address.
TEST_F(MainWindowTest, PagesWithoutAnAddressSayWhichSettingToFill)
{
    // The shipped defaults name no web server and no remote-support page.
    ShippedDefaults shipped;
    const struct { const char* item; const char* what; const char* key; } cases[] = {
        {"mnuPaperOrder", "용지주문 페이지", "WebServer"},
        {"mnuHelpDesk_SOS", "문제해결 문서", "WebServer"},
        {"mnu_MSN", "메신저 설치 파일", "WebServer"},   // after Yes to the installation question
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Clears what the presenter holds from the round before, so last() belongs to the current
        // item.
        presenter().reset();
        // Needed for mnu_MSN, which asks before it looks for the address; its last message is then
        // the one about the missing setting.
        presenter().answer({msg::vbYes});
        main().RunMenuItem(u(c.item));
        EXPECT_EQ(presenter().last().text, NotConfiguredText(u(c.what), u(c.key)));
        EXPECT_EQ(msg::iconOf(presenter().last().style), msg::vbInformation);
    }
    EXPECT_TRUE(launches.isEmpty());

    // This server address ends with a slash, unlike the one in the messenger test. The targets
    // below must still have a single slash between server and path.
    shipped.setWebServer(QStringLiteral("http://www.example.test/"));
    main().RunMenuItem(QStringLiteral("mnuPaperOrder"));
    main().RunMenuItem(QStringLiteral("mnuHelpDesk_SOS"));
    ASSERT_EQ(launches.size(), 2);
    EXPECT_EQ(launches[0].target, QStringLiteral("http://www.example.test/html/Order_02.php?ProductCode=0207004"));
    EXPECT_EQ(launches[1].target, QStringLiteral("http://www.example.test/save_dir/doc/tarix_sos.hwp"));
}

// Takes the item through three states: no routine set, a routine that reports failure and one that
// reports success. Only success may close the main window.
TEST_F(MainWindowTest, ReInstallClosesWithoutTheQuestionOnlyWhenTheManagerStarted)
{
    // Without the re-install routine the item could do nothing: it is disabled.
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuReInstall"))->isEnabled());

    // The hook captures this variable by reference, so changing it later changes what the same
    // hook reports.
    bool answer = false;
    int closedReport = 0;
    shell::mainHooks().GoReInst = [&](const QString& folder, const QString& exe) {
        EXPECT_EQ(folder, QStringLiteral("DBS"));
        EXPECT_EQ(exe, QStringLiteral("tarix.exe"));
        return answer;
    };
    shell::mainHooks().CloseRPTFile = [&] { ++closedReport; };
    // The item was disabled while the hook was missing, and setting the hook does not refresh it.
    // Without this call RunMenuItem would do nothing.
    main().UpdateEnabled();
    main().RunMenuItem(QStringLiteral("mnuReInstall"));
    EXPECT_TRUE(main().isVisible());
    // After a failed start the report file must be left alone too, as the program goes on running.
    EXPECT_EQ(closedReport, 0);

    answer = true;
    // The window is about to close itself; without this it would be queued for deletion, and the
    // next lines still read it.
    main().setAttribute(Qt::WA_DeleteOnClose, false);
    main().RunMenuItem(QStringLiteral("mnuReInstall"));
    EXPECT_FALSE(main().isVisible());
    // Counts both runs together, so 1 means that the report was closed once, by the successful
    // run.
    EXPECT_EQ(closedReport, 1);
    EXPECT_EQ(presenter().count(), 0);   // no exit question
}
