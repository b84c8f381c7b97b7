// Every command of the cash book, the income-and-expense report, the sales
// report by period and the invoice graph, given by its key, by a click and by
// a press and release of its button while the period's start box holds a
// date it refuses (typed key by key, the focus left in the box):
// the box's check runs first and stops the command. The user reads the date
// message once, the focus stays in the box with the date as typed, nothing is
// sent with the date, nothing printed, exported, deleted, opened or written,
// and the list is the one shown before; given again, the same. The date
// corrected where the keyboard stayed, the same command runs on the
// corrected period, and the keyboard is then in the box or the list. The
// cash book's 닫기, which reads no box, closes the window all the same.
#include "CashbookCommands.h"
#include "documents/DateCommands.h"
#include "CashbookFixture.h"
#include "CommandPress.h"
#include "GridPreviewStandIn.h"
#include "GridRows.h"
#include "LaunchRecorder.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "RefusedDates.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/FrmRPT_cashbook.h"
#include "cashbook/FrmRPT_graphA.h"
#include "cashbook/FrmRPT_sale_date.h"
#include "cashbook/FrmSlip_inout.h"
#include "cashbook/FrmVLGraph.h"
#include "cashbook/VLGraph.h"
#include "controls/DateBox.h"
#include "controls/DatePeriod.h"
#include "controls/ZRCombo.h"
#include "controls/ZRTerm.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "platform/Launcher.h"
#include "printing/cFpPreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace cbtest;
using namespace cashbook;
using testsupport::presenter;
using testsupport::statementsWith;
using testsupport::Way;

namespace {

// Every window lists 2024-03-01 ~ 2024-03-31 at first; the user corrects the
// start to 2024-02-01.
const char* const kCorrected = "20240201";

template <class W>
struct Window {
    std::function<void()> arrange;              // the data each case starts from
    std::function<std::unique_ptr<W>()> open;   // shown, active, listing the first period
    ZRTerm* W::*period;
    std::function<QStringList(W&)> list;        // the list as shown
    std::function<QWidget*(W&)> grid;           // the list's grid
    QString head;                               // the paper's head text for the corrected period
    std::function<QString()> stored = [] { return QString(); };
};

// Types digits over the date where the keyboard is, from its start, as a
// user does (Home, then the digits).
void typeDateWhereTheKeyboardIs(const char* digits)
{
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<DateBox*>(at), nullptr) << "the keyboard is in no date box";
    QTest::keyClick(at, Qt::Key_Home);
    QTest::keyClicks(at, QString::fromLatin1(digits));
}

