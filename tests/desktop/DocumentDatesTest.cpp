// A date the box refuses typed over a stored document's date in the
// statement, tax-invoice and estimate windows, then what a user does next:
// the print command by its key, a click or a press and release of its
// button, a press and release on a grid's corner button, Tab, Return, a
// click on a list of the header, the date's calendar closed by Escape, the
// list period's calendar, another window of the program brought forward by
// a click on its frame or by Ctrl+Tab, and the program losing the activation
// to another program's window. Whatever the way, the stored date stays as
// it was, nothing sent carries a date the user did not accept, the date
// message is told at most once, and the keyboard is in the box: as typed
// after a window switch or a calendar closed without a pick, with the date
// the box's own refusal shows otherwise. A valid date typed there then, and
// Tab, stores that date.
#include "ShownDocument.h"

#include "controls/DateBox.h"
#include "controls/DateFrame.h"
#include "controls/DatePeriod.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "core/db/cMySQL.h"
#include "core/text/Today.h"
#include "estimates/FrmSlip_esti.h"
#include "grid/SpreadView.h"
#include "statements/FrmSlip_sale.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

enum class Way {
    PrintKey,
    PrintClick,
    PrintPressRelease,
    LineGridCorner,
    ListCorner,
    Tab,
    Return,
    HeaderList,
    CalendarCancelled,
    ListPeriodCalendar,
    OtherWindowFrame,
    CtrlTab,
    OtherProgram,
};

struct WayInfo {
    Way way;
    const char* name;
    // Another program taking the activation, or the calendar closed without
    // a pick: nothing told, the box as typed. Every other way leaves the box
    // (another window of the program brought forward by a click on its frame
    // or by Ctrl+Tab included), and the refusal keeps the user there.
    bool switches;
};

const WayInfo kWays[] = {
    {Way::PrintKey, "PrintKey", false},
    {Way::PrintClick, "PrintClick", false},
    {Way::PrintPressRelease, "PrintPressRelease", false},
    {Way::LineGridCorner, "LineGridCorner", false},
    {Way::ListCorner, "ListCorner", false},
    {Way::Tab, "Tab", false},
    {Way::Return, "Return", false},
    {Way::HeaderList, "HeaderList", false},
    {Way::CalendarCancelled, "CalendarCancelled", true},
    {Way::ListPeriodCalendar, "ListPeriodCalendar", false},
    {Way::OtherWindowFrame, "OtherWindowFrame", false},
    {Way::CtrlTab, "CtrlTab", false},
    {Way::OtherProgram, "OtherProgram", true},
};


// Whether the window has what the way uses: the estimate window has no list
// of its own, the tax invoice's line grid no corner button.
bool applies(Doc d, Way w)
{
    if (estimate(d)) return w != Way::ListCorner && w != Way::ListPeriodCalendar;
    return !(d == Doc::TaxInvoice && w == Way::LineGridCorner);
}

struct Case {
    DocInfo doc;
    WayInfo way;
    RefusedDate date;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.doc.name << " / " << c.way.name << " / " << c.date.shown; }

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const DocInfo& d : kDocs)
        for (const WayInfo& w : kWays)
            if (applies(d.doc, w.way))
                for (const RefusedDate& r : kRefusedDates) out.push_back({d, w, r});
    return out;
}

