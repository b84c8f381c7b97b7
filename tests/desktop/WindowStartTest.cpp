// Where the keyboard is when a window of the main window's menus comes up,
// one case per menu item that opens a window.
// - The window starts on the first box of its Tab order (a list window on its
//   grid), never on a button, a check box or a radio button the user did not
//   choose; a window with nothing but buttons holds the keyboard itself, on
//   no control (Return and Escape still work its default and cancel buttons).
// - In a window of the client area, a command that takes away the box the
//   user was in leaves the keyboard where the window starts.
#include "Desktop.h"

#include "controls/CommandGate.h"
#include "core/ui/FormRegistry.h"
#include "shell/FrmSignQandA.h"
#include "shell/MainHooks.h"
#include "shell/MenuTable.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

#include <map>
#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kPatience = 60000;

// Where each window starts: the objectName of the control (a box of several
// controls counts as one), "" for the window itself; and, for a window of
// the client area, a box the user clicks into to go on from there.
struct Start {
    const char* start;
    const char* other;
};
const std::map<std::string, Start> kStarts = {
    {"FrmOffice_admin", {"spList", "htName"}},         // the office list
    {"FrmLoginPwd", {"htField_0", nullptr}},           // the old password
    {"FrmCust_admin", {"spList", "htName"}},           // the customer list
    {"FrmProd_admin", {"spPList", "htName"}},          // the product list
    {"frmOptions", {"cmbDecNum_0", nullptr}},          // the quantity's decimals
    {"FrmSlip_esti", {"fbCust", "htField_3"}},         // the customer
    {"FrmSlip_sale", {"hdField_0", "htbaln_0"}},       // the date
    {"FrmSlip_tax", {"cboBPlace_0", "htInputNo_0"}},   // the supplier
    {"FrmTax_tot", {"cboRoot", "hmDate"}},             // the first of the filters (the list comes by F5)
    {"FrmTax_Amount", {"spList", "htDate"}},           // the summary
    {"FrmSlip_inout", {"spList", "ZRTxtDetail"}},      // the cash book
    {"FrmTool_SMS", {"fbCust", "hdDate"}},             // the customer (the list comes by F5)
    {"FrmTool_SCED", {"spList", "txtYear"}},           // the month sheet
    {"FrmTool_ClearAll", {"htPwd", nullptr}},          // the administrator's password
    {"FrmImpOldVer", {"txtPwd", nullptr}},             // the administrator's password
    {"FrmSignInfo", {"txtMemo", nullptr}},             // the text to read
    {"FrmSignQandA", {"Text1", nullptr}},              // the text to read
    {"frmAbout", {"", nullptr}},                       // (only its buttons)
    {"frmVelan119", {"", nullptr}},                    // (only its buttons and a check box)
    {"FrmSkill", {"TxtSubject", "TxtDetail"}},         // the subject
};

struct Case {
    const char* item;
    const char* window;
    shell::MenuCmd cmd;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.item << " / " << c.window; }

// The menu items that open a window.
std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const auto& it : shell::menuItems())
        if (*it.window && it.cmd != shell::MenuCmd::None) out.push_back({it.name, it.window, it.cmd});
    return out;
}

QString nameOf(const QWidget* f)
{
    QString name;
    for (const QWidget* w = f; w && name.isEmpty(); w = w->parentWidget()) name = w->objectName();
    return f ? QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(f->metaObject()->className())) : u("nowhere");
}

// The control `name` of window w (w itself for "").
QWidget* startOf(QWidget* w, const char* name)
{
    return *name ? w->findChild<QWidget*>(QString::fromUtf8(name)) : w;
}

// Where the keyboard stands in `window`: inside the control `name`, or (for
// "") on the window itself. Answers what it found for a failure's message.
::testing::AssertionResult keyboardAt(QWidget* window, const char* name, const QWidget* focus)
{
    const QWidget* want = startOf(window, name);
    if (!want) return ::testing::AssertionFailure() << "no control " << name;
    const bool in = *name ? focus && (focus == want || want->isAncestorOf(focus)) : focus == want;
    if (in) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the keyboard is on " << nameOf(focus).toStdString() << ", not on "
                                         << (*name ? name : "the window itself");
}

