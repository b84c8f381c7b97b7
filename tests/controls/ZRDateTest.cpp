#include "CommandPress.h"
#include "ControlsTestHelpers.h"
#include "WidgetTestUtil.h"
#include "ScriptedPresenter.h"

#include "controls/CommandGate.h"
#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/FrmCalendar.h"
#include "controls/UpDownButtons.h"
#include "controls/ZRDate.h"
#include "core/ui/VbKeys.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

using testsupport::presenter;

namespace {

// A window holding a field before the date control, the control, a field and a button after it.
template <class Ctl>
struct Host {
    Host()
    {
        window.resize(400, 100);
        before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        before->setGeometry(0, 0, 80, 22);
        ctl = new Ctl(&window);
        ctl->move(90, 0);
        after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        after->setGeometry(220, 0, 80, 22);
        button = new QPushButton(QStringLiteral("검색"), &window);
        button->setGeometry(310, 0, 80, 22);
        change = std::make_unique<QSignalSpy>(ctl, &ZRDateBase::Change);
        dateClick = std::make_unique<QSignalSpy>(ctl, &ZRDateBase::DateClick);
        showActive(&window);
    }
    DateBox* box() const { return ctl->box(); }
    void clearSpies() { change->clear(); dateClick->clear(); }
    QWidget window;
    QLineEdit* before;
    Ctl* ctl;
    QLineEdit* after;
    QPushButton* button;
    std::unique_ptr<QSignalSpy> change;
    std::unique_ptr<QSignalSpy> dateClick;
};

// A window whose date control shows 2025-01-01, its box entered with Tab (no
// message shown yet).
struct EnteredDate : Host<ZRDate> {
    EnteredDate()
    {
        presenter().reset();
        ctl->SetText(QStringLiteral("2025-01-01"));
        box()->setFocus(Qt::TabFocusReason);
    }
};

// How the user's editing of a date ends: leaving the box (Tab), a command
// (a button's click), a close command that leaves the box first (닫기), or
// the window closed as it stands.
enum class EditEnd { Tab, Command, CloseButton, WindowClosed };

// EnteredDate (today being 2024-07-15) with a 닫기 button, and the dates the
// box reports as left (what a host writes).
struct ClosableDate : EnteredDate {
    ClosableDate()
    {
        closer = new QPushButton(QStringLiteral("닫기"), &window);
        closer->setGeometry(310, 30, 80, 22);
        closer->show();
        commandgate::MarkCloses(closer);
        QObject::connect(closer, &QPushButton::clicked, &window, &QWidget::close);
        QObject::connect(ctl, &ZRDateBase::leftWithDate, ctl, [this] { reported << ctl->Text(); });
    }

    // 20251345 typed over the date, then Tab: told once, the box keeps the
    // keyboard and shows today's date in place of the one refused. Run it
    // under ASSERT_NO_FATAL_FAILURE.
    void refuse()
    {
        box()->deselect();
        box()->setCursorPosition(0);
        typeKeys(box(), QStringLiteral("20251345"));
        QTest::keyClick(box(), Qt::Key_Tab);
        ASSERT_EQ(dateMessages(), 1);
        ASSERT_TRUE(box()->hasFocus());
        ASSERT_EQ(ctl->Text(), QStringLiteral("2024-07-15"));
    }

    void end(EditEnd e)
    {
        switch (e) {
        case EditEnd::Tab: QTest::keyClick(box(), Qt::Key_Tab); break;
        case EditEnd::Command: testsupport::pressThenRelease(button); break;
        case EditEnd::CloseButton: testsupport::pressThenRelease(closer); break;
        case EditEnd::WindowClosed: window.close(); break;
        }
        settle();
    }

    QPushButton* closer = nullptr;
    QStringList reported;
};

} // namespace

