// A list dropped open, a row of it highlighted by the keyboard.
// - Closed by Return, Tab, F4, Alt+Up, a command key (F2) or a press on a
//   button (저장 F2), the highlighted row is the box's value: its change is
//   raised once, as a pick raises it, and the save that follows (or the
//   command that closed it) stores it. Closed by Escape, the box keeps its
//   value and the save stores that.
// - F4 closes the list and does nothing else: the window's own F4 command
//   does not act on it as well.
// - The desktop's close key (Alt+F4) and the program's window key (Ctrl+F4)
//   close the window, as they do with the list closed.
#include "Desktop.h"

#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/db/cMySQL.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickWindows.h"
#include "masterdata/FrmCust_save.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kPatience = 60000;

const char* const kStoredMode = "SELECT GROUP_CONCAT(taxmode) FROM customer WHERE compname = 'dropco'";

bool listDropped() { return QApplication::activePopupWidget() != nullptr; }

// Waits for a list to drop open, and lets what its opening posted run (the
// desktop handing it the keyboard), so that it comes before the next key.
void waitForDrop()
{
    ASSERT_TRUE(QTest::qWaitFor(listDropped, kPatience)) << "the list did not drop open";
    QApplication::processEvents();
}

class DroppedListTest : public DesktopTest {
protected:
    void TearDown() override
    {
        delete window.data();
        other.reset();
        DesktopTest::TearDown();
    }

    // The customer edit window of a new customer, in front, its 부가세 list
    // dropped open by Tab from the name typed in 상호명 ("1 부가세포함" shown).
    void openCustomer()
    {
        window = new masterdata::FrmCust_save(&main());
        window->SetFormMode(pick::kModeNew, QStringLiteral("1"), nullptr, QString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kPatience));
        other->goBackTo(window);
        vatList = window->findChild<ZRCombo*>(QStringLiteral("cmbVatType"));
        ASSERT_NE(vatList, nullptr);
        ASSERT_EQ(vatList->Text(), u("1 부가세포함"));
        auto* name = window->findChild<ZRText*>(QStringLiteral("htField_1"));
        ASSERT_NE(name, nullptr);
        Hands::click(name->txtBox());
        Settle(window);
        ASSERT_EQ(QApplication::focusWidget(), name->txtBox());
        Hands::type(u("dropco"));
        Hands::key(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(waitForDrop());
    }

    // The window saved once, then gone (no next record is asked for).
    void expectSavedOnce(const StatementRecorder& sent)
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, kPatience)) << "the window is still open";
        other->goBackTo(&main());
        EXPECT_EQ(sent.count(u("INSERT INTO customer")), 1) << sent.statements().join(u("\n")).toStdString();
    }

    std::unique_ptr<OtherProgram> other = std::make_unique<OtherProgram>();
    QPointer<masterdata::FrmCust_save> window;
    ZRCombo* vatList = nullptr;
};

// ---- the highlighted row as the box's value ----------------------------------

struct ChoiceCase {
    const char* name;
    QKeyCombination key;   // the key that closes the list (none: a click on 저장 F2)
    bool saves;            // the way is the save itself
    bool taken;            // the highlighted row becomes the value
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

constexpr QKeyCombination kClickSave(Qt::Key_unknown);

const ChoiceCase kChoiceCases[] = {
    {"F2", Qt::Key_F2, true, true},
    {"SaveButton", kClickSave, true, true},
    {"Return", Qt::Key_Return, false, true},
    {"Tab", Qt::Key_Tab, false, true},
    {"F4", Qt::Key_F4, false, true},
    {"AltUp", QKeyCombination(Qt::AltModifier, Qt::Key_Up), false, true},
    {"AltDown", QKeyCombination(Qt::AltModifier, Qt::Key_Down), false, true},
    {"Escape", Qt::Key_Escape, false, false},
};

class DroppedListChoice : public DroppedListTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DroppedListChoice, TheHighlightedRowIsStoredUnlessEscapeKeepsTheOld)
{
    const ChoiceCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openCustomer());
    auto* save = window->findChild<QPushButton*>(QStringLiteral("btnSave"));
    ASSERT_NE(save, nullptr);
    QAbstractItemView* rows = vatList->cmbMain()->view();
    Hands::key(Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([rows] { return rows->currentIndex().row() == 2; }, kPatience))
        << "the next row is not highlighted";
    ASSERT_TRUE(listDropped());
    ASSERT_EQ(vatList->Text(), u("1 부가세포함")) << "highlighting changed the value";
    int changes = 0;
    QObject::connect(vatList, &ZRCombo::Click, window, [&changes] { ++changes; });

    const QString want = c.taken ? u("2 부가세별도") : u("1 부가세포함");
    StatementRecorder sent;
    if (c.key == kClickSave) Hands::click(save);
    else Hands::key(c.key);
    if (!c.saves) {
        ASSERT_TRUE(QTest::qWaitFor([] { return !listDropped(); }, kPatience)) << "the list is still open";
        Settle(window);
        EXPECT_EQ(vatList->Text(), want);
        EXPECT_EQ(changes, c.taken ? 1 : 0);
        EXPECT_EQ(sent.statements(), QStringList()) << "written before the save";
        Hands::key(Qt::Key_F2);
    }
    expectSavedOnce(sent);
    EXPECT_EQ(changes, c.taken ? 1 : 0);
    EXPECT_FALSE(listDropped());
    EXPECT_EQ(value(u(kStoredMode)), c.taken ? u("2") : u("1"));
    EXPECT_EQ(boxTexts(), QStringList());
}

