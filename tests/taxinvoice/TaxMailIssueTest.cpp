// The mail e-issue of the tax-invoice window against a service database on
// the test server that plays the operator: each refusal in order with nothing
// written, the row the service receives, the member's quota, the write-back,
// the paper copy's print state, what the window reads back of the
// operator's states (acceptance, mailing), and an edit refused on the way
// to the paper, the mail or the relay issue, which stops each.
#include "TaxFixture.h"
#include "CommandPress.h"
#include "documents/DateCommands.h"
#include "documents/RefusedOnTheWay.h"

#include "ETaxDBStandIn.h"
#include "LoopbackProxy.h"
#include "RecordingRelay.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "ServiceFixtures.h"
#include "controls/ControlsTestHelpers.h"

#include "core/ETaxDB.h"
#include "core/db/RowWrite.h"
#include "core/db/UnitOfWork.h"
#include "core/TrusBillRelay.h"
#include "core/settings/ConfigKeys.h"
#include "platform/SettingsStore.h"
#include "taxinvoice/ETaxMail.h"

#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace taxtest;
using testsupport::ServiceDb;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSupplier = QStringLiteral("220-81-62517");
const QString kBuyer = QStringLiteral("104-81-35120");
const QString kCode = QStringLiteral("240520070001");
const QString kSend = QStringLiteral("계산서를 거래처 e메일로 전송하시겠습니까?");
const QString kFailed = QStringLiteral("전자계산서 처리도중 오류가 발생했습니다.");
const QString kNoPoints = QStringLiteral("전자계산서 발행 가능 건수가 남아있지 않습니다.") + kCrLf + kCrLf
    + QStringLiteral("충전 후 사용 부탁드립니다.");

QString u(const char* s) { return QString::fromUtf8(s); }
void saveConfig(const char* key, const QString& v) { settings::SaveSetting(g_sAppName, QStringLiteral("Config"), u(key), v); }
QString sqlText(QString v) { return v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''")); }

QString sent(int left)
{
    return QStringList{u("전자세금계산서가 거래처 e메일로 전송되었습니다."), QString(), u("메일 도착까지 통상 10~20분 소요됩니다."),
                       QString(), u("남은 발행 가능 건수: %1건").arg(left), QString(), QString(),
                       u("※ 공급자 보관용 종이 세금계산서를 출력하시겠습니까?")}
        .join(kCrLf);
}

// One line of a stored invoice.
struct Line {
    int seq;
    const char* name;
    const char* qty = "1";
    const char* price = "1000";
    const char* amount = "1000";
    const char* tax = "100";
    const char* date = "05-20";
};

// The window with the paper print observed: what PrintTax was asked for.
class ObservedTax : public taxinvoice::FrmSlip_tax {
public:
    QStringList prints;   // "index|copies|last|blank"
    void PrintTax(int index) override
    {
        prints << QStringLiteral("%1|%2|%3|%4").arg(index).arg(m_nFormCopies).arg(m_nLastCopy).arg(m_nBlankForm);
        FrmSlip_tax::PrintTax(index);
    }
};

struct VerifiedDB : ETaxDB {
    void verify(const QString& n) { addVerified(n); }
};

class MailIssueTest : public TaxTest {
protected:
    // The paper copy's preview is closed without printing.
    testsupport::PrinterStandIn printers;
    testsupport::PreviewStandIn preview;

    void SetUp() override
    {
        TaxTest::SetUp();
        svc.configure();   // under the application title the fixture chose
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
        arrangeParties();
        service.verify(kSupplier);
    }
    // The two parties, a member with ten issues, no invoice, no issued row, no settings.
    void reset()
    {
        w.reset();
        g_nDecQty = 0;
        db.exec("DELETE FROM taxlist_m");
        svc.root().exec("DELETE FROM bill_publish; DELETE FROM bill_velan");
        for (const char* key : {"WebMailName", "WebMailDomain", "세금계산서_전자발행종이양식지"}) saveConfig(key, QString());
        arrangeParties();
    }
    void arrangeParties()
    {
        db.execText(QStringLiteral("UPDATE office SET compsn = '%1', email = 'office@corp.example' WHERE code = 1").arg(kSupplier));
        db.execText(QStringLiteral("UPDATE customer SET compsn = '%1', email = 'buyer@corp.example', ceoname = '김대표', "
                                   "addr1 = '서울시 중구', addr2 = '1층', status = '도소매', item = '문구' WHERE code = '000001'")
                        .arg(kBuyer));
        svc.addMember(kSupplier, QStringLiteral("pw"), 10);
    }
    void TearDown() override
    {
        w.reset();
        today.reset();
        TaxTest::TearDown();
    }

    void store(std::initializer_list<Line> lines, int part = 1, const QString& bigo = QString(), int recved = 1)
    {
        db.execText(QStringLiteral("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, ccode, issuedate, bigo, recved) "
                                   "VALUES ('%1', 12, 3, 7, 1, %2, '000001', '2024-05-20', '%3', %4)")
                        .arg(kCode, QString::number(part), sqlText(bigo), QString::number(recved)));
        for (const Line& l : lines)
            db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                                       "VALUES ('%1', %2, '%3', '%4', %5, %6, %7, %8)")
                            .arg(kCode, QString::number(l.seq), u(l.date), sqlText(u(l.name)), u(l.qty), u(l.price), u(l.amount),
                                 u(l.tax)));
    }
    ObservedTax& openObserved()
    {
        auto* o = new ObservedTax;
        w.reset(o);
        showActive(o);
        return *o;
    }
    // The invoice of one line stored anew, nothing else, and the window
    // opened on it from its list row. Run under ASSERT_NO_FATAL_FAILURE.
    void openOnOneLine(ObservedTax*& shown)
    {
        reset();
        store({{1, "볼펜"}});
        ObservedTax& o = openObserved();
        o.Refresh_Sheet(kCode);
        list().setActiveCell(1, 1);
        ASSERT_TRUE(o.LoadTax(kCode));
        shown = &o;
    }
    // The window opens, lists the invoice and presses "전자발행(구) F8" on it.
    ObservedTax& issue()
    {
        ObservedTax& o = openObserved();
        presenter().reset();
        o.PrintFromSale(kCode, 1);
        return o;
    }
    long published() { return svc.root().value(QStringLiteral("SELECT COUNT(*) FROM bill_publish")).toLong(); }
    long leftpoint()
    {
        return svc.root().value(QStringLiteral("SELECT leftpoint FROM bill_velan WHERE companyNum = '%1'").arg(kSupplier)).toLong();
    }
    QString etax() { return value(QStringLiteral("SELECT etax FROM taxlist_m WHERE code = '%1'").arg(kCode)); }
    QString column(const QString& name)
    {
        return svc.root().value(QStringLiteral("SELECT %1 FROM bill_publish ORDER BY idx DESC LIMIT 1").arg(name));
    }

    std::unique_ptr<TodayOverride> today;
    ServiceDb svc;
    VerifiedDB service;
    testsupport::ScopedETaxDB scoped{&service};
};

} // namespace

