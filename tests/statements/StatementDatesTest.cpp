// A date or a period the box refuses, typed into the statement windows' date
// boxes with the focus left there, then each command of the window by its
// key, by a click and by a press and release of its button: the command does
// not run (the date message once, the focus in the box, no statement sent
// with the date, nothing stored, printed, exported or deleted, the list as
// it was). Given again, the command reads the date the box then shows; a
// valid date typed runs each command on it.
#include "StatementFixture.h"
#include "GridPreviewStandIn.h"
#include "LaunchRecorder.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "documents/DateCommands.h"

#include "core/AppState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "printing/cFpPreview.h"
#include "printing/modVBPrint.h"
#include "statements/FrmSaleSumToTax.h"
#include "statements/FrmSaleToTax.h"
#include "statements/FrmSlip_sale2.h"
#include "statements/StatementPrint.h"

#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace statements;
using sttest::StatementTest;
using testsupport::CommandKey;
using testsupport::kRefusedDates;
using testsupport::kThreeWays;
using testsupport::presenter;
using testsupport::trace;
using testsupport::Way;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Whether a pass printed a text holding `part`.
bool printed(const printing::RecordedPass& p, const QString& part)
{
    for (const printing::DrawOp& op : p.texts())
        if (op.text.contains(part)) return true;
    return false;
}

class StatementDatesTest : public StatementTest {
protected:
    void SetUp() override
    {
        StatementTest::SetUp();
        fp.SetAppName(g_sAppName);
        g_oFpPreview = &fp;
    }
    void TearDown() override
    {
        g_oFpPreview = nullptr;
        StatementTest::TearDown();
    }
    // A stored statement of customer ccode with n lines of 1 x 1000 + 100.
    void statement(const QString& code, const QString& date, const QString& ccode, int lines)
    {
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('%1', 1, '%2', '%3')").arg(code, ccode, date));
        for (int i = 1; i <= lines; ++i)
            db.execText(u("INSERT INTO sale_d (code, seq, pname, unit, qnt, price, amount, tax) "
                          "VALUES ('%1', %2, '품목%2', 'EA', 1, 1000, 1000, 100)").arg(code).arg(i));
    }
    void clearAll() { db.execText(u("DELETE FROM sale_d; DELETE FROM sale_m; DELETE FROM taxlist_d; DELETE FROM taxlist_m")); }
    QStringList listCodes()
    {
        QStringList out;
        for (int r = 1; r < list().maxRows(); ++r) out << list().text(5, r);
        return out;
    }

    cFpPreview fp;
    testsupport::PrinterStandIn printers;
    testsupport::PreviewStandIn preview;
    testsupport::GridPreviewStandIn gridPreview;
    testsupport::LaunchRecorder launches;
};

} // namespace

