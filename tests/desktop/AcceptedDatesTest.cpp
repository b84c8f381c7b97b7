// A valid date typed over a stored document's date (2024-03-05 becomes
// 2024-03-06) in the statement, tax-invoice and estimate windows, then the
// user's editing of it ends in one of the ways a user ends it: leaving the
// box (Tab, Shift+Tab, Return, a click into another box or a grid cell, the
// print command, another window of the program), a pick in its calendar (of
// another day or of the day typed), closing its window (its frame's close
// button, Ctrl+F4, its own 닫기) or the program, with or without a window
// switch before (another program, a message box). Whatever the way, the date
// the box accepted is stored by exactly one UPDATE and nothing is told. A date
// the box refuses, at the window's or the program's close, is stored nowhere
// and told at most once.
//
// A date refused (told by Tab, the print key, 닫기, or Ctrl+F4 at X: each
// leaves the box first) whose box then shows today's date in its place, then
// the window or the program closed (its frame's close button, Ctrl+F4, 닫기,
// the main window closed with Yes): the stored date stays, nothing is
// written and nothing more told, and the window or the program closes. The
// delivery date, which may be empty, keeps the refused entry instead, which
// a close that leaves the box first tells again. A date typed after the
// refusal is stored once by the close; so is one pasted (Ctrl+V), dropped or
// committed by the input method, also when it is today's, the date the box
// put in itself.
//
// What an input method gives back or gives up is no change: after a date
// refused (20241345 typed, Tab) in the statement, the tax invoice or the
// estimate, the box showing today's date in its place, a pre-edit over the
// day (End, Shift+Left twice), over the whole date or at the caret with
// nothing selected, then a commit the box refuses ("05", as any part of a
// date) or the composition given up: the box shows today's date again, and
// the window or the program closed (its frame's close button, Ctrl+F4, 닫기,
// the main window closed with Yes) writes nothing and tells nothing. Today's
// date committed whole over the same is the user's own, stored once by the
// close. Without a refusal before, the same steps leave the stored date as
// it was, written by no close, or store the date committed whole once.
#include "ShownDocument.h"

#include "controls/ControlsTestHelpers.h"
#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/SpreadView.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr int kPatience = 60000;

enum class Way {
    Tab,
    ShiftTab,
    ClickOtherBox,
    ClickGridCell,
    PrintKey,
    PrintClick,
    CtrlTabAndBack,
    OtherWindowFrameAndBack,
    OtherProgramThenTab,
    MessageBoxThenTab,
    PickOther,
    PickOtherThenTab,
    PickOtherThenCtrlF4,
    PickOtherThenClose,
    PickSame,
    PickSameThenTab,
    PickSameThenCtrlF4,
    PickSameThenClose,
    Return,
    CloseButton,
    CtrlF4,
    OwnClose,
    OtherProgramThenClose,
    OtherProgramThenCtrlF4,
    MainClosedYes,
};

// How a way ends: the window stays, its window closes, or the program closes.
enum class End { Stays, WindowCloses, ProgramCloses };

struct WayInfo {
    Way way;
    const char* name;
    End end;
};

