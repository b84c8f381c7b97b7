// The tax-invoice window and the pick window of typed invoices read a date
// only after its box has been left: the period of the issued list (its
// query and the list's commands), the invoice's own issue date (the paper,
// the e-issues and a new invoice), the pick window's period (its search and
// its choice). A date the box refuses, typed and not left, stops the
// command, by its key, by a click and by a press and release of its button
// alike: the date message once, the focus in the box, nothing sent to the
// server, no paper, no file, nothing issued, the list and the invoice as
// they were. Mended, the same command runs with the date typed.
#include "TaxFixture.h"

#include "CommandPress.h"
#include "GridPreviewStandIn.h"
#include "GridRows.h"
#include "LaunchRecorder.h"
#include "LoopbackProxy.h"
#include "RecordingRelay.h"
#include "RefusedDates.h"
#include "documents/DateCommands.h"

#include "controls/ucFindBox.h"
#include "core/TrusBillRelay.h"
#include "core/db/cMySQL.h"
#include "printing/cFpPreview.h"
#include "taxinvoice/FrmSlip_tax_sel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

using namespace taxtest;
using testsupport::statementsWith;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kCode = u("240510000001");
const QString kExportQuestion = u("엑셀로 자료를 내보내기 하시겠습니까?\n\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\n"
                                  "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");
const QString kRelayAsk = u("국세청 신고용 전자계산서를 발행 하겠습니까?");

// The window with its paper and mail issue observed, not run: "code|index" per call.
class ObservedTax : public FrmSlip_tax {
public:
    QStringList prints;
    void PrintTax(int index) override { prints << TaxCode() + QLatin1Char('|') + QString::number(index); }
};

} // namespace