// A window shown modally (the harness closes it by Escape once it has the
// activation): where its keyboard stood as it went.
class ModalWatch : public QObject {
public:
    ModalWatch(const char* window, const char* start) : m_window(QString::fromUtf8(window)), m_start(start)
    {
        qApp->installEventFilter(this);
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }
    bool seen = false;
    ::testing::AssertionResult at = ::testing::AssertionFailure() << "the window was not shown";

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o->objectName() == m_window && o->isWidgetType() && !seen) {
            auto* w = static_cast<QWidget*>(o);
            seen = true;
            at = keyboardAt(w, m_start, w->focusWidget());
        }
        return false;
    }

private:
    QString m_window;
    const char* m_start;
};

class WindowStart : public DesktopTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        // A customer and a product: the lists open with a row, asking nothing.
        db.execText(u("INSERT INTO customer (code, ocode, compname, compalias, part, taxmode) "
                      "VALUES ('000001', 1, '가나상사', '가나상사', 1, 2)"));
        db.execText(u("INSERT INTO product_m (code, name, classcode, unit) VALUES ('000010', '볼트', '0001', 'EA')"));
        db.execText(u("INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000010', 1, 700, 1000)"));
        // The program's own question-and-answer window.
        shell::mainHooks().ShowQandA = [] { shell::ShowQandA(shell::mainWindow()); };
        main().UpdateEnabled();
    }
};

} // namespace

TEST_P(WindowStart, OnTheFirstBoxOfItsTabOrder)
{
    const Case c = GetParam();
    const auto known = kStarts.find(c.window);
    ASSERT_NE(known, kStarts.end()) << "where does " << c.window << " start?";
    const char* start = known->second.start;
    QAction* item = main().menuAction(u(c.item));
    ASSERT_NE(item, nullptr);

    if (c.cmd == shell::MenuCmd::Modal || c.cmd == shell::MenuCmd::QandA) {
        ModalWatch watch(c.window, start);
        item->trigger();
        Settle(&main());
        ASSERT_TRUE(watch.seen) << "the window was not shown";
        EXPECT_TRUE(watch.at);
        EXPECT_EQ(boxTexts(), QStringList());
        return;
    }

    item->trigger();
    QWidget* w = forms::find(u(c.window));
    ASSERT_NE(w, nullptr);
    if (c.cmd == shell::MenuCmd::LikeChild) {
        // A window of its own beside the main window, in front.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, kPatience));
        Settle(w);
        EXPECT_TRUE(keyboardAt(w, start, QApplication::focusWidget()));
        EXPECT_EQ(boxTexts(), QStringList());
        w->close();
        Settle(&main());
        return;
    }

    Settle(&main());
    ASSERT_EQ(main().mdiArea()->activeSubWindow()->widget(), w);
    EXPECT_TRUE(keyboardAt(w, start, QApplication::focusWidget()));
    EXPECT_EQ(boxTexts(), QStringList());

    // The user clicks into another box; a command of the main window then
    // takes that box away (hides it): the keyboard lands where the window starts.
    ASSERT_NE(known->second.other, nullptr);
    QWidget* other = w->findChild<QWidget*>(u(known->second.other));
    ASSERT_NE(other, nullptr) << known->second.other;
    QWidget* into = other->focusProxy() ? other->focusProxy() : other;
    if (auto* grid = qobject_cast<QAbstractScrollArea*>(into)) into = grid->viewport();
    Hands::click(into);
    Settle(&main());
    ASSERT_TRUE(keyboardAt(w, known->second.other, QApplication::focusWidget()));
    clearBoxes();
    ASSERT_TRUE(commandgate::RunLeavingFirst(w, [other] { other->hide(); }));
    Settle(&main());
    EXPECT_TRUE(keyboardAt(w, start, QApplication::focusWidget()));
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, WindowStart, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.item); });