const WayInfo kWays[] = {
    {Way::Tab, "Tab", End::Stays},
    {Way::ShiftTab, "ShiftTab", End::Stays},
    {Way::ClickOtherBox, "ClickOtherBox", End::Stays},
    {Way::ClickGridCell, "ClickGridCell", End::Stays},
    {Way::PrintKey, "PrintKey", End::Stays},
    {Way::PrintClick, "PrintClick", End::Stays},
    {Way::CtrlTabAndBack, "CtrlTabAndBack", End::Stays},
    {Way::OtherWindowFrameAndBack, "OtherWindowFrameAndBack", End::Stays},
    {Way::OtherProgramThenTab, "OtherProgramThenTab", End::Stays},
    {Way::MessageBoxThenTab, "MessageBoxThenTab", End::Stays},
    {Way::PickOther, "PickOther", End::Stays},
    {Way::PickOtherThenTab, "PickOtherThenTab", End::Stays},
    {Way::PickOtherThenCtrlF4, "PickOtherThenCtrlF4", End::WindowCloses},
    {Way::PickOtherThenClose, "PickOtherThenClose", End::WindowCloses},
    {Way::PickSame, "PickSame", End::Stays},
    {Way::PickSameThenTab, "PickSameThenTab", End::Stays},
    {Way::PickSameThenCtrlF4, "PickSameThenCtrlF4", End::WindowCloses},
    {Way::PickSameThenClose, "PickSameThenClose", End::WindowCloses},
    {Way::Return, "Return", End::Stays},
    {Way::CloseButton, "CloseButton", End::WindowCloses},
    {Way::CtrlF4, "CtrlF4", End::WindowCloses},
    {Way::OwnClose, "OwnClose", End::WindowCloses},
    {Way::OtherProgramThenClose, "OtherProgramThenClose", End::WindowCloses},
    {Way::OtherProgramThenCtrlF4, "OtherProgramThenCtrlF4", End::WindowCloses},
    {Way::MainClosedYes, "MainClosedYes", End::ProgramCloses},
};

bool picksOther(Way w) { return w == Way::PickOther || w == Way::PickOtherThenTab || w == Way::PickOtherThenCtrlF4 || w == Way::PickOtherThenClose; }
bool picks(Way w)
{
    return picksOther(w) || w == Way::PickSame || w == Way::PickSameThenTab || w == Way::PickSameThenCtrlF4
           || w == Way::PickSameThenClose;
}

struct Case {
    DocInfo doc;
    WayInfo way;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.doc.name << " / " << c.way.name; }

std::vector<Case> acceptedCases()
{
    std::vector<Case> out;
    for (const DocInfo& d : kDocs)
        for (const WayInfo& w : kWays) out.push_back({d, w});
    return out;
}


struct RefusedCase {
    DocInfo doc;
    WayInfo way;
    RefusedDate date;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.doc.name << " / " << c.way.name << " / " << c.date.shown; }

std::vector<RefusedCase> refusedCases()
{
    std::vector<RefusedCase> out;
    for (const DocInfo& d : kDocs)
        for (const WayInfo& w : kWays)
            if (w.way == Way::CloseButton || w.way == Way::MainClosedYes)
                for (const RefusedDate& r : kRefusedDates) out.push_back({d, w, r});
    return out;
}

const WayInfo& wayInfo(Way w)
{
    for (const WayInfo& i : kWays)
        if (i.way == w) return i;
    throw std::logic_error("no such way");
}

// How a refusal is told: each leaves the box, the closes stopped by it.
const Way kRefusalTold[] = {Way::Tab, Way::PrintKey, Way::OwnClose, Way::CtrlF4};
// How the window or the program is closed afterwards.
const Way kClosedAfter[] = {Way::CloseButton, Way::CtrlF4, Way::OwnClose, Way::MainClosedYes};

// What the user enters over the box's date after the refusal, before the close.
enum class After { Nothing, Typed, PastedToday, PastedOther, DroppedToday, ComposedToday };

struct AfterInfo {
    After after;
    const char* name;   // in the case's name
    const char* date;   // the date entered
};
const AfterInfo kNothingAfter = {After::Nothing, "", nullptr};
const AfterInfo kTypedAfter = {After::Typed, "_TypedAfter", "2024-03-06"};
// (Today is 2026-12-16 in these cases: the date the box puts in.)
const AfterInfo kPastedToday = {After::PastedToday, "_PastedTodayAfter", "2026-12-16"};
const AfterInfo kEnteredAfter[] = {
    {After::PastedOther, "_PastedOtherAfter", "2024-03-06"},
    {After::DroppedToday, "_DroppedTodayAfter", "2026-12-16"},
    {After::ComposedToday, "_ComposedTodayAfter", "2026-12-16"},
};

struct AfterRefusalCase {
    DocInfo doc;
    WayInfo told;
    WayInfo close;
    RefusedDate date;
    AfterInfo after;
};
void PrintTo(const AfterRefusalCase& c, std::ostream* os)
{
    *os << c.doc.name << " / " << c.told.name << " / " << c.close.name << " / " << c.date.shown << c.after.name;
}