// The table: window × command × way × refused date; each case refused (and
// refused again), then corrected where the keyboard stayed and run; once it
// ran, the next key lands where the keyboard then is.
template <class W>
void runTable(const Window<W>& win, const std::vector<Command<W>>& commands)
{
    Desk desk;
    for (const Command<W>& c : commands)
        for (const auto& [way, bad] : testsupport::waysAndRefusedDates(c.key.key() != Qt::Key_unknown)) {
            SCOPED_TRACE(std::string(c.name) + " / " + way.name + " / " + bad.shown);
            win.arrange();
            std::unique_ptr<W> w = win.open();
            if (::testing::Test::HasFatalFailure()) return;
            const QStringList before = win.list(*w);
            const QString storedBefore = win.stored();
            DateBox* box = ((*w).*win.period)->box(0);
            QAbstractButton* button = c.button(*w);
            testsupport::enterDate(box, bad.typed);
            ASSERT_EQ(box->shownText(), QString::fromLatin1(bad.shown));
            presenter().reset();

            // Given, then given again while the box still holds the date:
            // refused each time.
            Seen seen;
            for (const char* time : {"given", "given again"}) {
                SCOPED_TRACE(time);
                presenter().reset();
                seen = give(desk, *w, c, way.way);
                EXPECT_EQ(seen.sent, QStringList());
                testsupport::expectDateRefused(box, bad.shown);
                EXPECT_EQ(seen.previews, 0);
                EXPECT_EQ(seen.papers, QStringList());
                EXPECT_EQ(seen.exported, QStringList());
                EXPECT_TRUE(seen.launched.isEmpty());
                EXPECT_EQ(seen.modals, QStringList());
                EXPECT_EQ(seen.opened, QStringList());
                EXPECT_EQ(win.list(*w), before);
                EXPECT_EQ(win.stored(), storedBefore);
                EXPECT_FALSE(button->isDown());
            }

            // Corrected where the keyboard stayed, the same command runs on it.
            ASSERT_NO_FATAL_FAILURE(typeDateWhereTheKeyboardIs(kCorrected));
            ASSERT_EQ(box->shownText(), QStringLiteral("2024-02-01"));
            presenter().reset();
            if (c.does == Does::Print) desk.preview.answer({testsupport::GridPreviewStandIn::Print});
            seen = give(desk, *w, c, way.way);
            EXPECT_EQ(statementsWith(seen.sent, QString::fromLatin1(bad.shown)), QStringList());
            if (c.does == Does::Query) EXPECT_NE(statementsWith(seen.sent, QStringLiteral("'2024-02-01'")), QStringList());
            if (c.does == Does::Print || c.does == Does::Export) EXPECT_EQ(seen.sent, QStringList());
            if (c.does == Does::Delete) {
                ASSERT_EQ(seen.sent.size(), 1);
                EXPECT_TRUE(seen.sent[0].startsWith(u("DELETE FROM cashbook WHERE code = "))) << seen.sent[0].toStdString();
            }
            QStringList told;
            if (c.does == Does::Print) told = desk.printers.pdfSaved();
            if (c.does == Does::Export) told = {kExportQuestion};
            if (c.does == Does::Delete) told = {u("선택된 자료를 정말로 삭제 하시겠습니까?")};
            EXPECT_EQ(presenter().texts(), told);
            EXPECT_EQ(dateMessages(), 0);
            EXPECT_EQ(seen.previews, c.does == Does::Print ? 1 : 0);
            if (c.does == Does::Print) {
                ASSERT_EQ(seen.papers.size(), 1);
                EXPECT_TRUE(seen.papers[0].contains(win.head)) << seen.papers[0].toStdString();
            } else {
                EXPECT_EQ(seen.papers, QStringList());
            }
            if (c.does == Does::Export) {
                ASSERT_EQ(seen.exported.size(), 1);
                ASSERT_EQ(seen.launched.size(), 1);
                EXPECT_EQ(seen.launched[0].target, QDir(ExcelExportDir()).filePath(seen.exported[0]));
            } else {
                EXPECT_EQ(seen.exported, QStringList());
                EXPECT_TRUE(seen.launched.isEmpty());
            }
            EXPECT_EQ(seen.modals, c.does == Does::Accounts ? QStringList{u("FrmAcnt_sel")} : QStringList());
            EXPECT_EQ(seen.opened, c.does == Does::OpenReport ? QStringList{u("FrmRPT_cashbook")} : QStringList());
            EXPECT_EQ(win.list(*w), c.does == Does::Query || c.does == Does::Delete ? c.after : before);
            EXPECT_EQ(win.stored(), c.stored.isNull() ? storedBefore : c.stored);
            if (c.focus != Focus::Elsewhere) {
                // The print's windows leave the window inactive until the desktop gives the activation back.
                showActive(w.get());
                EXPECT_EQ(QApplication::focusWidget(), c.focus == Focus::Box ? box : win.grid(*w));
                // The next keys land there: a year typed over the box's, or a
                // move along the list (up from its last row, else down).
                if (c.focus == Focus::Box) {
                    ASSERT_NO_FATAL_FAILURE(typeDateWhereTheKeyboardIs("2023"));
                    EXPECT_EQ(box->shownText(), QStringLiteral("2023-02-01"));
                } else if (auto* grid = qobject_cast<spread::SpreadView*>(win.grid(*w))) {
                    const int row = grid->spread().activeRow();
                    ASSERT_GT(grid->spread().maxRows(), 1);
                    const bool up = row == grid->spread().maxRows();
                    QTest::keyClick(QApplication::focusWidget(), up ? Qt::Key_Up : Qt::Key_Down);
                    EXPECT_EQ(grid->spread().activeRow(), up ? row - 1 : row + 1);
                }
            }
            for (const QString& n : seen.opened) forms::unload(n);
        }
}