// The list's period: 조회 (F5), 전체조회, the statement's delete, the list's
// print and its export.
TEST_F(StatementDatesTest, APeriodTheBoxRefusesStopsEveryListCommand)
{
    TodayOverride today(QDate(2024, 5, 20));
    const QString shown = u("240502000001");
    int previews = 0, launched = 0;   // before the command
    const struct {
        const char* name;
        CommandKey key;
        QAbstractButton* (*button)(FrmSlip_sale&);
        std::function<void()> arrange;
        std::function<void(const QStringList& listed)> ran;   // listed: what the period typed lists
    } commands[] = {
        {"조회", {Qt::Key_F5}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnQuery; }, {},
         [this](const QStringList& listed) {
             EXPECT_EQ(listCodes(), listed);
             EXPECT_EQ(w->SlipCode(), QString());
         }},
        {"전체조회", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnDelCustomer; }, {},
         [this](const QStringList& listed) { EXPECT_EQ(listCodes(), listed); }},
        {"the delete", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnRecDel; },
         [] { presenter().answer({msg::vbYes}); },
         [this, shown](const QStringList&) {
             EXPECT_EQ(value(u("SELECT COUNT(*) FROM sale_m WHERE code = '%1'").arg(shown)), u("0"));
             EXPECT_EQ(listCodes(), QStringList{u("240515000001")});
         }},
        {"the list's print", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnPrint2; }, {},
         [&](const QStringList&) { EXPECT_EQ(gridPreview.shown().size(), previews + 1); }},
        {"the export", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnExcel; }, {},
         [&](const QStringList&) { EXPECT_EQ(launches.requests.size(), launched + 1); }},
    };
    const struct {
        const char* name;
        int index;
        const char* valid;      // a date the box takes
        QStringList listed;     // what the period with it lists
    } boxes[] = {
        {"the start", 0, "20240401", {u("240410000001"), shown, u("240515000001")}},
        {"the end", 1, "20240510", {shown}},
    };
    const QStringList before{shown, u("240515000001")};
    const auto arrange = [&] {
        clearAll();
        statement(u("240410000001"), u("2024-04-10"), u("000002"), 1);
        statement(shown, u("2024-05-02"), u("000001"), 2);
        statement(u("240515000001"), u("2024-05-15"), u("000001"), 1);
        open();
        // The user has moved to the first statement of the list.
        list().moveActiveCell(1, 1);
        ASSERT_EQ(w->SlipCode(), shown);
        ASSERT_EQ(listCodes(), before);
    };
    for (const auto& way : kThreeWays)
        for (const auto& c : commands) {
            if (way.way == Way::Key && c.key.none()) continue;
            for (const auto& b : boxes) {
                for (const auto& d : kRefusedDates) {
                    SCOPED_TRACE(trace(way.name, c.name, b.name, d.shown));
                    ASSERT_NO_FATAL_FAILURE(arrange());
                    DateBox* box = w->htDate->box(b.index);
                    ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(box, d));
                    presenter().reset();
                    if (c.arrange) c.arrange();
                    previews = int(gridPreview.shown().size());
                    launched = int(launches.requests.size());
                    StatementRecorder log;
                    testsupport::giveCommand(way.way, c.key, c.button(*w));
                    testsupport::expectDateRefused(box, log, d);
                    EXPECT_EQ(box->text(), u(d.shown)) << "left as typed, for correcting";
                    EXPECT_EQ(listCodes(), before);
                    EXPECT_EQ(list().activeRow(), 1);
                    EXPECT_EQ(w->SlipCode(), shown);
                    EXPECT_EQ(value(u("SELECT COUNT(*) FROM sale_m")), u("3"));
                    EXPECT_EQ(gridPreview.shown().size(), previews);
                    EXPECT_EQ(launches.requests.size(), launched);
                }
                SCOPED_TRACE(trace(way.name, c.name, b.name, b.valid));
                ASSERT_NO_FATAL_FAILURE(arrange());
                testsupport::enterDate(w->htDate->box(b.index), b.valid);
                presenter().reset();
                if (c.arrange) c.arrange();
                previews = int(gridPreview.shown().size());
                launched = int(launches.requests.size());
                testsupport::giveCommand(way.way, c.key, c.button(*w));
                EXPECT_EQ(dateMessages(), 0);
                c.ran(b.listed);
            }
        }
}