// Every way of telling the refusal with every close, the two refused dates
// taking turns; then a date typed after the refusal with every close, each
// refusal once per window; today's date pasted after a refusal told by Tab
// with every close; and another date pasted, today's dropped and today's
// committed by the input method, each with the close button.
std::vector<AfterRefusalCase> afterRefusalCases()
{
    std::vector<AfterRefusalCase> out;
    std::size_t n = 0;
    for (const DocInfo& d : kDocs)
        for (Way t : kRefusalTold)
            for (Way c : kClosedAfter)
                out.push_back({d, wayInfo(t), wayInfo(c), kRefusedDates[n++ % 2], kNothingAfter});
    for (const DocInfo& d : kDocs)
        for (std::size_t i = 0; i < std::size(kClosedAfter); ++i)
            out.push_back({d, wayInfo(kRefusalTold[i]), wayInfo(kClosedAfter[i]), kRefusedDates[n++ % 2], kTypedAfter});
    for (const DocInfo& d : kDocs) {
        for (Way c : kClosedAfter) out.push_back({d, wayInfo(Way::Tab), wayInfo(c), kRefusedDates[n++ % 2], kPastedToday});
        for (const AfterInfo& a : kEnteredAfter)
            out.push_back({d, wayInfo(Way::Tab), wayInfo(Way::CloseButton), kRefusedDates[n++ % 2], a});
    }
    return out;
}

// Where the input method composes over the box's date, and how the
// composition ends.
enum class Over { Day, WholeDate, Caret };
struct OverInfo {
    Over over;
    const char* name;
};
const OverInfo kOvers[] = {{Over::Day, "Day"}, {Over::WholeDate, "WholeDate"}, {Over::Caret, "Caret"}};
enum class Composed { Refused, GivenUp, WholeToday };
struct ComposedInfo {
    Composed composed;
    const char* name;
};
const ComposedInfo kGivenBack[] = {{Composed::Refused, "Refused"}, {Composed::GivenUp, "GivenUp"}};
const ComposedInfo kWholeToday = {Composed::WholeToday, "WholeToday"};

struct ComposedCase {
    DocInfo doc;
    bool refusedFirst;
    OverInfo over;
    ComposedInfo composed;
    WayInfo close;
};
void PrintTo(const ComposedCase& c, std::ostream* os)
{
    *os << c.doc.name << (c.refusedFirst ? " / after a refusal / " : " / no refusal / ") << c.over.name << " / "
        << c.composed.name << " / " << c.close.name;
}

// For the windows whose date box puts today's date in place of one refused:
// after a refusal, every composition given back with every close, and
// today's committed whole over each place, the closes taking turns; without
// a refusal, each composition over each place, the closes taking turns.
std::vector<ComposedCase> composedCases()
{
    std::vector<ComposedCase> out;
    std::size_t n = 0;
    for (const DocInfo& d : kDocs) {
        if (d.doc == Doc::EstimateDelivery) continue;
        for (const OverInfo& o : kOvers)
            for (const ComposedInfo& k : kGivenBack)
                for (Way c : kClosedAfter) out.push_back({d, true, o, k, wayInfo(c)});
        for (const OverInfo& o : kOvers) out.push_back({d, true, o, kWholeToday, wayInfo(kClosedAfter[n++ % std::size(kClosedAfter)])});
        for (const OverInfo& o : kOvers)
            for (const ComposedInfo& k : {kGivenBack[0], kGivenBack[1], kWholeToday})
                out.push_back({d, false, o, k, wayInfo(kClosedAfter[n++ % std::size(kClosedAfter)])});
    }
    return out;
}

