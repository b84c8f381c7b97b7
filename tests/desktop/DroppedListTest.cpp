// A list dropped open, a row of it highlighted by the keyboard.
// - Closed by Return, Tab, F4, Alt+Up, a command key (F2) or a press on a
//   button (저장 F2), the highlighted row is the box's value: its change is
//   raised once, as a pick raises it, and the save that follows (or the
//   command that closed it) stores it. Closed by Escape, the box keeps its
//   value and the save stores that.
// - A list drops with its highlight on the row holding the box's text, or on
//   none when no row holds it. Closed without the user having moved the
//   highlight (the estimate's 유효기간 and 지불조건, their stored text a row or
//   none), by whatever way, the box keeps its stored text and nothing is
//   written; moved away and back to the value's row, nothing is raised.
// - A list that only hears its pick (the options' decimals, the statement's
//   print options, the cash book report's kind) applies and stores the row
//   the user moved to when Tab, a command key or a button closes it.
// - Alt+Up and Alt+Down drop a closed list open and close it again; neither
//   moves its value.
// - F4 closes the list and does nothing else: the window's own F4 command
//   does not act on it as well.
// - The desktop's close key (Alt+F4) and the program's window key (Ctrl+F4)
//   close the window, as they do with the list closed.
#include "Desktop.h"

#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/FrmSlip_inout.h"
#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "core/db/cMySQL.h"
#include "core/db/modMain_SQL.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickWindows.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/Spread.h"
#include "masterdata/FrmCust_save.h"
#include "printing/FrmPrn_saleopt.h"
#include "printing/modPrnOption.h"
#include "shell/frmOptions.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kPatience = 60000;

const char* const kStoredMode = "SELECT GROUP_CONCAT(taxmode) FROM customer WHERE compname = 'dropco'";

bool listDropped() { return QApplication::activePopupWidget() != nullptr; }

// Waits for a list to drop open (desktop::WaitForDroppedList), dropped again
// by `again` (F4 unless given) if the desktop closed it on the way.
void waitForDrop(QKeyCombination again = Qt::Key_F4) { ASSERT_NO_FATAL_FAILURE(WaitForDroppedList(again)); }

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
    ASSERT_NO_FATAL_FAILURE(waitForDrop(QKeyCombination(Qt::ShiftModifier, Qt::Key_F3)));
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


// ---- lists the user only passes through ---------------------------------------