class PeriodBeforeCommand : public CashbookTest {
protected:
    void SetUp() override
    {
        CashbookTest::SetUp();
        setTodayForTests(QDate(2024, 3, 20));
        g_sOfficeName = u("벨란Soft(본사)");
    }
    // A February line before the first period, two March lines in it.
    void cashLines()
    {
        db.exec("DELETE FROM cashbook");
        lines({{"2024-02-10", "식대", "0", "30"}, {"2024-03-05", "가스비", "0", "10"}, {"2024-03-06", "매출", "100", "0"}});
    }
    QString storedAccounts() { return db.value("SELECT GROUP_CONCAT(acntname ORDER BY acntname) FROM cashbook"); }
};

// The window shown and active, listing 2024-03-01 ~ 2024-03-31 by `query`.
template <class W>
std::unique_ptr<W> shownOnMarch(ZRTerm* W::*period, const std::function<void(W&)>& query)
{
    auto w = std::make_unique<W>();
    showActive(w.get());
    settle();
    ((*w).*period)->SetText1(u("2024-03-01"));
    ((*w).*period)->SetText2(u("2024-03-31"));
    query(*w);
    showActive(w.get());
    return w;
}

} // namespace

TEST_F(PeriodBeforeCommand, CashBook)
{
    winreg::ScopedFactory report{u("FrmRPT_cashbook"), [](QWidget* parent) { return new FrmRPT_cashbook(parent); }};
    enum { Date = 2, Acnt = 7, Outlay = 9, Income = 10, Balance = 11 };
    const Window<FrmSlip_inout> win{
        [this] { cashLines(); },
        [] {
            return shownOnMarch<FrmSlip_inout>(&FrmSlip_inout::hmDate, [](FrmSlip_inout& w) {
                w.RefreshList();
                w.list().setActiveCell(Acnt, 2);   // the first line: the delete's
            });
        },
        &FrmSlip_inout::hmDate,
        [](FrmSlip_inout& w) { return testsupport::GridRows(w.list(), {Date, Acnt, Outlay, Income, Balance}); },
        [](FrmSlip_inout& w) -> QWidget* { return w.spList; },
        u("( 검색기간: 2024-02-01 ~ 2024-03-31 )"),
        [this] { return storedAccounts(); },
    };
    const QStringList both{u("[전기이월]||||0"), u("2024-02-10|식대|30||-30"), u("2024-03-05|가스비|10||-40"),
                           u("2024-03-06|매출||100|60"), u("2024-03-20||||")};
    const QStringList incomes{u("[전기이월]||||0"), u("2024-03-06|매출||100|100"), u("2024-03-20||||")};
    const QStringList outlays{u("[전기이월]||||0"), u("2024-02-10|식대|30||-30"), u("2024-03-05|가스비|10||-40"),
                              u("2024-03-20||||")};
    const auto option = [](int i) { return [i](FrmSlip_inout& w) -> QAbstractButton* { return w.optGubun[i]; }; };
    using C = Command<FrmSlip_inout>;
    runTable<FrmSlip_inout>(
        win, {
                 C{"조회", Qt::Key_F5, member(&FrmSlip_inout::btnQuery), Does::Query, both, Focus::List, {}},
                 C{"수입만", Qt::ALT | Qt::Key_I, option(0), Does::Query, incomes, Focus::List, {}},
                 C{"지출만", Qt::ALT | Qt::Key_O, option(1), Does::Query, outlays, Focus::List, {}},
                 C{"수입지출", Qt::ALT | Qt::Key_A, option(2), Does::Query, both, Focus::List, {}},
                 C{"인쇄", Qt::Key_F7, member(&FrmSlip_inout::btnPrint), Does::Print, {}, Focus::Box, {}},
                 C{"엑셀", Qt::Key_F8, member(&FrmSlip_inout::btnExcel), Does::Export, {}, Focus::Box, {}},
                 C{"삭제", Qt::Key_F4, member(&FrmSlip_inout::btnRecDel), Does::Delete,
                   {u("[전기이월]||||-30"), u("2024-03-06|매출||100|70"), u("2024-03-20||||")}, Focus::List, u("매출,식대")},
                 C{"계정", Qt::Key_F6, member(&FrmSlip_inout::btnAccount), Does::Accounts, {}, Focus::Elsewhere, {}},
                 C{"현황", Qt::ALT | Qt::Key_L, member(&FrmSlip_inout::btnList), Does::OpenReport, {}, Focus::Elsewhere, {}},
             });
}