TEST_F(MailIssueTest, ARefusalShowsItsTextInOrderAndWritesNothing)
{
    const QString two = u("2번째줄의 상품명이 너무 길니다. 최대 한글10자까지 가능합니다.");
    struct Case {
        const char* what;
        std::function<void(testsupport::TestDb&, ServiceDb&)> arrange;
        std::initializer_list<Line> lines;
        int part;
        QStringList texts;   // every box shown, in order
        QList<int> answers = {};
    } cases[] = {
        {"a web-mail sender, named in capitals, before the purchase check",
         [](testsupport::TestDb& main, ServiceDb&) {
             saveConfig("WebMailName", u("웹메일"));
             saveConfig("WebMailDomain", u("webmail.example"));
             main.execText(u("UPDATE office SET email = 'kim@WEBMAIL.Example' WHERE code = 1"));
         },
         {{1, "볼펜"}}, 0,
         {QStringList{u("보내는 사람의 메일 주소가 웹메일(webmail.example) 메일입니다."),
                      u("전자계산서(ETax)발송 / 출력물 EMail 전송 기능 등이 "),
                      u("상대방의 메일서버 보안 설정에 따라서 전송이 안될 수 도 있습니다.   "),
                      u("보내는 사람 메일 주소를 변경 후 사용 하세요.")}
              .join(kCrLf + kCrLf)}},
        {"a purchase invoice", {}, {{1, "볼펜"}}, 0, {u("매입계산서는 전자세금계산서를 발행할 수 없습니다.")}},
        {"VAT total 0 on taxable lines", {}, {{1, "볼펜", "1", "1000", "1000", "0"}}, 1,
         {u("면세 계산서는 전자세금계산서를 발행할 수 없습니다.")}},
        {"no supplier number", [](testsupport::TestDb& main, ServiceDb&) { main.exec("UPDATE office SET compsn = '' WHERE code = 1"); },
         {{1, "볼펜"}}, 1,
         {u("공급자의 사업자 등록번호가 입력되지 않았기 때문에\r\n\r\n전자계산서를 발행 할 수 없습니다.\r\n\r\n"
            "먼저 [기초등록-사용자정보 관리]에서 사업자등록번호를 입력 후 다시 시도바랍니다.")}},
        {"an invalid supplier number", [](testsupport::TestDb& main, ServiceDb&) { main.exec("UPDATE office SET compsn = '220-81-62518' WHERE code = 1"); },
         {{1, "볼펜"}}, 1,
         {u("공급자의 사업자등록번호(220-81-62518)가 올바른 형식이 아니기 때문에\r\n전자계산서를 발행 할 수 없습니다.\r\n\r\n"
            "먼저 [기초등록-사용자정보 관리]에서 사업자등록번호를 수정후 다시 시도바랍니다.")}},
        {"no buyer number", [](testsupport::TestDb& main, ServiceDb&) { main.exec("UPDATE customer SET compsn = '' WHERE code = '000001'"); },
         {{1, "볼펜"}}, 1, {u("공급받는자의 사업자등록번호가 입력되어 있지 않아\r\n\r\n전자계산서를 발행할 수 없습니다.")}},
        {"an invalid buyer number, No (the default)",
         [](testsupport::TestDb& main, ServiceDb&) { main.exec("UPDATE customer SET compsn = '104-81-35121' WHERE code = '000001'"); },
         {{1, "볼펜"}}, 1, {u("공급받는자의 사업자등록번호(104-81-35121)가 올바른 형식이 아닙니다.\r\n그래도, 발행하시겠습니까?")}},
        {"no buyer mail, No (the default)", [](testsupport::TestDb& main, ServiceDb&) { main.exec("UPDATE customer SET email = '' WHERE code = '000001'"); },
         {{1, "볼펜"}}, 1,
         {u("공급받는자의 이메일정보가 없습니다.\r\n\r\n그래도, 전자계산서를 발행 하시겠습니까?\r\n\r\n\r\n"
            "※ 이메일이 없는 경우 공급받는자가 벨란소프트 홈페이지\r\n\r\n상단의 [세금계산서 발행]코너에서 출력이 가능합니다.")}},
        {"a fourth line", {}, {{1, "볼펜"}, {4, "공책"}}, 1, {u("3건 초과인 경우 전자세금계산서를 발행할 수 없습니다.")}},
        {"21 bytes without parentheses", {}, {{1, "볼펜"}, {2, "가나다라마바사아자차A"}}, 1, {two}},
        {"11 syllables before the parenthesis", {}, {{1, "볼펜"}, {2, "가나다라마바사아자차카(A)"}}, 1, {two}},
        {"a quantity of 1,000,000 on row 2", {}, {{1, "볼펜"}, {2, "공책", "1000000", "1", "1000000", "100000"}}, 1,
         {u("전자계산서 발행은 최대수량으로 [999,999]까지만을 지원합니다.    \r\n\r\n2 번째줄의 수량이 너무 큽니다")}},
        {"a quantity with decimals", [](testsupport::TestDb&, ServiceDb&) { g_nDecQty = 2; }, {{1, "볼펜", "1234.56", "1", "1235", "124"}}, 1,
         {u("전자계산서 발행은 최대수량으로 [999,999]까지만을 지원합니다.    \r\n\r\n1 번째줄의 수량이 너무 큽니다")}},
        {"the send question answered No", {}, {{1, "볼펜"}}, 1, {kSend}, {msg::vbNo}},
        {"no issues left", [](testsupport::TestDb&, ServiceDb& service) { service.root().execText(u("UPDATE bill_velan SET leftpoint = 0")); },
         {{1, "볼펜"}}, 1, {kSend, kNoPoints}},
        {"the same-day question answered No (the default)",
         [](testsupport::TestDb&, ServiceDb& service) {
             service.root().execText(u("INSERT INTO bill_publish (from_companynum, companyNum, year, month, day) "
                                     "VALUES ('%1', '%2', '2024', '05', '20'), ('%1', '%2', '2024', '05', '20')")
                                       .arg(kSupplier, kBuyer));
         },
         {{1, "볼펜"}}, 1,
         {kSend, u("같은날 같은 거래처로 2건의 전자계산서를 발행한적이 있습니다.\r\n\r\n그래도, 전자계산서를 발행하시겠습니까?")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        if (c.arrange) c.arrange(db, svc);
        store(c.lines, c.part);
        const long before = published();
        ObservedTax& o = openObserved();
        if (c.part == 0) o.OptBMode[0]->click();   // the purchase side shows purchase invoices
        presenter().reset();
        for (int a : c.answers) presenter().answer({a});
        bool pointerNormal = true;
        presenter().onBox = [&](const msg::BoxRequest&) { pointerNormal = pointerNormal && !QApplication::overrideCursor(); };
        o.PrintFromSale(kCode, 1);
        presenter().onBox = nullptr;
        EXPECT_EQ(presenter().texts(), c.texts);
        EXPECT_TRUE(pointerNormal) << "every box with the normal pointer";
        EXPECT_EQ(published(), before);
        EXPECT_EQ(etax(), u("0"));
        EXPECT_EQ(o.TaxCode(), kCode) << "the invoice stays loaded";
        EXPECT_EQ(list().text(6, 1), QString());
        EXPECT_EQ(leftpoint(), c.texts.value(1) == kNoPoints ? 0 : 10);
    }
}

TEST_F(MailIssueTest, TheServiceReceivesTheRowAndTheInvoiceIsMarked)
{
    store({{1, "가나다라마바사아자차", "2", "1500", "3000", "300", "05-18"},   // 20 bytes: whole
           {2, "가나다라(ABCDEFGHIJK)", "1", "10", "10", "1", "05-19"},        // its standard is too long
           {3, "가나다라마바(흑색123)", "5", "200", "1000", "100", ""}},       // 21 bytes: split
          1, u("A가나다라마바사아자"));
    ObservedTax& o = issue();
    ASSERT_EQ(published(), 1) << presenter().texts().join(u("\n")).toStdString();
    EXPECT_EQ(presenter().texts(), (QStringList{kSend, sent(9)}));
    EXPECT_EQ(presenter().boxes().value(0).title, u("전자계산서 전송 여부확인"));
    EXPECT_EQ(presenter().boxes().value(0).style & 0x300, 0) << "Yes is the default";
    EXPECT_EQ(presenter().boxes().value(1).style & 0x300, 0x100) << "No is the default";
    const QString head = column(u("CONCAT_WS('|', from_companynum, volume, pageName, serialNum, companyNum, companyName, chiefName, "
                                  "companyAddr, opt_1, opt_2, year, month, day, blankNum, CAST(offerPrice AS DOUBLE), CAST(billPrice AS DOUBLE))"));
    EXPECT_EQ(head, u("220-81-62517|003|007|000012|104-81-35120|가나상사|김대표|서울시 중구 1층|도소매|문구|2024|05|20|7|4010|401"));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QString cols = column(u("CONCAT_WS('|', month_%1, day_%1, item_%1, standard_%1, cnt_%1, unitPrice_%1, offerPrice_%1, "
                                      "billPrice_%1)").arg(n));
        const char* want[] = {"05|18|가나다라마바사아자차||2|1500|3000|300", "05|19|가나다라||1|10|10|1",
                              "||가나다라마바|흑색123|5|200|1000|100"};
        EXPECT_EQ(cols, u(want[n - 1]));
    }
    EXPECT_EQ(column(u("bigo")), u("A가나다라마바사")) << "16 bytes, the syllable across the cut left out";
    EXPECT_EQ(column(u("CAST(totalPrice AS DOUBLE)")), u("4411"));
    EXPECT_EQ(column(u("irecved")), u("1"));
    EXPECT_EQ(column(u("receive_mail")), u("buyer@corp.example"));
    EXPECT_EQ(column(u("ismailsend")), u("0")) << "the operator mails it";
    // Left behind: the invoice points at the row, the quota and date of the member, the mark, a new invoice.
    EXPECT_EQ(etax(), column(u("idx")));
    EXPECT_EQ(leftpoint(), 9);
    EXPECT_EQ(svc.root().value(u("SELECT lastbilldate = CURDATE() FROM bill_velan")), u("1"));
    EXPECT_EQ(list().text(6, 1), u("메일발행"));
    EXPECT_EQ(list().cellStyle(6, 1).backColor, RGBWin(255, 255, 255));
    EXPECT_EQ(o.prints, QStringList{u("1|0|1|0")}) << "no paper copy unless asked";
    EXPECT_EQ(o.TaxCode(), QString()) << "a new invoice";
    EXPECT_EQ(o.fbCust->code(), u("000001")) << "keeping the buyer";
}

// The service mails the serial, book and number the invoice is stored with,
// not what a box shows before it is left: a number dropped onto a box gives
// it no visit, so nothing stores it.
TEST_F(MailIssueTest, TheServiceMailsTheStoredNumbers)
{
    store({{1, "볼펜"}});
    ObservedTax& o = openObserved();
    ASSERT_TRUE(o.LoadTax(kCode));
    QLineEdit* book = o.htInputNo[0]->txtBox();
    controlstest::dropText(book, u("가나9"), QPoint(2, book->height() / 2));
    ASSERT_EQ(o.htInputNo[0]->Text(), u("9"));
    presenter().reset();
    o.PrintTax(1);
    ASSERT_EQ(published(), 1) << presenter().texts().join(u("\n")).toStdString();
    EXPECT_EQ(column(u("CONCAT_WS('|', volume, pageName, serialNum)")), u("003|007|000012"));
    EXPECT_EQ(value(QStringLiteral("SELECT bookno FROM taxlist_m WHERE code = '%1'").arg(kCode)), u("3"));
}

// F8 and its button end the edit the user is in before the service is sent
// the invoice as stored: an amount whose cell editor is still open and a
// book number whose box is not yet left are stored through their own saves
// and mailed, and nothing is written into the new invoice the window starts.
TEST_F(MailIssueTest, TheMailIssueEndsTheEditFirstAndSendsWhatWasTyped)
{
    const struct {
        const char* name;
        std::function<void(ObservedTax&)> type;   // leaves the edit open
        const char* stored;                       // book | line 1's amount
        const char* sent;                         // book | supply total
    } edits[] = {
        {"an amount in the cell's open editor",
         [](ObservedTax& o) { ASSERT_TRUE(testsupport::typeLeavingEditorOpen(o.spDetl, 7, 1, u("4321"))); },
         "3|4321", "003|4321"},
        {"a book number in its box not yet left",
         [](ObservedTax& o) {
             o.htInputNo[0]->txtBox()->setFocus();
             QTest::keyClicks(o.htInputNo[0]->txtBox(), u("9"));
         },
         "9|1000", "009|1000"},
    };
    for (const auto& how : testsupport::kKeyAndButton) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(how.name) + " / " + e.name);
            ObservedTax* shown = nullptr;
            ASSERT_NO_FATAL_FAILURE(openOnOneLine(shown));
            ObservedTax& o = *shown;
            ASSERT_NO_FATAL_FAILURE(e.type(o));
            presenter().reset();
            testsupport::pressCommand(how, Qt::Key_F8, o.btnPrint[1]);
            QApplication::processEvents();
            ASSERT_EQ(published(), 1) << presenter().texts().join(u("\n")).toStdString();
            EXPECT_EQ(presenter().texts(), (QStringList{kSend, sent(9)}));
            EXPECT_EQ(column(u("CONCAT_WS('|', volume, CAST(offerPrice AS SIGNED))")), u(e.sent));
            EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(m.bookno, '|', CAST(d.amount AS SIGNED)) FROM taxlist_m m "
                                           "JOIN taxlist_d d ON d.code = m.code WHERE m.code = '%1'").arg(kCode)),
                      u(e.stored));
            // The invoice of its one line alone: nothing in a new invoice.
            EXPECT_EQ(value(u("SELECT CONCAT((SELECT COUNT(*) FROM taxlist_m), '/', (SELECT COUNT(*) FROM taxlist_d))")), u("1/1"));
            EXPECT_EQ(o.TaxCode(), QString()) << "a new invoice";
        }
    }
}

