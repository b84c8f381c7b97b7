// The main window's menu bar and keys over the boxes of the windows.
// - Text typed in a box, then the menu bar taken (Alt pressed and released,
//   or a click on its Window menu) and given back by Escape; then more typed:
//   the box goes on from what was typed, where the caret was, nothing
//   selected over it, and nothing was checked, looked up or stored on the
//   way (the menu bar is a switch, as another window is). The login's boxes,
//   in a window of their own, meet the menu bar clicked in the main window
//   and another program. The user's move from the menu bar (a command picked
//   there by its keys, a click on another box, Tab) leaves the box first, as
//   a move from the box does: the date typed is stored then.
// - The menu's shortcuts act from a text box (Ctrl+E for the estimate, where
//   the X desktop's text box would take it for the end of the line).
// - A window's own button with an access key the menu bar has too (수정 &E
//   and 원격지원(&E)): the key presses the window's button; where the window
//   has no such button, the menu bar's entry acts. Given from a box being
//   typed in (the cash book's start date, its 지출만 &O), the box is left first.
#include "ShownDocument.h"

#include "cashbook/FrmSlip_inout.h"
#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/SpreadView.h"
#include "shell/FrmLogin.h"
#include "shell/MainHooks.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "tools/FrmTool_SCED.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kPatience = 60000;

QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    QString name;
    for (QWidget* w = f; w && name.isEmpty(); w = w->parentWidget()) name = w->objectName();
    return f ? name + u(" (") + QString::fromLatin1(f->metaObject()->className()) + u(")") : u("nowhere");
}

// What the box holds selected wholly: the typing replaces it.
const QList<QKeyCombination> kWholly = {Qt::Key_Home, QKeyCombination(Qt::ShiftModifier, Qt::Key_End)};

// ---- the menu bar over a box being typed in -----------------------------------------------

enum class Away { Alt, MenuBarClick, OtherProgram };

struct AwayInfo {
    Away how;
    const char* name;
};

class MenuBarSwitch;

struct BoxCase {
    const char* name;
    // Shows the window; answers the box typed in. A box of a window of its
    // own (the login) is given back by the activation, else by Escape.
    std::function<QLineEdit*(MenuBarSwitch&, OtherProgram&)> open;
    QList<QKeyCombination> start;   // given in the box first, after a click into it
    const char* before;             // typed before the switch
    const char* kept;               // what the box holds after it
    const char* after;              // typed then
    const char* shown;              // what the box holds then
    std::vector<AwayInfo> aways;
    // The user's own end of the edit and what it stored (when the case has it).
    std::function<void(MenuBarSwitch&)> end;
};

struct SwitchCase {
    const BoxCase* box;
    AwayInfo away;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.box->name << " / " << c.away.name; }

class MenuBarSwitch : public StoredDocumentTest, public ::testing::WithParamInterface<SwitchCase> {
public:
    using DesktopTest::inFront;
    using DesktopTest::main;
    using DesktopTest::openByMenu;
    using StoredDocumentTest::box;
    using StoredDocumentTest::expectDateWrittenOnce;
    using StoredDocumentTest::showStored;
    using StoredDocumentTest::stored;