// The cash book's 닫기 reads no box: while the period's start holds a date
// it refuses, 닫기 (its access key, a click, a press and then the release)
// closes the window as it stands, with nothing told and nothing sent.
TEST_F(PeriodBeforeCommand, TheCashBooksCloseClosesOverARefusedPeriod)
{
    cashLines();
    for (const auto& [way, bad] : testsupport::waysAndRefusedDates(true)) {
        SCOPED_TRACE(std::string(way.name) + " / " + bad.shown);
        std::unique_ptr<FrmSlip_inout> w =
            shownOnMarch<FrmSlip_inout>(&FrmSlip_inout::hmDate, [](FrmSlip_inout& w) { w.RefreshList(); });
        DateBox* box = w->hmDate->box(0);
        testsupport::enterDate(box, bad.typed);
        ASSERT_EQ(box->shownText(), QString::fromLatin1(bad.shown));
        presenter().reset();
        testsupport::expectNothingSent([&] { press(way.way, QKeyCombination(Qt::ALT, Qt::Key_C), w->btnClose); });
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(presenter().texts(), QStringList());
        EXPECT_FALSE(w->btnClose->isDown());
    }
}

TEST_F(PeriodBeforeCommand, IncomeAndExpenseReport)
{
    const Window<FrmRPT_cashbook> win{
        [this] { cashLines(); },
        [] { return shownOnMarch<FrmRPT_cashbook>(&FrmRPT_cashbook::hmDate, [](FrmRPT_cashbook& w) { w.RefreshReport(); }); },
        &FrmRPT_cashbook::hmDate,
        [](FrmRPT_cashbook& w) { return testsupport::GridRows(w.list(), 6); },
        [](FrmRPT_cashbook& w) -> QWidget* { return w.spList; },
        u("( 기간: 2024-02-01 ~ 2024-03-31 )"),
    };
    const QStringList after{u("가스비|2024-03-05|현금|||10"), u("매출|2024-03-06|현금||100|"), u("식대|2024-02-10|현금|||30"),
                            u("[합 계]||||100|40")};
    using C = Command<FrmRPT_cashbook>;
    runTable<FrmRPT_cashbook>(
        win, {
                 C{"조회", Qt::Key_F5, member(&FrmRPT_cashbook::btnQuery), Does::Query, after, Focus::List, {}},
                 C{"인쇄", Qt::Key_F7, member(&FrmRPT_cashbook::btnPrint), Does::Print, {}, Focus::Box, {}},
                 C{"엑셀", Qt::Key_F8, member(&FrmRPT_cashbook::btnExcel), Does::Export, {}, Focus::Box, {}},
             });
}