// An edit a command ends that is refused or whose save fails stops the
// command (the paper, the mail issue, the relay issue, a new invoice, the
// query, the delete), by its key, by a click and by a press and release of
// its button alike: the user reads why, once; nothing prints, nothing reaches
// the service or the relay, and the window keeps the invoice shown and as
// stored. The keyboard is back where the user typed: the next keys go there,
// and the command given again is told again.
TEST_F(MailIssueTest, AnEditRefusedOrNotSavedOnTheWayPrintsOrIssuesNothing)
{
    // A number past its range stays in the box for correcting; one the
    // server refused is put back as stored.
    const testsupport::HeaderNumberBox book{
        [](documents::DocumentWindow& w) { return static_cast<ObservedTax&>(w).htInputNo[0]; }, "99999999999",
        u("「권」에는 0 ~ 2,147,483,647 사이의 수만 입력할 수 있습니다."), "9",
        {"99999999999", "9", "999999999999"}, {"003", "5", "0035"}};
    const struct {
        const char* name;
        testsupport::CommandKey key;
        std::function<QAbstractButton*(ObservedTax&)> button;
    } commands[] = {
        {"the paper", {Qt::Key_F9}, [](ObservedTax& o) { return o.btnPrint[0]; }},
        {"the mail issue", {Qt::Key_F8}, [](ObservedTax& o) { return o.btnPrint[1]; }},
        {"the relay issue", {Qt::Key_F7}, [](ObservedTax& o) { return o.btnPrint[2]; }},
        {"a new invoice", {Qt::Key_N, Qt::AltModifier}, [](ObservedTax& o) { return o.btnNew[0]; }},
        {"the query", {Qt::Key_F5}, [](ObservedTax& o) { return o.btnQuery; }},
        {"the delete", {}, [](ObservedTax& o) { return o.btnRecDel; }},
    };
    struct RelayInUse {
        testsupport::RecordingRelay relay;
        RelayInUse() { trusbill::setRelay(&relay); }
        ~RelayInUse() { trusbill::setRelay(nullptr); }
    } relay;
    for (const auto& way : testsupport::kThreeWays)
        for (const auto& command : commands) {
            if (way.way == testsupport::Way::Key && command.key.none()) continue;
            for (const auto& c : testsupport::RefusedOnTheWayCases(u("taxlist"), book, 7, u("2024-05-20"))) {
                SCOPED_TRACE(testsupport::trace(way.name, command.name, c.name));
                db.execText(testsupport::AcceptUpdatesOf(u("taxlist")));
                ObservedTax* shown = nullptr;
                ASSERT_NO_FATAL_FAILURE(openOnOneLine(shown));
                ObservedTax& o = *shown;
                if (!c.arrange.isEmpty()) db.execText(c.arrange);
                ASSERT_NO_FATAL_FAILURE(c.type(o));
                presenter().reset();
                relay.relay.calls.clear();
                QAbstractButton* button = command.button(o);
                ASSERT_TRUE(button->isEnabled());
                const auto give = [&] { testsupport::giveCommand(way.way, command.key, button); };
                give();
                EXPECT_EQ(presenter().texts(), c.told);
                ASSERT_NO_FATAL_FAILURE(testsupport::expectBackForCorrecting(o, c, give));
                EXPECT_TRUE(o.prints.isEmpty());
                EXPECT_TRUE(printers.files().isEmpty());
                EXPECT_EQ(published(), 0);
                EXPECT_TRUE(relay.relay.calls.isEmpty());
                EXPECT_EQ(o.TaxCode(), kCode);
                EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', m.issuedate, m.bookno, CAST(d.amount AS SIGNED), m.etax) "
                                               "FROM taxlist_m m JOIN taxlist_d d ON d.code = m.code")),
                          u("2024-05-20|3|1000|0"));
            }
        }
    db.execText(testsupport::AcceptUpdatesOf(u("taxlist")));
}

