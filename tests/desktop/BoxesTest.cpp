// Boxes and windows as the keyboard meets them at a desktop.
// - A box typed in, another program taking the activation and giving it back,
//   then more typed: the box goes on from what was typed, nothing selected
//   over it and nothing completed (the schedule entry's hour, the login's
//   user, the page set-up's margin; the schedule book's year, which takes no
//   typing, keeps its caret), as with no switch at all.
// - A document window opens with the keyboard on the first control of the Tab
//   order it sets, also after a new document (Alt+N); a return of the keyboard
//   whose box has since been disabled or hidden lands there too.
// - A list dropped open by entering it: the window's command key and its
//   button act as with the list closed (the list closed, its choice kept).
#include "Desktop.h"

#include "controls/ZRCombo.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "estimates/FrmSlip_esti.h"
#include "masterdata/FrmCust_save.h"
#include "printing/FrmSPPrint_PageSetup.h"
#include "shell/FrmLogin.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "tools/FrmTool_SCED.h"
#include "tools/FrmTool_SCED_sub.h"

#include "core/ui/FormRegistry.h"
#include "core/ui/PickWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kPatience = 60000;

// Whether the keyboard is in control w (or the box inside it).
bool keyboardIn(const QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

QString nameOf(QWidget* f)
{
    QString name;
    for (QWidget* w = f; w && name.isEmpty(); w = w->parentWidget()) name = w->objectName();
    return f ? QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(f->metaObject()->className())) : u("nowhere");
}

// Where the keyboard is, and which window is active, for a failure's message.
QString focusName()
{
    return nameOf(QApplication::focusWidget()) + u(" in the active window ") + nameOf(QApplication::activeWindow())
           + (QApplication::activeModalWidget() ? u(", a modal window open") : QString())
           + (QApplication::activePopupWidget() ? u(", a pop-up open") : QString());
}

class Boxes : public DesktopTest {
public:
    using DesktopTest::main;
    using DesktopTest::openByMenu;
    using DesktopTest::value;
    using DesktopTest::boxTexts;
    using DesktopTest::inFront;
};

// ---- a window switch in the middle of typing --------------------------------

struct SwitchCase {
    const char* name;
    // Shows the window; answers the box typed in.
    std::function<QLineEdit*(Boxes&, OtherProgram&)> open;
    QList<QKeyCombination> start;   // given in the box first
    const char* before;   // typed before the switch
    const char* kept;     // what the box shows after it, nothing selected
    const char* after;    // typed then
    const char* shown;    // what the box shows then
    // The edit ended by the user and what it stored (when the case has it).
    std::function<void(Boxes&)> end;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class BoxesSwitch : public Boxes, public ::testing::WithParamInterface<SwitchCase> {
public:
    QLineEdit* openSchedEntry(OtherProgram& other)
    {
        // A new entry of the day, as the schedule book opens it.
        auto* d = new tools::FrmTool_SCED_sub(&main());
        d->SetDate(QDate(2024, 4, 10), true);
        d->txtMemo->setPlainText(u("거래처 방문"));
        d->chkDate->setChecked(true);
        d->TxtTime[1]->setText(u("30"));
        return inFront(d, other)->TxtTime[0];
    }
};

// What the box holds selected wholly: the typing replaces it.
const QList<QKeyCombination> kWholly = {Qt::Key_Home, QKeyCombination(Qt::ShiftModifier, Qt::Key_End)};

const SwitchCase kSwitchCases[] = {
    {"SchedEntryHour", [](Boxes& t, OtherProgram& o) { return static_cast<BoxesSwitch&>(t).openSchedEntry(o); },
     kWholly, "1", "1", "5", "15",
     [](Boxes& t) {
         // (The save's notice floats over the windows for a while.)
         const QString stored = u("SELECT GROUP_CONCAT(stime) FROM schedules WHERE sdate = '2024-04-10'");
         Hands::key(Qt::Key_F2);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !t.value(stored).isEmpty(); }, kPatience)) << "nothing stored";
         EXPECT_EQ(t.value(stored), u("15:30"));
     }},
    {"SchedBookYear",
     [](Boxes& t, OtherProgram&) {
         auto* w = qobject_cast<tools::FrmTool_SCED*>(t.openByMenu(u("mnuSchedule"), u("FrmTool_SCED")));
         EXPECT_NE(w, nullptr);
         return w ? w->txtYear : nullptr;
     },
     // (It takes no typing: the arrows beside it step the year.)
     {Qt::Key_End}, "", "2024", "", "2024", {}},
    {"LoginUser",
     [](Boxes& t, OtherProgram& o) {
         return t.inFront(new shell::FrmLogin(&t.main()), o)->findChild<QLineEdit*>(QStringLiteral("txtUser"));
     },
     kWholly, "ki", "KI", "m", "KIM", {}},
    {"PageSetupMargin",
     [](Boxes& t, OtherProgram& o) {
         return t.inFront(new printing::FrmSPPrint_PageSetup(&t.main()), o)->pagemargin[0];
     },
     kWholly, "1", "1.__", "25", "1.25", {}},
};