class TaxDateCommandsTest : public TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
        // The parties of a relay issue.
        db.execText(u("UPDATE office SET compsn = '123-45-67891', ceoname = '홍길동', status = '도소매', item = '문구', "
                      "addr1 = '서울 중구', addr2 = '1층', hpno = '02-123-4567', email = 'sell@example.kr' WHERE code = 1"));
        db.execText(u("INSERT INTO customer (code, compname, compalias, compsn, ceoname, status, item, addr1, addr2, hpno, "
                      "email, part) VALUES ('000011', '마바상사', '마바', '220-81-62517', '김마바', '제조', '종이', '부산', "
                      "'2층', '010-1234-5678', 'buy@example.kr', 2)"));
        trusbill::setRelay(&relay);
        fp.SetAppName(g_sAppName);
        g_oFpPreview = &fp;
    }
    void TearDown() override
    {
        g_oFpPreview = nullptr;
        gridPaper.reset();
        launches.reset();
        trusbill::setRelay(nullptr);
        TaxTest::TearDown();
        today.reset();
    }

    // The invoices of May: kCode of 000011 (one line) and two of 000001.
    void arrange()
    {
        gridPaper.reset();
        launches.reset();
        gridPaper = std::make_unique<testsupport::GridPreviewStandIn>();
        launches = std::make_unique<testsupport::LaunchRecorder>();
        db.execText(u("DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
        invoice(kCode, u("2024-05-10"), u("000011"), 1, 1, 1, 1, 1, 1);
        invoice(u("240501000001"), u("2024-05-01"), u("000001"), 1, 1, 1, 2, 1, 2);
        invoice(u("240512000001"), u("2024-05-12"), u("000001"), 2, 1, 1, 3, 1, 3);
    }
    // The invoices of May arranged afresh, and the window opened on May's
    // list with kCode shown from its row.
    ObservedTax& openOnMay()
    {
        arrange();
        auto* o = new ObservedTax;
        w.reset(o);
        showActive(o);
        o->htDate->SetText1(u("2024-05-01"));
        o->htDate->SetText2(u("2024-05-31"));
        o->btnQuery->click();
        const int row = listCodes().indexOf(kCode) + 1;
        EXPECT_GT(row, 0);
        list().setActiveCell(1, row);
        EXPECT_TRUE(o->LoadTax(kCode));
        list().clearSelection();   // the invoice shown, no bulk relay run
        return *o;
    }
    QStringList listRows() { return testsupport::GridRows(list(), 7); }
    QString stored() { return value(u("SELECT GROUP_CONCAT(CONCAT(code, '=', issuedate) ORDER BY code) FROM taxlist_m")); }

    std::unique_ptr<TodayOverride> today;
    testsupport::RecordingRelay relay;
    // Fresh for each case (arrange).
    std::unique_ptr<testsupport::GridPreviewStandIn> gridPaper;
    std::unique_ptr<testsupport::LaunchRecorder> launches;
    cFpPreview fp;
};

struct TaxCommand {
    const char* name;
    Qt::Key key;   // Qt::Key_unknown: the button alone
    Qt::KeyboardModifiers mods;
    std::function<QAbstractButton*(ObservedTax&)> button;
    std::function<void(ObservedTax&, const StatementRecorder&)> ran;   // what it did, mended
};

// The list's period: its query and the commands on the list.
TEST_F(TaxDateCommandsTest, ARefusedListPeriodStopsTheListsCommandsByKeyClickAndPress)
{
    const TaxCommand commands[] = {
        {"조회 F5", Qt::Key_F5, {}, [](ObservedTax& o) { return o.btnQuery; },
         [this](ObservedTax& o, const StatementRecorder& sent) {
             EXPECT_NE(statementsWith(sent, u("'2024-05-02'")), QStringList());
             EXPECT_EQ(listCodes(), (QStringList{kCode, u("240512000001")}));
             EXPECT_EQ(o.TaxCode(), QString());   // a new invoice
             EXPECT_EQ(presenter().texts(), QStringList());
         }},
        {"삭제", Qt::Key_unknown, {}, [](ObservedTax& o) { return o.btnRecDel; },
         [this](ObservedTax&, const StatementRecorder&) {
             EXPECT_EQ(presenter().texts(), QStringList{u("현재 화면의 계산서를 삭제하시겠습니까?")});
             EXPECT_EQ(value(u("SELECT COUNT(*) FROM taxlist_m")), u("3"));   // No, the default
         }},
        {"인쇄", Qt::Key_unknown, {}, [](ObservedTax& o) { return o.btnPrint2; },
         [this](ObservedTax&, const StatementRecorder&) {
             EXPECT_EQ(gridPaper->shown().size(), 1);
             EXPECT_EQ(presenter().texts(), QStringList());
         }},
        {"XLS", Qt::Key_unknown, {}, [](ObservedTax& o) { return o.btnExcel; },
         [this](ObservedTax&, const StatementRecorder&) {
             EXPECT_EQ(launches->requests.size(), 1);
             EXPECT_EQ(presenter().texts(), QStringList{kExportQuestion});
         }},
        {"전체조회", Qt::Key_unknown, {}, [](ObservedTax& o) { return o.btnDelCustomer; },
         [this](ObservedTax& o, const StatementRecorder& sent) {
             EXPECT_NE(statementsWith(sent, u("'2024-05-02'")), QStringList());
             EXPECT_EQ(o.fbCust2->code(), QString());
             EXPECT_EQ(listCodes(), (QStringList{kCode, u("240512000001")}));
         }},
        {"전자발행만", Qt::Key_unknown, {}, [](ObservedTax& o) { return o.chkETax; },
         [](ObservedTax& o, const StatementRecorder& sent) {
             EXPECT_NE(statementsWith(sent, u("'2024-05-02'")), QStringList());
             EXPECT_TRUE(o.chkETax->isChecked());
         }},
    };
    for (const TaxCommand& c : commands)
        for (const auto& [how, d] : testsupport::waysAndRefusedDates(c.key != Qt::Key_unknown)) {
            SCOPED_TRACE(std::string(c.name) + " / " + how.name + " / " + d.shown);
            ObservedTax& o = openOnMay();
            const QStringList rows = listRows();
            ASSERT_EQ(rows.size(), 4);
            DateBox* box = o.htDate->box(0);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QAbstractButton* button = c.button(o);
            const bool eTaxOnly = o.chkETax->isChecked();
            presenter().reset();
            testsupport::expectNothingSent([&] { testsupport::giveCommand(how.way, button, c.key, c.mods); });
            testsupport::expectDateRefused(box, d.shown);
            EXPECT_EQ(listRows(), rows);
            EXPECT_EQ(o.TaxCode(), kCode);
            EXPECT_EQ(o.chkETax->isChecked(), eTaxOnly);
            EXPECT_TRUE(gridPaper->shown().isEmpty());
            EXPECT_TRUE(launches->requests.isEmpty());
            EXPECT_EQ(stored(), u("240501000001=2024-05-01,240510000001=2024-05-10,240512000001=2024-05-12"));
            EXPECT_FALSE(button->isDown());

            // Mended, the command runs on the period typed.
            testsupport::typeOver(box, u("20240502"));
            presenter().reset();
            StatementRecorder sent;
            testsupport::giveCommand(how.way, button, c.key, c.mods);
            settle();
            EXPECT_EQ(dateMessages(), 0);
            c.ran(o, sent);
        }
}

// The invoice's own issue date: the paper, the two e-issues and a new invoice.
TEST_F(TaxDateCommandsTest, ARefusedIssueDateStopsThePaperTheIssuesAndANewInvoiceByKeyClickAndPress)
{
    const TaxCommand commands[] = {
        {"종이발행 F9", Qt::Key_F9, {}, [](ObservedTax& o) { return o.btnPrint[0]; },
         [](ObservedTax& o, const StatementRecorder&) { EXPECT_EQ(o.prints, QStringList{kCode + u("|0")}); }},
        {"전자발행(구) F8", Qt::Key_F8, {}, [](ObservedTax& o) { return o.btnPrint[1]; },
         [](ObservedTax& o, const StatementRecorder&) { EXPECT_EQ(o.prints, QStringList{kCode + u("|1")}); }},
        {"전자발행(신) F7", Qt::Key_F7, {}, [](ObservedTax& o) { return o.btnPrint[2]; },
         [](ObservedTax&, const StatementRecorder&) { EXPECT_EQ(presenter().texts(), QStringList{kRelayAsk}); }},
        {"신규등록 &N", Qt::Key_N, Qt::AltModifier, [](ObservedTax& o) { return o.btnNew[0]; },
         [](ObservedTax& o, const StatementRecorder&) { EXPECT_EQ(o.TaxCode(), QString()); }},
        {"내용지움", Qt::Key_unknown, {}, [](ObservedTax& o) { return o.btnNew[1]; },
         [](ObservedTax& o, const StatementRecorder&) { EXPECT_EQ(o.TaxCode(), QString()); }},
    };
    for (const TaxCommand& c : commands)
        for (const auto& [how, d] : testsupport::waysAndRefusedDates(c.key != Qt::Key_unknown)) {
            SCOPED_TRACE(std::string(c.name) + " / " + how.name + " / " + d.shown);
            ObservedTax& o = openOnMay();
            const QStringList rows = listRows();
            DateBox* box = o.hdField0->box();
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QAbstractButton* button = c.button(o);
            ASSERT_TRUE(button->isEnabled());
            presenter().reset();
            presenter().answer({msg::vbNo});   // not to issue, should the relay ask
            relay.calls.clear();
            testsupport::expectNothingSent([&] { testsupport::giveCommand(how.way, button, c.key, c.mods); });
            // The box takes the focus back and, as it takes no empty date, today's.
            testsupport::expectDateRefused(box, u("2024-05-20"));
            EXPECT_TRUE(o.prints.isEmpty());
            EXPECT_TRUE(relay.calls.isEmpty());
            EXPECT_EQ(o.TaxCode(), kCode);
            EXPECT_EQ(listRows(), rows);
            EXPECT_EQ(stored(), u("240501000001=2024-05-01,240510000001=2024-05-10,240512000001=2024-05-12"));
            EXPECT_FALSE(button->isDown());

            // Mended, the date is stored as it is left, then the command runs.
            testsupport::typeOver(box, u("20240515"));
            presenter().reset();
            presenter().answer({msg::vbNo});
            StatementRecorder sent;
            testsupport::giveCommand(how.way, button, c.key, c.mods);
            settle();
            EXPECT_EQ(dateMessages(), 0);
            EXPECT_EQ(stored(), u("240501000001=2024-05-01,240510000001=2024-05-15,240512000001=2024-05-12"));
            c.ran(o, sent);
        }
}

// A click, or a press and then the release, on a button that stands inside
// a grid (the list's corner button, which selects all; the lines' grid shows
// none), a date the box refuses typed over a stored invoice's: the date
// message once, the keyboard in the box (which puts today's date in place of
// the one refused), nothing sent: the invoice keeps its date.
TEST_F(TaxDateCommandsTest, AButtonInsideAGridOverARefusedDateLeavesTheBoxOnceAndChangesNothing)
{
    today.reset();   // the clock given back before it is set again
    today = std::make_unique<TodayOverride>(QDate(2024, 3, 20));
    const QString code = u("240305000001");
    testsupport::PressEachButtonInsideAControl(
        {u("spMast")},
        [&](testsupport::BoxOfWindow& a) {
            db.execText(u("DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
            invoice(code, u("2024-03-05"), u("000001"), 1);
            w.reset();
            open();
            w->Refresh_Sheet(code);
            list().setActiveCell(1, 1);
            ASSERT_TRUE(w->LoadTax(code));
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(w->hdField0->box(), "20241345", "2024-13-45"));
            a = {w.get(), w->hdField0->box()};
        },
        u("2024-03-20"),
        [&] {
            EXPECT_EQ(stored(), code + u("=2024-03-05"));
            EXPECT_EQ(list().text(1, 1), u("2024-03-05"));
            EXPECT_EQ(w->TaxCode(), code);
        });
}

// Escape gives the invoice up: it reads no box, and the date typed is not
// stored, checked nor told.
TEST_F(TaxDateCommandsTest, EscapeOverARefusedIssueDateStartsANewInvoiceAndStoresNothing)
{
    for (const auto& d : testsupport::kRefusedDates) {
        SCOPED_TRACE(d.shown);
        ObservedTax& o = openOnMay();
        ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(o.hdField0->box(), d.typed, d.shown));
        presenter().reset();
        StatementRecorder sent;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(statementsWith(sent, QString::fromLatin1(d.shown)), QStringList());
        EXPECT_EQ(presenter().texts(), QStringList());
        EXPECT_EQ(o.TaxCode(), QString());
        EXPECT_EQ(stored(), u("240501000001=2024-05-01,240510000001=2024-05-10,240512000001=2024-05-12"));
    }
}

// The pick window of typed invoices: its search (a button alone) and its choice (Alt+S).
TEST_F(TaxDateCommandsTest, ARefusedPeriodStopsThePickWindowsSearchAndChoiceByKeyClickAndPress)
{
    using taxinvoice::FrmSlip_tax_sel;
    const struct {
        const char* name;
        Qt::Key key;
        QPushButton* FrmSlip_tax_sel::*button;
        std::function<void(FrmSlip_tax_sel&, const StatementRecorder&)> ran;
    } commands[] = {
        {"검색 F5", Qt::Key_unknown, &FrmSlip_tax_sel::btnFind,
         [this](FrmSlip_tax_sel& sel, const StatementRecorder& sent) {
             EXPECT_NE(statementsWith(sent, u("'2024-05-02'")), QStringList());
             EXPECT_EQ(testsupport::GridRows(sel.list(), QList<int>{7}), (QStringList{kCode, u("240512000001")}));
         }},
        {"선택 &S", Qt::Key_S, &FrmSlip_tax_sel::btnSel,
         [](FrmSlip_tax_sel& sel, const StatementRecorder&) {
             EXPECT_EQ(sel.Result(), u("240501000001"));
             EXPECT_FALSE(sel.isVisible());
         }},
    };
    arrange();
    for (const auto& c : commands)
        for (const auto& [how, d] : testsupport::waysAndRefusedDates(c.key != Qt::Key_unknown)) {
            SCOPED_TRACE(std::string(c.name) + " / " + how.name + " / " + d.shown);
            FrmSlip_tax_sel sel;
            sel.InitForm(1);
            sel.htDate->SetText1(u("2024-05-01"));
            sel.htDate->SetText2(u("2024-05-31"));
            sel.DoReport();
            showActive(&sel);
            const QStringList rows = testsupport::GridRows(sel.list(), 7);
            ASSERT_EQ(rows.size(), 3);
            DateBox* box = sel.htDate->box(0);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QAbstractButton* button = sel.*c.button;
            presenter().reset();
            testsupport::expectNothingSent([&] { testsupport::giveCommand(how.way, button, c.key, Qt::AltModifier); });
            testsupport::expectDateRefused(box, d.shown);
            EXPECT_EQ(testsupport::GridRows(sel.list(), 7), rows);
            EXPECT_EQ(sel.Result(), QString());
            EXPECT_TRUE(sel.isVisible());
            EXPECT_FALSE(button->isDown());

            testsupport::typeOver(box, u("20240502"));
            presenter().reset();
            StatementRecorder sent;
            testsupport::giveCommand(how.way, button, c.key, Qt::AltModifier);
            settle();
            EXPECT_EQ(dateMessages(), 0);
            c.ran(sel, sent);
        }
}

// The list's filters query as soon as their choice turns, and the wheel turns
// them without a click: under a refused period the turn is refused with the
// box's message once, the choice, the list and the invoice as they were,
// nothing sent. Mended, the wheel turns the choice and the list follows it.
TEST_F(TaxDateCommandsTest, AWheelOverAListFilterUnderARefusedPeriodTurnsNothingAndQueriesNothing)
{
    const struct {
        const char* name;
        QComboBox* (*combo)(ObservedTax&);
    } filters[] = {{"사업장", [](ObservedTax& o) { return o.cboBPlace[1]; }},
                   {"과세구분", [](ObservedTax& o) { return o.cboTaxType; }}};
    for (const auto& f : filters)
        for (const auto& d : testsupport::kRefusedDates) {
            SCOPED_TRACE(std::string(f.name) + " / " + d.shown);
            ObservedTax& o = openOnMay();
            const QStringList rows = listRows();
            DateBox* box = o.htDate->box(0);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QComboBox* combo = f.combo(o);
            const int chosen = combo->currentIndex();
            ASSERT_LT(chosen, combo->count() - 1);
            testsupport::expectTurnRefused(combo, chosen, box, d.shown);
            EXPECT_EQ(listRows(), rows);
            EXPECT_EQ(o.TaxCode(), kCode);

            const QStringList sent = testsupport::turnMended(combo, chosen + 1, box, u("20240502"));
            EXPECT_NE(statementsWith(sent, u("'2024-05-02'")), QStringList());
        }
}

// The supplier of a new invoice proposes its numbers for the year of the
// issue date as soon as its choice turns, and the wheel turns it without a
// click: under a refused issue date the turn is refused with the box's
// message once, the choice as it was, nothing read or written.
TEST_F(TaxDateCommandsTest, AWheelOverTheSupplierUnderARefusedIssueDateTurnsNothing)
{
    for (const auto& d : testsupport::kRefusedDates) {
        SCOPED_TRACE(d.shown);
        ObservedTax& o = openOnMay();
        o.NewInvoice(0);
        ASSERT_EQ(o.TaxCode(), QString());
        QComboBox* supplier = o.cboBPlace[0];
        ASSERT_TRUE(supplier->isEnabled());
        const int chosen = supplier->currentIndex();
        ASSERT_LT(chosen, supplier->count() - 1);
        DateBox* box = o.hdField0->box();
        ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
        // The box shows today's date, as it takes no empty one.
        testsupport::expectTurnRefused(supplier, chosen, box, u("2024-05-20"));

        const QStringList sent = testsupport::turnMended(supplier, chosen + 1, box, u("20240515"));
        EXPECT_FALSE(sent.isEmpty());   // the numbers of the office chosen
    }
}


// A new invoice's issue date typed into another year, whose numbers (book,
// number, serial) the box's leaving reads, with the server gone: each
// command (the paper, the e-issues, a new invoice, the query), by its key, a
// click or a press and release, stops once the failure is told; the keyboard
// is back in the date box, the keys typed next land there, and the command
// given again reads the numbers again and is told again while the server is
// gone. With the server back, the next command proposes the numbers of the
// date's year and runs: the invoice never keeps another year's numbers.
TEST_F(TaxDateCommandsTest, AnIssueDateWhoseNumbersCannotBeReadKeepsTheKeyboardAndIsReadAgain)
{
    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
    ASSERT_TRUE(proxy.ok());
    ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
    const QString notRead = u("저장된 자료를 읽지 못해 계산서의 권, 호, 일련번호를 정하지 못했습니다.");
    const auto numbers = [](ObservedTax& o) {
        return QStringList{o.htInputNo[0]->Text(), o.htInputNo[1]->Text(), o.htInputNo[2]->Text()};
    };
    const QStringList numbersOf2023{u("001"), u("001"), u(" 0 0 0 0 0 1 ")};
    const QStringList numbersOf2024{u("001"), u("004"), u(" 0 0 0 0 0 4 ")};
    // What each did with the server back: the paper and the issues on the
    // invoice numbered for 2023; a new invoice and the query start one of
    // today's date, numbered for 2024.
    const auto issued = [&](const char* print) {
        return [&, print](ObservedTax& o, const StatementRecorder&) {
            EXPECT_EQ(numbers(o), numbersOf2023);
            EXPECT_EQ(o.prints, print ? QStringList{u(print)} : QStringList());
        };
    };
    const auto startsNew = [&](ObservedTax& o, const StatementRecorder&) {
        EXPECT_EQ(o.hdField0->Text(), u("2024-05-20"));
        EXPECT_EQ(numbers(o), numbersOf2024);
        EXPECT_TRUE(o.prints.isEmpty());
    };
    const TaxCommand commands[] = {
        {"종이발행 F9", Qt::Key_F9, {}, [](ObservedTax& o) { return o.btnPrint[0]; }, issued("|0")},
        {"전자발행(구) F8", Qt::Key_F8, {}, [](ObservedTax& o) { return o.btnPrint[1]; }, issued("|1")},
        {"전자발행(신) F7", Qt::Key_F7, {}, [](ObservedTax& o) { return o.btnPrint[2]; }, issued(nullptr)},
        {"신규등록 &N", Qt::Key_N, Qt::AltModifier, [](ObservedTax& o) { return o.btnNew[0]; }, startsNew},
        {"조회 F5", Qt::Key_F5, {}, [](ObservedTax& o) { return o.btnQuery; }, startsNew},
    };
    for (const TaxCommand& c : commands)
        for (const auto& how : testsupport::kThreeWays) {
            SCOPED_TRACE(std::string(c.name) + " / " + how.name);
            arrange();
            auto* o = new ObservedTax;
            w.reset(o);
            showActive(o);
            // A new invoice of 2024, numbered after May's three.
            ASSERT_EQ(numbers(*o), numbersOf2024);
            DateBox* box = o->hdField0->box();
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, "20230520", "2023-05-20"));
            QAbstractButton* button = c.button(*o);
            const auto give = [&] { testsupport::giveCommand(how.way, button, c.key, c.mods); };
            // The server goes: the program's connection is killed and its
            // address refuses every new one.
            proxy.refuseConnections(true);
            db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
            presenter().reset();
            presenter().answer({msg::vbNo});
            give();
            settle();
            const QStringList told = presenter().texts();
            ASSERT_EQ(told.size(), 1) << told.join(u("\n")).toStdString();
            EXPECT_TRUE(told[0].startsWith(u("Error 2002 ("))) << told[0].toStdString();
            EXPECT_TRUE(told[0].endsWith(u("\r\n\r\n") + notRead)) << told[0].toStdString();
            EXPECT_TRUE(o->prints.isEmpty());
            EXPECT_TRUE(relay.calls.isEmpty());
            ASSERT_EQ(QApplication::focusWidget(), box) << "the keyboard is back in the date box";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            testsupport::typeAtFocus(u("20230521"), false);
            EXPECT_EQ(box->text(), u("2023-05-21"));

            SCOPED_TRACE("given again, the server still gone");
            presenter().reset();
            presenter().answer({msg::vbNo});
            give();
            settle();
            EXPECT_EQ(presenter().texts(), told);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(numbers(*o), numbersOf2024) << "none read";

            SCOPED_TRACE("given again, the server back");
            proxy.refuseConnections(false);
            presenter().reset();
            presenter().answer({msg::vbNo});
            StatementRecorder sent;
            give();
            settle();
            EXPECT_FALSE(presenter().texts().contains(told[0]));
            c.ran(*o, sent);
            EXPECT_EQ(stored(), u("240501000001=2024-05-01,240510000001=2024-05-10,240512000001=2024-05-12"));
        }
}