TEST_F(MailIssueTest, SettingsAndTheClaimShapeTheRow)
{
    saveConfig("세금계산서_책번호인쇄", u("0"));
    saveConfig("세금계산서_일련번호인쇄", u("0"));
    store({{2, "공책"}, {3, "연필"}}, 1, QString(), 0);
    issue();
    ASSERT_EQ(published(), 1);
    EXPECT_EQ(column(u("CONCAT_WS('|', volume, pageName, serialNum, irecved)")), u("|||0"));
    EXPECT_EQ(column(u("CONCAT_WS('|', month_1, day_1, item_1, standard_1, cnt_1, unitPrice_1, offerPrice_1, billPrice_1)")),
              u("|||||||"));
    EXPECT_EQ(column(u("item_2")), u("공책"));
}

TEST_F(MailIssueTest, ThePaperCopyReachesPrintTaxWithItsPrintState)
{
    struct Case {
        QString paperSetting;
        QString want;
    } cases[] = {{QString(), u("0|1|0|1")}, {u("0"), u("0|1|0|1")}, {u("1"), u("0|1|0|0")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paperSetting.toStdString());
        reset();
        saveConfig("세금계산서_전자발행종이양식지", c.paperSetting);
        store({{1, "볼펜"}});
        ObservedTax& o = openObserved();
        presenter().reset();
        presenter().answer({msg::vbYes, msg::vbYes});
        o.PrintFromSale(kCode, 1);
        ASSERT_EQ(o.prints.size(), 2);
        EXPECT_EQ(o.prints.value(1), c.want);
        EXPECT_EQ(o.TaxCode(), QString()) << "then a new invoice";
    }
}

