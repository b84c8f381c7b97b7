// The list of invoices issued through the service, against a service
// database on the test server that plays the operator (it sets the mailing
// and acceptance states), with the offices and invoices in a fresh main database.
#include "CommandPress.h"
#include "ETaxDBStandIn.h"
#include "GridPreviewStandIn.h"
#include "GridRows.h"
#include "LaunchRecorder.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "RefusedDates.h"
#include "ScriptedPresenter.h"
#include "ServiceFixtures.h"
#include "XlsxRead.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRTerm.h"
#include "core/AppState.h"
#include "core/ETaxDB.h"
#include "core/db/modMySQL_Func.h"
#include "core/text/Today.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "etax/ETaxManageLogic.h"
#include "etax/ETaxWindows.h"
#include "etax/FrmETax_manage.h"
#include "grid/Spread.h"
#include "printing/cFpPreview.h"

#include <QComboBox>
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

using etax::FrmETax_manage;
using testsupport::presenter;
using testsupport::ScopedETaxDB;
using testsupport::ServiceDb;
using testsupport::TestDb;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
// The expected messages are compared whole, so their line breaks must be this exact pair.
const QString kCrLf = QStringLiteral("\r\n");
// The number of office 1, the first in the office list. SetUp marks it as verified, so its
// invoices are listed without a login.
const QString kOffice = u("220-81-62517");
// A member of the service too, but not verified in SetUp: a test must verify it or pass the login
// window before its invoices can be listed.
const QString kOther = u("104-81-35120");
const long kBlue = RGBWin(0, 0, 255);
const long kRed = RGBWin(255, 0, 0);
const long kBlack = 0;

// One issued invoice as the service keeps it.
struct Issued {
    const char* date;   // "YYYY-MM-DD"
    const char* buyer;
    const char* buyerNum;
    // The list shows 1 as 비승인 in black, 2 as 승인 in blue and 3 as 반송 in red. A number outside
    // these, such as 7, is shown as "?".
    int admission = 1;
    // 0 is shown as 청구 and 1 as 영수; another number, such as 5, as "?".
    int recved = 0;
    // The price and the tax go into the INSERT without quotes and the server adds them up, so both
    // must be plain numbers: 1000 and 100 give a total of 1100.
    const char* offer = "1000";
    const char* vat = "100";
    // Set it to another office's number to make an invoice that the selected office must neither
    // see nor delete.
    const char* from = nullptr;   // the office's number unless given
    // The first item and its standard are listed together and the second item follows after a
    // comma: "볼펜", "흑색" and "공책" become "볼펜(흑색), 공책". An empty standard or second item adds
    // nothing.
    const char* item1 = "볼펜";
    const char* std1 = "";
    const char* item2 = "";
    // The list shows the sum of both counts, so "2" and "3" appear as 5, and "1" with an empty
    // second count as 1.
    const char* cnt1 = "1";
    const char* cnt2 = "";
};

// Gives each test two offices that are members of the service and a fixed day. The tests write
// invoices straight into the service database with issue(), work the window or its logic, and then
// read back the grid, the messages and both databases.
class ManageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window starts with today as its period, so tests that never set a period issue their
        // invoices on 2024-05-10.
        setTodayForTests(QDate(2024, 5, 10));
        // The expected rows spell amounts and quantities as whole numbers, such as 1000 and 5, so
        // neither setting may carry over from an earlier test.
        g_nDecAmount = 0;
        g_nDecQty = 0;
        // A failure here ends SetUp and keeps the test body from running; TearDown still runs.
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), main.name()));
        // Office 1 already exists in the fresh database and only gets its name and number here,
        // while office 2 has to be inserted.
        main.execText(u("UPDATE office SET compname = '가나상사', compsn = '%1' WHERE code = 1").arg(kOffice));
        main.execText(u("INSERT INTO office (code, compname, compsn) VALUES (2, '다라상사', '%1')").arg(kOther));
        svc.addMember(kOffice, u("pw"));
        svc.addMember(kOther, u("pw2"));
        // Only the first office counts as logged in. The login test relies on the second one being
        // left out.
        db.verifyForTests(kOffice);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the connection is closed
        // while the test database still exists.
        DBClose();
        setTodayForTests(QDate());
    }

    // Writes one invoice with the service's root connection, past the window's own code, and
    // returns its idx. The values are spliced into the statement as they stand, so test data must
    // hold no apostrophe and no percent sign followed by a digit.
    long issue(const Issued& i)
    {
        // The service keeps the date in three columns, cut out by position: "2024-05-02" gives
        // 2024, 05 and 02. The date must therefore have all ten characters.
        const QString d = u(i.date);
        // The first arg() call fills %1 to %9 in one pass and the later ones fill the lowest
        // markers left, %10 to %13, then %14 and %15. The order of the calls and of their
        // arguments must follow the numbering.
        svc.root().execText(
            u("INSERT INTO bill_publish (from_companynum, companyNum, companyName, year, month, day, offerPrice, billPrice, "
              "totalPrice, item_1, standard_1, cnt_1, item_2, cnt_2, irecved, admission, ismailsend) VALUES ('%1', '%2', "
              "'%3', '%4', '%5', '%6', %7, %8, %7 + %8, '%9', '%10', '%11', '%12', '%13', %14, %15, 1)")
                .arg(i.from ? u(i.from) : kOffice, u(i.buyerNum), u(i.buyer), d.left(4), d.mid(5, 2), d.right(2), u(i.offer),
                     u(i.vat), u(i.item1))
                .arg(u(i.std1), u(i.cnt1), u(i.item2), u(i.cnt2))
                .arg(i.recved)
                .arg(i.admission));
        // The highest idx is the row just written, as long as idx grows and no one else inserts in
        // between.
        return svc.root().value(u("SELECT MAX(idx) FROM bill_publish")).toLong();
    }
    // Counts the invoices of all offices, not just the selected one. The default condition 1 is
    // true for every row, so without an argument the whole table is counted.
    long published(const QString& where = u("1"))
    {
        return svc.root().value(u("SELECT COUNT(*) FROM bill_publish WHERE ") + where).toLong();
    }

    // Every row as "일자|회사명|번호|내용|수량|매수|공급|부가세|합계|상태|구분".
    static QStringList rows(FrmETax_manage& w) { return testsupport::GridRows(w.list(), 11); }
    // Sets both ends of the period but does not query; the caller starts the query afterwards.
    static void period(FrmETax_manage& w, const char* from, const char* to)
    {
        w.hmDate->SetText1(u(from));
        w.hmDate->SetText2(u(to));
    }
    // The window shown and active, listing May.
    static void listMay(FrmETax_manage& w)
    {
        // The first show runs a query of its own for today. It is left to finish before May is set
        // and queried, so that the list ends up holding May.
        showActive(&w);
        settle();
        period(w, "2024-05-01", "2024-05-31");
        w.Query();
    }

    // Marks an office as logged in without going through the login window.
    struct DB : ETaxDB {
        void verifyForTests(const QString& n) { addVerified(n); }
    };

    // Members are destroyed in reverse order, so the order here matters: scoped points at db and
    // must be gone before db is, and both databases outlive the connection object.
    TestDb main{QString(), true};
    ServiceDb svc;
    DB db;
    ScopedETaxDB scoped{&db};
};

// Of six invoices four are listed: the other office's and the one of the day before the period are
// left out. A day with two or more invoices gets a sub-total row, and the last row adds up the
// invoices without counting the sub-totals again: 3000 + 510 = 3510 and 6 + 2 = 8.
TEST_F(ManageTest, ListsTheOfficesInvoicesWithStatesDaySubTotalsAndTheTotal)
{
    issue({"2024-05-02", "한빛", "111-11-11111", 1, 0, "1000", "100", nullptr, "볼펜", "흑색", "공책", "2", "3"});
    issue({"2024-05-02", "한빛", "111-11-11111", 2, 1, "2000", "200"});
    issue({"2024-05-03", "누리", "222-22-22222", 3, 0, "500", "50"});
    // Neither state number is a known one. The row must still be listed and added to the sums,
    // with "?" in both columns.
    issue({"2024-05-03", "누리", "222-22-22222", 7, 5, "10", "1"});
    issue({"2024-05-03", "남의것", "333-33-33333", 1, 0, "999", "99", "104-81-35120"});
    issue({"2024-04-30", "지난달", "444-44-44444"});
    FrmETax_manage w;
    // The window is never shown in this test, so the direct call below is what fills the list.
    period(w, "2024-05-01", "2024-05-31");
    w.Query();
    EXPECT_EQ(rows(w), (QStringList{
        u("2024-05-02|한빛|111-11-11111|볼펜(흑색), 공책|5|1|1000|100|1100|비승인|청구"),
        u("2024-05-02|한빛|111-11-11111|볼펜|1|1|2000|200|2200|승인|영수"),
        u("2024-05-02|[소 계]|||6|2|3000|300|3300||"),
        u("2024-05-03|누리|222-22-22222|볼펜|1|1|500|50|550|반송|청구"),
        u("2024-05-03|누리|222-22-22222|볼펜|1|1|10|1|11|?|?"),
        u("2024-05-03|[소 계]|||2|2|510|51|561||"),
        u("[합 계]||||8|4|3510|351|3861||"),
    }));
    const spread::Spread& sp = w.list();
    // Grid rows count from 1. Row 3 is left out because it is the first day's sub-total, which has
    // no state.
    const std::pair<int, long> stateColours[] = {{1, kBlack}, {2, kBlue}, {4, kRed}, {5, kBlack}};
    for (const auto& [row, colour] : stateColours) EXPECT_EQ(sp.cellStyle(etax::MngState, row).foreColor, colour) << row;
    EXPECT_EQ(sp.cellStyle(etax::MngRecv, 1).foreColor, kBlue);
    EXPECT_EQ(sp.cellStyle(etax::MngRecv, 2).foreColor, kBlack);
    // Row 7 is the total, told apart from the invoices by its background.
    EXPECT_EQ(sp.cellStyle(etax::MngDate, 7).backColor, RGBWin(224, 240, 224));
    // The hidden columns carry the raw values behind the display. Row 5 shows "?" as its state but
    // still holds 7, and the row key is what a deletion reads its idx from.
    EXPECT_TRUE(sp.colHidden(etax::MngAdmission));
    EXPECT_TRUE(sp.colHidden(etax::MngRowKey));
    EXPECT_EQ(sp.text(etax::MngAdmission, 5), u("7"));
}

TEST_F(ManageTest, TheConditionsFilterTheList)
{
    issue({"2024-05-02", "한빛", "111-11-11111", 1});
    issue({"2024-05-02", "누리", "222-22-22222", 3});
    issue({"2024-05-03", "누리", "222-22-22222", 3});
    FrmETax_manage w;
    showActive(&w);
    settle();
    // The first show looked for invoices of 2024-05-10, found none and said so. That message is
    // dropped here so it cannot be taken for one of the messages checked below.
    presenter().reset();
    period(w, "2024-05-01", "2024-05-31");
    // The choice at index 3 stands for state 3, and index 0 lifts the filter again. The period has
    // to be set before the choice turns, because the turn itself runs the query.
    w.cmbAdmission->setCurrentIndex(3);   // "반송" queries at once
    ASSERT_EQ(w.list().maxRows(), 3) << "one invoice a day has no sub-total";
    for (int r : {1, 2}) {
        EXPECT_EQ(w.list().text(etax::MngState, r), u("반송"));
        EXPECT_EQ(w.list().cellStyle(etax::MngState, r).foreColor, kRed);
    }
    w.cmbAdmission->setCurrentIndex(0);
    w.txtCompNo->setText(u("111-11-11111"));
    QTest::keyClick(w.txtCompNo, Qt::Key_Return);
    // One invoice matches the number and the total makes the second row.
    ASSERT_EQ(w.list().maxRows(), 2);
    EXPECT_EQ(w.list().text(etax::MngCompName, 1), u("한빛"));
    // A typed apostrophe is a character of the number, not of the statement.
    w.txtCompNo->setText(u("1' OR '1'='1"));
    // Taken as part of the statement, this text would match every invoice. Compared as a number it
    // matches none, and the user gets the plain notice of an empty result rather than a message
    // box.
    QTest::keyClick(w.txtCompNo, Qt::Key_Return);
    EXPECT_EQ(w.list().maxRows(), 0);
    EXPECT_EQ(presenter().boxes().size(), 0) << presenter().texts().join(u("\n")).toStdString();
    EXPECT_EQ(presenter().last().text, u("검색된 결과가 없습니다."));
}

TEST_F(ManageTest, TheFirstShowListsTodayAndAnEmptyPeriodSaysSo)
{
    issue({"2024-05-10", "한빛", "111-11-11111"});
    FrmETax_manage w;
    EXPECT_EQ(w.windowTitle(), u("전자계산서 관리"));
    EXPECT_EQ(w.cboBPlace->itemText(0), kOffice + u(" 가나상사"));
    EXPECT_EQ(w.cboBPlace->currentIndex(), 0);
    // Building the window fills the office list but queries nothing; the first show does that.
    EXPECT_EQ(w.list().maxRows(), 0);
    showActive(&w);
    settle();
    EXPECT_EQ(w.size(), QSize(TwipsToPx(15300), TwipsToPx(9195)));
    EXPECT_EQ(w.hmDate->Text1(), u("2024-05-10"));
    EXPECT_EQ(w.hmDate->Text2(), u("2024-05-10"));
    EXPECT_EQ(w.list().maxRows(), 2) << "the invoice and the total";
    presenter().reset();
    period(w, "2024-06-01", "2024-06-30");
    // The key goes to the window itself, not to the query button.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.list().maxRows(), 0) << "no total row without rows";
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, u("검색된 결과가 없습니다."));
}

TEST_F(ManageTest, AnUnverifiedOfficeLogsInFirstAndANonMemberIsTold)
{
    // Takes the place of the login window: it records the parameters it is opened with and answers
    // with the password set for the case.
    auto login = testsupport::LoginWindowStandIn::install();
    // Issued by the second office today, since this test leaves the period as it is.
    issue({"2024-05-10", "남의것", "333-33-33333", 1, 0, "999", "99", "104-81-35120"});
    // The empty number is deliberate: such an office must get the message and no login window.
    main.execText(u("INSERT INTO office (code, compname, compsn) VALUES (3, '마바상사', '')"));
    FrmETax_manage w;
    // Items read "number name", so the blank after the number keeps one number from matching the
    // start of a longer one. With an empty number the search text is a single blank, which only
    // the office without a number starts with.
    auto select = [&](const QString& number) {
        for (int i = 0; i < w.cboBPlace->count(); ++i)
            if (w.cboBPlace->itemText(i).startsWith(number + u(" "))) w.cboBPlace->setCurrentIndex(i);
    };
    struct Case {
        const char* what;
        QString number, password;
        QStringList params;
        QString message;
        int rows;
    } cases[] = {
        {"a cancelled login lists nothing, silently", kOther, u("wrong"), {kOther + u("|다라상사")}, QString(), 0},
        {"a login lists the office's rows", kOther, u("pw2"), {kOther + u("|다라상사")}, QString(), 2},
        {"an office without a number is not a member", QString(), QString(), {},
         u("전자계산서에 가입되지 않은 사업장입니다.") + kCrLf, 0},
    };
    // The parameters and the password are static and outlive a case, so they are set anew each
    // time, and the messages of the case before are dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LoginWindowStandIn::params.clear();
        testsupport::LoginWindowStandIn::password = c.password;
        presenter().reset();
        select(c.number);
        w.Query();
        // The login window gets the number and the office name joined by a bar. For the office
        // without a number the list stays empty, which shows the window was not opened at all.
        EXPECT_EQ(testsupport::LoginWindowStandIn::params, c.params);
        // Two rows are the one invoice and its total.
        EXPECT_EQ(w.list().maxRows(), c.rows);
        EXPECT_EQ(presenter().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(ManageTest, DeleteAsksRemovesTheRowAndClearsTheInvoicesMark)
{
    const long first = issue({"2024-05-10", "한빛", "111-11-11111", 2});
    const long second = issue({"2024-05-10", "누리", "222-22-22222", 1});
    // Two entries of the main database carry the first invoice's idx and one the second's.
    // Deleting the first invoice must set both of its marks to 0 and leave the third alone.
    main.execText(u("INSERT INTO taxlist_m (code, etax) VALUES ('240510000001', %1), ('240510000002', %1), "
                    "('240510000003', %2)").arg(first).arg(second));
    FrmETax_manage w;
    w.Query();
    ASSERT_EQ(w.list().maxRows(), 3) << "one day: no sub-total beside the total";
    const QString sure = u("선택된 자료를 정말로 삭제 하시겠습니까?");
    // F4 on the total row, then No to the accepted row's question.
    w.list().setActiveCell(etax::MngCompName, 3);
    w.DeleteRow();
    // Both invoices have the same date, so the test does not assume their order and looks the
    // accepted one up by its buyer.
    const int accepted = w.list().text(etax::MngCompName, 1) == u("한빛") ? 1 : 2;
    w.list().setActiveCell(etax::MngCompName, accepted);
    // One answer is enough: on the total row the window only tells the user to select an invoice
    // and asks nothing.
    presenter().answer({msg::vbNo});
    w.DeleteRow();
    EXPECT_EQ(published(), 2);
    EXPECT_EQ(presenter().texts(), (QStringList{u("먼저 그리드에서 삭제할 자료를 선택하세요."),
                                                u("상대방이 승인한 자료입니다.") + kCrLf + kCrLf + sure}));
    // The mask 0x300 picks the default-button bits out of the message box style, and 0x100 means
    // the second button, here No.
    EXPECT_EQ(presenter().boxes().last().style & 0x300, 0x100) << "No is the default";
    presenter().reset();
    presenter().answer({msg::vbYes});
    // The active cell still stands on the accepted invoice, because the refused deletion changed
    // nothing.
    w.DeleteRow();
    EXPECT_EQ(published(u("idx = %1").arg(first)), 0);
    EXPECT_EQ(published(), 1);
    // Read in order of code: both marks of the deleted invoice are 0, the third still holds the
    // other invoice's idx.
    EXPECT_EQ(main.value(u("SELECT GROUP_CONCAT(etax ORDER BY code) FROM taxlist_m")), u("0,0,%1").arg(second));
    EXPECT_EQ(w.list().maxRows(), 2);
    // The question is the only entry in texts(); the closing notice is found through last().
    EXPECT_EQ(presenter().texts(), QStringList{u("상대방이 승인한 자료입니다.") + kCrLf + kCrLf + sure});
    EXPECT_EQ(presenter().last().text, u("자료를 삭제하였습니다."));
}

TEST_F(ManageTest, AnotherOfficesRowOrARowGoneMeanwhileIsNotDeleted)
{
    const long other = issue({"2024-05-10", "남의것", "333-33-33333", 1, 0, "999", "99", "104-81-35120"});
    const long own = issue({"2024-05-10", "한빛", "111-11-11111"});
    main.execText(u("INSERT INTO taxlist_m (code, etax) VALUES ('240510000001', %1)").arg(other));
    // Calls the deletion directly with the idx of another office's invoice, which the window would
    // never list. It must be refused before either database changes, so the mark in taxlist_m
    // stays too.
    EXPECT_EQ(etax::DeletePublished(other, kOffice), etax::ManageDelete::NotDeleted);
    EXPECT_EQ(published(), 2);
    EXPECT_EQ(main.value(u("SELECT etax FROM taxlist_m")), QString::number(other));

    FrmETax_manage w;
    w.Query();
    ASSERT_EQ(w.list().maxRows(), 2);
    // Removes the invoice behind the window's back, so the grid still shows a row whose idx no
    // longer exists.
    svc.root().execText(u("DELETE FROM bill_publish WHERE idx = %1").arg(own));
    w.list().setActiveCell(etax::MngCompName, 1);
    presenter().answer({msg::vbYes});
    w.DeleteRow();
    EXPECT_EQ(presenter().last().text, u("자료를 삭제 할 수 없습니다.") + kCrLf + kCrLf
                                           + u("이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다."));
    EXPECT_EQ(w.list().maxRows(), 2) << "the list stays as it was";
    // Only plain positive numbers name a row.
    spread::Spread& sp = w.list();
    // 0 stands for "no row". A text that merely begins with digits has to fail as a whole: "3 OR
    // 1=1" must not become 3, nor "1e3" become 1 or 1000.
    for (const char* key : {"", "0", "-3", "3 OR 1=1", "1e3"}) {
        sp.setText(etax::MngRowKey, 1, u(key));
        EXPECT_EQ(etax::ManageRowIdx(sp, 1), 0) << key;
    }
}

TEST_F(ManageTest, PrintsLandscapeWithThePeriodAndExportsTheList)
{
    testsupport::PrinterStandIn printers;
    testsupport::GridPreviewStandIn preview;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    // The global points at a local object, so it must be cleared before this function returns.
    g_oFpPreview = &fp;
    g_sOfficeName = u("가나상사");
    issue({"2024-05-02", "한빛", "111-11-11111"});
    issue({"2024-05-03", "누리", "222-22-22222"});
    FrmETax_manage w;
    showActive(&w);
    settle();
    period(w, "2024-05-01", "2024-05-31");
    QTest::keyClick(&w, Qt::Key_F5);
    // The answer is set before the key is sent, because the preview opens and closes while the key
    // press is being handled.
    preview.answer({testsupport::GridPreviewStandIn::Print});
    QTest::keyClick(&w, Qt::Key_F7);
    // Cleared ahead of the ASSERT below, which would leave the function at once and let the
    // pointer outlive the preview.
    g_oFpPreview = nullptr;
    ASSERT_EQ(preview.shown().size(), 1);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(printers.lastFile());
    EXPECT_GT(pdf.pageWidth, pdf.pageHeight) << "landscape";
    const QString page = pdf.texts(1).join(QLatin1Char(' '));
    for (const char* text : {"전자계산서", "가나상사", "검색기간:", "2024-05-01", "2024-05-31", "한빛", "누리", "[합"})
        EXPECT_TRUE(page.contains(u(text))) << text << " in " << page.toStdString();

    // Records the opening of the exported file in place of starting a program for it.
    testsupport::LaunchRecorder launches;
    const QString path = w.ExportList();
    ASSERT_FALSE(path.isEmpty());
    const auto cells = testsupport::readSheet(path);
    EXPECT_EQ(cells.value("A1").value, u("발행일자"));
    EXPECT_EQ(cells.value("B2").value, u("한빛"));
    EXPECT_EQ(cells.value("A4").value, u("[합 계]"));
    EXPECT_EQ(cells.value("I4").value, u("2200"));
}

TEST_F(ManageTest, ThePasswordChangeOpensForAMemberOnly)
{
    QStringList opened;
    // Stands in for the password window. The caller hands the office's number over through a
    // property, so the value is read from a timer, once the dialog is running, and not while it is
    // being built. The same timer closes the dialog so that the command can return.
    winreg::ScopedFactory change(QStringLiteral("FrmETaxPwdCng"), [&opened](QWidget* parent) {
        auto* d = new QDialog(parent);
        d->setProperty("m_sCompSN", QString());
        QTimer::singleShot(0, d, [d, &opened] {
            opened << d->property("m_sCompSN").toString();
            d->reject();
        });
        return d;
    });
    // This office has a number but no membership in the service, unlike the office with an empty
    // number in the login test.
    main.execText(u("INSERT INTO office (code, compname, compsn) VALUES (3, '마바상사', '555-55-55555')"));
    FrmETax_manage w;
    for (int i = 0; i < w.cboBPlace->count(); ++i) {
        w.cboBPlace->setCurrentIndex(i);
        w.ChangePassword();
    }
    // The second office is not logged in and still gets the window: membership decides here, not
    // the login.
    EXPECT_EQ(opened, (QStringList{kOffice, kOther}));
    EXPECT_EQ(presenter().texts(), QStringList{u("전자계산서에 가입되지 않은 사업장이기 때문에 암호변경이 필요없습니다.")
                                               + kCrLf + kCrLf + u("555-55-55555")});
}

TEST_F(ManageTest, RegisteredItOpensByNameAndClosesTheServiceConnection)
{
    etax::RegisterETaxWindows();
    EXPECT_TRUE(winreg::hasFactory(QString::fromLatin1(winname::kETaxManage)));
    // The guarded pointer becomes null if the window is destroyed, so the check below cannot pass
    // on a dangling one.
    QPointer<QWidget> w = FormFocus(QString::fromLatin1(winname::kETaxManage));
    ASSERT_TRUE(w);
    settle();
    EXPECT_TRUE(db.isOpen()) << "the first activation queried the service";
    forms::unload(w);
    EXPECT_FALSE(db.isOpen());
}

// The period is read only after its box has been left: a date the box
// refuses, typed and not left, stops every command of the list, by its key,
// by a click and by a press and release of its button alike (the date
// message once, the focus in the box with the date as typed, nothing sent to
// either database, no paper, no file, no window, the list as it was);
// mended, the same command runs on the period typed.
TEST_F(ManageTest, ARefusedPeriodStopsEveryCommandByKeyClickAndPressAndAMendedOneRunsIt)
{
    testsupport::PrinterStandIn printers;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    g_oFpPreview = &fp;
    // Counted by hand, because this window is created by the factory below and passes neither the
    // printer nor the launcher.
    int passwordWindows = 0;
    winreg::ScopedFactory change(QStringLiteral("FrmETaxPwdCng"), [&passwordWindows](QWidget* parent) {
        ++passwordWindows;
        auto* d = new QDialog(parent);
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    issue({"2024-05-02", "한빛", "111-11-11111"});
    issue({"2024-05-03", "누리", "222-22-22222"});
    const QString exportQuestion = u("엑셀로 자료를 내보내기 하시겠습니까?\n\n※내보낸 자료가 엑셀에서 편집되지 않을 경우,\n"
                                     "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 클릭하세요.");
    const struct {
        const char* name;
        Qt::Key key;   // Qt::Key_unknown: the button alone
        // A pointer to member, since each pass builds its own window and looks the button up in
        // that one.
        QPushButton* FrmETax_manage::*button;
        QStringList runs;   // what leaves the window, mended
        QStringList told;   // answered with the default button, the delete's with No
        bool queries;
    } commands[] = {
        {"삭제 F4", Qt::Key_F4, &FrmETax_manage::btnRecDel, {}, {u("선택된 자료를 정말로 삭제 하시겠습니까?")}, false},
        {"엑셀 F8", Qt::Key_F8, &FrmETax_manage::btnExcel, {u("file")}, {exportQuestion}, false},
        {"조회 F5", Qt::Key_F5, &FrmETax_manage::btnQuery, {}, {}, true},
        {"인쇄 F7", Qt::Key_F7, &FrmETax_manage::btnPrint, {u("paper")}, {}, false},
        {"전자계산서용 암호변경", Qt::Key_unknown, &FrmETax_manage::btnETaxPwdChange, {u("password window")}, {}, false},
    };
    for (const auto& c : commands)
        for (const auto& [how, d] : testsupport::waysAndRefusedDates(c.key != Qt::Key_unknown)) {
            SCOPED_TRACE(std::string(c.name) + " / " + how.name + " / " + d.shown);
            // These recorders are built anew for each pass, and the counter is set back by hand,
            // so outside() sees only what this pass caused.
            testsupport::GridPreviewStandIn gridPaper;
            testsupport::LaunchRecorder launches;
            passwordWindows = 0;
            // What left the window: "paper", "file", "password window".
            const auto outside = [&] {
                QStringList out;
                for (qsizetype i = 0; i < gridPaper.shown().size(); ++i) out << u("paper");
                for (qsizetype i = 0; i < launches.requests.size(); ++i) out << u("file");
                for (int i = 0; i < passwordWindows; ++i) out << u("password window");
                return out;
            };
            FrmETax_manage w;
            listMay(w);
            const QStringList listed = rows(w);
            ASSERT_EQ(listed.size(), 3);
            // Puts the active cell on an invoice, so that the delete command would reach its
            // question and not stop at the message to select a row.
            w.list().setActiveCell(etax::MngCompName, 1);
            DateBox* box = w.hmDate->box(0);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QAbstractButton* button = w.*c.button;
            // Drops the messages from showing and listing, so that the refusal can be checked as
            // the single one.
            presenter().reset();
            testsupport::expectNothingSent([&] { testsupport::giveCommand(how.way, button, c.key); });
            testsupport::expectDateRefused(box, d.shown);
            EXPECT_EQ(outside(), QStringList());
            EXPECT_EQ(rows(w), listed);
            EXPECT_EQ(published(), 2);
            // A press that ends in a refusal must not leave the button drawn as held down.
            EXPECT_FALSE(button->isDown());

            // Mended, the same command runs on the period typed.
            testsupport::typeOver(box, u("20240502"));
            presenter().reset();
            // Answering No keeps both invoices, so the count below holds for every command.
            if (c.button == &FrmETax_manage::btnRecDel) presenter().answer({msg::vbNo});
            // Recording starts after the date is typed, so what it holds comes from the command
            // and not from the setup.
            StatementRecorder sent;
            testsupport::giveCommand(how.way, button, c.key);
            settle();
            EXPECT_EQ(presenter().texts(), c.told);
            EXPECT_EQ(outside(), c.runs);
            EXPECT_EQ(published(), 2);
            // The date is typed as 20240502 but sent as 2024-05-02. Finding it in a statement
            // proves that the query used the mended period; the other four commands must not send
            // it.
            const bool read = !testsupport::statementsWith(sent, u("2024-05-02")).isEmpty();
            EXPECT_EQ(read, c.queries) << sent.statements().join(QLatin1Char('\n')).toStdString();
        }
    g_oFpPreview = nullptr;
}

// The office and the acceptance state query as soon as their choice turns,
// and the wheel turns them without a click: under a refused period the turn
// is refused (the date message once, the choice and the list as they were,
// nothing sent); mended, the wheel turns the choice and the list follows it.
TEST_F(ManageTest, AWheelOverAConditionUnderARefusedPeriodTurnsNothingAndQueriesNothing)
{
    // Turning the office list moves to the second office. Verified beforehand, it can be queried
    // at once, with no login window in between.
    db.verifyForTests(kOther);
    issue({"2024-05-02", "한빛", "111-11-11111"});
    issue({"2024-05-03", "누리", "222-22-22222"});
    for (QComboBox* FrmETax_manage::*list : {&FrmETax_manage::cboBPlace, &FrmETax_manage::cmbAdmission})
        for (const auto& d : testsupport::kRefusedDates) {
            FrmETax_manage w;
            SCOPED_TRACE((w.*list)->objectName().toStdString() + " / " + d.shown);
            listMay(w);
            const QStringList listed = rows(w);
            ASSERT_EQ(listed.size(), 3);
            DateBox* box = w.hmDate->box(0);
            ASSERT_NO_FATAL_FAILURE(testsupport::typeDate(box, d.typed, d.shown));
            QComboBox* combo = w.*list;
            const int chosen = combo->currentIndex();
            // There must be a further choice to turn to; otherwise the wheel would change nothing
            // and the refusal would prove nothing.
            ASSERT_LT(chosen, combo->count() - 1);
            testsupport::expectTurnRefused(combo, chosen, box, d.shown);
            EXPECT_EQ(rows(w), listed);

            const QStringList sent = testsupport::turnMended(combo, chosen + 1, box, u("20240502"));
            // The statements are checked rather than the rows, because the second office has no
            // invoices and its list would be empty either way.
            const bool read = !testsupport::statementsWith(sent, u("2024-05-02")).isEmpty();
            EXPECT_TRUE(read) << sent.join(QLatin1Char('\n')).toStdString();
        }
}

} // namespace