    template <class W>
    W* window(const char* item, const char* name)
    {
        auto* w = qobject_cast<W*>(openByMenu(u(item), u(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

const std::vector<AwayInfo> kMenuBar = {{Away::Alt, "Alt"}, {Away::MenuBarClick, "MenuBarClick"}};
const std::vector<AwayInfo> kOwnWindow = {{Away::MenuBarClick, "MenuBarClick"}, {Away::OtherProgram, "OtherProgram"}};

const BoxCase kBoxes[] = {
    {"CustomerSearch",
     [](MenuBarSwitch& t, OtherProgram&) -> QLineEdit* {
         QWidget* w = t.openByMenu(u("mnuBuyer"), u("FrmCust_admin"));
         return w ? w->findChild<ZRText*>(QStringLiteral("htName"))->txtBox() : nullptr;
     },
     {}, "ab", "ab", "c", "abc", kMenuBar, {}},
    {"EstimateCustomer",
     [](MenuBarSwitch& t, OtherProgram&) -> QLineEdit* {
         auto* w = t.window<estimates::FrmSlip_esti>("mnuEstimate", "FrmSlip_esti");
         return w ? w->fbCust->txtName() : nullptr;
     },
     {}, "ab", "ab", "c", "abc", kMenuBar, {}},
    {"EstimateTitle",
     [](MenuBarSwitch& t, OtherProgram&) -> QLineEdit* {
         auto* w = t.window<estimates::FrmSlip_esti>("mnuEstimate", "FrmSlip_esti");
         return w ? w->htField[3]->txtBox() : nullptr;
     },
     {}, "ab", "ab", "c", "abc", kMenuBar, {}},
    // (It takes no typing: the caret stays at the end, nothing selected.)
    {"ScheduleYear",
     [](MenuBarSwitch& t, OtherProgram&) -> QLineEdit* {
         auto* w = t.window<tools::FrmTool_SCED>("mnuSchedule", "FrmTool_SCED");
         return w ? w->txtYear : nullptr;
     },
     {Qt::Key_End}, "", "2024", "", "2024", kMenuBar, {}},
    // The statement's date, 2024-03-05 stored: the digits typed over it from
    // its start, the last digit after the switch; Tab then stores the date once.
    {"StatementDate",
     [](MenuBarSwitch& t, OtherProgram&) -> QLineEdit* {
         t.showStored(Doc::Statement);
         return t.box();
     },
     {Qt::Key_Home}, "2024031", "2024-03-15", "6", "2024-03-16", kMenuBar,
     [](MenuBarSwitch& t) {
         StatementRecorder log;
         Hands::key(Qt::Key_Tab);
         Settle(&t.main());
         EXPECT_EQ(t.stored(), u("2024-03-16"));
         t.expectDateWrittenOnce(log.statements(), u("2024-03-16"));
     }},
    {"LoginUser",
     [](MenuBarSwitch& t, OtherProgram& o) -> QLineEdit* {
         return t.inFront(new shell::FrmLogin(&t.main()), o)->findChild<QLineEdit*>(QStringLiteral("txtUser"));
     },
     kWholly, "ki", "KI", "m", "KIM", kOwnWindow, {}},
    {"LoginPassword",
     [](MenuBarSwitch& t, OtherProgram& o) -> QLineEdit* {
         return t.inFront(new shell::FrmLogin(&t.main()), o)->findChild<QLineEdit*>(QStringLiteral("txtPass"));
     },
     kWholly, "ab", "ab", "c", "abc", kOwnWindow, {}},
};

std::vector<SwitchCase> switchCases()
{
    std::vector<SwitchCase> out;
    for (const BoxCase& b : kBoxes)
        for (const AwayInfo& a : b.aways) out.push_back({&b, a});
    return out;
}

} // namespace

TEST_P(MenuBarSwitch, TypingGoesOnWhereTheCaretWas)
{
    const BoxCase& c = *GetParam().box;
    const Away away = GetParam().away.how;
    TodayOverride today(QDate(2024, 3, 20));
    OtherProgram other;
    QLineEdit* box = c.open(*this, other);
    ASSERT_NE(box, nullptr);
    QWidget* window = box->window();
    ASSERT_NO_FATAL_FAILURE(TypeIn(box, c.start, u(c.before)));
    ASSERT_EQ(box->text(), u(c.kept));
    const int caret = box->cursorPosition();
    clearBoxes();

    {
        StatementRecorder sent;
        switch (away) {
        case Away::Alt:
            Hands::key(Qt::Key_Alt);
            Settle(&main());
            EXPECT_TRUE(qobject_cast<QMenuBar*>(QApplication::focusWidget())) << focusName().toStdString();
            escape();
            break;
        case Away::MenuBarClick: {
            QAction* menu = windowMenu();
            ASSERT_NE(menu, nullptr);
            // (Offscreen no window manager hands the main window the
            // activation for the click: done here as it would.)
            if (!AtX() && window != &main()) QApplication::setActiveWindow(&main());
            Hands::click(main().menuBar(), main().menuBar()->actionGeometry(menu).center());
            closeMenu();
            break;
        }
        case Away::OtherProgram: other.comeForward(); break;
        }
        if (away != Away::OtherProgram) Settle(&main());
        // A box of a window of its own: the user brings its window back.
        if (window != &main()) other.goBackTo(window);
        EXPECT_EQ(sent.statements(), QStringList()) << "the box was left on the way";
    }
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(windowsShown(), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), box) << focusName().toStdString();
    EXPECT_EQ(box->text(), u(c.kept));
    EXPECT_FALSE(box->hasSelectedText()) << box->selectedText().toStdString();
    EXPECT_EQ(box->cursorPosition(), caret);

    Hands::type(u(c.after));
    Settle(window);
    EXPECT_EQ(box->text(), u(c.shown));
    if (c.end) c.end(*this);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, MenuBarSwitch, ::testing::ValuesIn(switchCases()), [](const auto& info) {
    return std::string(info.param.box->name) + "_" + info.param.away.name;
});

// The statement's date typed over, Alt: nothing is checked or stored while
// the menu bar holds the keyboard. The user's move from there leaves the
// box first, as a move from the box itself does, and the date typed is
// stored once: a command of the menu bar picked by its keys (개선건의: R,
// Return; its window opens then), a click on another box of the window, Tab.
namespace {

struct MoveCase {
    const char* name;
    std::function<void(StoredDocumentTest&, QWidget* form)> move;
    // Where the keyboard is then.
    std::function<QWidget*(QWidget* form)> lands;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

QWidget* buyerBox(QWidget* form) { return static_cast<statements::FrmSlip_sale*>(form)->fbCust->txtName(); }

const MoveCase kMoves[] = {
    {"CommandByItsKeys",
     [](StoredDocumentTest&, QWidget*) {
         Hands::key(Qt::Key_R);
         Hands::key(Qt::Key_Return);
     },
     [](QWidget*) -> QWidget* { return forms::find(u("FrmSkill")); }},
    {"ClickOnAnotherBox", [](StoredDocumentTest&, QWidget* form) { Hands::click(buyerBox(form)); }, buyerBox},
    // (The statement's Tab order: the date, the office, the buyer.)
    {"Tab", [](StoredDocumentTest&, QWidget*) { Hands::key(Qt::Key_Tab); },
     [](QWidget* form) -> QWidget* { return static_cast<statements::FrmSlip_sale*>(form)->cboBPlace[0]; }},
};

} // namespace

class MenuBarMove : public StoredDocumentTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuBarMove, TheMoveFromTheMenuBarLeavesTheBox)
{
    const MoveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(showStored(Doc::Statement));
    ASSERT_NO_FATAL_FAILURE(typeOver("2024031"));
    StatementRecorder log;
    Hands::key(Qt::Key_Alt);
    Settle(&main());
    ASSERT_TRUE(qobject_cast<QMenuBar*>(QApplication::focusWidget())) << focusName().toStdString();
    EXPECT_EQ(log.statements(), QStringList());
    EXPECT_EQ(stored(), u("2024-03-05"));

    c.move(*this, s.form);
    Settle(&main());
    EXPECT_EQ(stored(), u("2024-03-15"));
    expectDateWrittenOnce(log.statements(), u("2024-03-15"));
    QWidget* lands = c.lands(s.form);
    ASSERT_NE(lands, nullptr);
    EXPECT_TRUE(QApplication::focusWidget() == lands || lands->isAncestorOf(QApplication::focusWidget()))
        << focusName().toStdString();
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, MenuBarMove, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// ---- the menu's shortcuts from a text box ---------------------------------------------------

namespace {

struct ShortcutBox {
    const char* name;
    const char* item;     // the menu item that opens its window
    const char* window;
    std::function<QLineEdit*(QWidget*)> box;
};

struct ShortcutKey {
    const char* name;
    QKeyCombination key;
    const char* window;   // the window it opens, or none: a launcher of the main window's
};

const ShortcutBox kShortcutBoxes[] = {
    {"StatementDate", "mnuSpecification", "FrmSlip_sale",
     [](QWidget* w) -> QLineEdit* { return static_cast<statements::FrmSlip_sale*>(w)->hdField0->box(); }},
    {"StatementBuyer", "mnuSpecification", "FrmSlip_sale",
     [](QWidget* w) -> QLineEdit* { return static_cast<statements::FrmSlip_sale*>(w)->fbCust->txtName(); }},
    {"TaxInvoiceBuyer", "mnuTax", "FrmSlip_tax",
     [](QWidget* w) -> QLineEdit* { return static_cast<taxinvoice::FrmSlip_tax*>(w)->fbCust->txtName(); }},
};

const ShortcutKey kShortcutKeys[] = {
    {"CtrlE", QKeyCombination(Qt::ControlModifier, Qt::Key_E), "FrmSlip_esti"},
    {"CtrlG", QKeyCombination(Qt::ControlModifier, Qt::Key_G), "FrmSlip_sale"},
    {"CtrlT", QKeyCombination(Qt::ControlModifier, Qt::Key_T), "FrmSlip_tax"},
    {"CtrlM", QKeyCombination(Qt::ControlModifier, Qt::Key_M), "FrmTax_tot"},
    {"CtrlF11", QKeyCombination(Qt::ControlModifier, Qt::Key_F11), nullptr},
    {"F1", QKeyCombination(Qt::Key_F1), nullptr},
};

struct ShortcutCase {
    const ShortcutBox* box;
    const ShortcutKey* key;
};
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.box->name << " / " << c.key->name; }

// Every key but the one of the box's own window.
std::vector<ShortcutCase> shortcutCases()
{
    std::vector<ShortcutCase> out;
    for (const ShortcutBox& b : kShortcutBoxes)
        for (const ShortcutKey& k : kShortcutKeys)
            if (!k.window || qstrcmp(k.window, b.window) != 0) out.push_back({&b, &k});
    return out;
}

} // namespace

class MenuShortcut : public DesktopTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(MenuShortcut, OpensItsWindowFromATextBox)
{
    const ShortcutBox& b = *GetParam().box;
    const ShortcutKey& k = *GetParam().key;
    // The launchers of the questions and answers (Ctrl+F11) and the help desk (F1).
    QStringList launched;
    shell::mainHooks().ShowQandA = [&launched] { launched << u("QandA"); };
    shell::mainHooks().RunHelpDesk = [&launched] { launched << u("HelpDesk"); };
    main().UpdateEnabled();
    QWidget* w = openByMenu(u(b.item), u(b.window));
    ASSERT_NE(w, nullptr);
    QLineEdit* box = b.box(w);
    Hands::click(box);
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), box) << focusName().toStdString();

    Hands::key(k.key);
    Settle(&main());
    if (k.window) {
        QWidget* opened = forms::find(u(k.window));
        ASSERT_NE(opened, nullptr) << "nothing opened; the keyboard is on " << focusName().toStdString();
        EXPECT_EQ(main().mdiArea()->activeSubWindow(), opened->parentWidget());
        EXPECT_EQ(launched, QStringList());
    } else {
        EXPECT_EQ(launched, QStringList{u(k.key.key() == Qt::Key_F1 ? "HelpDesk" : "QandA")});
        EXPECT_EQ(main().mdiArea()->activeSubWindow(), w->parentWidget());
    }
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, MenuShortcut, ::testing::ValuesIn(shortcutCases()), [](const auto& info) {
    return std::string(info.param.box->name) + "_" + info.param.key->name;
});

// ---- a window's access key that the menu bar has too ----------------------------------------

namespace {

struct MnemonicCase {
    const char* name;
    const char* item;   // the menu item that opens the window
    const char* window;
    // Where the user puts the keyboard in it.
    std::function<QWidget*(QWidget*)> control;
    QStringList shown;    // the windows the key shows (the window's edit window)
    int remoteSupport;    // times the menu bar's 원격지원(&E) ran
};
void PrintTo(const MnemonicCase& c, std::ostream* os) { *os << c.name; }

QWidget* searchBox(QWidget* w) { return w->findChild<ZRText*>(QStringLiteral("htName"))->txtBox(); }

const MnemonicCase kMnemonicCases[] = {
    {"OfficeListSearchBox", "mnuUser", "FrmOffice_admin", searchBox, {u("사업장(사용자) - 『수정』")}, 0},
    {"OfficeListGrid", "mnuUser", "FrmOffice_admin",
     [](QWidget* w) -> QWidget* { return w->findChild<spread::SpreadView*>(QStringLiteral("spList")); },
     {u("사업장(사용자) - 『수정』")}, 0},
    {"CustomerListSearchBox", "mnuBuyer", "FrmCust_admin", searchBox, {u("거래처 - 『수정』")}, 0},
    // No button of the statement has the key: the menu bar's entry acts.
    {"StatementDate", "mnuSpecification", "FrmSlip_sale",
     [](QWidget* w) -> QWidget* { return static_cast<statements::FrmSlip_sale*>(w)->hdField0->box(); }, {}, 1},
};

} // namespace

class WindowMnemonic : public DesktopTest, public ::testing::WithParamInterface<MnemonicCase> {};

TEST_P(WindowMnemonic, AltEPressesTheWindowsOwnButton)
{
    const MnemonicCase& c = GetParam();
    int remote = 0;
    shell::mainHooks().RunRemoteSupport = [&remote] { ++remote; };
    main().UpdateEnabled();
    db.execText(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
    QWidget* w = openByMenu(u(c.item), u(c.window));
    ASSERT_NE(w, nullptr);
    QWidget* control = c.control(w);
    ASSERT_NE(control, nullptr);
    // (A grid is clicked on its first row.)
    auto* grid = qobject_cast<spread::SpreadView*>(control);
    Hands::click(control, grid ? grid->visualRect(grid->model()->index(0, 1)).center() + grid->viewport()->pos() : QPoint());
    Settle(&main());
    ASSERT_TRUE(control->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == control)
        << focusName().toStdString();

    Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_E));
    // (A button pressed by its key lets go of itself a moment later.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windowsShown().isEmpty() || remote > 0 || !boxes().isEmpty(); }, kPatience))
        << "nothing happened";
    Settle(&main());
    EXPECT_EQ(windowsShown(), c.shown);
    EXPECT_EQ(remote, c.remoteSupport);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, WindowMnemonic, ::testing::ValuesIn(kMnemonicCases),
                         [](const ::testing::TestParamInfo<MnemonicCase>& i) { return std::string(i.param.name); });