// The writes among the statements sent.
QStringList writes(const StatementRecorder& sent)
{
    static const QRegularExpression write(u("^\\s*(UPDATE|INSERT|DELETE|REPLACE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return sent.statements().filter(write);
}

// The row highlighted in a list's rows (-1: none).
int highlighted(const QComboBox* list)
{
    const QModelIndex at = list->view()->currentIndex();
    return at.isValid() ? at.row() : -1;
}

bool holdsKeyboard(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// A list of the estimate and the text stored for it.
struct EstimateText {
    const char* name;
    int list;           // cboField: 0 지불조건 (paytype), 1 유효기간 (validate)
    const char* text;
    int row;            // the row holding the text (-1: none)
};

const EstimateText kEstimateTexts[] = {
    {"ValidityNoRow", 1, "15일", -1},
    {"ValidityRow", 1, "3개월", 2},
    {"PaymentNoRow", 0, "30일 후", -1},
    {"PaymentEmpty", 0, "", -1},
};

// How the user leaves a list he did not move in.
enum class Pass { Tab, Return, F4, AltUp, AltDown, CommandKey, Button, ClickElsewhere };

struct PassWay {
    const char* name;
    Pass pass;
};

const PassWay kPassWays[] = {
    {"Tab", Pass::Tab},
    {"Return", Pass::Return},
    {"F4", Pass::F4},
    {"AltUp", Pass::AltUp},
    {"AltDown", Pass::AltDown},
    {"F2", Pass::CommandKey},
    {"FindButton", Pass::Button},
    {"ClickElsewhere", Pass::ClickElsewhere},
};

struct PassCase {
    EstimateText stored;
    PassWay way;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.stored.name << "_" << c.way.name; }

std::vector<PassCase> passCases()
{
    std::vector<PassCase> out;
    for (const EstimateText& t : kEstimateTexts)
        for (const PassWay& w : kPassWays) out.push_back({t, w});
    return out;
}

class DroppedListPassedThrough : public DroppedListTest, public ::testing::WithParamInterface<PassCase> {};

// A stored estimate; Tab from the box before the list drops it as it is
// entered, and the user closes it without moving in it.
TEST_P(DroppedListPassedThrough, KeepsTheStoredTextAndWritesNothing)
{
    const PassCase& c = GetParam();
    const bool validity = c.stored.list == 1;
    const QString stored = u(c.stored.text);
    db.execText(u("INSERT INTO customer (code, compname, compalias, part, taxmode) VALUES ('000001', '가나상사', '가나상사', 1, 2)"));
    db.execText(u("INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, paytype, validate) "
                  "VALUES ('240305010001', 1, '000001', '2024-03-05', '2024-03-20', '건', 1200, '%1', '%2')")
                    .arg(validity ? u("현금") : stored, validity ? stored : u("1개월")));
    db.execText(u("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) "
                  "VALUES ('240305010001', 1, '000101', '볼트', 'EA', 1, 1200, 1200)"));
    const QString storedNow = u("SELECT %1 FROM estimate_m WHERE code = '240305010001'").arg(validity ? u("validate") : u("paytype"));
    auto* w = qobject_cast<estimates::FrmSlip_esti*>(openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
    ASSERT_NE(w, nullptr);
    w->DispData(u("240305010001"));
    Settle(&main());
    QComboBox* list = w->cboField[c.stored.list];
    ASSERT_EQ(list->currentText(), stored);

    QLineEdit* before = w->htField[validity ? 0 : 3]->txtBox();
    Hands::click(before);
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), before);
    Hands::key(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(waitForDrop());
    ASSERT_TRUE(list->view()->isVisible()) << "another list dropped";
    EXPECT_EQ(highlighted(list), c.stored.row) << "the list dropped with the highlight elsewhere";
    int changes = 0;
    QObject::connect(list, &QComboBox::activated, w, [&changes] { ++changes; });
    QObject::connect(list, &QComboBox::editTextChanged, w, [&changes] { ++changes; });

    StatementRecorder sent;
    switch (c.way.pass) {
    case Pass::Tab: Hands::key(Qt::Key_Tab); break;
    case Pass::Return: Hands::key(Qt::Key_Return); break;
    case Pass::F4: Hands::key(Qt::Key_F4); break;
    case Pass::AltUp: Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_Up)); break;
    case Pass::AltDown: Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_Down)); break;
    case Pass::CommandKey: Hands::key(Qt::Key_F2); break;
    case Pass::Button: Hands::click(w->btnFind); break;
    case Pass::ClickElsewhere: {
        // A box of the window that the dropped list does not lie over.
        const QRect dropped = QApplication::activePopupWidget()->geometry();
        QLineEdit* elsewhere = nullptr;
        for (int i : {4, 3, 0}) {
            QLineEdit* box = w->htField[i]->txtBox();
            if (!elsewhere && !dropped.intersects(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()))) elsewhere = box;
        }
        ASSERT_NE(elsewhere, nullptr);
        Hands::click(elsewhere);
        break;
    }
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !listDropped(); }, kPatience)) << "the list is still open";
    Settle(&main());
    EXPECT_EQ(list->currentText(), stored);
    // The box left afterwards writes nothing either.
    if (holdsKeyboard(list)) {
        Hands::key(Qt::Key_Tab);
        Settle(&main());
        EXPECT_FALSE(holdsKeyboard(list));
    }
    EXPECT_FALSE(listDropped());
    EXPECT_EQ(list->currentText(), stored);
    EXPECT_EQ(value(storedNow), stored);
    EXPECT_EQ(writes(sent), QStringList()) << sent.statements().join(u("\n")).toStdString();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedListPassedThrough, ::testing::ValuesIn(passCases()),
                         [](const ::testing::TestParamInfo<PassCase>& i) {
                             return std::string(i.param.stored.name) + "_" + i.param.way.name;
                         });

// ---- Alt with an arrow on a closed list ---------------------------------------

struct AltArrowCase {
    const char* name;
    Qt::Key arrow;
};

void PrintTo(const AltArrowCase& c, std::ostream* os) { *os << c.name; }

const AltArrowCase kAltArrowCases[] = {{"AltUp", Qt::Key_Up}, {"AltDown", Qt::Key_Down}};

class DroppedListAltArrow : public DroppedListTest, public ::testing::WithParamInterface<AltArrowCase> {};

