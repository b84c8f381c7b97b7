/*
 * Drives the period control ZRTerm, a start and an end date box with a button, and the modal
 * picker FrmEasyDate that this button opens. Each test pins today's date with TodayOverride before
 * it builds a widget, because new boxes start on today. Dates go in through setters, keys or
 * clicks and are read back as Text1 and Text2 or as the boxes' shown text. Messages about refused
 * dates are counted, and the count runs on within a test, so a later check includes the earlier
 * ones.
 */
#include "ControlsTestHelpers.h"
#include "ScriptedPresenter.h"
#include "WidgetTestUtil.h"

#include "controls/DateBox.h"
#include "controls/DateFrame.h"
#include "controls/DatePeriod.h"
#include "controls/FrmEasyDate.h"
#include "controls/UpDownButtons.h"
#include "controls/ZRTerm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <string>

using testsupport::presenter;

namespace {

// A shown window with the period box and a line edit that gives the focus somewhere to go. The
// window deletes both as its children, so the raw pointers own nothing.
struct TermHost {
    TermHost()
    {
        window.resize(500, 80);
        term = new ZRTerm(&window);
        after = new QLineEdit(&window);
        after->setGeometry(300, 0, 80, 22);
        change = std::make_unique<QSignalSpy>(term, &ZRTerm::Change);
        dateClick = std::make_unique<QSignalSpy>(term, &ZRTerm::DateClick);
        showActive(&window);
    }
    // Clicks "▼" and runs `act` on the picker while it is shown modally.
    void quickPeriod(const std::function<void(FrmEasyDate*)>& act)
    {
        // The click blocks inside the picker's modal loop, so `act` has to run from within it;
        // both uses below finish by clicking a button that closes the picker.
        withModal<FrmEasyDate>([this] { term->cmdAdvn()->click(); }, act);
    }
    // Declared first and so destroyed last: the spies go while the term they watch still exists.
    QWidget window;
    ZRTerm* term;
    QLineEdit* after;
    std::unique_ptr<QSignalSpy> change;
    std::unique_ptr<QSignalSpy> dateClick;
};

} // namespace

