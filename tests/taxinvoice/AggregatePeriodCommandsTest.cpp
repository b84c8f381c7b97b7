// The aggregate-table window and the issuance summary read their period only
// after its box has been left. A date the box refuses, typed and not left,
// stops every command of the window, by its key, by a click and by a press
// and release of its button alike: the date message once, the focus in the
// box with the date as typed, nothing sent to the server, no paper, no file,
// no window opened, the list as it was. Mended, the same command runs with
// the period typed.
#include "AggregateFixture.h"

#include "CommandPress.h"
#include "GridPreviewStandIn.h"
#include "GridRows.h"
#include "LaunchRecorder.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "RefusedDates.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRTerm.h"
#include "core/db/cMySQL.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "grid/Spread.h"
#include "platform/LocalStore.h"
#include "printing/cFpPreview.h"
#include "taxinvoice/FrmTax_Amount.h"
#include "taxinvoice/FrmTax_tot.h"
#include "taxinvoice/modSumBill.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

using namespace aggtest;

namespace {

const QString kGraph = QString::fromUtf8(winname::kInvoiceGraph);

// What a command leaves outside its window, each as a word: a paper's
// preview ("paper", the grid's "grid paper"), a file handed to the desktop
// ("file"), a window opened ("margins", "graph").
struct Outside {
    testsupport::PrinterStandIn printers;
    testsupport::PreviewStandIn paper;
    testsupport::GridPreviewStandIn gridPaper;
    testsupport::LaunchRecorder launches;
    int margins = 0;
    int graphs = 0;
    winreg::ScopedFactory marginWindow{QString::fromUtf8(winname::kPrintMargins), [this](QWidget* parent) {
                                           ++margins;
                                           auto* d = new QDialog(parent);
                                           QTimer::singleShot(0, d, &QDialog::reject);
                                           return d;
                                       }};
    winreg::ScopedFactory graphWindow{kGraph, [this](QWidget* parent) {
                                          ++graphs;
                                          auto* g = new QWidget(parent);
                                          g->setAttribute(Qt::WA_DontShowOnScreen);
                                          return g;
                                      }};
    cFpPreview fp;
    QList<int> at;

    Outside()
    {
        fp.SetAppName(g_sAppName);
        g_oFpPreview = &fp;
    }
    ~Outside()
    {
        g_oFpPreview = nullptr;
        if (QWidget* g = forms::find(kGraph)) forms::unload(g);
    }
    QList<int> counts() const
    {
        return {int(paper.shown().size()), int(gridPaper.shown().size()), int(launches.requests.size()), margins, graphs};
    }
    void mark() { at = counts(); }
    QStringList since() const
    {
        static const char* const words[] = {"paper", "grid paper", "file", "margins", "graph"};
        QStringList out;
        const QList<int> now = counts();
        for (int i = 0; i < now.size(); ++i)
            for (int n = at.value(i); n < now.at(i); ++n) out << QString::fromLatin1(words[i]);
        return out;
    }
};

struct Command {
    const char* name;
    Qt::Key key;          // Qt::Key_unknown: the button alone
    const char* button;   // its objectName
    QStringList runs;     // what it leaves outside, mended
    QStringList told;     // the boxes it shows, mended
    bool queries;         // it reads the invoices of the period, mended
    std::function<void(QWidget*)> check;   // more of what it did, mended
};

struct Subject {
    const char* name;
    std::function<QWidget*()> open;   // shown and listed over the first quarter
    std::function<ZRTerm*(QWidget*)> period;
    std::function<QStringList(QWidget*)> rows;
    std::vector<Command> commands;
};

const QString kExportQuestion =
    QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?\n\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\n"
                   "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");

// The period the aggregate tables' print was handed.
QString printedPeriod()
{
    localstore::Connection c;
    localstore::Table t;
    if (!c.open(taxinvoice::SumBill_WorkPath(), QString()) || !c.query(QStringLiteral("SELECT date1, date2 FROM presenter"), t))
        return QStringLiteral("(unread)");
    return t.rows.value(0).join(QLatin1Char('|'));
}

} // namespace