// The statement's own date: its print (F6), the three invoices (F7 to F9), a
// new statement (Alt+N), the delete, the line's delete, the remark and the
// buttons that open another window. The date box puts today's date in place
// of the one refused; given again, the command stores that date before it
// reads the statement.
TEST_F(StatementDatesTest, AStatementDateTheBoxRefusesStopsEveryCommand)
{
    TodayOverride today(QDate(2024, 5, 22));
    const QString code = u("240521070001");
    // The windows the buttons open, each a stand-in counted and closed at once.
    std::map<QString, int> opened;
    std::vector<std::unique_ptr<winreg::ScopedFactory>> windows;
    for (const char* name : {winname::kSaleToTax, winname::kSalePrintOptions, winname::kSaleBatch, winname::kTax,
                             winname::kSaleReport, winname::kOfficeEdit, pick::kCustEditWindow})
        windows.push_back(std::make_unique<winreg::ScopedFactory>(QString::fromUtf8(name), [&opened, name](QWidget* parent) {
            ++opened[QString::fromUtf8(name)];
            auto* d = new QWidget(parent);
            d->setAttribute(Qt::WA_DontShowOnScreen);
            QTimer::singleShot(0, d, &QWidget::close);
            return d;
        }));
    const auto openedOnly = [&opened](const char* name) {
        std::map<QString, int> once;
        if (name) once[QString::fromUtf8(name)] = 1;
        std::map<QString, int> counted;
        for (const auto& [window, n] : opened)
            if (n) counted[window] = n;
        return counted == once;
    };
    printing::PassRecorder passes;
    int previewBase = 0;   // previews shown before the command
    const auto stored = [this, code] {
        return value(u("SELECT CONCAT_WS('|', m.dealdate, COALESCE(m.bigo, ''), COALESCE(m.taxlistno, ''), "
                       "(SELECT COUNT(*) FROM sale_d d WHERE d.code = m.code)) FROM sale_m m WHERE m.code = '%1'")
                         .arg(code));
    };
    // A command that opens a window: it opened that one, once, after the date was stored.
    const auto opens = [&](const char* name) {
        return [&, name](const QString& date) {
            EXPECT_TRUE(openedOnly(name)) << name;
            EXPECT_EQ(stored(), date + u("|||1"));
        };
    };
    const struct {
        const char* name;
        CommandKey key;
        QAbstractButton* (*button)(FrmSlip_sale&);
        std::function<void()> arrange;
        std::function<void(const QString& date)> ran;   // date: the statement's, as the box showed it
    } commands[] = {
        {"the print", {Qt::Key_F6}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnPrintSale; }, {},
         [&](const QString& date) {
             EXPECT_EQ(preview.shown().size(), previewBase + 1);
             const printing::RecordedPass p = passes.previewPasses().value(passes.previewPasses().size() - 1);
             EXPECT_TRUE(p.recording && printed(p, StatementDateText(date))) << date.toStdString();
             EXPECT_EQ(stored(), date + u("|||1"));
         }},
        {"the relay invoice", {Qt::Key_F7}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnPrintTax[2]; }, {},
         opens(winname::kSaleToTax)},
        {"the mail invoice", {Qt::Key_F8}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnPrintTax[1]; }, {},
         opens(winname::kSaleToTax)},
        {"the paper invoice", {Qt::Key_F9}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnPrintTax[0]; }, {},
         opens(winname::kSaleToTax)},
        {"a new statement", {Qt::Key_N, Qt::AltModifier}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnNew; }, {},
         [&](const QString& date) {
             EXPECT_EQ(w->SlipCode(), QString());
             EXPECT_EQ(stored(), date + u("|||1"));
         }},
        {"the delete", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnRecDel; },
         [] { presenter().answer({msg::vbYes}); }, [&](const QString&) { EXPECT_EQ(stored(), QString()); }},
        {"the line's delete", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnRowDel; },
         [] { presenter().answer({msg::vbYes}); }, [&](const QString&) { EXPECT_EQ(stored(), QString()); }},
        {"the remark", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnBigo; },
         [] { presenter().answerPrompt(u("급송")); },
         [&](const QString& date) { EXPECT_EQ(stored(), date + u("|급송||1")); }},
        {"the print options", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnOptions; }, {},
         opens(winname::kSalePrintOptions)},
        {"the batch statement", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnPrintSale2; }, {},
         opens(winname::kSaleBatch)},
        {"the invoice window", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnMoveTax; }, {},
         opens(winname::kTax)},
        {"the sales report", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnSaleList; }, {},
         opens(winname::kSaleReport)},
        {"the office's edit", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnUserEdit; }, {},
         opens(winname::kOfficeEdit)},
        {"the customer's edit", {}, [](FrmSlip_sale& w) -> QAbstractButton* { return w.btnCustEdit; }, {},
         opens(pick::kCustEditWindow)},
    };
    const auto arrange = [&] {
        clearAll();
        statement(code, u("2024-05-21"), u("000001"), 1);
        for (const char* name : {winname::kTax, winname::kSaleReport}) forms::unload(QString::fromUtf8(name));
        open();
        list().moveActiveCell(1, 1);
        ASSERT_EQ(w->SlipCode(), code);
        grid().setActiveCell(2, 1);
    };
    const auto give = [&](Way way, const auto& c) {
        presenter().reset();
        previewBase = int(preview.shown().size());
        opened.clear();
        if (c.arrange) c.arrange();
        QAbstractButton* button = c.button(*w);
        ASSERT_TRUE(button->isEnabled());
        testsupport::giveCommand(way, c.key, button);
    };
    for (const auto& way : kThreeWays)
        for (const auto& c : commands) {
            if (way.way == Way::Key && c.key.none()) continue;
            for (const auto& d : kRefusedDates) {
                SCOPED_TRACE(trace(way.name, c.name, d.shown));
                ASSERT_NO_FATAL_FAILURE(arrange());
                DateBox* box = w->hdField0->box();
                ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(box, d));
                StatementRecorder log;
                ASSERT_NO_FATAL_FAILURE(give(way.way, c));
                testsupport::expectDateRefused(box, log, d);
                EXPECT_EQ(w->hdField0->Text(), u("2024-05-22")) << "today's date in place of the one refused";
                EXPECT_EQ(stored(), u("2024-05-21|||1"));
                EXPECT_EQ(w->SlipCode(), code);
                EXPECT_EQ(list().text(1, 1), u("2024-05-21"));
                EXPECT_EQ(preview.shown().size(), previewBase);
                EXPECT_TRUE(openedOnly(nullptr));

                // Given again: the date the box shows is the statement's.
                SCOPED_TRACE("given again");
                ASSERT_NO_FATAL_FAILURE(give(way.way, c));
                EXPECT_EQ(dateMessages(), 0);
                c.ran(u("2024-05-22"));
            }
            SCOPED_TRACE(trace(way.name, c.name, "20240523"));
            ASSERT_NO_FATAL_FAILURE(arrange());
            testsupport::enterDate(w->hdField0->box(), "20240523");
            ASSERT_NO_FATAL_FAILURE(give(way.way, c));
            EXPECT_EQ(dateMessages(), 0);
            c.ran(u("2024-05-23"));
        }
}