TEST(ZRTerm, PeriodsSetInCode)
{
    // ThisMonth and ThisYear end on today, not on the last day of the period: on 2024-03-15 the
    // month gives 03-01 to 03-15. On the first day both dates fall together.
    struct Case { const char* today; void (ZRTerm::*method)(); const char* start; const char* end; } cases[] = {
        {"2024-03-15", &ZRTerm::ThisMonth, "2024-03-01", "2024-03-15"},
        {"2024-03-01", &ZRTerm::ThisMonth, "2024-03-01", "2024-03-01"},
        {"2024-01-01", &ZRTerm::ThisYear, "2024-01-01", "2024-01-01"},
        {"2024-07-31", &ZRTerm::ThisYear, "2024-01-01", "2024-07-31"},
        {"2024-02-29", &ZRTerm::ToDay, "2024-02-29", "2024-02-29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        TodayOverride t(QDate::fromString(QString::fromLatin1(c.today), QStringLiteral("yyyy-MM-dd")));
        ZRTerm term;
        // A new box already starts on today, which is the expected start in three of the rows;
        // emptying it first makes the method prove that it writes the date.
        term.SetText1(QString());
        (term.*c.method)();
        EXPECT_EQ(term.Text1(), QString::fromLatin1(c.start));
        EXPECT_EQ(term.Text2(), QString::fromLatin1(c.end));
    }
}

TEST(ZRTerm, TextsAndSteppers)
{
    TodayOverride t(QDate(2024, 7, 15));
    ZRTerm term;
    // A new period box starts on today in both boxes.
    EXPECT_EQ(term.Text1(), QStringLiteral("2024-07-15"));
    EXPECT_EQ(term.Text2(), QStringLiteral("2024-07-15"));
    // An untouched box writes no property, so today's date is not stored as if somebody had chosen
    // it.
    EXPECT_TRUE(term.WriteProperties().isEmpty());

    // April has 30 days, so this has the form of a date but is none: the start box is emptied to
    // its mask, not moved to 1 May, and the end box keeps its date.
    term.SetText1(QStringLiteral("2024-04-31"));
    EXPECT_EQ(term.Text1(), QString());
    EXPECT_EQ(term.box(0)->shownText(), QStringLiteral("____-__-__"));
    EXPECT_EQ(term.Text2(), QStringLiteral("2024-07-15"));

    // The dates are never compared.
    term.SetText1(QStringLiteral("2024-05-31"));
    term.SetText2(QStringLiteral("2024-05-01"));
    EXPECT_EQ(term.Text1(), QStringLiteral("2024-05-31"));
    EXPECT_EQ(term.Text2(), QStringLiteral("2024-05-01"));

    term.SetText2(QStringLiteral("2024-02-29"));
    term.frame(1)->stepper()->upButton()->click();
    EXPECT_EQ(term.Text2(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(term.Text1(), QStringLiteral("2024-05-31"));

    const QVariantMap props = term.WriteProperties();
    EXPECT_EQ(props.value(QStringLiteral("Text1")).toString(), QStringLiteral("2024-05-31"));
    // Today is still pinned to 2024-07-15, which a new box would show, so both dates found here
    // must come from the property map.
    ZRTerm loaded;
    loaded.ReadProperties(props);
    EXPECT_EQ(loaded.Text1(), QStringLiteral("2024-05-31"));
    EXPECT_EQ(loaded.Text2(), QStringLiteral("2024-03-01"));
}

TEST(ZRTerm, QuickPeriodCancelledOrConfirmed)
{
    TodayOverride t(QDate(2024, 5, 20));
    TermHost h;
    h.term->SetText1(QStringLiteral("2024-01-10"));
    h.term->SetText2(QStringLiteral("2024-01-20"));
    h.after->setFocus();
    h.change->clear();

    h.quickPeriod([](FrmEasyDate* p) {
        EXPECT_EQ(p->meDate(0)->shownText(), QStringLiteral("2024-01-10"));
        EXPECT_EQ(p->meDate(1)->shownText(), QStringLiteral("2024-01-20"));
        p->cmdClose()->click();
    });
    EXPECT_EQ(h.term->Text1(), QStringLiteral("2024-01-10"));
    EXPECT_EQ(h.term->Text2(), QStringLiteral("2024-01-20"));
    EXPECT_EQ(h.change->count(), 0);
    EXPECT_EQ(h.dateClick->count(), 0);
    EXPECT_EQ(h.window.focusWidget(), h.term->box(0));

    // Button 17 is the second quarter, April to June, and picking it also closes the picker. Both
    // dates are replaced and Change is raised twice, while DateClick stays silent.
    h.quickPeriod([](FrmEasyDate* p) { p->cmdTermCng(17)->click(); });
    EXPECT_EQ(h.term->Text1(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(h.term->Text2(), QStringLiteral("2024-06-30"));
    EXPECT_EQ(h.change->count(), 2);
    EXPECT_EQ(h.dateClick->count(), 0);
    EXPECT_EQ(presenter().count(), 0);
}

TEST(ZRTerm, WrongStartRefusesTheQuickPeriodButton)
{
    TodayOverride t(QDate(2024, 5, 20));
    TermHost h;
    h.term->box(0)->setFocus();
    // Written straight into the box, the wrong month stays as it is, whereas SetText1 empties the
    // box for an impossible date, as 2024-04-31 shows above.
    h.term->box(0)->setText(QStringLiteral("2024-13-01"));
    // A mouse press asks for the focus before the button acts, so the start box can refuse the
    // move; click() alone would not ask for it.
    QTest::mouseClick(h.term->cmdAdvn(), Qt::LeftButton);   // no picker opens
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_EQ(h.window.focusWidget(), h.term->box(0));
    EXPECT_EQ(h.term->Text1(), QStringLiteral("2024-13-01"));
    // Nor may the focus go to the end box.
    QTest::mouseClick(h.term->box(1), Qt::LeftButton);
    EXPECT_EQ(dateMessages(), 2);
    EXPECT_EQ(h.window.focusWidget(), h.term->box(0));
}

// A turn of the wheel over a list that takes the focus by the wheel gives it
// the focus first, as a press does: a wrong start refuses that move, and the
// turn itself is swallowed with it, so the list keeps its choice.
TEST(ZRTerm, WrongStartSwallowsTheWheelTurnThatWouldTakeTheFocus)
{
    TodayOverride t(QDate(2024, 5, 20));
    TermHost h;
    auto* list = new QComboBox(&h.window);
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list->setGeometry(400, 0, 80, 22);
    list->show();
    // The turn must be one that would take the focus; with another policy nothing would be refused
    // and the checks below would say nothing.
    ASSERT_EQ(list->focusPolicy(), Qt::WheelFocus);
    h.term->box(0)->setFocus();
    // From the left end the eight digits fill the mask in order, the dashes being skipped:
    // 20241301 becomes 2024-13-01.
    h.term->box(0)->setCursorPosition(0);
    QTest::keyClicks(h.term->box(0), QStringLiteral("20241301"));
    // As the application delivers the desktop's wheel: the focus, then the turn.
    list->setFocus(Qt::MouseFocusReason);
    const auto turn = [list] {
        const QPointF at = QRectF(list->rect()).center();
        // An angle of -120 is one notch downwards, which would move the list from its first entry
        // to its second.
        QWheelEvent e(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &e);
        settle();
    };
    turn();
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_EQ(h.window.focusWidget(), h.term->box(0));
    EXPECT_EQ(h.term->Text1(), QStringLiteral("2024-13-01"));
    EXPECT_EQ(list->currentIndex(), 0);
    // Right, the turn goes through.
    h.term->box(0)->setCursorPosition(0);
    QTest::keyClicks(h.term->box(0), QStringLiteral("20240301"));
    list->setFocus(Qt::MouseFocusReason);
    turn();
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(h.window.focusWidget(), list);
}

// Tab or Enter while a composition is still open over the selected date of
// either box: the composition ends first, given back as leaving gives it
// back, so the check sees the date as it was: no message, the date kept,
// and the focus moves on as the key moves it.
TEST(ZRTerm, AKeyThatMovesOnEndsAnOpenCompositionBeforeTheCheck)
{
    TodayOverride t(QDate(2024, 5, 20));
    const struct {
        const char* name;
        const char* preedits[2];
    } compositions[] = {{"a syllable", {"ㄱ", "가"}}, {"digits", {"2", "20"}}};
    const struct {
        const char* name;
        Qt::Key key;
    } keys[] = {{"Tab", Qt::Key_Tab}, {"Enter", Qt::Key_Return}};
    for (int i = 0; i < 2; ++i) {
        for (const auto& k : keys) {
            for (const auto& c : compositions) {
                SCOPED_TRACE(std::string("box ") + std::to_string(i) + ", " + k.name + ", " + c.name);
                // The presenter outlives the host, so its count is cleared for each of the eight
                // combinations; a new host keeps an unfinished composition from reaching the next
                // one.
                presenter().reset();
                TermHost h;
                h.term->SetText1(QStringLiteral("2024-03-05"));
                h.term->SetText2(QStringLiteral("2024-03-31"));
                DateBox* box = h.term->box(i);
                box->setFocus(Qt::TabFocusReason);
                // With the whole date selected the pre-edit takes its place, so the box shows the
                // empty mask; a check made at that moment would find no date.
                box->selectAll();
                for (const char* p : c.preedits) controlstest::sendInputMethod(box, QString::fromUtf8(p));
                // The pre-edit stands in the date's place.
                ASSERT_EQ(box->shownText(), dateperiod::kEmptyMask);
                QTest::keyClick(box, k.key);
                EXPECT_EQ(presenter().count(), 0);
                EXPECT_EQ(h.term->Text1(), QStringLiteral("2024-03-05"));
                EXPECT_EQ(h.term->Text2(), QStringLiteral("2024-03-31"));
                // From the start box the focus goes to the end box, from the end box out of the
                // control, without stopping at the button. The cast gives both branches one
                // pointer type.
                QWidget* next = i == 0 ? static_cast<QWidget*>(h.term->box(1)) : h.after;
                EXPECT_EQ(QApplication::focusWidget(), next);
            }
        }
    }
}

TEST(FrmEasyDate, WindowAndPeriodButtons)
{
    TodayOverride t(QDate(2024, 5, 20));
    FrmEasyDate p;
    EXPECT_EQ(p.windowTitle(), QStringLiteral("기간 간편설정"));
    EXPECT_FALSE(p.OK());
    EXPECT_EQ(p.meDate(0)->shownText(), QStringLiteral("2024-05-20"));
    // Bold: the coloured buttons, "이번주", and today's quarter and half.
    for (int i = 0; i < dateperiod::kQuickPeriodCount; ++i) {
        const bool bold = i == 2 || i == 6 || i == 10 || i == 14 || i == 17 || i == 20;
        EXPECT_EQ(p.cmdTermCng(i)->font().bold(), bold) << i;
        EXPECT_EQ(p.cmdTermCng(i)->text(), dateperiod::QuickPeriodCaption(i));
    }
    EXPECT_EQ(p.cmdOK()->text(), QStringLiteral("확인(&O)"));
    EXPECT_EQ(p.cmdClose()->text(), QStringLiteral("닫기(&C)"));

    p.setText1(QStringLiteral("2024-01-01"));
    p.setText2(QStringLiteral("____-__-__"));   // ignored: the end box keeps today
    EXPECT_EQ(p.Text1(), QStringLiteral("2024-01-01"));
    // Text2 gives no date although the box shows today: before the picker is confirmed the texts
    // and the boxes are not the same thing.
    EXPECT_EQ(p.Text2(), QString());
    EXPECT_EQ(p.meDate(1)->shownText(), QStringLiteral("2024-05-20"));

    showActive(&p);
    QTest::mouseClick(p.cmdTermCng(17), Qt::LeftButton);
    EXPECT_TRUE(p.OK());
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.Text1(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(p.Text2(), QStringLiteral("2024-06-30"));
}

TEST(FrmEasyDate, CloseLeavesOkFalse)
{
    TodayOverride t(QDate(2024, 5, 20));
    FrmEasyDate p;
    p.setText1(QStringLiteral("2024-01-01"));
    showActive(&p);
    p.meDate(0)->setFocus();
    QTest::keyClick(p.meDate(0), Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.OK());
    EXPECT_EQ(p.Text1(), QStringLiteral("2024-01-01"));
}

TEST(FrmEasyDate, ArrowsMoveAndStayOpen)
{
    TodayOverride t(QDate(2024, 5, 20));
    FrmEasyDate p;
    p.setText1(QStringLiteral("2024-03-15"));
    p.setText2(QStringLiteral("2024-05-20"));
    showActive(&p);
    // One month back for both ends, taken to whole months: 03-15 becomes 02-01 and 05-20 becomes
    // 04-30, so the days set before are lost.
    QTest::mouseClick(p.cmdMvDate(4), Qt::LeftButton);
    EXPECT_EQ(p.meDate(0)->shownText(), QStringLiteral("2024-02-01"));
    EXPECT_EQ(p.meDate(1)->shownText(), QStringLiteral("2024-04-30"));
    // Three months forward, again with the end on the last day of its month: 04-30 becomes 07-31,
    // not 07-30.
    QTest::mouseClick(p.cmdMvDate(9), Qt::LeftButton);
    EXPECT_EQ(p.meDate(0)->shownText(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(p.meDate(1)->shownText(), QStringLiteral("2024-07-31"));
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(p.OK());
    // The steppers move one box by a day.
    p.RectRound(1)->stepper()->downButton()->click();
    EXPECT_EQ(p.meDate(1)->shownText(), QStringLiteral("2024-07-30"));
    // Arrows and steppers change the boxes; it is this button that sets OK and passes their dates
    // to Text1 and Text2.
    QTest::mouseClick(p.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(p.OK());
    EXPECT_EQ(p.Text1(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(p.Text2(), QStringLiteral("2024-07-30"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST(FrmEasyDate, WrongMonthRefusesAPeriodButton)
{
    TodayOverride t(QDate(2024, 5, 20));
    FrmEasyDate p;
    showActive(&p);
    p.meDate(0)->setFocus();
    p.meDate(0)->setCursorPosition(0);
    typeKeys(p.meDate(0), QStringLiteral("20241301"));
    QTest::mouseClick(p.cmdTermCng(9), Qt::LeftButton);
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(p.OK());
    EXPECT_EQ(p.focusWidget(), p.meDate(0));
    EXPECT_EQ(p.meDate(0)->shownText(), QStringLiteral("2024-13-01"));
    // Enter and Down are refused too; a corrected date moves on with Enter.
    QTest::keyClick(p.meDate(0), Qt::Key_Return);
    EXPECT_EQ(dateMessages(), 2);
    // Position 5 is the first month digit, so 04 turns 2024-13-01 into 2024-04-01, which passes
    // without a third message.
    p.meDate(0)->setCursorPosition(5);
    typeKeys(p.meDate(0), QStringLiteral("04"));
    QTest::keyClick(p.meDate(0), Qt::Key_Return);
    EXPECT_NE(p.focusWidget(), p.meDate(0));
    EXPECT_EQ(dateMessages(), 2);
}