TEST(ZRDate, WritingAndReadingText)
{
    TodayOverride t(QDate(2024, 7, 15));
    ZRDate d;
    EXPECT_EQ(d.box()->shownText(), QStringLiteral("____-__-__"));
    EXPECT_EQ(d.Text(), QString());
    struct Case { const char* written; const char* shown; const char* read; } cases[] = {
        {"2024-02-29", "2024-02-29", "2024-02-29"}, {"2024-02-30", "____-__-__", ""}, {"", "____-__-__", ""},
        {"2024-5-1", "2024-05-01", "2024-05-01"}, {"abc", "____-__-__", ""}, {"2023-02-29", "____-__-__", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        d.SetText(QStringLiteral("2024-01-01"));
        d.SetText(QString::fromLatin1(c.written));
        EXPECT_EQ(d.box()->shownText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(d.Text(), QString::fromLatin1(c.read));
    }
    d.ToDay();
    EXPECT_EQ(d.Text(), QStringLiteral("2024-07-15"));
    EXPECT_EQ(presenter().count(), 0);
}

TEST(ZRDate, TypingIntoTheMask)
{
    TodayOverride t(QDate(2024, 7, 15));
    Host<ZRDate> h;
    h.ctl->SetAllowEmpty(true);
    h.box()->setFocus();
    h.box()->setCursorPosition(0);
    typeKeys(h.box(), QStringLiteral("202405"));
    EXPECT_EQ(h.box()->shownText(), QStringLiteral("2024-05-__"));
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-05-__"));
    typeKeys(h.box(), QStringLiteral("1x0"));
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-05-10"));
    // A digit replaces the one at the caret.
    h.box()->setCursorPosition(0);
    typeKeys(h.box(), QStringLiteral("7"));
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("7024-05-10"));
    h.box()->setCursorPosition(5);
    typeKeys(h.box(), QStringLiteral("1"));
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("7024-15-10"));
}

TEST(ZRDate, EnteringAndLeaving)
{
    TodayOverride t(QDate(2024, 7, 15));
    Host<ZRDate> h;
    // Entering an empty box fills in today's date.
    h.box()->setFocus();
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-07-15"));
    // Clearing it and leaving shows the message; the box takes the focus back with today's date.
    h.box()->setText(QString());
    QTest::keyClick(h.box(), Qt::Key_Tab);
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_TRUE(h.box()->hasFocus());
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-07-15"));
    // A valid date leaves silently.
    QTest::keyClick(h.box(), Qt::Key_Tab);
    EXPECT_TRUE(h.after->hasFocus());
    EXPECT_EQ(presenter().count(), 1);
}