TEST_F(PeriodBeforeCommand, SalesReportByPeriod)
{
    g_nDecQty = 0;
    g_nDecPrice = 0;
    db.execText(u("INSERT INTO customer (code, compname, compalias, part) VALUES ('000001', '한빛상사', '한빛', 1)"));
    // A sale in February, a return in March.
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240210000001', 1, '000001', '2024-02-10'), "
                  "('240305000001', 1, '000001', '2024-03-05')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                  "('240210000001', 1, '볼트', 'EA', 10, 100, 1000, 100), ('240305000001', 1, '너트', 'EA', -2, 50, -100, -10)"));
    const Window<FrmRPT_sale_date> win{
        [] { cfg::Save(u(cfg::kSaleReportGrouping), u("0")); },
        [] { return shownOnMarch<FrmRPT_sale_date>(&FrmRPT_sale_date::hmDate, [](FrmRPT_sale_date& w) { w.Query(); }); },
        &FrmRPT_sale_date::hmDate,
        [](FrmRPT_sale_date& w) { return testsupport::GridRows(w.list(), {1, 6, 8}); },
        [](FrmRPT_sale_date& w) -> QWidget* { return w.spList; },
        u("( 기간: 2024-02-01 ~ 2024-03-31 )"),
        [] { return cfg::Get(u(cfg::kSaleReportGrouping)); },
    };
    const QStringList all{u("2024-02-10|10|1000"), u("2024-03-05|-2|-100"), u("[합 계]|8|900")};
    const auto grouping = [](int i) { return [i](FrmRPT_sale_date& w) -> QAbstractButton* { return w.optSUMType[i]; }; };
    const auto filter = [](int i) { return [i](FrmRPT_sale_date& w) -> QAbstractButton* { return w.optFilter[i]; }; };
    using C = Command<FrmRPT_sale_date>;
    runTable<FrmRPT_sale_date>(
        win, {
                 C{"조회", Qt::Key_F5, member(&FrmRPT_sale_date::btnQuery), Does::Query, all, Focus::List, {}},
                 C{"상세내역", Qt::Key_unknown, grouping(0), Does::Query, all, Focus::List, u("0")},
                 C{"업체별 집계", Qt::Key_unknown, grouping(1), Does::Query, all, Focus::List, u("1")},
                 C{"상품별 집계", Qt::Key_unknown, grouping(2), Does::Query, all, Focus::List, u("2")},
                 C{"업체/상품별 집계", Qt::Key_unknown, grouping(3), Does::Query, all, Focus::List, u("3")},
                 C{"전체", Qt::Key_unknown, filter(0), Does::Query, all, Focus::List, {}},
                 C{"반품제외", Qt::Key_unknown, filter(1), Does::Query, {u("2024-02-10|10|1000"), u("[합 계]|10|1000")},
                   Focus::List, {}},
                 C{"반품만 보기", Qt::Key_unknown, filter(2), Does::Query, {u("2024-03-05|2|100"), u("[합 계]|2|100")},
                   Focus::List, {}},
                 C{"인쇄", Qt::Key_F7, member(&FrmRPT_sale_date::btnPrint), Does::Print, {}, Focus::Box, {}},
                 C{"엑셀", Qt::Key_F8, member(&FrmRPT_sale_date::btnExcel), Does::Export, {}, Focus::Box, {}},
             });
}

TEST_F(PeriodBeforeCommand, InvoiceGraph)
{
    g_sLoginID = u("ADMIN");
    winreg::ScopedFactory graph{u(winname::kGraph), [](QWidget* parent) { return new FrmVLGraph(parent); }};
    // Purchases: February with VAT, March without; a sale in March.
    db.execText(u("INSERT INTO taxlist_m (code, ocode, part, issuedate) VALUES ('240210000001', 1, 0, '2024-02-10'), "
                  "('240305000001', 1, 0, '2024-03-05'), ('240306000001', 1, 1, '2024-03-06')"));
    db.execText(u("INSERT INTO taxlist_d (code, seq, amount, tax) VALUES ('240210000001', 1, 100, 10), "
                  "('240305000001', 1, 200, 0), ('240306000001', 1, 50, 5)"));
    const Window<FrmRPT_graphA> win{
        [] {
            if (QWidget* g = forms::find(u(winname::kGraph))) forms::unload(g);
        },
        [] { return shownOnMarch<FrmRPT_graphA>(&FrmRPT_graphA::htDate, [](FrmRPT_graphA& w) { w.Query(); }); },
        &FrmRPT_graphA::htDate,
        // The buckets the graph window shows, as "label=value".
        [](FrmRPT_graphA&) {
            auto* g = qobject_cast<FrmVLGraph*>(forms::find(u(winname::kGraph)));
            if (!g) return QStringList{u("no graph window")};
            QStringList out;
            const QStringList labels = g->graph()->PageLabels();
            const QList<double> values = g->graph()->PageValues();
            for (int i = 0; i < labels.size(); ++i) out << labels[i] + QLatin1Char('=') + QString::number(values[i], 'f', 0);
            return out;
        },
        [](FrmRPT_graphA&) -> QWidget* { return nullptr; },
        QString(),
    };
    const QStringList daily{u("2024-02-10=110"), u("2024-03-05=200")};
    const auto type = [](int i) { return [i](FrmRPT_graphA& w) -> QAbstractButton* { return w.optType[i]; }; };
    const auto side = [](int i) { return [i](FrmRPT_graphA& w) -> QAbstractButton* { return w.opInOut[i]; }; };
    const auto tax = [](int i) { return [i](FrmRPT_graphA& w) -> QAbstractButton* { return w.opTax[i]; }; };
    using C = Command<FrmRPT_graphA>;
    runTable<FrmRPT_graphA>(
        win, {
                 C{"조회", Qt::Key_F5, member(&FrmRPT_graphA::btnQuery), Does::Query, daily, Focus::Elsewhere, {}},
                 C{"일  별", Qt::Key_unknown, type(0), Does::Query, daily, Focus::Elsewhere, {}},
                 C{"주  별", Qt::Key_unknown, type(1), Does::Query, {u("02-2=110"), u("03-2=200")}, Focus::Elsewhere, {}},
                 C{"월  별", Qt::Key_unknown, type(2), Does::Query, {u("2024-02=110"), u("2024-03=200")}, Focus::Elsewhere, {}},
                 C{"년도별", Qt::Key_unknown, type(3), Does::Query, {u("2024=310")}, Focus::Elsewhere, {}},
                 C{"매입", Qt::Key_unknown, side(0), Does::Query, daily, Focus::Elsewhere, {}},
                 C{"매출", Qt::Key_unknown, side(1), Does::Query, {u("2024-03-06=55")}, Focus::Elsewhere, {}},
                 C{"전체", Qt::Key_unknown, tax(0), Does::Query, daily, Focus::Elsewhere, {}},
                 C{"과세", Qt::Key_unknown, tax(1), Does::Query, {u("2024-02-10=110")}, Focus::Elsewhere, {}},
                 C{"면세", Qt::Key_unknown, tax(2), Does::Query, {u("2024-03-05=200")}, Focus::Elsewhere, {}},
             });
    if (QWidget* g = forms::find(u(winname::kGraph))) forms::unload(g);
}