// The tax invoice's office list on its second row, closed: Alt with the
// arrow drops it, on that row, and closes it again; the office stays, and
// nothing is read or written for a change of office.
TEST_P(DroppedListAltArrow, OpensAndClosesTheListAndKeepsItsValue)
{
    const QKeyCombination key(Qt::AltModifier, GetParam().arrow);
    db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
    auto* doc = dynamic_cast<taxinvoice::FrmSlip_tax*>(openByMenu(u("mnuTax"), u("FrmSlip_tax")));
    ASSERT_NE(doc, nullptr);
    QComboBox* office = doc->cboBPlace[0];
    ASSERT_EQ(QApplication::focusWidget(), office);
    ASSERT_EQ(office->count(), 2);
    Hands::key(Qt::Key_Down);
    Settle(&main());
    ASSERT_EQ(office->currentIndex(), 1);
    clearBoxes();
    int changes = 0;
    QObject::connect(office, &QComboBox::currentIndexChanged, doc, [&changes] { ++changes; });
    QObject::connect(office, &QComboBox::activated, doc, [&changes] { ++changes; });

    StatementRecorder sent;
    Hands::key(key);
    ASSERT_NO_FATAL_FAILURE(waitForDrop(key));
    EXPECT_TRUE(office->view()->isVisible());
    EXPECT_EQ(highlighted(office), 1);
    EXPECT_EQ(office->currentIndex(), 1);

    Hands::key(key);
    ASSERT_TRUE(QTest::qWaitFor([] { return !listDropped(); }, kPatience)) << "the list is still open";
    Settle(&main());
    EXPECT_EQ(office->currentIndex(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sent.statements(), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), office);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedListAltArrow, ::testing::ValuesIn(kAltArrowCases),
                         [](const ::testing::TestParamInfo<AltArrowCase>& i) { return std::string(i.param.name); });

// ---- lists that only hear their pick ------------------------------------------

// A window whose list applies a row only when it is picked, with the
// keyboard in that list (closed), and what it shows of the row applied.
struct PickOnly {
    QPointer<QWidget> window;
    QComboBox* list = nullptr;
    int value = -1;                    // the row the list holds
    std::function<void()> close;       // the user's way of closing the dropped list
    bool closesWindow = false;         // that way closes the window too
    std::function<void(bool)> expect;  // what the window shows and stored, the row moved to applied or not
};

enum class PickWindow { Options, StatementPrint, CashReport };
enum class PickClosing { Tab, CommandKey, Button };

struct PickCase {
    const char* name;
    PickWindow window;
    PickClosing closing;
    bool back;   // the highlight moved away and back to the list's value
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

const PickCase kPickCases[] = {
    {"OptionsDecimals_OkButton", PickWindow::Options, PickClosing::Button, false},
    {"OptionsDecimals_AltO", PickWindow::Options, PickClosing::CommandKey, false},
    {"OptionsDecimals_Tab", PickWindow::Options, PickClosing::Tab, false},
    {"OptionsDecimals_BackTab", PickWindow::Options, PickClosing::Tab, true},
    {"OptionsDecimals_BackOkButton", PickWindow::Options, PickClosing::Button, true},
    {"StatementPaper_Tab", PickWindow::StatementPrint, PickClosing::Tab, false},
    {"StatementPaper_BackTab", PickWindow::StatementPrint, PickClosing::Tab, true},
    {"CashReportKind_F3", PickWindow::CashReport, PickClosing::CommandKey, false},
    {"CashReportKind_BackF3", PickWindow::CashReport, PickClosing::CommandKey, true},
};

class DroppedListPickOnly : public DroppedListTest, public ::testing::WithParamInterface<PickCase> {
protected:
    // The options window, its quantity decimals stored as none (row 0).
    void openOptions(PickOnly& p, PickClosing closing)
    {
        ASSERT_TRUE(SetOption(u("수량소수점수"), u("0")));
        auto* w = inFront(new shell::frmOptions(nullptr), *other);
        p.window = w;
        p.list = w->findChild<QComboBox*>(QStringLiteral("cmbDecNum_0"));
        ASSERT_NE(p.list, nullptr);
        ASSERT_EQ(p.list->currentIndex(), 0);
        p.list->setFocus(Qt::TabFocusReason);
        Settle(w);
        ASSERT_EQ(QApplication::focusWidget(), p.list);
        p.value = 0;
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
        auto* apply = w->findChild<QPushButton*>(QStringLiteral("btnApply"));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(apply, nullptr);
        if (closing == PickClosing::Button) p.close = [ok] { Hands::click(ok); };
        else if (closing == PickClosing::CommandKey) p.close = [] { Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_O)); };
        else p.close = [] { Hands::key(Qt::Key_Tab); };
        p.closesWindow = closing != PickClosing::Tab;
        p.expect = [this, w, apply, closes = p.closesWindow](bool applied) {
            if (closes) {
                // 확인 stores what was chosen and closes the window.
                EXPECT_EQ(storedOption(), applied ? u("1") : u("0"));
            } else {
                EXPECT_EQ(w->isMarked(shell::frmOptions::Decimals), applied);
                EXPECT_EQ(apply->isEnabled(), applied);
                EXPECT_EQ(storedOption(), u("0"));
            }
        };
    }

    QString storedOption() { return value(u("SELECT optvalue FROM options WHERE optname = '수량소수점수'")); }

    // The statement's print options, its paper stored by nobody (the first
    // row shown).
    void openStatementPrint(PickOnly& p)
    {
        auto* w = inFront(new printing::FrmPrn_saleopt(nullptr), *other);
        p.window = w;
        p.list = w->cmbPaperStyle;
        p.value = 0;
        ASSERT_EQ(p.list->currentIndex(), 0);
        p.list->setFocus(Qt::TabFocusReason);
        Settle(w);
        ASSERT_EQ(QApplication::focusWidget(), p.list);
        p.close = [] { Hands::key(Qt::Key_Tab); };
        p.expect = [](bool applied) {
            EXPECT_EQ(printing::PrnSetting(u("거래명세표_양식종류"), u("<none>")), applied ? u("1") : u("<none>"));
        };
    }

    // The cash book's report beside the cash book, with an income and an
    // expense of this month, its kind on both (its last row): nothing listed yet.
    void openCashReport(PickOnly& p)
    {
        db.execText(u("INSERT INTO cashbook (ocode, sdate, ctype, subcode, acntname, detail, income, outlay) "
                      "VALUES (1, '2024-03-02', 1, 1, '매출', '', 1000, 0), (1, '2024-03-03', 1, 1, '가스비', '', 0, 10)"));
        auto* book = qobject_cast<cashbook::FrmSlip_inout*>(openByMenu(u("mnuCash"), u("FrmSlip_inout")));
        ASSERT_NE(book, nullptr);
        Hands::click(book->btnList);
        Settle(&main());
        auto* w = qobject_cast<cashbook::FrmRPT_cashbook*>(forms::find(u("FrmRPT_cashbook")));
        ASSERT_NE(w, nullptr);
        p.window = w;
        p.list = w->cmbGubun;
        p.value = 2;
        ASSERT_EQ(p.list->currentIndex(), 2);
        ASSERT_EQ(w->list().maxRows(), 0);
        p.list->setFocus(Qt::TabFocusReason);
        Settle(&main());
        ASSERT_EQ(QApplication::focusWidget(), p.list);
        p.close = [] { Hands::key(Qt::Key_F3); };
        p.expect = [w](bool applied) {
            QStringList accounts;
            for (int r = 1; r <= w->list().maxRows(); ++r) accounts << w->list().text(1, r);
            // The expenses alone, with their total; nothing listed when no kind was chosen.
            EXPECT_EQ(accounts, applied ? (QStringList{u("가스비"), u("[합 계]")}) : QStringList());
        };
    }

};