// Picks a day in the date's calendar as the user does once it has the
// keyboard: the day it shows selected (the box's date) by Return, or the day
// after by Right and Return. The calendar is not closed unanswered.
class CalendarPicker : public QObject {
public:
    explicit CalendarPicker(bool nextDay) : m_nextDay(nextDay) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->objectName() != QLatin1String("FrmCalendar") || !o->isWidgetType()) return false;
        auto* cal = static_cast<QWidget*>(o);
        // The harness closes a modal window it has not seen answered by Escape.
        if (e->type() == QEvent::Show) cal->setProperty("answering", true);
        if (e->type() == QEvent::WindowActivate && !m_done) {
            m_done = true;
            const bool next = m_nextDay;
            QTimer::singleShot(0, cal, [next] {
                if (next) Hands::key(Qt::Key_Right);
                Hands::key(Qt::Key_Return);
            });
        }
        return false;
    }

private:
    bool m_nextDay;
    bool m_done = false;
};

class DateEditingEnds : public StoredDocumentTest {
protected:
    // Another box of the window (a text box of the header).
    QWidget* otherBox()
    {
        if (auto* w = qobject_cast<statements::FrmSlip_sale*>(s.form)) return w->htbaln[0];
        if (auto* w = qobject_cast<taxinvoice::FrmSlip_tax*>(s.form)) return w->htInputNo[0];
        return qobject_cast<estimates::FrmSlip_esti*>(s.form)->htField[3];
    }

    void closeByButton() { Hands::click(frameOf(s.form), titleBarButton(frameOf(s.form), QStyle::SC_TitleBarCloseButton)); }

    void pick(bool nextDay)
    {
        CalendarPicker picker(nextDay);
        Hands::click(s.date->calendarButton());
        Settle(&main());
    }

    // The main window closed as the desktop closes it (its frame's close,
    // Alt+F4 at X), the question answered Yes by Return on it.
    // The main window goes once closed: it is watched through a guard.
    void closeMain()
    {
        program = &main();
        if (AtX()) Hands::key(QKeyCombination(Qt::AltModifier, Qt::Key_F4));
        else program->close();
        EXPECT_TRUE(QTest::qWaitFor([this] { return closed(program); }, kPatience)) << "the program did not close";
        QApplication::processEvents();
    }

    static bool closed(const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); }

    void give(Way w)
    {
        switch (w) {
        case Way::Tab: Hands::key(Qt::Key_Tab); break;
        case Way::ShiftTab: Hands::key(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)); break;
        case Way::ClickOtherBox: Hands::click(otherBox()); break;
        case Way::ClickGridCell: {
            const QRect cell = s.lines->visualRect(s.lines->model()->index(0, 2));
            Hands::click(s.lines->viewport(), cell.center());
            break;
        }
        case Way::PrintKey: Hands::key(s.printKey); break;
        case Way::PrintClick: Hands::click(s.print); break;
        case Way::CtrlTabAndBack:
            Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
            Settle(&main());
            EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(other));
            Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
            break;
        case Way::OtherWindowFrameAndBack:
            clickOtherWindow();
            Settle(&main());
            EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(other));
            clickFrame(frameOf(s.form));
            break;
        case Way::OtherProgramThenTab:
        case Way::OtherProgramThenClose:
        case Way::OtherProgramThenCtrlF4: {
            {
                OtherProgram program;
                program.comeForward();
                program.goBackTo(&main());
            }
            if (w == Way::OtherProgramThenTab) Hands::key(Qt::Key_Tab);
            else if (w == Way::OtherProgramThenClose) closeByButton();
            else Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4));
            break;
        }
        case Way::MessageBoxThenTab:
            // A notice of the program's own shows while the user types.
            QTimer::singleShot(0, qApp, [] { msg::showBox(u("알림"), u("일정"), msg::vbInformation); });
            Settle(&main());
            Hands::key(Qt::Key_Tab);
            break;
        case Way::PickOther:
        case Way::PickSame: pick(picksOther(w)); break;
        case Way::PickOtherThenTab:
        case Way::PickSameThenTab:
            pick(picksOther(w));
            Hands::key(Qt::Key_Tab);
            break;
        case Way::PickOtherThenCtrlF4:
        case Way::PickSameThenCtrlF4:
            pick(picksOther(w));
            Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4));
            break;
        case Way::PickOtherThenClose:
        case Way::PickSameThenClose:
            pick(picksOther(w));
            closeByButton();
            break;
        case Way::Return: Hands::key(Qt::Key_Return); break;
        case Way::CloseButton: closeByButton(); break;
        case Way::CtrlF4: Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_F4)); break;
        case Way::OwnClose: {
            auto* close = s.form->findChild<QPushButton*>(u("btnClose"));
            ASSERT_NE(close, nullptr);
            Hands::click(close);
            break;
        }
        case Way::MainClosedYes: closeMain(); return;
        }
        Settle(&main());
    }

    // The stored document shown, then the user comes to its date from
    // another box after the load, which writes nothing. Run it under
    // ASSERT_NO_FATAL_FAILURE.
    void showAndComeFromAnotherBox(Doc d)
    {
        ASSERT_NO_FATAL_FAILURE(showStored(d));
        const QString before = stored();
        Hands::click(otherBox());
        Settle(&main());
        ASSERT_EQ(stored(), before);
    }

    // Nothing of the document was written while `log` recorded: the stored
    // date is still `before`, no unit of work began, no write was sent.
    void expectNothingWritten(const StatementRecorder& log, const QString& before)
    {
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(log.count(u("START TRANSACTION")), 0) << log.statements().join(u("\n")).toStdString();
        EXPECT_EQ(writesBeyondFraming(log.statements()), QStringList());
    }

    // What the window shows once the way has ended.
    void expectEnd(End end, const QPointer<QWidget>& form)
    {
        if (end == End::Stays) {
            ASSERT_FALSE(form.isNull());
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(form));
        } else {
            EXPECT_TRUE(closed(form)) << "the window did not close";
        }
        if (end == End::ProgramCloses) EXPECT_TRUE(closed(program));
    }

    QPointer<QWidget> program;
};