// A click, or a press and then the release, on a button that stands inside
// a grid (the corner button of the lines and of the list, which selects all),
// a date the box refuses typed over a stored statement's: the date message
// once, the keyboard in the box (which puts today's date in place of the one
// refused), nothing sent: the statement keeps its date.
TEST_F(StatementDatesTest, AButtonInsideAGridOverARefusedDateLeavesTheBoxOnceAndChangesNothing)
{
    TodayOverride today(QDate(2024, 3, 20));
    const QString code = u("240305000001");
    testsupport::PressEachButtonInsideAControl(
        {u("spDetl"), u("spMast")},
        [&](testsupport::BoxOfWindow& a) {
            clearAll();
            statement(code, u("2024-03-05"), u("000001"), 1);
            open();
            list().moveActiveCell(1, 1);
            ASSERT_EQ(w->SlipCode(), code);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(w->hdField0->box(), kRefusedDates[0]));
            a = {w.get(), w->hdField0->box()};
        },
        u("2024-03-20"),
        [&] {
            EXPECT_EQ(value(u("SELECT dealdate FROM sale_m WHERE code = '%1'").arg(code)), u("2024-03-05"));
            EXPECT_EQ(list().text(1, 1), u("2024-03-05"));
            EXPECT_EQ(w->SlipCode(), code);
        });
}

// The batch statement: its period and its issue date, each with 조회 (F5) and
// 발행 (F7). A refused date reads nothing, prints nothing and leaves the
// lines shown as they were.
TEST_F(StatementDatesTest, ABatchDateTheBoxRefusesStopsTheQueryAndThePrint)
{
    TodayOverride today(QDate(2024, 5, 22));
    printing::PassRecorder passes;
    statement(u("240420000001"), u("2024-04-20"), u("000001"), 1);
    statement(u("240503000001"), u("2024-05-03"), u("000001"), 2);
    statement(u("240525000001"), u("2024-05-25"), u("000001"), 1);
    const QStringList may{u("05-03"), u("05-03"), u("05-25")};
    const struct {
        const char* name;
        CommandKey key;
        QAbstractButton* (*button)(FrmSlip_sale2&);
        bool queries;   // else it prints
    } commands[] = {
        {"조회", {Qt::Key_F5}, [](FrmSlip_sale2& b) -> QAbstractButton* { return b.btnQuery; }, true},
        {"발행", {Qt::Key_F7}, [](FrmSlip_sale2& b) -> QAbstractButton* { return b.btnPrintSale; }, false},
    };
    const struct {
        const char* name;
        DateBox* (*box)(FrmSlip_sale2&);
        bool mended;            // today's date in place of a refused one (else left as typed)
        const char* valid;
        QStringList queried;    // the lines the query lists with it
    } boxes[] = {
        {"the period's start", [](FrmSlip_sale2& b) { return b.htDate->box(0); }, false, "20240401",
         {u("04-20"), u("05-03"), u("05-03"), u("05-25")}},
        {"the period's end", [](FrmSlip_sale2& b) { return b.htDate->box(1); }, false, "20240510", {u("05-03"), u("05-03")}},
        {"the issue date", [](FrmSlip_sale2& b) { return b.hdField0->box(); }, true, "20240530", may},
    };
    const auto rows = [](FrmSlip_sale2& b) {
        QStringList out;
        for (int r = 1; r <= b.list().maxRows(); ++r) out << b.list().text(1, r);
        return out;
    };
    for (const auto& way : kThreeWays)
        for (const auto& c : commands)
            for (const auto& x : boxes) {
                for (const auto& d : kRefusedDates) {
                    SCOPED_TRACE(trace(way.name, c.name, x.name, d.shown));
                    FrmSlip_sale2 b;
                    ASSERT_TRUE(sttest::QueryBatchOfMay(b));
                    ASSERT_EQ(rows(b), may);
                    DateBox* box = x.box(b);
                    ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(box, d));
                    presenter().reset();
                    const int previews = int(preview.shown().size());
                    StatementRecorder log;
                    testsupport::giveCommand(way.way, c.key, c.button(b));
                    testsupport::expectDateRefused(box, log, d);
                    EXPECT_EQ(box->text(), x.mended ? u("2024-05-22") : u(d.shown));
                    EXPECT_EQ(log.statements(), QStringList()) << "nothing read";
                    EXPECT_EQ(rows(b), may);
                    EXPECT_EQ(preview.shown().size(), previews);
                }
                SCOPED_TRACE(trace(way.name, c.name, x.name, x.valid));
                FrmSlip_sale2 b;
                ASSERT_TRUE(sttest::QueryBatchOfMay(b));
                testsupport::enterDate(x.box(b), x.valid);
                presenter().reset();
                const int previews = int(preview.shown().size());
                testsupport::giveCommand(way.way, c.key, c.button(b));
                EXPECT_EQ(dateMessages(), 0);
                EXPECT_EQ(rows(b), c.queries ? x.queried : may);
                EXPECT_EQ(preview.shown().size(), previews + (c.queries ? 0 : 1));
                if (!c.queries) {
                    const printing::RecordedPass p = passes.previewPasses().value(passes.previewPasses().size() - 1);
                    EXPECT_TRUE(p.recording && printed(p, StatementDateText(b.hdField0->Text())));
                }
            }
}