// A turn of the mouse wheel over a choice that queries at once (an office, the
// income / expense choice) leaves the focus where it is: while the period's
// start box holds a date it refuses, the turn is refused as the choice's click
// would be (the date message once, the focus in the box, the choice and the
// list as they were, nothing sent); the date corrected, the turn chooses and
// the list is read on the corrected period.
TEST_F(PeriodBeforeCommand, AWheelTurnOverAChoiceThatQueries)
{
    db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
    cashLines();
    lines({{"2024-03-07", "잡비", "0", "5", 2}});
    db.execText(u("INSERT INTO customer (code, compname, compalias, part) VALUES ('000001', '한빛상사', '한빛', 1)"));
    db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240220000001', 2, '000001', '2024-02-20'), "
                  "('240305000001', 1, '000001', '2024-03-05')"));
    db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) VALUES "
                  "('240220000001', 1, '너트', 'EA', 2, 50, 100, 10), ('240305000001', 1, '볼트', 'EA', 10, 100, 1000, 100)"));
    g_nDecQty = 0;
    g_nDecPrice = 0;
    const auto cashBook = [] {
        return std::unique_ptr<QWidget>(shownOnMarch<FrmSlip_inout>(&FrmSlip_inout::hmDate, [](FrmSlip_inout& w) { w.RefreshList(); }));
    };
    const auto report = [] {
        return std::unique_ptr<QWidget>(
            shownOnMarch<FrmRPT_cashbook>(&FrmRPT_cashbook::hmDate, [](FrmRPT_cashbook& w) { w.RefreshReport(); }));
    };
    const auto sales = [] {
        return std::unique_ptr<QWidget>(shownOnMarch<FrmRPT_sale_date>(&FrmRPT_sale_date::hmDate, [](FrmRPT_sale_date& w) { w.Query(); }));
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
        const char* choice;   // the list, or the control holding it
        int turn;             // one notch: up (+120) takes the entry above, down (-120) the one below
        const char* chosen;
        QList<int> cols;      // of the list shown
        QStringList after;    // the list on the corrected period with the entry chosen
    } cases[] = {
        {"the cash book's office", cashBook, "hcmbBPlace", 120, "가지점", {2, 7, 9, 10, 11},
         {u("[전기이월]||||0"), u("2024-03-07|잡비|5||-5"), u("2024-03-20||||")}},
        {"the report's office", report, "hcmbBPlace", 120, "가지점", {1, 2, 3, 4, 5, 6},
         {u("잡비|2024-03-07|현금|||5"), u("[합 계]||||0|5")}},
        {"the report's income / expense choice", report, "cmbGubun", 120, "지출만", {1, 2, 3, 4, 5, 6},
         {u("가스비|2024-03-05|현금|||10"), u("식대|2024-02-10|현금|||30"), u("[합 계]||||0|40")}},
        {"the sales report's office", sales, "cboBPlace", -120, "가지점", {1, 6, 8},
         {u("2024-02-20|2|100"), u("[합 계]|2|100")}},
    };
    const auto turn = [](QWidget* w, int delta) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    for (const auto& c : cases)
        for (const auto& bad : testsupport::kRefusedDates) {
            SCOPED_TRACE(std::string(c.name) + " / " + bad.shown);
            std::unique_ptr<QWidget> w = c.open();
            QWidget* host = w->findChild<QWidget*>(u(c.choice));
            ASSERT_NE(host, nullptr);
            auto* choice = qobject_cast<QComboBox*>(host) ? qobject_cast<QComboBox*>(host) : host->findChild<QComboBox*>();
            auto* grid = w->findChild<spread::SpreadView*>(u("spList"));
            const auto list = [&] { return testsupport::GridRows(grid->spread(), c.cols); };
            const QString chosenBefore = choice->currentText();
            ASSERT_NE(chosenBefore, u(c.chosen));
            const QStringList before = list();
            DateBox* box = w->findChild<ZRTerm*>(u("hmDate"))->box(0);
            testsupport::enterDate(box, bad.typed);
            presenter().reset();
            testsupport::expectNothingSent([&] { turn(choice, c.turn); });
            testsupport::expectDateRefused(box, bad.shown);
            EXPECT_EQ(choice->currentText(), chosenBefore);
            EXPECT_EQ(list(), before);

            testsupport::typeOver(box, QString::fromLatin1(kCorrected));
            presenter().reset();
            {
                StatementRecorder rec;
                turn(choice, c.turn);
                settle();
                EXPECT_NE(statementsWith(rec.statements(), u("'2024-02-01'")), QStringList());
            }
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join(u(" / ")).toStdString();
            EXPECT_EQ(choice->currentText(), u(c.chosen));
            EXPECT_EQ(list(), c.after);
            EXPECT_EQ(QApplication::focusWidget(), grid);
        }
}