class AcceptedDates : public DateEditingEnds, public ::testing::WithParamInterface<Case> {};

class RefusedDatesAtClose : public DateEditingEnds, public ::testing::WithParamInterface<RefusedCase> {};

class DateAfterRefusal : public DateEditingEnds, public ::testing::WithParamInterface<AfterRefusalCase> {};

class ComposedOverTheDate : public DateEditingEnds, public ::testing::WithParamInterface<ComposedCase> {};

} // namespace

TEST_P(AcceptedDates, AreStoredOnceNothingTold)
{
    const Case c = GetParam();
    ASSERT_NO_FATAL_FAILURE(showStored(c.doc.doc));
    const QPointer<QWidget> form(s.form);
    ASSERT_NO_FATAL_FAILURE(typeOver("20240306"));
    ASSERT_EQ(box()->displayText(), u("2024-03-06"));
    clearBoxes();
    const QString expected = picksOther(c.way.way) ? u("2024-03-07") : u("2024-03-06");

    StatementRecorder log;
    ASSERT_NO_FATAL_FAILURE(give(c.way.way));
    const QStringList sent = log.statements();

    EXPECT_EQ(stored(), expected);
    expectDateWrittenOnce(sent, expected);
    QStringList told;
    if (c.way.way == Way::MessageBoxThenTab) told << u("알림");
    if (c.way.way == Way::MainClosedYes) told << u("프로그램을 종료하시겠습니까?");
    EXPECT_EQ(boxTexts(), told);
    QStringList windows;
    if (picks(c.way.way)) windows << u("날짜 선택");
    if (c.way.way == Way::PrintKey || c.way.way == Way::PrintClick) windows << u("인쇄 미리보기");
    EXPECT_EQ(windowsShown(), windows);
    expectEnd(c.way.end, form);
    if (c.way.end == End::Stays) EXPECT_EQ(box()->displayText(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedDates, ::testing::ValuesIn(acceptedCases()), [](const auto& info) {
    return std::string(info.param.doc.name) + "_" + info.param.way.name;
});

TEST_P(RefusedDatesAtClose, AreStoredNowhere)
{
    const RefusedCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(showStored(c.doc.doc));
    const QPointer<QWidget> form(s.form);
    const QString before = stored();
    ASSERT_NO_FATAL_FAILURE(typeOver(c.date.typed));
    ASSERT_EQ(box()->displayText(), QString::fromLatin1(c.date.shown));
    clearBoxes();

    StatementRecorder log;
    ASSERT_NO_FATAL_FAILURE(give(c.way.way));

    expectNothingWritten(log, before);
    // The date goes with its window, told nothing more than its refusal
    // would tell (here nothing: the user closed the window over it).
    EXPECT_EQ(boxTexts(), c.way.way == Way::MainClosedYes ? QStringList{u("프로그램을 종료하시겠습니까?")} : QStringList());
    expectEnd(c.way.end, form);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedDatesAtClose, ::testing::ValuesIn(refusedCases()), [](const auto& info) {
    return std::string(info.param.doc.name) + "_" + info.param.way.name + "_" + info.param.date.name;
});

TEST_P(DateAfterRefusal, IsStoredOnlyWhenTheUserEnteredIt)
{
    const AfterRefusalCase c = GetParam();
    // Offscreen the frame closes by Ctrl+F4 itself, leaving no box first.
    if (c.told.way == Way::CtrlF4 && !AtX()) GTEST_SKIP() << "Ctrl+F4 tells a refusal at X only";
    TodayOverride today(QDate(2026, 12, 16));
    ASSERT_NO_FATAL_FAILURE(showAndComeFromAnotherBox(c.doc.doc));
    const QPointer<QWidget> form(s.form);
    const QString before = stored();
    ASSERT_NO_FATAL_FAILURE(typeOver(c.date.typed));
    ASSERT_EQ(box()->displayText(), QString::fromLatin1(c.date.shown));
    clearBoxes();
    {
        StatementRecorder log;
        ASSERT_NO_FATAL_FAILURE(give(c.told.way));
        EXPECT_EQ(writesBeyondFraming(log.statements()), QStringList());
    }
    // Told once, the window stays and the keyboard is in the box, which shows
    // today's date in place of the one refused; the delivery date, which may
    // be empty, keeps the entry for correcting.
    const bool keepsEntry = c.doc.doc == Doc::EstimateDelivery;
    ASSERT_EQ(boxTexts(), QStringList{dateperiod::InvalidDateMessage()});
    ASSERT_TRUE(form && form->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), box());
    ASSERT_EQ(box()->displayText(), keepsEntry ? QString::fromLatin1(c.date.shown) : u("2026-12-16"));
    EXPECT_EQ(stored(), before);
    const QString entered = c.after.date ? u(c.after.date) : QString();
    switch (c.after.after) {
    case After::Nothing: break;
    case After::Typed:
        Hands::key(Qt::Key_Home);
        Hands::type(u("20240306"));
        break;
    case After::PastedToday:
    case After::PastedOther:
        QApplication::clipboard()->setText(entered);
        Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_V));
        break;
    case After::DroppedToday: {
        // Dropped from another program: the box is under the pointer.
        QMimeData mime;
        mime.setText(entered);
        const QPoint at(3, box()->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        break;
    }
    case After::ComposedToday: {
        // Composed whole, then committed at once (as a phone-style pad does).
        QInputMethodEvent composing(entered, {});
        QApplication::sendEvent(box(), &composing);
        QInputMethodEvent commit;
        commit.setCommitString(entered);
        QApplication::sendEvent(box(), &commit);
        break;
    }
    }
    Settle(&main());
    if (c.after.date) {
        ASSERT_EQ(box()->displayText(), entered);
        ASSERT_EQ(QApplication::focusWidget(), box());
    }
    clearBoxes();

    StatementRecorder log;
    ASSERT_NO_FATAL_FAILURE(give(c.close.way));
    const QStringList sent = log.statements();

    // A close that leaves the box first (its 닫기; Ctrl+F4 at X) tells a date
    // it still refuses again, and the window stays.
    const bool leavesFirst = c.close.way == Way::OwnClose || (c.close.way == Way::CtrlF4 && AtX());
    const bool refusedAgain = keepsEntry && !c.after.date && leavesFirst;
    if (c.after.date) {
        EXPECT_EQ(stored(), entered);
        expectDateWrittenOnce(sent, entered);
    } else {
        expectNothingWritten(log, before);
    }
    QStringList told;
    if (refusedAgain) told << dateperiod::InvalidDateMessage();
    if (c.close.way == Way::MainClosedYes) told << u("프로그램을 종료하시겠습니까?");
    EXPECT_EQ(boxTexts(), told);
    expectEnd(refusedAgain ? End::Stays : c.close.end, form);
}