// The conversion of the statement shown: its issue date with 인쇄 (F7). A
// refused date makes no invoice (no code of it, nothing stored), and the
// dialog stays; given again, the invoice has the date the box then shows.
TEST_F(StatementDatesTest, AnIssueDateTheBoxRefusesMakesNoInvoiceOfTheStatement)
{
    TodayOverride today(QDate(2024, 5, 22));
    const QString slip = u("240521070001");
    open();
    // The statement shown, without an invoice.
    const auto arrange = [&] {
        clearAll();
        statement(slip, u("2024-05-21"), u("000001"), 1);
        ASSERT_TRUE(w->LoadSale(slip));
    };
    const auto invoices = [this] {
        return value(u("SELECT GROUP_CONCAT(CONCAT_WS('|', m.code, m.issuedate, d.dealdate) ORDER BY m.code) "
                       "FROM taxlist_m m JOIN taxlist_d d ON d.code = m.code"));
    };
    const CommandKey f7{Qt::Key_F7};
    for (const auto& way : kThreeWays) {
        for (const auto& d : kRefusedDates) {
            SCOPED_TRACE(trace(way.name, "인쇄", d.shown));
            ASSERT_NO_FATAL_FAILURE(arrange());
            FrmSaleToTax dlg;
            dlg.Load(w.get());
            showActive(&dlg);
            DateBox* box = dlg.hdField0->box();
            ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(box, d));
            presenter().reset();
            StatementRecorder log;
            testsupport::giveCommand(way.way, f7, dlg.btnPrint);
            testsupport::expectDateRefused(box, log, d);
            EXPECT_EQ(testsupport::statementsWith(log, QString::fromLatin1(d.typed).mid(2)), QStringList());
            EXPECT_EQ(box->text(), u("2024-05-22"));
            EXPECT_EQ(invoices(), QString());
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.TaxNo(), QString());

            SCOPED_TRACE("given again");
            presenter().reset();
            testsupport::giveCommand(way.way, f7, dlg.btnPrint);
            EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
            EXPECT_EQ(invoices(), u("240522070001|2024-05-22|05-22"));
            EXPECT_EQ(dlg.TaxNo(), u("240522070001"));
            EXPECT_FALSE(dlg.isVisible());
        }
        SCOPED_TRACE(trace(way.name, "인쇄", "20240531"));
        ASSERT_NO_FATAL_FAILURE(arrange());
        FrmSaleToTax dlg;
        dlg.Load(w.get());
        showActive(&dlg);
        testsupport::enterDate(dlg.hdField0->box(), "20240531");
        presenter().reset();
        testsupport::giveCommand(way.way, f7, dlg.btnPrint);
        EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
        EXPECT_EQ(invoices(), u("240531070001|2024-05-31|05-31"));
        EXPECT_FALSE(dlg.isVisible());
    }
}