class DocumentDates : public StoredDocumentTest, public ::testing::WithParamInterface<Case> {
protected:
    void give(Way w)
    {
        switch (w) {
        case Way::PrintKey: Hands::key(s.printKey); break;
        case Way::PrintClick: Hands::click(s.print); break;
        case Way::PrintPressRelease:
            Hands::press(s.print);
            Settle(&main());
            EXPECT_EQ(boxTexts(), QStringList()) << "the press alone told";
            Hands::release(s.print);
            break;
        case Way::LineGridCorner:
        case Way::ListCorner: {
            QAbstractButton* corner = cornerOf(w == Way::LineGridCorner ? static_cast<QWidget*>(s.lines) : s.list);
            ASSERT_NE(corner, nullptr);
            Hands::press(corner);
            Settle(&main());
            EXPECT_EQ(boxTexts(), QStringList()) << "the press alone told";
            Hands::release(corner);
            break;
        }
        case Way::Tab: Hands::key(Qt::Key_Tab); break;
        case Way::Return: Hands::key(Qt::Key_Return); break;
        case Way::HeaderList: Hands::click(s.headerList); break;
        case Way::CalendarCancelled: Hands::click(s.date->calendarButton()); break;
        case Way::ListPeriodCalendar: Hands::click(s.period->frame(0)->calendarButton()); break;
        case Way::OtherWindowFrame: clickOtherWindow(); break;
        case Way::CtrlTab: Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab)); break;
        case Way::OtherProgram: {
            OtherProgram program;
            program.comeForward();
            program.goBackTo(&main());
            break;
        }
        }
        Settle(&main());
    }
};

bool writes(const QString& statement)
{
    static const QStringList verbs = {u("UPDATE"), u("INSERT"), u("DELETE"), u("REPLACE")};
    for (const QString& v : verbs)
        if (statement.trimmed().startsWith(v, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

TEST_P(DocumentDates, ARefusedDateIsNeverStored)
{
    const Case c = GetParam();
    TodayOverride today(QDate(2026, 12, 16));
    const QString todayText = u("2026-12-16");
    ASSERT_NO_FATAL_FAILURE(showStored(c.doc.doc));
    const QString before = stored();
    ASSERT_NO_FATAL_FAILURE(typeOver(c.date.typed));
    ASSERT_EQ(box()->displayText(), QString::fromLatin1(c.date.shown));

    clearBoxes();
    QStringList sent;
    {
        StatementRecorder log;
        ASSERT_NO_FATAL_FAILURE(give(c.way.way));
        sent = log.statements();
    }
    EXPECT_EQ(stored(), before);
    for (const QString& st : sent) {
        EXPECT_FALSE(writes(st)) << st.toStdString();
        EXPECT_FALSE(st.contains(QString::fromLatin1(c.date.shown))) << st.toStdString();
    }
    // The estimate's delivery date may be empty: a date it refuses stays for correcting.
    const bool asTyped = c.way.switches || c.doc.doc == Doc::EstimateDelivery;
    const QString shown = asTyped ? QString::fromLatin1(c.date.shown) : todayText;
    if (c.way.switches) EXPECT_EQ(boxTexts(), QStringList());
    else EXPECT_EQ(boxTexts(), QStringList{dateperiod::InvalidDateMessage()});
    for (const ShownBox& b : boxes()) {
        EXPECT_EQ(b.title, u("날짜입력 확인"));
        EXPECT_EQ(b.icon, 64);
    }
    EXPECT_EQ(windowsShown(), c.way.way == Way::CalendarCancelled ? QStringList{u("날짜 선택")} : QStringList());
    EXPECT_EQ(box()->displayText(), shown);
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_EQ(main().mdiArea()->activeSubWindow(), frameOf(s.form));
    if (c.way.switches) EXPECT_FALSE(box()->hasSelectedText()) << "the next key would replace the whole date";

    // The keyboard is in the box: a valid date typed there, and Tab, stores it.
    clearBoxes();
    StatementRecorder log;
    Hands::key(Qt::Key_Home);
    Hands::type(u("20240306"));
    Hands::key(Qt::Key_Tab);
    Settle(&main());
    EXPECT_EQ(stored(), u("2024-03-06"));
    EXPECT_EQ(boxTexts(), QStringList());
    for (const QString& st : log.statements()) EXPECT_FALSE(st.contains(todayText)) << st.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentDates, ::testing::ValuesIn(cases()), [](const auto& info) {
    const Case& c = info.param;
    return std::string(c.doc.name) + "_" + c.way.name + "_" + c.date.name;
});
