// A start date the cash book's period box refuses, then Ctrl+Tab (the next
// window forward) or the end date's calendar button; then the query by F5 or
// its button, or the print by F7. Each step leaves the box first: the date is
// told once per step, the box keeps it as typed with the keyboard in it and
// nothing selected, the cash book stays in front, and nothing is queried,
// previewed or printed.
#include "Desktop.h"

#include "cashbook/FrmSlip_inout.h"
#include "controls/DateBox.h"
#include "controls/DateFrame.h"
#include "controls/DatePeriod.h"
#include "controls/ZRTerm.h"
#include "core/db/cMySQL.h"
#include "core/text/Today.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include <string>
#include <vector>

using namespace desktop;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

enum class Away { CtrlTab, EndCalendar };
enum class Command { QueryKey, QueryButton, PrintKey };

struct Case {
    Away away;
    Command command;
    const char* typed;
    const char* shown;
    std::string name;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases()
{
    std::vector<Case> out;
    const std::pair<Away, const char*> aways[] = {{Away::CtrlTab, "CtrlTab"}, {Away::EndCalendar, "EndCalendar"}};
    const std::pair<Command, const char*> commands[] = {
        {Command::QueryKey, "F5"}, {Command::QueryButton, "QueryButton"}, {Command::PrintKey, "F7"}};
    const std::pair<const char*, const char*> dates[] = {{"20241345", "2024-13-45"}, {"20240230", "2024-02-30"}};
    for (const auto& [a, an] : aways)
        for (const auto& [c, cn] : commands)
            for (const auto& [typed, shown] : dates)
                out.push_back({a, c, typed, shown, std::string(an) + "_" + cn + "_" + std::string(typed)});
    return out;
}

class CashBookPeriod : public DesktopTest, public ::testing::WithParamInterface<Case> {};

} // namespace

TEST_P(CashBookPeriod, ARefusedStartDateReachesNoQuery)
{
    const Case c = GetParam();
    TodayOverride today(QDate(2026, 12, 16));
    QWidget* other = openByMenu(u("mnuTaxTot"), u("FrmTax_tot"));
    ASSERT_NE(other, nullptr);
    auto* w = qobject_cast<cashbook::FrmSlip_inout*>(openByMenu(u("mnuCash"), u("FrmSlip_inout")));
    ASSERT_NE(w, nullptr);
    DateBox* start = w->hmDate->box(0);
    Hands::click(start, QPoint(3, start->height() / 2));
    Settle(&main());
    ASSERT_EQ(QApplication::focusWidget(), start);
    Hands::key(Qt::Key_Home);
    Hands::type(QString::fromLatin1(c.typed));
    Settle(&main());
    ASSERT_EQ(start->displayText(), QString::fromLatin1(c.shown));

    const auto asTyped = [&](int told, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(boxTexts(), QStringList(told, dateperiod::InvalidDateMessage()));
        EXPECT_EQ(windowsShown(), QStringList());
        EXPECT_EQ(start->displayText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(QApplication::focusWidget(), start);
        EXPECT_FALSE(start->hasSelectedText()) << "the next key would replace the whole date";
        EXPECT_EQ(main().mdiArea()->activeSubWindow()->widget(), w);
    };

    clearBoxes();
    StatementRecorder sent;
    if (c.away == Away::CtrlTab) {
        Hands::key(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
        Settle(&main());
        asTyped(1, "Ctrl+Tab");
    } else {
        Hands::click(w->hmDate->frame(1)->calendarButton());
        Settle(&main());
        asTyped(1, "the end date's calendar");
    }
    const int before = int(boxes().size());
    switch (c.command) {
    case Command::QueryKey: Hands::key(Qt::Key_F5); break;
    case Command::QueryButton: Hands::click(w->btnQuery); break;
    case Command::PrintKey: Hands::key(Qt::Key_F7); break;
    }
    Settle(&main());
    asTyped(before + 1, "the command");
    for (const QString& st : sent.statements()) EXPECT_FALSE(st.contains(QString::fromLatin1(c.shown))) << st.toStdString();
    EXPECT_EQ(sent.statements(), QStringList()) << "nothing is read for a refused period";
}

INSTANTIATE_TEST_SUITE_P(Table, CashBookPeriod, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });
