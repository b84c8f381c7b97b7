/*
 * Drives the relay's tax bill list window against a simulated relay and checks what reaches the
 * relay and what the user sees. Documents seeded into the simulator come back through a query, and
 * the tests then read the grid cells, the recorded calls, the message boxes, the printed page and
 * the launch requests. The fixture fixes the date, stores a login and shows a fresh window before
 * it clears the call log, so a test counts just its own calls. Many checks depend on that order:
 * seed, query, clear the log, act, compare.
 */
#include "CommandPress.h"
#include "GridPreviewStandIn.h"
#include "LaunchRecorder.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "RefusedDates.h"
#include "RelayFixture.h"
#include "controls/WidgetTestUtil.h"
#include "controls/ZRTerm.h"

#include "core/AppState.h"
#include "core/text/Today.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Twips.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowNames.h"
#include "etax/ETaxWindows.h"
#include "etax/FrmTrusBill_Manage.h"
#include "etax/TrusBillStatusList.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "platform/SettingsStore.h"
#include "printing/cFpPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

using namespace trusbilllist;
using Doc = testsupport::RelaySimulator::Doc;

namespace {

// The window's default period runs from the first of this month to this day, so the expected
// queries and the printed header carry 2024-01-01 and 2024-01-20 literally. Moving this date means
// changing those texts too.
const QDate kToday(2024, 1, 20);

// Builds a document whose partner name ends in its code, so A1 becomes 상사A1 and rows can be told
// apart. The default amounts add up to 11000, which the print test looks for. The status and nts
// arguments are the relay's codes; the window turns them into labels.
Doc doc(const QString& code, const QString& status, const QString& nts, const QString& supprice = QStringLiteral("10000"),
        const QString& tax = QStringLiteral("1000"))
{
    Doc d;
    d.pubcode = code;
    d.pubdate = QStringLiteral("20240103");
    d.signdate = QStringLiteral("20240105");
    d.coname = QStringLiteral("상사") + code;
    d.coregno = QStringLiteral("2208162517");
    d.itemname1 = QStringLiteral("복사지");
    d.supprice = supprice;
    d.tax = tax;
    d.status = status;
    d.nts = nts;
    return d;
}

// The base fixture supplies the simulator, the message boxes and the login window. The helpers
// reach the grid through w at the moment of the call, so they stay right in tests that replace the
// window halfway.
class RelayListTest : public relaytest::RelayTest {
protected:
    void SetUp() override
    {
        RelayTest::SetUp();
        // With an account remembered, a query logs in without showing the login window. The test
        // of the refused login empties it again for that reason.
        remember(QStringLiteral("trus01"), QStringLiteral("pw1"));
        w = std::make_unique<FrmTrusBill_Manage>();
        showActive(w.get());
        sim->clearCalls();
    }
    void TearDown() override
    {
        // The window goes first, while the relay set up by the base fixture is still there for
        // anything its destructor does.
        w.reset();
        RelayTest::TearDown();
    }

    // The reference belongs to the current window. Do not keep it across a new w.
    spread::Spread& sp() { return w->list(); }
    QString cell(int col, int row) { return sp().text(col, row); }
    // The codes of the rows in order, without the total row.
    QStringList listedCodes()
    {
        QStringList codes;
        // Row 0 is the header and the last row is the total, so the loop stops one short: 7 rows
        // give codes 1 to 6. A grid of 0 rows or of the total row alone gives an empty list.
        for (int r = 1; r < sp().maxRows(); ++r) codes << cell(ColPubCode, r);
        return codes;
    }
    // Call this after a query has been recorded: QList::last() must not be used on an empty list.
    QString lastQuery() const { return sim->callsOf(QStringLiteral("QueryStatus")).last().args.value(0); }

    // Constructed with the fixture, before SetUp makes the window, so the window's default period
    // is already taken from the fixed date.
    TodayOverride today{kToday};
    std::unique_ptr<FrmTrusBill_Manage> w;
};

} // namespace

// The opening state and the plainest query: columns, labels, list data, and then what F5 sends
// when nothing was chosen.
TEST_F(RelayListTest, OpensWithItsListsAndNoQuery)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("전자세금계산서(트러스빌)"));
    EXPECT_TRUE(sim->calls().isEmpty());
    EXPECT_EQ(sp().maxRows(), 0);
    EXPECT_EQ(sp().maxCols(), 14);
    // Hidden columns still hold their text. listedCodes() relies on that to read the codes of the
    // rows.
    EXPECT_TRUE(sp().colHidden(ColNts));
    EXPECT_TRUE(sp().colHidden(ColPubCode));
    EXPECT_EQ(sp().text(ColNtsName, 0), QStringLiteral("국세청전송상태"));
    // The lists show their labels; the relay's codes are the items' data.
    EXPECT_EQ(w->cmbStatus->itemText(3), QStringLiteral("수신승인"));
    EXPECT_EQ(w->cmbStatus->itemData(3).toString(), QStringLiteral("50"));
    EXPECT_EQ(w->cmbNts->currentText(), QStringLiteral("전    체"));
    EXPECT_EQ(w->cmbNts->currentData().toString(), QStringLiteral("  "));
    EXPECT_EQ(w->cmbPubType->currentText(), QStringLiteral("매출"));
    // The user cannot see this list, yet its choice of sales still goes out as the pubtype S of
    // the query below.
    EXPECT_FALSE(w->cmbPubType->isVisible());
    EXPECT_EQ(w->btnQuery->text(), QStringLiteral("조회 F5  "));
    EXPECT_EQ(w->btnTrusBill->text(), QStringLiteral("트러스빌 홈페이지        "));

    // F5 asks for this month's sales documents of every partner.
    QTest::keyClick(w->spList, Qt::Key_F5);
    // One query is one complete relay session: an object is made, logged in, asked, told that the
    // query is finished, and closed.
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "QueryStatus", "FinishQuery", "Close"}));
    EXPECT_EQ(sim->callsOf(QStringLiteral("Login")).value(0).args.value(2), QStringLiteral("0"));
    // The fragment is compared as one piece, so the order of the elements and the CRLF between
    // them count as well as the values. The empty coregno stands for no restriction to a partner.
    EXPECT_TRUE(lastQuery().contains(QStringLiteral("<date from=\"20240101\" to=\"20240120\"/>\r\n<pubtype>S</pubtype>\r\n"
                                                     "<docstatus>01</docstatus>\r\n<docspec>02</docspec>\r\n"
                                                     "<coregno></coregno>\r\n<taxkind></taxkind>")));
    EXPECT_EQ(sp().maxRows(), 1);   // the total row alone
    EXPECT_EQ(cell(ColSignDate, 1), QStringLiteral("[합 계]"));
}

// Six documents cover six status codes and six transmission codes, one pair to a row, so that a
// single query checks the labels and colours of them all.
TEST_F(RelayListTest, ListsTheDocumentsWithNamesColoursAndTheTotalRow)
{
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("10000"), QStringLiteral("1000")));
    // The half tests the rounding: 2500.5 shows as 2501 and 2500.5 + 250 = 2750.5 as 2751.
    // Rounding halves to the even number would give 2500 and 2750.
    sim->seed(doc(QStringLiteral("A2"), QStringLiteral("50"), QStringLiteral("30"), QStringLiteral("2500.5"), QStringLiteral("250")));
    sim->seed(doc(QStringLiteral("A3"), QStringLiteral("60"), QStringLiteral("40")));
    sim->seed(doc(QStringLiteral("A4"), QStringLiteral("65"), QStringLiteral("11")));
    sim->seed(doc(QStringLiteral("A5"), QStringLiteral("66"), QStringLiteral("00")));
    sim->seed(doc(QStringLiteral("A6"), QStringLiteral("99"), QStringLiteral("21")));
    w->QueryStatus();

    ASSERT_EQ(sp().maxRows(), 7);
    EXPECT_EQ(listedCodes(), (QStringList{"A1", "A2", "A3", "A4", "A5", "A6"}));
    EXPECT_EQ(cell(ColPubDate, 1), QStringLiteral("2024-01-03"));
    EXPECT_EQ(cell(ColSignDate, 1), QStringLiteral("2024-01-05"));
    EXPECT_EQ(cell(ColCoName, 1), QStringLiteral("상사A1"));
    EXPECT_EQ(cell(ColCoRegNo, 1), QStringLiteral("220-81-62517"));
    EXPECT_EQ(cell(ColItem, 1), QStringLiteral("복사지"));
    // Amounts with the amount decimals of the options (none here).
    EXPECT_EQ(cell(ColSupply, 2), QStringLiteral("2501"));
    EXPECT_EQ(cell(ColTotal, 2), QStringLiteral("2751"));
    struct Row {
        const char* status;
        long statusColor;
        const char* nts;
        long ntsColor;
    };
    // In the order of the seeded documents: the first entry belongs to A1 with codes 30 and 10.
    // Among the transmission states success is blue, failure red and the rest black.
    const Row rows[] = {
        {"미확인", RGBWin(0, 0, 0), "미전송", RGBWin(0, 0, 0)},
        {"수신승인", RGBWin(0, 0, 255), "전송성공", RGBWin(0, 0, 255)},
        {"수신거부", RGBWin(255, 0, 0), "전송실패", RGBWin(255, 0, 0)},
        {"취소요청(수신)", RGBWin(255, 0, 0), "전송요청", RGBWin(0, 0, 0)},
        {"취소요청(발신)", RGBWin(255, 0, 0), "전송불가", RGBWin(0, 0, 0)},
        {"발행취소", RGBWin(0, 255, 0), "접수완료'", RGBWin(0, 0, 0)},
    };
    // Grid rows count from 1 and the array from 0, hence r - 1. The trace names the row when a
    // check fails.
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cell(ColStatus, r), QString::fromUtf8(rows[r - 1].status));
        EXPECT_EQ(sp().cellStyle(ColStatus, r).foreColor, rows[r - 1].statusColor);
        EXPECT_EQ(cell(ColNtsName, r), QString::fromUtf8(rows[r - 1].nts));
        EXPECT_EQ(sp().cellStyle(ColNtsName, r).foreColor, rows[r - 1].ntsColor);
    }
    // The total row: label, bold, its colour, exact sums.
    EXPECT_EQ(cell(ColSignDate, 7), QStringLiteral("[합 계]"));
    EXPECT_TRUE(sp().cellStyle(ColCoName, 7).bold);
    EXPECT_EQ(sp().cellStyle(ColCoName, 7).backColor, 14741728);
    // Five documents of 10000 and one of 2500.5 make 52500.5, shown as 52501. The tax is 5 x 1000
    // + 250 = 5250, and the total 57750.5 is shown as 57751.
    EXPECT_EQ(cell(ColSupply, 7), QStringLiteral("52501"));
    EXPECT_EQ(cell(ColTax, 7), QStringLiteral("5250"));
    EXPECT_EQ(cell(ColTotal, 7), QStringLiteral("57751"));
    EXPECT_EQ(boxes().count(), 0);
}

// Separates conditions that are part of the request from the transmission state, which the window
// applies to the answer itself. It also pins which lists start a query when their choice changes.
TEST_F(RelayListTest, ConditionsGoToTheRelayAndTheTransmissionFilterIsApplied)
{
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("30"), QStringLiteral("10")));
    sim->seed(doc(QStringLiteral("A2"), QStringLiteral("50"), QStringLiteral("30")));
    sim->seed(doc(QStringLiteral("A3"), QStringLiteral("50"), QStringLiteral("10")));

    w->cmbNts->setCurrentIndex(2);   // 미 전 송: not queried by itself
    EXPECT_TRUE(sim->calls().isEmpty());
    // Set without leaving the box. The query triggered by the next line has to complete the number
    // itself: dashes in the box, bare digits in the request.
    w->txtCompNo->setText(QStringLiteral("2208162517"));
    w->cmbStatus->setCurrentIndex(3);   // 수신승인: queries at once
    EXPECT_EQ(w->txtCompNo->text(), QStringLiteral("220-81-62517"));
    EXPECT_TRUE(lastQuery().contains(QStringLiteral("<docstatus>50</docstatus>")));
    EXPECT_TRUE(lastQuery().contains(QStringLiteral("<coregno>2208162517</coregno>")));
    // A1 falls out by its status 30. A2 has the status asked for but was already transmitted, so
    // the transmission filter removes it and A3 remains.
    EXPECT_EQ(listedCodes(), QStringList{"A3"});
    EXPECT_TRUE(w->cmbStatus->isEnabled());
    EXPECT_TRUE(w->btnQuery->isEnabled());

    w->cmbVatType->setCurrentIndex(2);   // 면    세
    EXPECT_TRUE(lastQuery().contains(QStringLiteral("<taxkind>N</taxkind>")));
    // One query from the status list and one from the tax list. Neither the transmission list nor
    // the text put in the partner box added another.
    EXPECT_EQ(sim->callsOf(QStringLiteral("QueryStatus")).size(), 2);
    EXPECT_EQ(sp().maxRows(), 1);
}

TEST_F(RelayListTest, RegistrationNumbersOfThePartnerBox)
{
    struct Case {
        const char* typed;
        const char* shown;
        bool message;
    };
    // The first two refused numbers differ from valid ones in the last digit alone, so the check
    // digit decides. For 2208162517 the weights 1 3 7 1 3 7 1 3 5 give 83, and 10 - 3 = 7. For
    // 8001011234560 the weighted sum is 122, 122 mod 11 = 1, and 11 - 1 = 10 leaves 0.
    const Case cases[] = {
        {"", "", false},
        {"2208162517", "220-81-62517", false},
        {"220-81-62517", "220-81-62517", false},
        {"8001011234560", "800101-1234560", false},
        {"800101-1234560", "800101-1234560", false},
        {"2208162518", "", true},
        {"8001011234561", "", true},
        {"12345", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, since the check below counts the boxes of this case alone. The
        // empty text must give no message.
        boxes().reset();
        EXPECT_EQ(FrmTrusBill_Manage::FormatRegNo(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown));
        EXPECT_EQ(boxes().count(), c.message ? 1 : 0);
        if (c.message) EXPECT_EQ(boxes().last().text, QStringLiteral("유효한 사업자/주민 등록번호가 아닙니다."));
    }
    // An invalid number is emptied and the query goes on for every partner.
    boxes().reset();
    // Too short to be either kind of number. One message is expected, not one for the formatting
    // and another for the query.
    w->txtCompNo->setText(QStringLiteral("1111"));
    w->QueryStatus();
    EXPECT_EQ(w->txtCompNo->text(), QString());
    EXPECT_EQ(boxes().count(), 1);
    EXPECT_TRUE(lastQuery().contains(QStringLiteral("<coregno></coregno>")));
    // A resident number is sent without its dash.
    w->txtCompNo->setText(QStringLiteral("8001011234560"));
    w->QueryStatus();
    EXPECT_TRUE(lastQuery().contains(QStringLiteral("<coregno>8001011234560</coregno>")));
}

// The supply amounts 300, 100 and 200 are seeded out of order, so both directions of the sort move
// rows.
TEST_F(RelayListTest, TheTotalRowStaysLastAndBoldWhateverTheSort)
{
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("300")));
    sim->seed(doc(QStringLiteral("A2"), QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("100")));
    sim->seed(doc(QStringLiteral("A3"), QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("200")));
    w->QueryStatus();
    // The first sort of the column is ascending, the second descending. The second is the harder
    // one for the total row: its 600 is the largest value and would go to the top if it were
    // sorted with the rest.
    for (int sorts = 1; sorts <= 2; ++sorts) {
        sp().userSort(ColSupply);
        EXPECT_EQ(listedCodes(), sorts == 1 ? (QStringList{"A2", "A3", "A1"}) : (QStringList{"A1", "A3", "A2"}));
        EXPECT_EQ(cell(ColSignDate, 4), QStringLiteral("[합 계]"));
        EXPECT_TRUE(sp().cellStyle(ColSupply, 4).bold);
        // The bold style has to stay with the total and not wander to a document's row during the
        // sort.
        EXPECT_FALSE(sp().cellStyle(ColSupply, 3).bold);
        EXPECT_EQ(cell(ColSupply, 4), QStringLiteral("600"));
    }
    // An answer without documents: the total row alone survives a sort.
    sim->clearCalls();
    // The changed choice queries by itself. No seeded document has this status, so the total row
    // is what is left to sort.
    w->cmbStatus->setCurrentIndex(6);
    ASSERT_EQ(sp().maxRows(), 1);
    sp().userSort(ColCoName);
    EXPECT_EQ(sp().maxRows(), 1);
    EXPECT_EQ(cell(ColSignDate, 1), QStringLiteral("[합 계]"));
}

// Works through the grid's signals and selections, comparing the ticks of the whole list after
// each step, so a tick set on a wrong row shows up too.
TEST_F(RelayListTest, TicksByClickBlockAndSelectAll)
{
    for (const char* code : {"A1", "A2", "A3", "A4", "A5", "A6"})
        sim->seed(doc(QString::fromLatin1(code), QStringLiteral("30"), QStringLiteral("10")));
    w->QueryStatus();
    // One character for each row, the total row included: six documents give seven characters, and
    // the last one belongs to the total.
    const auto ticks = [this] {
        QString t;
        for (int r = 1; r <= sp().maxRows(); ++r) t += cell(ColTick, r) == QLatin1String("1") ? QLatin1Char('1') : QLatin1Char('0');
        return t;
    };
    EXPECT_EQ(ticks(), QStringLiteral("0000000"));
    emit sp().Click(ColCoName, 3);
    EXPECT_EQ(ticks(), QStringLiteral("0010000"));
    emit sp().Click(ColCoName, 0);   // the header row is no row
    EXPECT_EQ(ticks(), QStringLiteral("0010000"));
    // A block from a ticked row ticks, from an unticked one unticks.
    sp().userSelectBlock(ColCoName, 3, ColItem, 6);
    EXPECT_EQ(ticks(), QStringLiteral("0011110"));
    // Dragged upwards, from row 5 to row 2. Row 5 is ticked and row 2 is not, and the block is
    // unticked, so the upper row decides and not the one where the drag began. Row 6 lies outside
    // and keeps its tick.
    sp().userSelectBlock(ColItem, 5, ColCoName, 2);
    EXPECT_EQ(ticks(), QStringLiteral("0000010"));
    emit sp().Click(ColCoName, 6);
    EXPECT_EQ(ticks(), QStringLiteral("0000000"));
    // Select-all includes the total row.
    w->chkSelectAll->click();
    EXPECT_EQ(ticks(), QStringLiteral("1111111"));
    w->chkSelectAll->click();
    EXPECT_EQ(ticks(), QStringLiteral("0000000"));
}

// A document is sent when it is both ticked and not yet transmitted. A2 is ticked but already
// sent, A3 is unsent but not ticked, which leaves A1 and A4.
TEST_F(RelayListTest, TransmissionSendsTheTickedUnsentDocumentsAndQueriesAgain)
{
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("30"), QStringLiteral("10")));
    sim->seed(doc(QStringLiteral("A2"), QStringLiteral("50"), QStringLiteral("30")));
    sim->seed(doc(QStringLiteral("A3"), QStringLiteral("50"), QStringLiteral("10")));
    sim->seed(doc(QStringLiteral("A4"), QStringLiteral("50"), QStringLiteral("10")));
    w->QueryStatus();
    emit sp().Click(ColCoName, 1);
    emit sp().Click(ColCoName, 2);
    emit sp().Click(ColCoName, 4);
    // Cleared after the ticks and right before the button, so the list of calls below starts with
    // the transmission.
    sim->clearCalls();
    w->btnNtsSend->click();

    // The sending session is closed before the new query opens its own. The query has to come
    // second, or the list would still show the states from before the transmission.
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "SendNts", "Close", "new", "Login", "QueryStatus", "FinishQuery",
                                       "Close"}));
    const QString request = sim->callsOf(QStringLiteral("SendNts")).value(0).args.value(0);
    // The closing tag is part of the text compared, so A4 must be the last entry, with nothing
    // following it.
    EXPECT_TRUE(request.contains(QStringLiteral("\t\t<data pubcode=\"A1\" />\r\n\t\t<data pubcode=\"A4\" />\r\n\t</nts>")));
    EXPECT_FALSE(request.contains(QStringLiteral("A2")));
    EXPECT_EQ(cell(ColNtsName, 1), QStringLiteral("전송요청"));
    EXPECT_EQ(cell(ColNtsName, 3), QStringLiteral("미전송"));
    EXPECT_EQ(cell(ColNtsName, 4), QStringLiteral("전송요청"));
    EXPECT_EQ(cell(ColTick, 1), QStringLiteral("0"));   // a new list
    EXPECT_TRUE(w->btnNtsSend->isEnabled());
    EXPECT_EQ(boxes().count(), 0);
    // The simulator keeps its own list of broken rules. The text after the check prints them when
    // there are some.
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
}

// A2 could be transmitted but is not ticked, and the ticked A1 cannot, so no document qualifies.
// The message replaces the sending, while the query that follows still takes place.
TEST_F(RelayListTest, NothingToTransmitSaysSoSendsNothingAndQueriesAgain)
{
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("50"), QStringLiteral("30")));
    sim->seed(doc(QStringLiteral("A2"), QStringLiteral("30"), QStringLiteral("10")));
    w->QueryStatus();
    emit sp().Click(ColCoName, 1);   // already sent
    sim->clearCalls();
    w->btnNtsSend->click();
    EXPECT_EQ(boxes().texts(), QStringList{QStringLiteral(
                                   "국세청 전송 가능한 내역이 없습니다.\r\n\r\n국세청전송상태가 [미전송]인 항목을 선택해주세요.")});
    EXPECT_TRUE(sim->callsOf(QStringLiteral("SendNts")).isEmpty());
    EXPECT_EQ(sim->callsOf(QStringLiteral("QueryStatus")).size(), 1);
    // No relay object may stay open, neither from the transmission that was given up nor from the
    // query after it.
    EXPECT_EQ(sim->liveInstances(), 0);
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
}

// A failed query leaves 0 rows, without even the total row, unlike a successful query that finds
// nothing, which leaves 1. Each failure starts from a filled or emptied grid in the same window.
TEST_F(RelayListTest, ARefusedOrUnreadableAnswerOrARefusedLoginLeavesTheGridEmpty)
{
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("30"), QStringLiteral("10")));
    w->QueryStatus();
    // One document and the total. Without rows here, the empty grid after the failure would prove
    // nothing.
    ASSERT_EQ(sp().maxRows(), 2);

    sim->failNext(QStringLiteral("QueryStatus"), 7, QStringLiteral("조회 기간이 올바르지 않습니다."));
    w->QueryStatus();
    EXPECT_EQ(sp().maxRows(), 0);
    EXPECT_EQ(boxes().last().title, QStringLiteral("조회실패(오류번호: 7)"));

    boxes().reset();
    // The elements are never closed, so the answer breaks off in the middle and cannot be parsed
    // as XML.
    sim->answerNext(QStringLiteral("QueryStatus"), QStringLiteral("<ebconnector_rule><result><data pubcode=\"A1\">"));
    w->QueryStatus();
    EXPECT_EQ(sp().maxRows(), 0);
    ASSERT_EQ(boxes().count(), 1);
    EXPECT_TRUE(boxes().last().text.contains(QLatin1Char(':')));
    EXPECT_EQ(boxes().last().title, g_sAppName);

    // An answer whose document lacks an attribute shows it empty.
    boxes().reset();
    sim->answerNext(QStringLiteral("QueryStatus"),
                    QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?><ebconnector_rule><result>"
                                   "<data pubcode=\"B1\" coname=\"가나\" nts=\"10\"/></result></ebconnector_rule>"));
    w->QueryStatus();
    ASSERT_EQ(sp().maxRows(), 2);
    // The name and the transmission code are present in this answer, the dates and the status are
    // not. A missing attribute must neither drop the row nor raise a message.
    EXPECT_EQ(cell(ColCoName, 1), QStringLiteral("가나"));
    EXPECT_EQ(cell(ColSignDate, 1), QString());
    EXPECT_EQ(cell(ColStatus, 1), QString());
    EXPECT_EQ(boxes().count(), 0);

    // The login window closed without a login: no query, an empty grid.
    remember(QString(), QString());
    sim->clearCalls();
    w->QueryStatus();
    EXPECT_EQ(loginWindow.certFlags, QList<int>{0});
    // The login comes before the relay object is made, so closing the login window leaves no call
    // at all, not even "new".
    EXPECT_TRUE(sim->calls().isEmpty());
    EXPECT_EQ(sp().maxRows(), 0);
    EXPECT_TRUE(w->btnQuery->isEnabled());
}

TEST_F(RelayListTest, PrintsTheListInLandscapeWithThePeriodInTheHeader)
{
    testsupport::PrinterStandIn printersList;
    testsupport::GridPreviewStandIn preview;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    // The global pointer refers to a local object, so it must be taken back before this function
    // ends.
    g_oFpPreview = &fp;
    g_sOfficeName = QStringLiteral("벨란상사");
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("50"), QStringLiteral("30")));
    w->QueryStatus();
    // Queued before the key is pressed, because the preview is opened and answered while the key
    // is being handled.
    preview.answer({testsupport::GridPreviewStandIn::Print});
    QTest::keyClick(w->spList, Qt::Key_F7);
    // Reset before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the pointer on a destroyed object.
    g_oFpPreview = nullptr;

    ASSERT_EQ(printersList.files().size(), 1);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(printersList.lastFile());
    EXPECT_GT(pdf.pageWidth, pdf.pageHeight);
    // The amount is printed with a thousands separator, 10000 + 1000 = 11,000, though the grid
    // cells read without one. Of the total row's label only the part before its blank is looked
    // for.
    for (const char* word : {"벨란상사", "검색기간:", "2024-01-01", "2024-01-20", "상사A1", "220-81-62517", "수신승인",
                             "전송성공", "[합", "11,000"})
        EXPECT_NE(pdf.find(QString::fromUtf8(word)), nullptr) << word;
    // The partner's name 상사A1 is on the page and ends in the same letters, so this check relies on
    // find() not matching inside a longer word.
    EXPECT_EQ(pdf.find(QStringLiteral("A1")), nullptr);   // the hidden issue code
}

TEST_F(RelayListTest, TheSiteButtonAsksThenOpensTheRelaysSite)
{
    testsupport::LaunchRecorder launched;
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TrusBillURL"),
                          QStringLiteral("https://relay.example/"));
    // No for the first click and Yes for the second: two questions, but one launch.
    boxes().answer({msg::vbNo, msg::vbYes});
    w->btnTrusBill->click();
    w->btnTrusBill->click();
    EXPECT_EQ(boxes().texts(), (QStringList{"트러스빌 홈페이지로 이동하시겠습니까?", "트러스빌 홈페이지로 이동하시겠습니까?"}));
    ASSERT_EQ(launched.requests.size(), 1);
    // The address is stored with a slash at its end and opened without it.
    EXPECT_EQ(launched.requests[0].target, QStringLiteral("https://relay.example"));
}

// Runs without the relay fixture, so it registers the windows itself and has to undo that by hand
// at the end.
TEST(TrusBillManageRegistration, OpensByNameAsTheToolbarAndTheTaxWindowOpenIt)
{
    etax::RegisterETaxWindows();
    EXPECT_TRUE(winreg::hasFactory(QString::fromUtf8(winname::kTrusBillManage)));
    QWidget* w = FormFocus(QString::fromUtf8(winname::kTrusBillManage));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(qobject_cast<FrmTrusBill_Manage*>(w), nullptr);
    EXPECT_EQ(FormFocus(QString::fromUtf8(winname::kTrusBillManage)), w);   // the one shared instance
    // Unloaded while its factory is still registered. The registry and the relay set below are
    // shared by the whole program and would otherwise carry over into later tests.
    forms::unload(w);
    for (const char* name : {"FrmTrusBill_Manage", "FrmTrusBill_Login", "FrmETaxLogin", "FrmETaxPwdCng", "FrmETaxJoin",
                             "FrmETaxSeal"})
        winreg::unregisterFactory(QString::fromLatin1(name));
    trusbill::setRelay(nullptr);
}

// The period and the partner's number are read only after their box has
// been left. A date the period's box refuses, typed and not left, stops
// every command of the list, by its key, by a click and by a press and
// release of its button alike: the date message once, the focus in the box
// with the date as typed, nothing asked of the relay, no paper, no file,
// nothing ticked, the list as it was. Mended, and a partner's number typed
// in its box after it, the command runs with the number completed as
// leaving its box completes it, and the focus goes back to that box.
TEST_F(RelayListTest, ARefusedPeriodStopsEveryCommandByKeyClickAndPressAndThePartnerNumberIsCompletedFirst)
{
    testsupport::PrinterStandIn printers;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    g_oFpPreview = &fp;
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("TrusBillURL"), QStringLiteral("https://relay.example/"));
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("30"), QStringLiteral("10")));
    sim->seed(doc(QStringLiteral("A2"), QStringLiteral("50"), QStringLiteral("30")));
    // The export asks this before it writes. In the run below the boxes' default answer lets it go
    // on.
    const QString exportQuestion =
        QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?\n\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\n"
                       "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");
    const QString nothingToSend =
        QStringLiteral("국세청 전송 가능한 내역이 없습니다.\r\n\r\n국세청전송상태가 [미전송]인 항목을 선택해주세요.");
    const QString site = QStringLiteral("트러스빌 홈페이지로 이동하시겠습니까?");
    // The period after mending starts on the 2nd, not on the default 1st, so a query that ignored
    // the typed date would be noticed.
    const QString query = QStringLiteral("<date from=\"20240102\" to=\"20240120\"/>");
    const QString partner = QStringLiteral("<coregno>2208162517</coregno>");
    const struct {
        const char* name;
        Qt::Key key;   // Qt::Key_unknown: the button alone
        Qt::KeyboardModifiers mods;
        // A function rather than a pointer to the button, because the window is rebuilt for every
        // pass. It also brings the push buttons and the check box to one common type.
        QAbstractButton* (*button)(FrmTrusBill_Manage&);
        // A query carrying both the mended period and the completed partner number counts as one
        // joined entry. The transmission has such an entry too, because it queries again even when
        // nothing was ticked.
        QStringList runs;   // "paper", "file", "ticked", the relay's queries
        QStringList told;   // the site's question answered No
    } commands[] = {
        {"조회 F5", Qt::Key_F5, {}, [](FrmTrusBill_Manage& m) -> QAbstractButton* { return m.btnQuery; }, {query + partner}, {}},
        {"국세청전송", Qt::Key_unknown, {}, [](FrmTrusBill_Manage& m) -> QAbstractButton* { return m.btnNtsSend; },
         {query + partner}, {nothingToSend}},
        {"인쇄 F7", Qt::Key_F7, {}, [](FrmTrusBill_Manage& m) -> QAbstractButton* { return m.btnPrint; }, {QStringLiteral("paper")}, {}},
        {"엑셀 F8", Qt::Key_F8, {}, [](FrmTrusBill_Manage& m) -> QAbstractButton* { return m.btnExcel; },
         {QStringLiteral("file")}, {exportQuestion}},
        {"트러스빌 홈페이지", Qt::Key_unknown, {}, [](FrmTrusBill_Manage& m) -> QAbstractButton* { return m.btnTrusBill; }, {},
         {site}},
        {"전체선택(&A)", Qt::Key_A, Qt::AltModifier, [](FrmTrusBill_Manage& m) -> QAbstractButton* { return m.chkSelectAll; },
         {QStringLiteral("ticked")}, {}},
    };
    // Each command meets each refused date in each way of giving it. A command without a key of
    // its own leaves out the way by key.
    for (const auto& c : commands)
        for (const auto& [how, d] : testsupport::waysAndRefusedDates(c.key != Qt::Key_unknown)) {
            SCOPED_TRACE(std::string(c.name) + " / " + how.name + " / " + d.shown);
            // New for every pass, so that the papers and launches counted below start from none.
            testsupport::GridPreviewStandIn gridPaper;
            testsupport::LaunchRecorder launches;
            w = std::make_unique<FrmTrusBill_Manage>();
            showActive(w.get());
            // Filled under the valid default period first. The refusal is then measured against a
            // list that could have been changed.
            w->QueryStatus();
            const QStringList listed = listedCodes();
            ASSERT_EQ(listed, (QStringList{"A1", "A2"}));
            // Gathers the effects of a command in a fixed order: queries, papers, launches, ticks.
            // The same function checks that a refused command did nothing and that the mended one
            // did exactly what its table entry says.
            const auto outside = [&] {
                QStringList out;
                for (const auto& call : sim->callsOf(QStringLiteral("QueryStatus"))) {
                    const QString sent = call.args.value(0);
                    // A query lacking both texts still adds an empty entry, so it cannot pass for
                    // no query at all.
                    out << (sent.contains(query) ? query : QString()) + (sent.contains(partner) ? partner : QString());
                }
                for (qsizetype i = 0; i < gridPaper.shown().size(); ++i) out << QStringLiteral("paper");
                // A launch is how the export shows here. The site button would launch as well, but
                // its question is answered No.
                for (qsizetype i = 0; i < launches.requests.size(); ++i) out << QStringLiteral("file");
                if (w->chkSelectAll->isChecked() || cell(ColTick, 1) == QStringLiteral("1")) out << QStringLiteral("ticked");
                return out;
            };
            sim->clearCalls();
            DateBox* box = w->hmDate->box(0);
            // A fatal failure inside a helper returns from the helper alone. The macro carries it
            // on to this test, so no command is given under a date that was not typed.
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QAbstractButton* button = c.button(*w);
            boxes().reset();
            testsupport::giveCommand(how.way, button, c.key, c.mods);
            settle();
            EXPECT_TRUE(sim->calls().isEmpty());
            testsupport::expectDateRefused(box, d.shown);
            EXPECT_EQ(outside(), QStringList());
            EXPECT_EQ(listedCodes(), listed);
            // The focus moves to the date box in the middle of the press, and the button must not
            // be left held down by that.
            EXPECT_FALSE(button->isDown());

            // Mended; then the partner's number typed, its box not left.
            testsupport::typeOver(box, QStringLiteral("20240102"));
            // Moving the focus on is what makes the period box accept its mended date. The partner
            // box is deliberately not left, so the command has to complete the number.
            w->txtCompNo->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(w->txtCompNo, QStringLiteral("2208162517"));
            ASSERT_EQ(box->displayText(), QStringLiteral("2024-01-02"));
            boxes().reset();
            if (c.told == QStringList{site}) boxes().answer({msg::vbNo});   // not to the site
            testsupport::giveCommand(how.way, button, c.key, c.mods);
            settle();
            // Compared with the exact list, so a leftover date message would fail here, also for
            // the commands that say nothing.
            EXPECT_EQ(boxes().texts(), c.told);
            EXPECT_EQ(outside(), c.runs);
            EXPECT_EQ(w->txtCompNo->text(), QStringLiteral("220-81-62517"));
            EXPECT_EQ(QApplication::focusWidget(), w->txtCompNo);
        }
    g_oFpPreview = nullptr;
}