// The numbers a new invoice is owed (their read failed with the server gone)
// belong to that new invoice alone: a stored invoice loaded afterwards keeps
// its own book, number and serial when its date box is entered and left
// with the date it has. And once a read has worked, nothing is owed: a
// number typed over the proposal stays when the date box is left again.
TEST_F(TaxDateCommandsTest, OnlyANewInvoiceWhoseNumbersWereNotReadIsProposedThemAgain)
{
    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
    ASSERT_TRUE(proxy.ok());
    ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
    const auto numbers = [](ObservedTax& o) {
        return QStringList{o.htInputNo[0]->Text(), o.htInputNo[1]->Text(), o.htInputNo[2]->Text()};
    };
    // Enters the date box by Tab and leaves it by Tab, the date as it is.
    const auto passDate = [](ObservedTax& o) {
        o.hdField0->box()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(o.hdField0->box(), Qt::Key_Tab);
        settle();
    };
    arrange();
    invoice(u("240515000001"), u("2024-05-15"), u("000001"), 1, 1, 1, 9, 7, 8);

    {
        SCOPED_TRACE("a stored invoice loaded after a new one's numbers were not read");
        auto* o = new ObservedTax;
        w.reset(o);
        showActive(o);
        DateBox* box = o->hdField0->box();
        ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, "20230520", "2023-05-20"));
        proxy.refuseConnections(true);
        db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
        presenter().reset();
        QTest::keyClick(box, Qt::Key_Tab);
        settle();
        ASSERT_EQ(presenter().count(), 1) << "the numbers' read failed";
        proxy.refuseConnections(false);
        presenter().reset();
        ASSERT_TRUE(o->LoadTax(u("240515000001")));
        ASSERT_EQ(numbers(*o), (QStringList{u("007"), u("008"), u(" 0 0 0 0 0 9 ")}));
        StatementRecorder sent;
        passDate(*o);
        EXPECT_EQ(numbers(*o), (QStringList{u("007"), u("008"), u(" 0 0 0 0 0 9 ")}));
        EXPECT_EQ(presenter().texts(), QStringList());
        EXPECT_EQ(sent.count(u("UPDATE")), 0) << sent.statements().join(u("\n")).toStdString();
    }
    {
        SCOPED_TRACE("a new invoice whose numbers were read");
        auto* o = new ObservedTax;
        w.reset(o);
        showActive(o);
        // After the stored invoice 007/008/9 of the year.
        const QStringList proposed = numbers(*o);
        ASSERT_EQ(proposed, (QStringList{u("007"), u("009"), u(" 0 0 0 0 1 0 ")}));
        o->htInputNo[1]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(o->htInputNo[1]->txtBox(), Qt::Key_A, Qt::ControlModifier);
        testsupport::typeAtFocus(u("077"), false);
        passDate(*o);
        EXPECT_EQ(numbers(*o), (QStringList{u("007"), u("077"), u(" 0 0 0 0 1 0 ")}));
        EXPECT_EQ(presenter().texts(), QStringList());
    }
}