// The buttons standing inside a control that takes the focus by a click (the
// list's corner button, which selects every row: the one of the cash book and
// of the income-and-expense report) while the period's start box holds a
// date it refuses: a click on one, or a press and then its release, leaves
// the box once, by the click. The date message once, the keyboard in the box
// with the date as typed, nothing queried, the list as it was.
TEST_F(PeriodBeforeCommand, AClickOnAButtonInsideTheListLeavesThePeriodOnce)
{
    cashLines();
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
    } windows[] = {
        {"the cash book",
         [] {
             return std::unique_ptr<QWidget>(
                 shownOnMarch<FrmSlip_inout>(&FrmSlip_inout::hmDate, [](FrmSlip_inout& w) { w.RefreshList(); }));
         }},
        {"the income-and-expense report",
         [] {
             return std::unique_ptr<QWidget>(
                 shownOnMarch<FrmRPT_cashbook>(&FrmRPT_cashbook::hmDate, [](FrmRPT_cashbook& w) { w.RefreshReport(); }));
         }},
    };
    for (const auto& win : windows)
        for (const auto& bad : testsupport::kRefusedDates) {
            SCOPED_TRACE(std::string(win.name) + " / " + bad.shown);
            std::unique_ptr<QWidget> w;
            QStringList before;
            const auto list = [&w] { return testsupport::GridRows(w->findChild<spread::SpreadView*>(u("spList"))->spread(), 3); };
            testsupport::PressEachButtonInsideAControl(
                {u("spList")},
                [&](testsupport::BoxOfWindow& a) {
                    w = win.open();
                    before = list();
                    a.window = w.get();
                    a.box = w->findChild<ZRTerm*>(u("hmDate"))->box(0);
                    testsupport::enterDate(a.box, bad.typed);
                },
                u(bad.shown), [&] { EXPECT_EQ(list(), before); });
        }
}