// A date refused, then the date the box put in its place (today's) or one
// the user entered over it, then the editing ends: the box reports the date
// as left (what a host writes) when the user leaves it for another control
// or a command; a close, whether its button leaves the box first or the
// window closes as it stands, reports only a date the user entered. A date
// pasted (the paste keys), dropped or committed by the input method is the
// user's own, as one typed, also when it is today's, the date the box put in.
TEST(ZRDate, TheDateTheBoxPutInItselfIsLeftOnlyByTheUsersMove)
{
    enum class Entry { None, Typed, TypedToday, Pasted, PastedToday, DroppedToday, ComposedToday, Dropped, Composed };
    using End = EditEnd;
    struct Case {
        const char* name;
        Entry entry;
        End end;
        const char* reported;   // the date reported as left, or none
    } cases[] = {
        {"own date, Tab", Entry::None, End::Tab, "2024-07-15"},
        {"own date, a command", Entry::None, End::Command, "2024-07-15"},
        {"own date, the close button", Entry::None, End::CloseButton, nullptr},
        {"own date, the window closed", Entry::None, End::WindowClosed, nullptr},
        {"typed, Tab", Entry::Typed, End::Tab, "2025-01-02"},
        {"typed, a command", Entry::Typed, End::Command, "2025-01-02"},
        {"typed, the close button", Entry::Typed, End::CloseButton, "2025-01-02"},
        {"typed, the window closed", Entry::Typed, End::WindowClosed, "2025-01-02"},
        {"pasted, Tab", Entry::Pasted, End::Tab, "2025-01-02"},
        {"pasted, a command", Entry::Pasted, End::Command, "2025-01-02"},
        {"pasted, the close button", Entry::Pasted, End::CloseButton, "2025-01-02"},
        {"pasted, the window closed", Entry::Pasted, End::WindowClosed, "2025-01-02"},
        {"today's typed, the window closed", Entry::TypedToday, End::WindowClosed, "2024-07-15"},
        {"today's pasted, Tab", Entry::PastedToday, End::Tab, "2024-07-15"},
        {"today's pasted, the close button", Entry::PastedToday, End::CloseButton, "2024-07-15"},
        {"today's pasted, the window closed", Entry::PastedToday, End::WindowClosed, "2024-07-15"},
        {"today's dropped, the close button", Entry::DroppedToday, End::CloseButton, "2024-07-15"},
        {"today's dropped, the window closed", Entry::DroppedToday, End::WindowClosed, "2024-07-15"},
        {"today's composed, the close button", Entry::ComposedToday, End::CloseButton, "2024-07-15"},
        {"today's composed, the window closed", Entry::ComposedToday, End::WindowClosed, "2024-07-15"},
        {"dropped, the window closed", Entry::Dropped, End::WindowClosed, "2025-01-02"},
        {"composed, the window closed", Entry::Composed, End::WindowClosed, "2025-01-02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TodayOverride t(QDate(2024, 7, 15));
        ClosableDate h;
        ASSERT_NO_FATAL_FAILURE(h.refuse());
        const bool today = c.entry == Entry::TypedToday || c.entry == Entry::PastedToday || c.entry == Entry::DroppedToday || c.entry == Entry::ComposedToday;
        const QString entered = today ? QStringLiteral("2024-07-15") : QStringLiteral("2025-01-02");
        switch (c.entry) {
        case Entry::None: break;
        case Entry::Typed:
            h.box()->setCursorPosition(0);
            typeKeys(h.box(), QStringLiteral("20250102"));
            break;
        case Entry::TypedToday:
            h.box()->setCursorPosition(0);
            typeKeys(h.box(), QStringLiteral("20240715"));
            break;
        case Entry::Pasted: h.box()->pasteText(entered); break;
        case Entry::PastedToday:
            QApplication::clipboard()->setText(entered);
            QTest::keyClick(h.box(), Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::DroppedToday:
        case Entry::Dropped:
            ASSERT_TRUE(controlstest::dropText(h.box(), entered, QPoint(2, h.box()->height() / 2)));
            break;
        case Entry::ComposedToday:
        case Entry::Composed: controlstest::commitWhole(h.box(), entered); break;
        }
        ASSERT_EQ(h.ctl->Text(), c.entry == Entry::None ? QStringLiteral("2024-07-15") : entered);
        ASSERT_TRUE(h.box()->hasFocus());

        h.end(c.end);
        EXPECT_EQ(h.reported.join(QLatin1Char(',')).toStdString(), std::string(c.reported ? c.reported : ""));
        EXPECT_EQ(dateMessages(), 1);
        EXPECT_EQ(h.window.isVisible(), c.end == End::Tab || c.end == End::Command);
    }
}

// What an input method gives back or gives up is no change of the date: a
// composition over the day (End, Shift+Left twice), over the whole date or at
// the caret with nothing selected, which commits what the box refuses ("05"
// over the day, as any part of a date) or is given up, leaves the box as it
// was. After a refusal the date the box put in itself (today's) so stays its
// own: the user's move out of the box reports it, a close reports none.
// Without a refusal before, every end reports the date the box held, the one
// the visit began with (a host writes nothing). A whole date committed is the
// user's own, also today's, with a refusal before or not.
TEST(ZRDate, WhatAnInputMethodGivesBackIsNoChangeOfTheDate)
{
    enum class Over { Day, WholeDate, Caret };
    enum class Composed { Refused, GivenUp, WholeToday };
    const struct {
        Over over;
        const char* name;
    } overs[] = {{Over::Day, "over the day"}, {Over::WholeDate, "over the whole date"}, {Over::Caret, "with no selection"}};
    const struct {
        Composed composed;
        const char* name;
    } compositions[] = {{Composed::Refused, "05 refused"}, {Composed::GivenUp, "given up"}, {Composed::WholeToday, "today's committed whole"}};
    const struct {
        EditEnd end;
        const char* name;
    } ends[] = {{EditEnd::Tab, "Tab"}, {EditEnd::Command, "a command"}, {EditEnd::CloseButton, "the close button"},
                {EditEnd::WindowClosed, "the window closed"}};
    for (const bool refusedFirst : {true, false})
        for (const auto& over : overs)
            for (const auto& composed : compositions)
                for (const auto& end : ends) {
                    SCOPED_TRACE(std::string(refusedFirst ? "after a refusal, " : "no refusal, ") + over.name + ", "
                                 + composed.name + ", " + end.name);
                    TodayOverride t(QDate(2024, 7, 15));
                    ClosableDate h;
                    DateBox* box = h.box();
                    if (refusedFirst) ASSERT_NO_FATAL_FAILURE(h.refuse());
                    const QString held = refusedFirst ? QStringLiteral("2024-07-15") : QStringLiteral("2025-01-01");
                    box->deselect();
                    if (over.over == Over::WholeDate) {
                        QTest::keyClick(box, Qt::Key_Home);
                        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
                    } else {
                        QTest::keyClick(box, Qt::Key_End);
                        if (over.over == Over::Day) {
                            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
                            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
                        }
                    }
                    const QString selected = over.over == Over::Day ? held.right(2) : over.over == Over::WholeDate ? held : QString();
                    ASSERT_EQ(box->selectedText(), selected);
                    switch (composed.composed) {
                    case Composed::Refused:
                        controlstest::sendInputMethod(box, QStringLiteral("0"));
                        controlstest::sendInputMethod(box, QStringLiteral("05"));
                        controlstest::sendInputMethod(box, QString(), QStringLiteral("05"));
                        break;
                    case Composed::GivenUp:
                        controlstest::sendInputMethod(box, QStringLiteral("0"));
                        controlstest::sendInputMethod(box, QStringLiteral("05"));
                        controlstest::sendInputMethod(box, QString());
                        break;
                    case Composed::WholeToday:
                        controlstest::sendInputMethod(box, QStringLiteral("2024"));
                        controlstest::sendInputMethod(box, QStringLiteral("2024-07-15"));
                        controlstest::sendInputMethod(box, QString(), QStringLiteral("2024-07-15"));
                        break;
                    }
                    const bool whole = composed.composed == Composed::WholeToday;
                    ASSERT_EQ(h.ctl->Text(), whole ? QStringLiteral("2024-07-15") : held);
                    ASSERT_TRUE(box->hasFocus());
                    // The date a host compares the one reported with.
                    ASSERT_EQ(box->enteredText(), QStringLiteral("2025-01-01"));

                    h.end(end.end);
                    const bool usersMove = end.end == EditEnd::Tab || end.end == EditEnd::Command;
                    QString reported;
                    if (whole) reported = QStringLiteral("2024-07-15");
                    else if (!refusedFirst || usersMove) reported = held;
                    EXPECT_EQ(h.reported.join(QLatin1Char(',')), reported);
                    EXPECT_EQ(dateMessages(), refusedFirst ? 1 : 0);
                    EXPECT_EQ(presenter().count(), refusedFirst ? 1 : 0);
                    EXPECT_EQ(h.window.isVisible(), usersMove);
                }
}

TEST(ZRDate, AllowEmpty)
{
    TodayOverride t(QDate(2024, 7, 15));
    Host<ZRDate> h;
    h.ctl->SetAllowEmpty(true);
    h.box()->setFocus();
    EXPECT_EQ(h.ctl->Text(), QString());
    QTest::keyClick(h.box(), Qt::Key_Tab);
    EXPECT_TRUE(h.after->hasFocus());
    EXPECT_EQ(presenter().count(), 0);
    EXPECT_EQ(h.ctl->Text(), QString());

    // A wrong entry shows the message and stays for correcting.
    h.box()->setFocus();
    h.box()->setText(QStringLiteral("2024-13-01"));
    QTest::keyClick(h.box(), Qt::Key_Tab);
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_TRUE(h.box()->hasFocus());
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-13-01"));
}

TEST(ZRDateAdv, RefusedFocusMoveShowsOneMessage)
{
    TodayOverride t(QDate(2024, 7, 15));
    Host<ZRDateAdv> h;
    QSignalSpy clicked(h.button, &QPushButton::clicked);
    h.box()->setFocus();
    h.box()->setCursorPosition(0);
    typeKeys(h.box(), QStringLiteral("20241301"));
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-13-01"));

    QTest::keyClick(h.box(), Qt::Key_Tab);
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_TRUE(h.box()->hasFocus());
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-13-01"));

    // Enter and Down try the same move.
    QTest::keyClick(h.box(), Qt::Key_Return);
    QTest::keyClick(h.box(), Qt::Key_Down);
    EXPECT_EQ(dateMessages(), 3);
    EXPECT_TRUE(h.box()->hasFocus());

    // A click on a button is refused: one message, and the click has no effect.
    presenter().reset();
    QTest::mouseClick(h.button, Qt::LeftButton);
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(h.box()->hasFocus());
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-13-01"));

    // The stepper and the calendar button do not take the focus, so they are not refused.
    QTest::mouseClick(h.ctl->stepper()->upButton(), Qt::LeftButton);
    EXPECT_EQ(presenter().count(), 1);
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-13-01"));

    // Corrected, the focus moves on.
    h.box()->setCursorPosition(5);
    typeKeys(h.box(), QStringLiteral("12"));
    QTest::keyClick(h.box(), Qt::Key_Tab);
    EXPECT_TRUE(h.after->hasFocus());
    EXPECT_EQ(presenter().count(), 1);
}

TEST(ZRDateAdv, FocusLeftByCodeIsStillChecked)
{
    TodayOverride t(QDate(2024, 7, 15));
    Host<ZRDateAdv> h;
    h.box()->setFocus();
    h.box()->setText(QStringLiteral("2024-02-30"));
    h.after->setFocus();
    EXPECT_EQ(dateMessages(), 1);
    EXPECT_TRUE(h.box()->hasFocus());
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-07-15"));
}

TEST(ZRDateAdv, Stepper)
{
    TodayOverride t(QDate(2024, 7, 15));
    ZRDateAdv d;
    QSignalSpy change(&d, &ZRDateBase::Change);
    QSignalSpy dateClick(&d, &ZRDateBase::DateClick);
    struct Case { const char* shown; bool up; const char* result; } cases[] = {
        {"2024-02-28", true, "2024-02-29"}, {"2023-02-28", true, "2023-03-01"}, {"2024-03-01", false, "2024-02-29"},
        {"2024-12-31", true, "2025-01-01"}, {"", true, "2024-07-15"}, {"2024-05-__", true, "2024-05-__"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        d.box()->setShownText(QString::fromLatin1(c.shown));
        change.clear();
        (c.up ? d.stepper()->upButton() : d.stepper()->downButton())->click();
        EXPECT_EQ(d.box()->shownText() == QStringLiteral("____-__-__") ? QString() : d.box()->shownText(),
                  QString::fromLatin1(c.result));
        EXPECT_EQ(change.count(), QString::fromLatin1(c.shown) == QString::fromLatin1(c.result) ? 0 : 1);
    }
    EXPECT_EQ(dateClick.count(), 0);
}

TEST(ZRDate, CalendarButton)
{
    TodayOverride t(QDate(2024, 7, 15));
    struct Case {
        const char* name; const char* before; bool allowEmpty;
        std::function<void(FrmCalendar*)> act;
        const char* after; int dateClicks;
    } cases[] = {
        {"Esc over a date", "2024-05-10", false, [](FrmCalendar* c) { QTest::keyClick(c, Qt::Key_Escape); }, "2024-05-10", 0},
        {"same day", "2024-05-10", false, [](FrmCalendar* c) { emit c->MonthView1()->clicked(QDate(2024, 5, 10)); },
         "2024-05-10", 1},
        {"another day", "2024-05-10", false, [](FrmCalendar* c) { emit c->MonthView1()->clicked(QDate(2024, 5, 3)); },
         "2024-05-03", 1},
        {"Esc over empty", "", false, [](FrmCalendar* c) { QTest::keyClick(c, Qt::Key_Escape); }, "2024-07-15", 1},
        {"Esc over empty, empty allowed", "", true, [](FrmCalendar* c) { QTest::keyClick(c, Qt::Key_Escape); }, "", 1},
        {"Enter keeps the shown day", "2024-02-29", false,
         [](FrmCalendar* c) { QTest::keyClick(c->MonthView1()->findChild<QTableView*>(), Qt::Key_Return); },
         "2024-02-29", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host<ZRDate> h;
        h.ctl->SetAllowEmpty(c.allowEmpty);
        h.ctl->SetText(QString::fromLatin1(c.before));
        h.after->setFocus();
        h.clearSpies();
        withModal<FrmCalendar>([&] { h.ctl->calendarButton()->click(); }, c.act);
        EXPECT_EQ(h.ctl->Text(), QString::fromLatin1(c.after));
        EXPECT_EQ(h.dateClick->count(), c.dateClicks);
        EXPECT_EQ(h.window.focusWidget(), h.box());
        EXPECT_EQ(presenter().count(), 0);
    }
}

namespace {

// The calendar button acts on the box as it stands: with a date the box
// refuses typed in it, a click on the button (or a press, then the release)
// opens the calendar with no date message, and the day picked there takes
// the box's place.
template <class Ctl>
void calendarOverARefusedDate(const char* control)
{
    for (const bool press : {false, true}) {
        SCOPED_TRACE(std::string(control) + (press ? " / a press, then the release" : " / a click"));
        Host<Ctl> h;
        h.ctl->SetText(QStringLiteral("2024-05-10"));
        h.box()->setFocus(Qt::TabFocusReason);
        h.box()->setCursorPosition(0);
        typeKeys(h.box(), QStringLiteral("20241345"));
        ASSERT_EQ(h.box()->shownText(), QStringLiteral("2024-13-45"));
        presenter().reset();
        h.clearSpies();
        int toldBefore = -1;
        QToolButton* button = h.ctl->calendarButton();
        whenModalShows<FrmCalendar>(
            [&] {
                if (press) testsupport::pressThenRelease(button);
                else QTest::mouseClick(button, Qt::LeftButton);
            },
            [&](FrmCalendar* c) {
                toldBefore = presenter().count();
                emit c->MonthView1()->clicked(QDate(2024, 5, 3));
            });
        settle();
        EXPECT_EQ(toldBefore, 0);
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-05-03"));
        EXPECT_EQ(h.dateClick->count(), 1);
        EXPECT_EQ(h.window.focusWidget(), h.box());
    }
}

} // namespace

TEST(ZRDate, TheCalendarOpensOverADateTheBoxRefuses)
{
    TodayOverride t(QDate(2024, 7, 15));
    calendarOverARefusedDate<ZRDate>("ZRDate");
    calendarOverARefusedDate<ZRDateAdv>("ZRDateAdv");
}

TEST(FrmCalendar, TextRules)
{
    TodayOverride t(QDate(2024, 7, 15));
    FrmCalendar c;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("날짜 선택"));
    EXPECT_EQ(c.MonthView1()->selectedDate(), QDate(2024, 7, 15));
    for (const char* ignored : {"____-__-__", "", "2023-02-29", "2024-05-__"}) {
        c.setText(QString::fromLatin1(ignored));
        EXPECT_EQ(c.Text(), QString()) << ignored;
        EXPECT_EQ(c.MonthView1()->selectedDate(), QDate(2024, 7, 15)) << ignored;
    }
    c.setText(QStringLiteral("2024-02-29"));
    EXPECT_EQ(c.Text(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(c.MonthView1()->selectedDate(), QDate(2024, 2, 29));
    EXPECT_EQ(c.MonthView1()->monthShown(), 2);
    // Moving to another month changes nothing until a day is picked.
    c.MonthView1()->showNextMonth();
    EXPECT_EQ(c.Text(), QStringLiteral("2024-02-29"));
    emit c.MonthView1()->clicked(QDate(2024, 3, 3));
    EXPECT_EQ(c.Text(), QStringLiteral("2024-03-03"));
    EXPECT_EQ(c.result(), QDialog::Accepted);
}

TEST(ZRDate, KeysReachTheHostFirst)
{
    TodayOverride t(QDate(2024, 7, 15));
    Host<ZRDate> h;
    h.ctl->SetText(QStringLiteral("2024-05-10"));
    QList<int> downs, presses;
    bool cancelDown = true;
    QObject::connect(h.ctl, &ZRDateBase::KeyDown, [&](int& code, int) {
        downs << code;
        if (cancelDown && code == vbkey::vbKeyDown) code = 0;
    });
    QObject::connect(h.ctl, &ZRDateBase::KeyPress, [&](int& ascii) { presses << ascii; });

    h.box()->setFocus();
    QTest::keyClick(h.box(), Qt::Key_Down);
    EXPECT_TRUE(h.box()->hasFocus());     // cancelled by the host
    cancelDown = false;
    QTest::keyClick(h.box(), Qt::Key_Down);
    EXPECT_TRUE(h.after->hasFocus());
    h.box()->setFocus();
    QTest::keyClick(h.box(), Qt::Key_Up);
    EXPECT_TRUE(h.before->hasFocus());
    h.box()->setFocus();
    QTest::keyClick(h.box(), Qt::Key_Return);
    EXPECT_TRUE(h.after->hasFocus());
    EXPECT_EQ(downs, (QList<int>{vbkey::vbKeyDown, vbkey::vbKeyDown, vbkey::vbKeyUp, vbkey::vbKeyReturn}));
    EXPECT_EQ(presses, (QList<int>{13}));

    // With AutoTab off, Enter reaches the host as 13 and nothing moves.
    h.ctl->SetAutoTab(false);
    h.box()->setFocus();
    presses.clear();
    QTest::keyClick(h.box(), Qt::Key_Return);
    QTest::keyClick(h.box(), Qt::Key_Down);
    EXPECT_EQ(presses, (QList<int>{13}));
    EXPECT_TRUE(h.box()->hasFocus());

    // A host may cancel a typed digit.
    QObject::connect(h.ctl, &ZRDateBase::KeyPress, [](int& ascii) { if (ascii == '9') ascii = 0; });
    h.box()->setCursorPosition(0);
    typeKeys(h.box(), QStringLiteral("9"));
    EXPECT_EQ(h.ctl->Text(), QStringLiteral("2024-05-10"));
}

TEST(ZRDate, ChangeAndDateClickTable)
{
    TodayOverride t(QDate(2024, 7, 15));
    struct Case { const char* name; std::function<void(Host<ZRDateAdv>&)> act; int changes; int dateClicks; } cases[] = {
        {"Text written", [](auto& h) { h.ctl->SetText(QStringLiteral("2024-01-02")); }, 1, 0},
        {"same Text written", [](auto& h) { h.ctl->SetText(QStringLiteral("2024-05-10")); }, 0, 0},
        {"Text cleared", [](auto& h) { h.ctl->SetText(QString()); }, 1, 0},
        {"ToDay", [](auto& h) { h.ctl->ToDay(); }, 1, 0},
        {"digit typed", [](auto& h) { h.box()->setFocus(); h.box()->setCursorPosition(9); typeKeys(h.box(), QStringLiteral("1")); }, 1, 0},
        {"stepper", [](auto& h) { h.ctl->stepper()->downButton()->click(); }, 1, 0},
        {"calendar: another day", [](auto& h) {
             withModal<FrmCalendar>([&] { h.ctl->calendarButton()->click(); },
                          [](FrmCalendar* c) { emit c->MonthView1()->clicked(QDate(2024, 5, 11)); });
         }, 1, 1},
        {"calendar: Esc", [](auto& h) {
             withModal<FrmCalendar>([&] { h.ctl->calendarButton()->click(); }, [](FrmCalendar* c) { QTest::keyClick(c, Qt::Key_Escape); });
         }, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host<ZRDateAdv> h;
        h.ctl->SetText(QStringLiteral("2024-05-10"));
        h.clearSpies();
        c.act(h);
        EXPECT_EQ(h.change->count(), c.changes);
        EXPECT_EQ(h.dateClick->count(), c.dateClicks);
    }
}

TEST(ZRDate, FocusEffectAndProperties)
{
    TodayOverride t(QDate(2024, 7, 15));
    Host<ZRDate> h;
    h.ctl->SetFocusEffect(true);
    h.ctl->SetBackColor(0x00FFFF);   // yellow
    EXPECT_EQ(h.box()->palette().color(QPalette::Base), QColor(255, 255, 0));
    h.box()->setFocus();
    EXPECT_EQ(h.box()->palette().color(QPalette::Base), QColor(255, 224, 192));
    h.after->setFocus();
    EXPECT_EQ(h.box()->palette().color(QPalette::Base), QColor(Qt::white));

    h.ctl->SetEnabled(false);
    EXPECT_FALSE(h.ctl->calendarButton()->isEnabled());
    EXPECT_FALSE(h.ctl->Enabled());

    // Only values other than their defaults are saved; missing ones read as defaults.
    ZRDate fresh;
    EXPECT_TRUE(fresh.WriteProperties().isEmpty());
    QVariantMap props = h.ctl->WriteProperties();
    EXPECT_EQ(props.value(QStringLiteral("Enabled")), QVariant(false));
    EXPECT_EQ(props.value(QStringLiteral("FocusEffect")), QVariant(true));
    EXPECT_EQ(props.value(QStringLiteral("Text")), QVariant(QStringLiteral("2024-07-15")));
    EXPECT_FALSE(props.contains(QStringLiteral("AutoTab")));
    ZRDate loaded;
    loaded.ReadProperties(props);
    EXPECT_EQ(loaded.Text(), QStringLiteral("2024-07-15"));
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_TRUE(loaded.FocusEffect());
    EXPECT_EQ(loaded.BackColor(), 0x00FFFF);
    EXPECT_TRUE(loaded.AutoTab());
}

// Text that arrives whole in a date box — dropped, pasted with the keys, with
// the box's menu or with the middle button — is one whole date that replaces
// the box's text, or it is refused with the beep and the box keeps its date:
// the mask would otherwise spread it from the caret on, keeping the digits it
// does not reach ("26-02-03" at the start of 2025-01-01 made 2625-02-03, a
// date no check refuses).
TEST(ZRDate, ADateArrivingWholeIsTakenWholeOrRefused)
{
    enum Path { Drop, Paste, Menu, Middle };
    const char* const pathNames[] = {"drop", "paste keys", "menu", "middle button"};
    const struct {
        const char* input;
        const char* shown;
    } cases[] = {
        {"2024-03-05", "2024-03-05"}, {" 20240305 ", "2024-03-05"}, {"26-02-03", "2025-01-01"}, {"26", "2025-01-01"},
        {"2024-02-30", "2025-01-01"}, {"2024가나", "2025-01-01"},   {"", "2025-01-01"},
    };
    for (int path = Drop; path <= Middle; ++path) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(pathNames[path]) + " " + c.input);
            presenter().reset();
            Host<ZRDate> h;
            h.ctl->SetText(QStringLiteral("2025-01-01"));
            DateBox* box = h.box();
            const QString input = QString::fromUtf8(c.input);
            if (path == Drop) {
                controlstest::dropText(box, input, QPoint(2, box->height() / 2));
            } else {
                box->setFocus(Qt::TabFocusReason);
                box->setCursorPosition(0);
                if (path == Paste) {
                    QApplication::clipboard()->setText(input);
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                } else if (path == Menu) {
                    EXPECT_TRUE(controlstest::pasteWithMenu(box, input));
                } else {
                    controlstest::middleButtonPaste(box, input, [box](const QString& t) { box->pasteText(t); });
                }
            }
            EXPECT_EQ(box->shownText().toStdString(), c.shown);
            EXPECT_EQ(presenter().count(), 0);
        }
    }
}

// An input method's commit of several characters at once is taken as a paste
// (the table above): one whole date in place of the box's text, or refused
// whole. A commit of one character is typed: the digit takes the place of
// the one at the caret.
TEST(ZRDate, ACommitOfSeveralCharactersIsTakenAsAPaste)
{
    const struct {
        const char* commit;
        const char* shown;
    } cases[] = {
        {"2024-03-05", "2024-03-05"}, {"20240305", "2024-03-05"}, {"26-02-03", "2025-01-01"}, {"26", "2025-01-01"},
        {"2024-02-30", "2025-01-01"}, {"2024가나", "2025-01-01"},  {"7", "7025-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commit);
        EnteredDate h;
        DateBox* box = h.box();
        box->setCursorPosition(0);
        controlstest::commitWhole(box, QString::fromUtf8(c.commit));
        EXPECT_EQ(box->shownText().toStdString(), c.shown);
        EXPECT_EQ(presenter().count(), 0);
    }
}

// A commit that names a range of the box's text (from the caret) replaces
// that range: the box then holds a whole date, or the commit is refused
// whole, as a paste is.
TEST(ZRDate, ACommitReplacesTheRangeItNames)
{
    const struct {
        int caret;
        const char* commit;
        int from;
        int length;
        const char* shown;
    } cases[] = {
        {10, "05", -2, 2, "2025-01-05"}, {10, "5", -1, 1, "2025-01-05"}, {5, "12", 0, 2, "2025-12-01"},
        {0, "2024", 0, 4, "2024-01-01"}, {10, "32", -2, 2, "2025-01-01"}, {5, "1231", 0, 2, "2025-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.commit) + " at " + std::to_string(c.caret));
        EnteredDate h;
        DateBox* box = h.box();
        box->setCursorPosition(c.caret);
        controlstest::sendInputMethod(box, QString(), QString::fromUtf8(c.commit), c.from, c.length);
        EXPECT_EQ(box->shownText().toStdString(), c.shown);
        EXPECT_EQ(presenter().count(), 0);
    }
}

// A composition over the selected date shows its pre-edit in the date's
// place. A whole date committed replaces it, one digit is typed over the
// selection; anything the box refuses, or a composition given up, leaves the
// box as it was before the composition began, the date selected, and so it
// is after leaving. Leaving the box while the pre-edit shows, with no commit
// from the input method, gives the composition up.
TEST(ZRDate, ACompositionOverTheSelectionRefusedOrGivenUpLeavesTheBoxAsItWas)
{
    struct Step {
        const char* preedit;
        const char* commit;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* shown;
        const char* selected;
        const char* left;   // the date after leaving the box; none: a half-entered date stays to be finished
    } cases[] = {
        {"a part of a date refused", {{"26", ""}, {"26-02-03", ""}, {"", "26-02-03"}}, "2025-01-01", "2025-01-01",
         "2025-01-01"},
        {"a syllable refused", {{"ㅎ", ""}, {"한", ""}, {"", "한"}}, "2025-01-01", "2025-01-01", "2025-01-01"},
        {"given up", {{"2", ""}, {"20", ""}, {"", ""}}, "2025-01-01", "2025-01-01", "2025-01-01"},
        {"left unfinished", {{"2", ""}, {"20", ""}}, "____-__-__", "", "2025-01-01"},
        {"a whole date taken", {{"2024", ""}, {"2024-03-05", ""}, {"", "2024-03-05"}}, "2024-03-05", "",
         "2024-03-05"},
        {"a digit typed", {{"7", ""}, {"", "7"}}, "7___-__-__", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnteredDate h;
        DateBox* box = h.box();
        box->selectAll();
        for (const Step& s : c.steps)
            controlstest::sendInputMethod(box, QString::fromUtf8(s.preedit), QString::fromUtf8(s.commit));
        EXPECT_EQ(box->shownText().toStdString(), c.shown);
        EXPECT_EQ(box->selectedText().toStdString(), c.selected);
        if (c.left) {
            h.after->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(h.ctl->Text().toStdString(), c.left);
        }
        EXPECT_EQ(presenter().count(), 0);
    }
}