// Down (or Down and Up again) in the dropped list, then the list closed by
// Tab, a command key or a button: the row moved to is applied and stored,
// and a highlight back on the list's value applies nothing.
TEST_P(DroppedListPickOnly, AppliesTheRowMovedToAndNothingWhenBackOnTheValue)
{
    const PickCase& c = GetParam();
    TodayOverride today(QDate(2024, 3, 20));
    PickOnly p;
    switch (c.window) {
    case PickWindow::Options: ASSERT_NO_FATAL_FAILURE(openOptions(p, c.closing)); break;
    case PickWindow::StatementPrint: ASSERT_NO_FATAL_FAILURE(openStatementPrint(p)); break;
    case PickWindow::CashReport: ASSERT_NO_FATAL_FAILURE(openCashReport(p)); break;
    }
    QWidget* settleOn = p.window->isWindow() ? p.window.data() : &main();
    clearBoxes();
    Hands::key(Qt::Key_F4);
    ASSERT_NO_FATAL_FAILURE(waitForDrop());
    ASSERT_EQ(highlighted(p.list), p.value);
    const int to = p.value == 0 ? 1 : p.value - 1;
    Hands::key(p.value == 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted(p.list) == to; }, kPatience)) << "the highlight did not move";
    if (c.back) {
        Hands::key(p.value == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_TRUE(QTest::qWaitFor([&] { return highlighted(p.list) == p.value; }, kPatience)) << "the highlight did not come back";
    }
    ASSERT_TRUE(listDropped());
    int picks = 0;
    QObject::connect(p.list, &QComboBox::activated, p.list, [&picks] { ++picks; });

    p.close();
    ASSERT_TRUE(QTest::qWaitFor([] { return !listDropped(); }, kPatience)) << "the list is still open";
    if (p.closesWindow) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.window->isVisible(); }, kPatience)) << "the window is still open";
        other->goBackTo(&main());
        settleOn = &main();
    }
    Settle(settleOn);
    EXPECT_EQ(p.list->currentIndex(), c.back ? p.value : to);
    EXPECT_EQ(picks, c.back ? 0 : 1);
    p.expect(!c.back);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedListPickOnly, ::testing::ValuesIn(kPickCases),
                         [](const ::testing::TestParamInfo<PickCase>& i) { return std::string(i.param.name); });

} // namespace