TEST_F(MailIssueTest, TheQuotaHoldsAcrossFailuresAndConnections)
{
    store({{1, "볼펜"}});
    // A refused INSERT gives the issue back before the warning.
    svc.root().exec("CREATE TRIGGER refuse_publish BEFORE INSERT ON bill_publish FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    issue();
    EXPECT_EQ(published(), 0);
    EXPECT_EQ(leftpoint(), 10);
    EXPECT_EQ(presenter().last().text, kFailed);
    EXPECT_EQ(etax(), u("0"));
    svc.root().exec("DROP TRIGGER refuse_publish");

    // Another workstation takes the last issue while the same-day question waits.
    svc.root().execText(u("UPDATE bill_velan SET leftpoint = 1"));
    svc.root().execText(u("INSERT INTO bill_publish (from_companynum, companyNum, year, month, day) VALUES ('%1', '%2', '2024', '05', '20')")
                            .arg(kSupplier, kBuyer));
    ETaxDB other;
    ObservedTax& o = openObserved();
    presenter().reset();
    presenter().answer({msg::vbYes, msg::vbYes});
    presenter().onBox = [&](const msg::BoxRequest& req) {
        if (req.text.startsWith(u("같은날"))) EXPECT_EQ(other.SQLExecute_ETAX(taxinvoice::TakeIssuePointSQL(kSupplier)), 1);
    };
    o.PrintFromSale(kCode, 1);
    presenter().onBox = nullptr;
    EXPECT_EQ(presenter().last().text, kNoPoints);
    EXPECT_EQ(published(), 1) << "only the fixture's row";
    EXPECT_EQ(leftpoint(), 0);
    EXPECT_EQ(other.SQLExecute_ETAX(taxinvoice::TakeIssuePointSQL(kSupplier)), 0) << "never below 0";
}

// The quota and the row are one transaction of the service: a row whose id
// reads back 0 (a service table without its counter) is a failure, and
// neither the row nor the taken issue stays.
TEST_F(MailIssueTest, ARowWhoseIdReadsBackZeroLeavesNothing)
{
    store({{1, "볼펜"}});
    svc.root().exec("ALTER TABLE bill_publish MODIFY idx INT NOT NULL DEFAULT 0");
    issue();
    EXPECT_EQ(presenter().last().text, kFailed);
    EXPECT_EQ(published(), 0);
    EXPECT_EQ(leftpoint(), 10);
    EXPECT_EQ(etax(), u("0"));
}

TEST_F(MailIssueTest, AFailedWriteBackIsTriedOnceMoreThenTold)
{
    // A non-transactional counter makes the next n write-backs fail.
    db.exec("CREATE TABLE fail_next (n INT) ENGINE=MyISAM");
    db.exec("CREATE TRIGGER refuse_mark BEFORE UPDATE ON taxlist_m FOR EACH ROW BEGIN "
            "IF NEW.etax <> OLD.etax AND (SELECT n FROM fail_next) > 0 THEN UPDATE fail_next SET n = n - 1; "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END");
    store({{1, "볼펜"}});
    struct Case {
        int failures;
        bool marked;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        db.execText(u("UPDATE taxlist_m SET etax = 0; DELETE FROM fail_next; INSERT INTO fail_next VALUES (%1)").arg(c.failures));
        svc.root().exec("DELETE FROM bill_publish");
        issue();
        EXPECT_EQ(published(), 1) << "the service mails it either way";
        const QString idx = column(u("idx"));
        EXPECT_EQ(etax(), c.marked ? idx : u("0"));
        const QString warning = u("전자계산서는 발행되었으나 계산서에 발행표시를 저장하지 못했습니다. (발행번호: ") + idx + u(")");
        EXPECT_EQ(presenter().texts().contains(warning), !c.marked);
        EXPECT_EQ(presenter().last().text.startsWith(u("전자세금계산서가 거래처 e메일로 전송되었습니다.")), true);
    }
}

// An issue whose outcome stayed unknown (the service's answer to its COMMIT
// lost, the service out of reach to ask) and that the service did commit is
// found at the next press and not mailed again; the invoice is marked at the
// revision it was mailed at, so another user's change between the two
// presses is told as a change while it was issued (the window, shown that
// change at the press between, holds the new revision by then).
TEST_F(MailIssueTest, AnIssueFoundCommittedOnTheNextPressIsMarkedAsItWasMailed)
{
    const QString unknown = UnitUnknownText(u("전자계산서 발행"));
    const QString nowhere = QDir::temp().filePath(u("no-such-server.sock"));
    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
    ASSERT_TRUE(proxy.ok());
    const struct {
        const char* name;
        bool changed;                // another user changes a line between the presses
        QList<QStringList> presses;  // the boxes of each press after the first
        QString stored;              // etax | rev, "#" the service row's id
        bool shownAfter;             // the window shows the invoice (as stored) afterwards, else a new one
    } cases[] = {
        {"unchanged", false, {{kSend, sent(9)}}, u("#|1"), false},
        {"changed by another user", true,
         {{ChangedByOtherUserText()},
          {kSend, u("전자계산서는 발행되었으나, 발행하는 동안 다른 사용자가 이 계산서를 수정했습니다.\r\n"
                    "발행된 전자계산서는 수정 전의 계산서입니다. 발행표시는 저장했습니다. (발행번호: #)")}},
         u("#|2"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        store({{1, "볼펜"}});
        // The service is reached through the proxy, on a connection opened anew.
        proxy.setBackend(testsupport::TestDb::socket());
        service.ETaxDBClose();
        saveConfig("ETaxDB_Host", proxy.address());
        ObservedTax& o = openObserved();
        list().setActiveCell(1, 1);
        ASSERT_TRUE(o.LoadTax(kCode));

        proxy.dropNextCommitAnswer(nowhere);
        presenter().reset();
        o.btnPrint[1]->click();
        ASSERT_TRUE(proxy.commitAnswerDropped());
        EXPECT_EQ(presenter().texts(), (QStringList{kSend, unknown}));
        ASSERT_EQ(published(), 1);
        const QString idx = column(u("idx"));
        EXPECT_EQ(etax(), u("0"));

        if (c.changed)
            db.execText(QStringLiteral("UPDATE taxlist_d SET qnt = 3 WHERE code = '%1'; UPDATE taxlist_m SET rev = rev + 1 WHERE code = '%1'")
                            .arg(kCode));
        proxy.setBackend(testsupport::TestDb::socket());
        for (const QStringList& boxes : c.presses) {
            presenter().reset();
            o.btnPrint[1]->click();
            QApplication::processEvents();
            QStringList want;
            for (const QString& b : boxes) want << QString(b).replace(QLatin1Char('#'), idx);
            EXPECT_EQ(presenter().texts(), want);
        }
        EXPECT_EQ(published(), 1) << "mailed once";
        EXPECT_EQ(leftpoint(), 9);
        EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(etax, '|', rev) FROM taxlist_m WHERE code = '%1'").arg(kCode)),
                  QString(c.stored).replace(QLatin1Char('#'), idx));
        EXPECT_EQ(o.TaxCode(), c.shownAfter ? kCode : QString());
        if (c.shownAfter) EXPECT_EQ(o.document().revision(), 2);
    }
    // No connection outlives the proxy it goes through.
    service.ETaxDBClose();
}

TEST_F(MailIssueTest, AClosedSignUpEndsSilently)
{
    auto join = testsupport::JoinWindowStandIn::install();
    testsupport::JoinWindowStandIn::joins = false;
    svc.root().execText(u("DELETE FROM bill_velan"));
    VerifiedDB fresh;
    testsupport::ScopedETaxDB unverified{&fresh};
    store({{1, "볼펜"}});
    issue();
    EXPECT_EQ(testsupport::JoinWindowStandIn::params, QStringList{kSupplier + u("|본사")});
    EXPECT_EQ(presenter().texts(), QStringList{kSend});
    EXPECT_EQ(published(), 0);
}

TEST_F(MailIssueTest, TheWindowReadsTheOperatorsStatesBack)
{
    store({{1, "볼펜"}});
    issue();
    const QString idx = column(u("idx"));
    ASSERT_EQ(etax(), idx);
    // The operator mailed it: the delete asks accordingly, and No keeps both rows.
    svc.root().execText(u("UPDATE bill_publish SET ismailsend = 1"));
    const struct {
        const char* mailed;
        QString question;
    } deletes[] = {
        {"1", u("이미 상대방 메일로 전송된 자료입니다.\r\n그래도, 삭제하시겠습니까?")},
        {"0", u("아직 상대방 메일로 전송되지 않았습니다.\r\n계산서 삭제시 메일전송도 취소됩니다.\r\n그래도, 계산서를 삭제하시겠습니까?")},
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(d.mailed);
        svc.root().execText(u("UPDATE bill_publish SET ismailsend = %1").arg(u(d.mailed)));
        w->Refresh_Sheet(kCode);
        list().setActiveCell(1, 1);
        presenter().reset();
        presenter().answer({msg::vbNo});
        w->DeleteInvoice();
        EXPECT_EQ(presenter().texts(), QStringList{d.question});
        EXPECT_EQ(published(), 1);
    }
    // The buyer accepted: copied onto the invoice only while the service is in use.
    svc.root().execText(u("UPDATE bill_publish SET admission = 2"));
    g_bUseETax = false;
    w->SyncETaxAdmission();
    EXPECT_EQ(value(QStringLiteral("SELECT admission FROM taxlist_m")), u("1"));
    g_bUseETax = true;
    w->SyncETaxAdmission();
    g_bUseETax = false;
    EXPECT_EQ(value(QStringLiteral("SELECT admission FROM taxlist_m")), u("2"));
    w->Refresh_Sheet(QString());
    EXPECT_EQ(list().text(6, 1), u("메일발행"));
    EXPECT_EQ(list().cellStyle(6, 1).backColor, RGBWin(102, 202, 255));
}

TEST_F(MailIssueTest, F8PressesTheMailIssueAndAnEmptyWindowHasNothingToIssue)
{
    ObservedTax& o = openObserved();
    EXPECT_TRUE(o.btnPrint[1]->isEnabled());
    EXPECT_EQ(o.btnPrint[1]->text(), u("전자발행(구) F8"));
    presenter().reset();
    QTest::keyClick(&o, Qt::Key_F8);
    EXPECT_EQ(presenter().texts(), QStringList{u("입력된 내용이 없습니다. 먼저 계산서 내역을 입력하세요.")});
    EXPECT_EQ(o.prints, QStringList{u("1|0|1|0")});
}