TEST_F(AggregateTest, ARefusedPeriodStopsEveryCommandByKeyClickAndPressAndAMendedOneRunsIt)
{
    workedExample();
    using taxinvoice::FrmTax_Amount;
    using taxinvoice::FrmTax_tot;
    const auto listed = [](auto* w, const QString& from, const QString& to) {
        showActive(w);
        w->template findChild<ZRTerm*>()->SetText1(from);
        w->template findChild<ZRTerm*>()->SetText2(to);
        w->btnQuery->click();
        return w;
    };
    const Subject subjects[] = {
        {"the aggregate tables",
         [&] { return listed(new FrmTax_tot, QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31")); },
         [](QWidget* w) { return static_cast<FrmTax_tot*>(w)->hmDate; },
         [](QWidget* w) { return testsupport::GridRows(static_cast<FrmTax_tot*>(w)->list(), 12); },
         {{"조회 F5", Qt::Key_F5, "btnQuery", {}, {}, true, {}},
          {"인쇄 F7", Qt::Key_F7, "btnPrint", {"paper"}, {}, false,
           [](QWidget*) { EXPECT_EQ(printedPeriod(), QStringLiteral("2024-02-01|2024-03-31")); }},
          {"엑셀 F8", Qt::Key_F8, "btnExcel", {"file"}, {kExportQuestion}, false, {}},
          {"여백설정", Qt::Key_unknown, "btnMargin", {"margins"}, {}, false, {}}}},
        {"the issuance summary",
         [&] { return listed(new FrmTax_Amount, QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31")); },
         [](QWidget* w) { return static_cast<FrmTax_Amount*>(w)->htDate; },
         [](QWidget* w) { return testsupport::GridRows(static_cast<FrmTax_Amount*>(w)->list(), 12); },
         {{"조회 F5", Qt::Key_F5, "btnQuery", {}, {}, true, {}},
          {"인쇄 F7", Qt::Key_F7, "btnPrint", {"grid paper"}, {}, false, {}},
          {"엑셀 F8", Qt::Key_F8, "btnExcel", {"file"}, {kExportQuestion}, false, {}},
          {"그래프", Qt::Key_unknown, "btnGraph_0", {"graph"}, {}, false, {}}}},
    };
    for (const Subject& s : subjects)
        for (const Command& c : s.commands)
            for (const auto& [how, d] : testsupport::waysAndRefusedDates(c.key != Qt::Key_unknown)) {
                SCOPED_TRACE(std::string(s.name) + " / " + c.name + " / " + how.name + " / " + d.shown);
                Outside out;
                presenter().reset();
                std::unique_ptr<QWidget> w(s.open());
                const QStringList before = s.rows(w.get());
                ASSERT_GT(before.size(), 1);
                DateBox* box = s.period(w.get())->box(0);
                ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
                auto* button = w->findChild<QAbstractButton*>(QString::fromLatin1(c.button));
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(button->isEnabled());
                presenter().reset();
                out.mark();
                testsupport::expectNothingSent([&] { testsupport::giveCommand(how.way, button, c.key); });
                testsupport::expectDateRefused(box, d.shown);
                EXPECT_EQ(out.since(), QStringList());
                EXPECT_EQ(s.rows(w.get()), before);
                EXPECT_FALSE(button->isDown());

                // Mended, the same command runs on the period typed.
                testsupport::typeOver(box, QStringLiteral("20240201"));
                presenter().reset();
                out.mark();
                StatementRecorder sent;
                testsupport::giveCommand(how.way, button, c.key);
                settle();
                EXPECT_EQ(presenter().texts(), c.told);
                EXPECT_EQ(out.since(), c.runs);
                const bool read = !testsupport::statementsWith(sent, QStringLiteral("BETWEEN '2024-02-01' AND '2024-03-31'")).isEmpty();
                EXPECT_EQ(read, c.queries) << sent.statements().join(QLatin1Char('\n')).toStdString();
                if (c.check) c.check(w.get());
            }
}

// A filter's list queries as soon as its choice turns, and the wheel turns it
// without a click: under a refused period the turn is refused with the move
// of the focus it brings (the date message once, the choice and the list as
// they were, nothing sent). Mended, the wheel turns the choice and the list
// follows it on the period typed.
TEST_F(AggregateTest, AWheelOverAFilterUnderARefusedPeriodTurnsNothingAndQueriesNothing)
{
    workedExample();
    for (const char* name : {"cboBPlace", "cboRoot", "cboTaxType", "cboBMode"})
        for (const auto& d : testsupport::kRefusedDates) {
            SCOPED_TRACE(std::string(name) + " / " + d.shown);
            taxinvoice::FrmTax_tot w;
            showActive(&w);
            w.hmDate->SetText1(QStringLiteral("2024-01-01"));
            w.hmDate->SetText2(QStringLiteral("2024-03-31"));
            w.btnQuery->click();
            const QStringList before = testsupport::GridRows(w.list(), 12);
            ASSERT_GT(before.size(), 1);
            DateBox* box = w.hmDate->box(0);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            auto* combo = w.findChild<QComboBox*>(QString::fromLatin1(name));
            ASSERT_NE(combo, nullptr);
            const int chosen = combo->currentIndex();
            const bool down = chosen < combo->count() - 1;
            testsupport::expectTurnRefused(combo, chosen, box, d.shown, down);
            EXPECT_EQ(testsupport::GridRows(w.list(), 12), before);

            const QStringList sent = testsupport::turnMended(combo, chosen + (down ? 1 : -1), box, QStringLiteral("20240201"), down);
            const bool read = !testsupport::statementsWith(sent, QStringLiteral("BETWEEN '2024-02-01' AND '2024-03-31'")).isEmpty();
            EXPECT_TRUE(read) << sent.join(QLatin1Char('\n')).toStdString();
        }
}
