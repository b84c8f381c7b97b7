// The user's visit to a box at its edges: where one visit ends and the next
// begins, so that a date compared with "the date the box held when the user
// came in" is compared with the right one, and a box's entering rules run
// for the user's own moves only. Two visits in a row, the second typing back
// the first's date; a calendar pick, then the old date typed back; another
// document loaded while the window is in the background, then the first
// document's date typed; a text box typed, another program, back, Tab; a
// switch, the return, and a click back into the box.
#include "ShownDocument.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRText.h"
#include "core/db/cMySQL.h"
#include "estimates/FrmSlip_esti.h"
#include "statements/FrmSlip_sale.h"

#include <QApplication>
#include <QToolButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTimer>

#include <string>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The digits a user types for a "YYYY-MM-DD" date.
QString digitsOf(const QString& date) { return QString(date).remove(QLatin1Char('-')); }

QString joined(const StatementRecorder& log) { return log.statements().join(u("\n")); }

// Picks the day after the one the date's calendar shows selected (Right,
// Return) once it has the keyboard; the calendar is not closed unanswered.
class NextDayPicker : public QObject {
public:
    NextDayPicker() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->objectName() != QLatin1String("FrmCalendar") || !o->isWidgetType()) return false;
        // The harness closes a modal window it has not seen answered by Escape.
        if (e->type() == QEvent::Show) o->setProperty("answering", true);
        if (e->type() == QEvent::WindowActivate && !m_done) {
            m_done = true;
            QTimer::singleShot(0, o, [] {
                Hands::key(Qt::Key_Right);
                Hands::key(Qt::Key_Return);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

class VisitDates : public StoredDocumentTest, public ::testing::WithParamInterface<DocInfo> {
protected:
    // The date typed over the box's from its start, then Tab: stored by one UPDATE.
    void typeAndTab(const QString& date)
    {
        StatementRecorder log;
        ASSERT_NO_FATAL_FAILURE(typeOver(digitsOf(date).toLatin1().constData()));
        Hands::key(Qt::Key_Tab);
        Settle(&main());
        EXPECT_EQ(stored(), date);
        expectDateWrittenOnce(log.statements(), date);
    }
};

std::string docName(const ::testing::TestParamInfo<DocInfo>& info) { return info.param.name; }

} // namespace

// The first visit stores the date typed; the second, typing back the date
// the box held when the first began, stores that again.
TEST_P(VisitDates, TheSecondVisitTypesBackTheFirstDate)
{
    ASSERT_NO_FATAL_FAILURE(showStored(GetParam().doc));
    const QString first = stored();
    ASSERT_NO_FATAL_FAILURE(typeAndTab(u("2024-03-06")));
    ASSERT_NO_FATAL_FAILURE(typeAndTab(first));
    EXPECT_EQ(boxTexts(), QStringList());
}

// A day picked in the calendar is stored; the date the box held before,
// typed back then, and Tab store that.
TEST_P(VisitDates, APickThenTheOldDateTypedBack)
{
    ASSERT_NO_FATAL_FAILURE(showStored(GetParam().doc));
    const QString first = stored();
    const QString next = QDate::fromString(first, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    {
        StatementRecorder log;
        NextDayPicker picker;
        Hands::click(s.date->calendarButton());
        Settle(&main());
        EXPECT_EQ(stored(), next);
        expectDateWrittenOnce(log.statements(), next);
    }
    ASSERT_NO_FATAL_FAILURE(typeAndTab(first));
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(windowsShown(), QStringList{u("날짜 선택")});
}

// The date typed, then the window minimized by its frame's button and
// restored: the editing of the date goes on (nothing stored, nothing told),
// and Tab then stores the date typed.
TEST_P(VisitDates, MinimizedAndRestoredThenTab)
{
    ASSERT_NO_FATAL_FAILURE(showStored(GetParam().doc));
    const QString first = stored();
    ASSERT_NO_FATAL_FAILURE(typeOver("20240306"));
    QMdiSubWindow* frame = frameOf(s.form);
    StatementRecorder log;
    Hands::click(frame, titleBarButton(frame, QStyle::SC_TitleBarMinButton));
    Settle(&main());
    ASSERT_TRUE(frame->isMinimized());
    EXPECT_FALSE(s.form->isVisible());
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(writesBeyondFraming(log.statements()), QStringList());
    frame->showNormal();
    main().mdiArea()->setActiveSubWindow(frame);
    Settle(&main());
    ASSERT_TRUE(s.form->isVisible());
    Hands::click(box(), QPoint(3, box()->height() / 2));
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), box());
    EXPECT_EQ(box()->displayText(), u("2024-03-06"));
    Hands::key(Qt::Key_Tab);
    Settle(&main());
    EXPECT_EQ(stored(), u("2024-03-06"));
    expectDateWrittenOnce(log.statements(), u("2024-03-06"));
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, VisitDates, ::testing::ValuesIn(kDocs), docName);

class VisitBackground : public StoredDocumentTest {};

// The keyboard in the statement's date when another program takes the
// activation; meanwhile the window shows another statement (dated
// 2024-03-07). Back there, the first statement's date typed and Tab store it
// for the statement shown.
TEST_F(VisitBackground, AnotherDocumentLoadedThenItsDateTyped)
{
    ASSERT_NO_FATAL_FAILURE(showStored(Doc::Statement));
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240307000001', 1, '000001', '2024-03-07')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                  "VALUES ('240307000001', 1, '배', 'EA', 1, 2000, 2000, 200)"));
    Hands::click(box(), QPoint(3, box()->height() / 2));
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), box());
    {
        OtherProgram program;
        program.comeForward();
        ASSERT_TRUE(qobject_cast<statements::FrmSlip_sale*>(s.form)->LoadSale(u("240307000001")));
        program.goBackTo(&main());
    }
    s.code = u("240307000001");
    ASSERT_EQ(box()->displayText(), u("2024-03-07"));

    StatementRecorder log;
    ASSERT_NO_FATAL_FAILURE(typeOver("20240305"));
    Hands::key(Qt::Key_Tab);
    Settle(&main());
    EXPECT_EQ(stored(), u("2024-03-05"));
    EXPECT_EQ(value(u("SELECT dealdate FROM sale_m WHERE code = '240305000001'")), u("2024-03-05"));
    expectDateWrittenOnce(log.statements(), u("2024-03-05"));
    EXPECT_EQ(boxTexts(), QStringList());
}

class VisitText : public StoredDocumentTest {
protected:
    estimates::FrmSlip_esti* estimateShown()
    {
        showStored(Doc::EstimateDate);
        return qobject_cast<estimates::FrmSlip_esti*>(s.form);
    }
    static QLineEdit* fieldOf(ZRText* t) { return t->findChild<QLineEdit*>(); }
};

// The statement's 전미수 typed in, another program takes the activation and
// gives it back (at X the frame hands the box its focus back as a plain
// move), then Tab: what was typed is stored.
TEST_F(VisitText, TypedThenAnotherProgramThenTab)
{
    ASSERT_NO_FATAL_FAILURE(showStored(Doc::Statement));
    ZRText* previous = qobject_cast<statements::FrmSlip_sale*>(s.form)->htbaln[0];
    Hands::click(fieldOf(previous));
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), fieldOf(previous));
    Hands::key(Qt::Key_End);
    Hands::type(u("5000"));
    Settle(&main());
    {
        OtherProgram program;
        program.comeForward();
        program.goBackTo(&main());
    }
    StatementRecorder log;
    Hands::key(Qt::Key_Tab);
    Settle(&main());
    EXPECT_EQ(value(u("SELECT prebaln FROM sale_m WHERE code = '240305000001'")), u("5000.000"));
    EXPECT_EQ(log.count(u("START TRANSACTION")), 1) << joined(log).toStdString();
    EXPECT_EQ(boxTexts(), QStringList());
}

class VisitEntering : public VisitText, public ::testing::WithParamInterface<bool> {};

// The keyboard in 제목, another program takes the activation, and the user
// later clicks back into 제목: the box is entered anew (its entering rules
// run: GotFocus) once the user had gone elsewhere, whether the return put
// the keyboard back in 제목 and the user then went to another window, or the
// window put the keyboard in another of its boxes while in the background.
TEST_P(VisitEntering, AClickBackAfterASwitchAndAMoveElsewhere)
{
    const bool movedInBackground = GetParam();
    estimates::FrmSlip_esti* w = estimateShown();
    ASSERT_NE(w, nullptr);
    QLineEdit* title = fieldOf(w->htField[3]);
    QSignalSpy entered(w->htField[3], &ZRText::GotFocus);
    Hands::click(title);
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), title);
    EXPECT_EQ(entered.count(), 1);
    {
        OtherProgram program;
        program.comeForward();
        if (movedInBackground) fieldOf(w->htField[0])->setFocus(Qt::OtherFocusReason);
        program.goBackTo(&main());
    }
    if (movedInBackground) {
        EXPECT_EQ(QApplication::focusWidget(), fieldOf(w->htField[0]));
    } else {
        EXPECT_EQ(QApplication::focusWidget(), title);
        EXPECT_EQ(entered.count(), 1) << "the return entered the box anew";
        clickOtherWindow();
        Settle(&main());
        ASSERT_EQ(main().mdiArea()->activeSubWindow(), frameOf(other));
    }
    Hands::click(title);
    Settle(&main());
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_EQ(entered.count(), 2) << "the click back did not enter the box";
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, VisitEntering, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "MovedInTheBackground" : "ReturnThenAnotherWindow");
});