// ---- an access key from a box being typed in -------------------------------------------------

// The cash book's start date typed over, then Alt+O, the access key of its
// 지출만 (the menu bar has 용지주문(&O) too): the box is left first. A date it
// refuses is told once and stops the key: the option stays as it was,
// nothing is read, the keyboard stays in the box with the date as typed. A
// date it accepts is left, and the option then lists the book from it.
namespace {

struct FromBoxCase {
    const char* name;
    const char* typed;
    const char* shown;
    bool refused;
};
void PrintTo(const FromBoxCase& c, std::ostream* os) { *os << c.name; }

const FromBoxCase kFromBox[] = {
    {"RefusedDate", "20241345", "2024-13-45", true},
    {"AcceptedDate", "20240301", "2024-03-01", false},
};

} // namespace

class WindowMnemonicFromABox : public DesktopTest, public ::testing::WithParamInterface<FromBoxCase> {};

TEST_P(WindowMnemonicFromABox, LeavesTheBoxFirst)
{
    const FromBoxCase& c = GetParam();
    TodayOverride today(QDate(2024, 3, 20));
    auto* w = qobject_cast<cashbook::FrmSlip_inout*>(openByMenu(u("mnuCash"), u("FrmSlip_inout")));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->optGubun[2]->isChecked());
    DateBox* start = w->hmDate->box(0);
    Hands::click(start, QPoint(3, start->height() / 2));
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), start);
    Hands::key(Qt::Key_Home);
    Hands::type(QString::fromLatin1(c.typed));
    Settle(&main());
    ASSERT_EQ(start->displayText(), QString::fromLatin1(c.shown));
    clearBoxes();

    StatementRecorder sent;
    Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_O));
    Settle(&main());
    if (c.refused) {
        EXPECT_FALSE(w->optGubun[1]->isDown()) << "the option was pressed";
        EXPECT_EQ(boxTexts(), QStringList{dateperiod::InvalidDateMessage()});
        EXPECT_TRUE(w->optGubun[2]->isChecked());
        EXPECT_FALSE(w->optGubun[1]->isChecked());
        EXPECT_EQ(sent.statements(), QStringList());
        EXPECT_EQ(QApplication::focusWidget(), start) << focusName().toStdString();
        EXPECT_EQ(start->displayText(), QString::fromLatin1(c.shown));
    } else {
        // (An option pressed by its key lets go of itself a moment later.)
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->optGubun[1]->isChecked() && !sent.statements().isEmpty(); }, kPatience));
        Settle(&main());
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_FALSE(w->optGubun[2]->isChecked());
        EXPECT_EQ(start->displayText(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(sent.statements().filter(u("'2024-03-01'")).isEmpty()) << sent.statements().join(u("\n")).toStdString();
    }
    EXPECT_EQ(windowsShown(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, WindowMnemonicFromABox, ::testing::ValuesIn(kFromBox),
                         [](const ::testing::TestParamInfo<FromBoxCase>& i) { return std::string(i.param.name); });