TEST_P(BoxesSwitch, TypingGoesOnFromWhatWasTypedBeforeTheSwitch)
{
    const SwitchCase& c = GetParam();
    TodayOverride today(QDate(2024, 3, 20));
    OtherProgram other;
    QLineEdit* box = c.open(*this, other);
    ASSERT_NE(box, nullptr);
    QWidget* window = box->window();
    ASSERT_NO_FATAL_FAILURE(TypeIn(box, c.start, u(c.before)));

    other.comeForward();
    other.goBackTo(window);
    EXPECT_EQ(QApplication::focusWidget(), box) << focusName().toStdString();
    EXPECT_EQ(box->displayText(), u(c.kept));
    EXPECT_FALSE(box->hasSelectedText()) << box->selectedText().toStdString();

    Hands::type(u(c.after));
    Settle(window);
    EXPECT_EQ(box->displayText(), u(c.shown));
    if (c.end) c.end(*this);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, BoxesSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

// ---- where a document window opens ------------------------------------------

struct StartCase {
    const char* name;
    QList<QKeyCombination> opening;   // the keys that open it
    const char* window;
    QList<QKeyCombination> then;      // keys given in it next
    std::function<QWidget*(QWidget*)> first;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class BoxesStart : public Boxes, public ::testing::WithParamInterface<StartCase> {};

const StartCase kStartCases[] = {
    {"Statement", {QKeyCombination(Qt::AltModifier, Qt::Key_P), QKeyCombination(Qt::Key_F)}, "FrmSlip_sale", {},
     [](QWidget* w) -> QWidget* { return static_cast<statements::FrmSlip_sale*>(w)->hdField0; }},
    {"TaxInvoice", {QKeyCombination(Qt::ControlModifier, Qt::Key_T)}, "FrmSlip_tax", {},
     [](QWidget* w) -> QWidget* { return static_cast<taxinvoice::FrmSlip_tax*>(w)->cboBPlace[0]; }},
    {"Estimate", {QKeyCombination(Qt::ControlModifier, Qt::Key_E)}, "FrmSlip_esti", {},
     [](QWidget* w) -> QWidget* { return static_cast<estimates::FrmSlip_esti*>(w)->fbCust; }},
    {"EstimateNew", {QKeyCombination(Qt::ControlModifier, Qt::Key_E)}, "FrmSlip_esti",
     {QKeyCombination(Qt::AltModifier, Qt::Key_N)},
     [](QWidget* w) -> QWidget* { return static_cast<estimates::FrmSlip_esti*>(w)->fbCust; }},
};

TEST_P(BoxesStart, TheWindowOpensOnTheFirstControlOfItsTabOrder)
{
    const StartCase& c = GetParam();
    for (QKeyCombination k : c.opening) Hands::key(k);
    Settle(&main());
    QWidget* w = forms::find(u(c.window));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(main().mdiArea()->activeSubWindow()->widget(), w);
    for (QKeyCombination k : c.then) Hands::key(k);
    Settle(&main());
    EXPECT_TRUE(keyboardIn(c.first(w))) << "the keyboard is on " << focusName().toStdString();
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, BoxesStart, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

// ---- the return owed to a box since taken away --------------------------------

// The keyboard in the estimate's 제목, F3 brings the pick window forward; the
// box is then disabled or hidden; Ctrl+Tab back to the estimate: the keyboard
// lands on the estimate's first control.
class BoxesOwedReturn : public Boxes, public ::testing::WithParamInterface<bool> {};

TEST_P(BoxesOwedReturn, LandsOnTheFirstControlWhenTheBoxIsGone)
{
    const bool hidden = GetParam();
    auto* w = qobject_cast<estimates::FrmSlip_esti*>(openByMenu(u("mnuEstimate"), u("FrmSlip_esti")));
    ASSERT_NE(w, nullptr);
    ZRText* title = w->htField[3];
    Hands::click(title->txtBox());
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), title->txtBox()) << focusName().toStdString();
    Hands::type(u("ab"));
    Hands::key(Qt::Key_F3);
    Settle(&main());
    ASSERT_NE(main().mdiArea()->activeSubWindow()->widget(), w) << "the pick window is not in front";

    if (hidden) title->hide();
    else title->setEnabled(false);
    Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
    Settle(&main());
    ASSERT_EQ(main().mdiArea()->activeSubWindow()->widget(), w);
    EXPECT_TRUE(keyboardIn(w->fbCust)) << "the keyboard is on " << focusName().toStdString();
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, BoxesOwedReturn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Hidden" : "Disabled"; });

// ---- a command with a list dropped open by entering it ------------------------

// The customer edit window, a new customer's name typed in 상호명, Tab: the
// 부가세 list drops open by itself. F2, or a click on 저장 F2: the customer is
// saved once with the VAT mode the list shows.
class BoxesDroppedList : public Boxes, public ::testing::WithParamInterface<bool> {};

TEST_P(BoxesDroppedList, TheSaveActsAsWithTheListClosed)
{
    const bool click = GetParam();
    OtherProgram other;
    auto* w = new masterdata::FrmCust_save(&main());
    w->SetFormMode(pick::kModeNew, QStringLiteral("1"), nullptr, QString());
    inFront(w, other);
    auto* vatList = w->findChild<ZRCombo*>(QStringLiteral("cmbVatType"));
    auto* name = w->findChild<ZRText*>(QStringLiteral("htField_1"));
    auto* save = w->findChild<QPushButton*>(QStringLiteral("btnSave"));
    ASSERT_TRUE(vatList && name && save);
    const int vat = vatList->ListIndex();
    ASSERT_GE(vat, 0);
    Hands::click(name->txtBox());
    Settle(w);
    ASSERT_EQ(QApplication::focusWidget(), name->txtBox()) << focusName().toStdString();
    Hands::type(u("dropco"));
    Hands::key(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kPatience))
        << "the list did not drop open";

    StatementRecorder sent;
    if (click) Hands::click(save);
    else Hands::key(Qt::Key_F2);
    // Saved, the window closes (the next record is not asked for); the main
    // window is then brought back, whichever window the desktop activated.
    EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, kPatience)) << "the window is still open";
    other.goBackTo(&main());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(value(u("SELECT GROUP_CONCAT(taxmode) FROM customer WHERE compname = 'dropco'")), QString::number(vat));
    EXPECT_EQ(sent.count(u("INSERT INTO customer")), 1) << sent.statements().join(u("\n")).toStdString();
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, BoxesDroppedList, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "SaveButton" : "F2"; });

} // namespace