// The state lists query as soon as their choice turns, and the wheel turns
// them without a click: under a refused period the turn is refused (the date
// message once, the choice and the list as they were, nothing asked of the
// relay); mended, the wheel turns the choice and the relay is asked for the
// period typed.
TEST_F(RelayListTest, AWheelOverAStateListUnderARefusedPeriodTurnsNothingAndAsksNothing)
{
    sim->seed(doc(QStringLiteral("A1"), QStringLiteral("30"), QStringLiteral("10")));
    // Pointers to members, because each pass makes a new window and has to find the list in it
    // again.
    for (QComboBox* FrmTrusBill_Manage::*list : {&FrmTrusBill_Manage::cmbStatus, &FrmTrusBill_Manage::cmbVatType})
        for (const auto& d : testsupport::kRefusedDates) {
            w = std::make_unique<FrmTrusBill_Manage>();
            SCOPED_TRACE((w.get()->*list)->objectName().toStdString() + " / " + d.shown);
            showActive(w.get());
            w->QueryStatus();
            ASSERT_EQ(listedCodes(), QStringList{"A1"});
            sim->clearCalls();
            DateBox* box = w->hmDate->box(0);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QComboBox* combo = w.get()->*list;
            // Kept from before the wheel turns, to show that the choice stays and later moves by
            // exactly one.
            const int chosen = combo->currentIndex();
            boxes().reset();
            testsupport::turnWheel(combo);
            settle();
            EXPECT_TRUE(sim->calls().isEmpty());
            testsupport::expectDateRefused(box, d.shown, testsupport::DateMessage::Text);
            EXPECT_EQ(combo->currentIndex(), chosen);
            EXPECT_EQ(listedCodes(), QStringList{"A1"});

            testsupport::turnMended(combo, chosen + 1, box, QStringLiteral("20240102"));
            // One query, from the turned choice. The refused turn and the mending of the date must
            // not have added any.
            ASSERT_EQ(sim->callsOf(QStringLiteral("QueryStatus")).size(), 1);
            EXPECT_TRUE(lastQuery().contains(QStringLiteral("<date from=\"20240102\" to=\"20240120\"/>")));
        }
}