INSTANTIATE_TEST_SUITE_P(Table, DateAfterRefusal, ::testing::ValuesIn(afterRefusalCases()), [](const auto& info) {
    const AfterRefusalCase& c = info.param;
    return std::string(c.doc.name) + "_" + c.told.name + "_" + c.close.name + "_" + c.date.name + c.after.name;
});

TEST_P(ComposedOverTheDate, WhatTheInputMethodGivesBackIsNoChange)
{
    const ComposedCase c = GetParam();
    TodayOverride today(QDate(2026, 12, 16));
    ASSERT_NO_FATAL_FAILURE(showAndComeFromAnotherBox(c.doc.doc));
    const QPointer<QWidget> form(s.form);
    const QString before = stored();
    if (c.refusedFirst) {
        ASSERT_NO_FATAL_FAILURE(typeOver(kRefusedDates[0].typed));
        clearBoxes();
        Hands::key(Qt::Key_Tab);
        Settle(&main());
        ASSERT_EQ(boxTexts(), QStringList{dateperiod::InvalidDateMessage()});
    } else {
        Hands::click(box(), QPoint(3, box()->height() / 2));
        Settle(&main());
    }
    // The box holds the keyboard and shows today's date in place of the one
    // refused, or the stored date.
    const QString todays = u("2026-12-16");
    const QString held = c.refusedFirst ? todays : before;
    ASSERT_EQ(QApplication::focusWidget(), box());
    ASSERT_EQ(box()->displayText(), held);
    EXPECT_EQ(stored(), before);

    switch (c.over.over) {
    case Over::Day:
        Hands::key(Qt::Key_End);
        Hands::key(QKeyCombination(Qt::ShiftModifier, Qt::Key_Left));
        Hands::key(QKeyCombination(Qt::ShiftModifier, Qt::Key_Left));
        break;
    case Over::WholeDate:
        Hands::key(Qt::Key_Home);
        Hands::key(QKeyCombination(Qt::ShiftModifier, Qt::Key_End));
        break;
    case Over::Caret: Hands::key(Qt::Key_End); break;
    }
    Settle(&main());
    const QString selected = c.over.over == Over::Day ? held.right(2) : c.over.over == Over::WholeDate ? held : QString();
    ASSERT_EQ(box()->selectedText(), selected);

    const QString commit = c.composed.composed == Composed::WholeToday ? todays : u("05");
    controlstest::sendInputMethod(box(), commit.left(1));
    controlstest::sendInputMethod(box(), commit);
    controlstest::sendInputMethod(box(), QString(), c.composed.composed == Composed::GivenUp ? QString() : commit);
    Settle(&main());
    const bool whole = c.composed.composed == Composed::WholeToday;
    ASSERT_EQ(box()->displayText(), whole ? todays : held);
    ASSERT_EQ(QApplication::focusWidget(), box());
    clearBoxes();

    StatementRecorder log;
    ASSERT_NO_FATAL_FAILURE(give(c.close.way));
    const QStringList sent = log.statements();

    if (whole) {
        EXPECT_EQ(stored(), todays);
        expectDateWrittenOnce(sent, todays);
    } else {
        expectNothingWritten(log, before);
    }
    EXPECT_EQ(boxTexts(), c.close.way == Way::MainClosedYes ? QStringList{u("프로그램을 종료하시겠습니까?")} : QStringList());
    expectEnd(c.close.end, form);
}

INSTANTIATE_TEST_SUITE_P(Table, ComposedOverTheDate, ::testing::ValuesIn(composedCases()), [](const auto& info) {
    const ComposedCase& c = info.param;
    return std::string(c.doc.name) + (c.refusedFirst ? "_AfterRefusal_" : "_NoRefusal_") + c.over.name + "_"
           + c.composed.name + "_" + c.close.name;
});