// The customer list, its search key list dropped open by Shift+F3, the next
// key highlighted: F4 closes the list with that key, and the window's own
// F4 (delete the customer chosen in the grid) does not act on it as well.
TEST_F(DroppedListTest, F4ClosesTheListAndNothingElse)
{
    QWidget* w = openByMenu(u("mnuBuyer"), u("FrmCust_admin"));
    ASSERT_NE(w, nullptr);
    auto* keys = w->findChild<ZRCombo*>(QStringLiteral("cmbFindKey"));
    ASSERT_NE(keys, nullptr);
    ASSERT_GE(keys->ListCount(), 2);
    const int was = keys->ListIndex();
    const int next = (was + 1) % keys->ListCount();
    Hands::key(QKeyCombination(Qt::ShiftModifier, Qt::Key_F3));
    ASSERT_NO_FATAL_FAILURE(waitForDrop());
    Hands::key(was + 1 < keys->ListCount() ? Qt::Key_Down : Qt::Key_Home);
    QAbstractItemView* rows = keys->cmbMain()->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->currentIndex().row() == next; }, kPatience));

    Hands::key(Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([] { return !listDropped(); }, kPatience)) << "the list is still open";
    Settle(&main());
    EXPECT_EQ(keys->ListIndex(), next);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedListChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

// ---- the window's close keys over a dropped list ------------------------------

enum class Closing { CustomerAltF4, ProgramAltF4, DocumentCtrlF4 };

struct CloseCase {
    const char* name;
    Closing closing;
    bool dropped;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

const CloseCase kCloseCases[] = {
    {"CustomerAltF4_ListClosed", Closing::CustomerAltF4, false},
    {"CustomerAltF4_ListDropped", Closing::CustomerAltF4, true},
    {"ProgramAltF4_ListClosed", Closing::ProgramAltF4, false},
    {"ProgramAltF4_ListDropped", Closing::ProgramAltF4, true},
    {"DocumentCtrlF4_ListClosed", Closing::DocumentCtrlF4, false},
    {"DocumentCtrlF4_ListDropped", Closing::DocumentCtrlF4, true},
};

class DroppedListClose : public DroppedListTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Alt+F4 as the desktop gives it. Offscreen no window manager takes the
    // key: with the list closed the window is closed as the desktop closes it.
    static void altF4(QWidget* w)
    {
        if (AtX() || listDropped()) Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_F4));
        else w->close();
    }
};

TEST_P(DroppedListClose, ClosesTheWindowAsWithTheListClosed)
{
    const CloseCase& c = GetParam();
    if (c.closing == Closing::CustomerAltF4) {
        ASSERT_NO_FATAL_FAILURE(openCustomer());
        if (!c.dropped) {
            Hands::key(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([] { return !listDropped(); }, kPatience));
            Settle(window);
        }
        StatementRecorder sent;
        altF4(window);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, kPatience)) << "the window is still open";
        other->goBackTo(&main());
        EXPECT_EQ(sent.statements(), QStringList());
        EXPECT_EQ(value(u(kStoredMode)), QString());
        EXPECT_EQ(boxTexts(), QStringList());
        return;
    }

    // The tax invoice, the keyboard on its office list (dropped by F4).
    auto* doc = dynamic_cast<taxinvoice::FrmSlip_tax*>(openByMenu(u("mnuTax"), u("FrmSlip_tax")));
    ASSERT_NE(doc, nullptr);
    QComboBox* office = doc->cboBPlace[0];
    ASSERT_EQ(QApplication::focusWidget(), office);
    if (c.dropped) {
        Hands::key(Qt::Key_F4);
        ASSERT_NO_FATAL_FAILURE(waitForDrop());
    }
    if (c.closing == Closing::DocumentCtrlF4) {
        Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4));
        EXPECT_TRUE(QTest::qWaitFor([] { return !forms::find(u("FrmSlip_tax")); }, kPatience)) << "the window is still open";
        Settle(&main());
        EXPECT_EQ(main().mdiArea()->subWindowList(), QList<QMdiSubWindow*>());
        EXPECT_EQ(boxTexts(), QStringList());
        return;
    }
    // The program asks, and closes on Yes (Return on the question).
    const QPointer<QWidget> program = &main();
    altF4(program);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.isNull() || !program->isVisible(); }, kPatience))
        << "the program did not close";
    QApplication::processEvents();
    EXPECT_FALSE(listDropped());
    EXPECT_EQ(boxTexts(), QStringList{u("프로그램을 종료하시겠습니까?")});
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedListClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

} // namespace