// The conversion of a period's statements: its period and its issue date,
// each with 전자발행 (F8) and 종이발행 (F9). A refused date makes no
// invoice and links no statement; a valid one makes the invoice of the
// period typed.
TEST_F(StatementDatesTest, APeriodOrIssueDateTheBoxRefusesMakesNoInvoiceOfThePeriod)
{
    TodayOverride today(QDate(2024, 5, 22));
    const struct {
        const char* name;
        CommandKey key;
        int index;
    } commands[] = {{"전자발행", {Qt::Key_F8}, 1}, {"종이발행", {Qt::Key_F9}, 0}};
    const struct {
        const char* name;
        DateBox* (*box)(FrmSaleSumToTax&);
        bool mended;
        const char* valid;
        const char* invoice;   // issue date | statements linked
    } boxes[] = {
        {"the period's start", [](FrmSaleSumToTax& t) { return t.hmDate->box(0); }, false, "20240401",
         "2024-05-31|240420000001,240503000001,240525000001"},
        {"the period's end", [](FrmSaleSumToTax& t) { return t.hmDate->box(1); }, false, "20240503",
         "2024-05-31|240503000001"},
        {"the issue date", [](FrmSaleSumToTax& t) { return t.hdField0->box(); }, true, "20240530",
         "2024-05-30|240503000001,240525000001"},
    };
    const auto invoice = [this] {
        const QString code = value(u("SELECT code FROM taxlist_m"));
        if (code.isEmpty()) return QString();
        return value(u("SELECT issuedate FROM taxlist_m")) + QLatin1Char('|')
            + value(u("SELECT GROUP_CONCAT(code ORDER BY code) FROM sale_m WHERE taxlistno = '%1'").arg(code));
    };
    const auto arrange = [&](FrmSaleSumToTax& t) {
        clearAll();
        statement(u("240420000001"), u("2024-04-20"), u("000001"), 1);
        statement(u("240503000001"), u("2024-05-03"), u("000001"), 2);
        statement(u("240525000001"), u("2024-05-25"), u("000001"), 1);
        t.fbCust->setText(u("가나상사"));
        t.fbCust->setCode(u("000001"));
        t.hmDate->SetText1(u("2024-05-01"));
        t.hmDate->SetText2(u("2024-05-31"));
        t.hdField0->SetText(u("2024-05-31"));
        showActive(&t);
    };
    for (const auto& way : kThreeWays)
        for (const auto& c : commands)
            for (const auto& x : boxes) {
                for (const auto& d : kRefusedDates) {
                    SCOPED_TRACE(trace(way.name, c.name, x.name, d.shown));
                    FrmSaleSumToTax t;
                    ASSERT_NO_FATAL_FAILURE(arrange(t));
                    DateBox* box = x.box(t);
                    ASSERT_NO_FATAL_FAILURE(testsupport::typeRefused(box, d));
                    presenter().reset();
                    StatementRecorder log;
                    testsupport::giveCommand(way.way, c.key, t.btnPrint[c.index]);
                    testsupport::expectDateRefused(box, log, d);
                    EXPECT_EQ(box->text(), x.mended ? u("2024-05-22") : u(d.shown));
                    EXPECT_EQ(invoice(), QString());
                    EXPECT_EQ(value(u("SELECT COUNT(*) FROM sale_m WHERE taxlistno <> ''")), u("0"));
                    EXPECT_TRUE(t.isVisible());
                    EXPECT_EQ(t.TaxNo(), QString());
                }
                SCOPED_TRACE(trace(way.name, c.name, x.name, x.valid));
                FrmSaleSumToTax t;
                ASSERT_NO_FATAL_FAILURE(arrange(t));
                testsupport::enterDate(x.box(t), x.valid);
                presenter().reset();
                testsupport::giveCommand(way.way, c.key, t.btnPrint[c.index]);
                EXPECT_EQ(presenter().count(), 0) << presenter().texts().join('|').toStdString();
                EXPECT_EQ(invoice(), u(x.invoice));
                EXPECT_FALSE(t.isVisible());
                EXPECT_EQ(t.PrintIndex(), c.index);
            }
}
