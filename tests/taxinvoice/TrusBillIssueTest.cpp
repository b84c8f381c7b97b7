// The relay e-issue of the tax-invoice window against the real server: the
// checks, the record handed to the relay, the marks an accepted issue leaves,
// the bulk run over the selected list rows, first behind a recording relay,
// then through the relay module and the relay simulator.
#include "TaxFixture.h"
#include "CommandPress.h"

#include "LoopbackProxy.h"
#include "NoServer.h"
#include "PrinterStandIn.h"
#include "RecordingRelay.h"
#include "RelaySimulator.h"
#include "core/TrusBillRelay.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "etax/ETaxWindows.h"
#include "etax/modTrusBill.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace taxtest;
using testsupport::RecordingRelay;

namespace {

const QString kWarn = QStringLiteral("전자계산서 처리도중 오류가 발생했습니다.");
const QString kAsk = QStringLiteral("국세청 신고용 전자계산서를 발행 하겠습니까?");
const QString kPaper = QStringLiteral("※ 공급자 보관용 종이 세금계산서를 출력하시겠습니까?");
const QString kClosingSingle = QStringLiteral(
    "거래처 e메일로 전자세금계산서가 전송되었습니다.\r\n\r\n거래처가 수신 승인한 전자계산서는 익월10일전 국세청에 자동 "
    "통보됩니다\r\n\r\n전자계산서 진행상태는 [전자세금계산서관리]에서 조회 가능합니다.\r\n\r\n지금 바로 조회 하시겠습니까?");
const QString kClosingBulk = QStringLiteral(
    "거래처 e메일로 전자세금계산서가 전송되었습니다.\r\n\r\n전자계산서 진행상태는 [전자세금계산서관리]에서 조회 가능합니다.\r\n\r\n"
    "지금 바로 조회 하시겠습니까?");

// A stand-in for the relay's list window, counting how often it was opened.
struct RelayListStandIn {
    int made = 0;
    winreg::ScopedFactory factory{QString::fromUtf8(winname::kTrusBillManage), [this](QWidget* parent) {
                                      ++made;
                                      auto* w = new QWidget(parent);
                                      w->setAttribute(Qt::WA_DontShowOnScreen);
                                      return w;
                                  }};
};

// The window with the paper print observed, not printed: the invoice and the
// print state each print was asked for ("code|index|copies|last|blank").
class ObservedTax : public taxinvoice::FrmSlip_tax {
public:
    QStringList prints;
    std::function<void()> onPrint;
    void PrintTax(int index) override
    {
        prints << QStringLiteral("%1|%2|%3|%4|%5").arg(TaxCode()).arg(index).arg(m_nFormCopies).arg(m_nLastCopy).arg(m_nBlankForm);
        if (onPrint) onPrint();
    }
};

} // namespace

class TrusBillIssueTest : public TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
        db.execText(QStringLiteral("UPDATE office SET compsn = '123-45-67891', ceoname = '홍길동', status = '도소매', "
                                   "item = '문구', addr1 = '서울 중구', addr2 = '1층', hpno = '02-123-4567', "
                                   "email = 'sell@example.kr' WHERE code = 1"));
        buyer(QStringLiteral("000011"), QStringLiteral("가나상사"), QStringLiteral("220-81-62517"));
        trusbill::setRelay(&relay);
    }
    void TearDown() override
    {
        trusbill::setRelay(nullptr);
        for (const QWidget* f : forms::loaded())
            if (forms::nameOf(f) == QString::fromUtf8(winname::kTrusBillManage)) forms::unload(const_cast<QWidget*>(f));
        today.reset();
        TaxTest::TearDown();
    }

    void buyer(const QString& code, const QString& name, const QString& compsn, const QString& email = QStringLiteral("buy@example.kr"),
               const QString& hpno = QStringLiteral("010-1234-5678"), const QString& ceo = QStringLiteral("김가나"))
    {
        db.execText(QStringLiteral("INSERT INTO customer (code, compname, compalias, compsn, ceoname, status, item, addr1, "
                                   "addr2, hpno, email, part) VALUES ('%1', '%2', '%2약칭', '%3', '%4', '제조', '종이', "
                                   "'부산', '2층', '%5', '%6', 2)")
                        .arg(code, name, compsn, ceo, hpno, email));
    }
    // A sales invoice of the buyer with lines dated "05-0n": supply 1000 x n, VAT 100 x n.
    void sale(const QString& code, const QString& date, const QString& ccode, int lines, int serial)
    {
        invoice(code, date, ccode, 0, 1, 1, serial, 1, serial);
        for (int i = 1; i <= lines; ++i)
            db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                                       "VALUES ('%1', %2, '05-0%2', '품목%2', %2, 1000, %3, %4)")
                            .arg(code, QString::number(i), QString::number(1000 * i), QString::number(100 * i)));
    }
    // Opens the window on the invoice, loaded from its list row.
    void openOn(const QString& code)
    {
        open();
        const int row = listCodes().indexOf(code) + 1;
        ASSERT_GT(row, 0);
        list().setActiveCell(1, row);
        ASSERT_TRUE(w->LoadTax(code));
    }
    QString etaxOf(const QString& code)
    {
        return value(QStringLiteral("SELECT CONCAT(etax, '|', etaxpubcode) FROM taxlist_m WHERE code = '%1'").arg(code));
    }
    QStringList boxTexts() const { return presenter().texts(); }

    std::unique_ptr<TodayOverride> today;
    RecordingRelay relay;
    RelayListStandIn relayList;
};

// ---- the single issue ---------------------------------------------------------------------

TEST_F(TrusBillIssueTest, AcceptedSingleIssueFillsTheRecordMarksTheInvoiceAndOffersTheList)
{
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 2, 1);
    db.execText(QStringLiteral("UPDATE taxlist_m SET recved = 0, bigo = '첫줄\n둘째줄' WHERE code = '240510070001'"));
    openOn(QStringLiteral("240510070001"));
    grid().setText(2, 2, QStringLiteral("2024-04-30"));   // a date the grid shows, not stored: the stored one goes
    presenter().answer({msg::vbYes, msg::vbNo, msg::vbYes});   // issue, no paper, open the list
    w->IssueETaxTrusBill();

    EXPECT_EQ(relay.calls, (QStringList{"login 1", "code 1234567891 88 00", "type 0 0", "purpose 1", "publish 2"}));
    ASSERT_EQ(relay.published.size(), 2);
    EXPECT_TRUE(relay.published[1].PubCode.isEmpty());
    const EBillRecord& r = relay.published[0];
    EXPECT_EQ(r.PubCode, QStringLiteral("LLVL021234567891trus012024052088120000000001"));
    EXPECT_EQ(r.IssueDate, QStringLiteral("20240510"));
    EXPECT_EQ(r.TypeCode, QStringLiteral("0101"));
    EXPECT_EQ(r.PurposeCode, QStringLiteral("02"));
    EXPECT_TRUE(r.SendSMS);
    EXPECT_EQ(r.Description, QStringLiteral("첫줄\r\n둘째줄"));
    const QStringList supplier{r.SuppRegNo, r.SuppName, r.SuppCeo, r.SuppBizType, r.SuppBizItem, r.SuppAddr,
                               r.SuppContact, r.SuppTel, r.SuppEmail, r.SuppSubNo};
    EXPECT_EQ(supplier, (QStringList{"1234567891", "본사", "홍길동", "도소매", "문구", "서울 중구 1층", "홍길동",
                                     "02-123-4567", "sell@example.kr", ""}));
    const QStringList buyerBlock{r.BuyRegNo, r.BuyName, r.BuyCeo, r.BuyBizType, r.BuyBizItem, r.BuyAddr,
                                 r.BuySubNo, r.BuyContact, r.BuyTel, r.BuyEmail};
    EXPECT_EQ(buyerBlock, (QStringList{"2208162517", "가나상사", "김가나", "제조", "종이", "부산 2층", "", "김가나",
                                       "010-1234-5678", "buy@example.kr"}));
    EXPECT_EQ(r.SupplyTotal, 3000);
    EXPECT_EQ(r.TaxTotal, 300);
    EXPECT_EQ(r.GrandTotal, 3300);
    EXPECT_EQ(r.LineDate[0], QStringLiteral("20240501"));
    EXPECT_EQ(r.LineDate[1], QStringLiteral("20240502"));
    EXPECT_EQ(r.LineName[1], QStringLiteral("품목2"));
    EXPECT_EQ(r.LineQty[1], 2);
    EXPECT_EQ(r.LinePrice[1], 1000);
    EXPECT_EQ(r.LineAmount[1], 2000);
    EXPECT_EQ(r.LineTax[1], 200);
    EXPECT_TRUE(r.LineName[2].isEmpty());

    EXPECT_EQ(etaxOf(QStringLiteral("240510070001")), QStringLiteral("-1|") + r.PubCode);
    EXPECT_EQ(list().text(6, 1), QStringLiteral("전자발행"));
    EXPECT_EQ(list().cellStyle(6, 1).backColor, RGBWin(255, 255, 255));
    // The questions: issue (Yes the default), paper (No the default), the list.
    EXPECT_EQ(boxTexts(), (QStringList{kAsk, kPaper, kClosingSingle}));
    EXPECT_EQ(presenter().boxes()[0].title, QStringLiteral("전자계산서"));
    EXPECT_EQ(presenter().boxes()[0].style & 0xF00, int(msg::vbDefaultButton1));
    EXPECT_EQ(presenter().boxes()[1].style & 0xF00, int(msg::vbDefaultButton2));
    EXPECT_EQ(presenter().boxes()[2].style & 0xF00, int(msg::vbDefaultButton2));
    EXPECT_EQ(relayList.made, 1);
    // A new invoice for the same buyer.
    EXPECT_TRUE(w->TaxCode().isEmpty());
    EXPECT_EQ(w->fbCust->code(), QStringLiteral("000011"));
}

TEST_F(TrusBillIssueTest, ChecksRefuseBeforeAnythingIsSentOrWritten)
{
    struct Case {
        const char* name;
        QString sql;          // run before the window opens
        bool sms = true;
        QList<int> answers;   // boxes answered in order
        QString message;      // the last box, or "" when it is the question answered No
    };
    const QString noSupplier = QStringLiteral("공급자의 사업자 등록번호가 입력되지 않았기 때문에\r\n\r\n전자계산서를 발행 할 수 없습니다.\r\n\r\n"
                                      "먼저 [기초등록-사용자정보 관리]에서 사업자등록번호를 입력 후 다시 시도바랍니다.");
    const QString badSupplier = QStringLiteral("공급자의 사업자등록번호(123-45-67890)가 올바른 형식이 아니기 때문에\r\n전자계산서를 발행 할 수 "
                                      "없습니다.\r\n\r\n먼저 [기초등록-사용자정보 관리]에서 사업자등록번호를 수정후 다시 시도바랍니다.");
    const QString badBuyer = QStringLiteral("공급받는자의 사업자등록번호(220-81-62518)가 올바른 형식이 아닙니다.\r\n그래도, 발행하시겠습니까?");
    const QList<Case> cases = {
        {"no supplier number", QStringLiteral("UPDATE office SET compsn = '' WHERE code = 1"), true, {}, noSupplier},
        {"bad supplier number", QStringLiteral("UPDATE office SET compsn = '123-45-67890' WHERE code = 1"), true, {}, badSupplier},
        {"no buyer number", QStringLiteral("UPDATE customer SET compsn = '' WHERE code = '000011'"), true, {},
         QStringLiteral("공급받는자의 사업자등록번호가 입력되어 있지 않아\r\n\r\n전자계산서를 발행할 수 없습니다.")},
        {"bad buyer number answered No", QStringLiteral("UPDATE customer SET compsn = '220-81-62518' WHERE code = '000011'"),
         true, {msg::vbNo}, badBuyer},
        {"no supplier mail", QStringLiteral("UPDATE office SET email = '' WHERE code = 1"), true, {},
         QStringLiteral("공급자의 이메일정보가 없습니다.")},
        {"no buyer mail", QStringLiteral("UPDATE customer SET email = '' WHERE code = '000011'"), true, {},
         QStringLiteral("공급받는자의 이메일정보가 없습니다.")},
        {"no buyer representative", QStringLiteral("UPDATE customer SET ceoname = '' WHERE code = '000011'"), true, {},
         QStringLiteral("공급받는자의 대표자명이 없습니다.")},
        {"SMS without a mobile", QStringLiteral("UPDATE customer SET hpno = '' WHERE code = '000011'"), true, {},
         QStringLiteral("공급받는자의 휴대폰번호가 입력되지 않았습니다.\r\n\r\n[가나상사약칭]의 핸드폰번호 입력 후 재전송 바랍니다")},
        {"the issue question answered No", QString(), true, {msg::vbNo}, kAsk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execText(QStringLiteral("DELETE FROM taxlist_m"));
        db.execText(QStringLiteral("DELETE FROM customer WHERE code = '000011'"));
        db.execText(QStringLiteral("UPDATE office SET compsn = '123-45-67891', email = 'sell@example.kr' WHERE code = 1"));
        buyer(QStringLiteral("000011"), QStringLiteral("가나상사"), QStringLiteral("220-81-62517"));
        sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, 1);
        if (!c.sql.isEmpty()) db.execText(c.sql);
        presenter().reset();
        relay.calls.clear();
        openOn(QStringLiteral("240510070001"));
        w->chkSMS->setChecked(c.sms);
        for (int a : c.answers) presenter().answer({a});
        w->IssueETaxTrusBill();
        EXPECT_EQ(presenter().last().text, c.message);
        EXPECT_TRUE(relay.calls.isEmpty()) << relay.calls.join(',').toStdString();
        EXPECT_EQ(etaxOf(QStringLiteral("240510070001")), QStringLiteral("0|"));
        EXPECT_EQ(w->TaxCode(), QStringLiteral("240510070001"));
    }
    // Nothing loaded; a purchase invoice.
    presenter().reset();
    w->LoadTax(QString());
    w->IssueETaxTrusBill();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("입력된 내용이 없습니다. 먼저 계산서 내역을 입력하세요.")});
    invoice(QStringLiteral("240511070001"), QStringLiteral("2024-05-11"), QStringLiteral("000011"), 1, 0);
    w->OptBMode[0]->click();
    ASSERT_TRUE(w->LoadTax(QStringLiteral("240511070001")));
    w->IssueETaxTrusBill();
    EXPECT_EQ(presenter().last().text, QStringLiteral("매입계산서는 전자세금계산서를 발행할 수 없습니다."));
    EXPECT_TRUE(relay.calls.isEmpty());
}

TEST_F(TrusBillIssueTest, ABuyerNumberConfirmedWithYesAndSmsOffWithoutAMobileGoOn)
{
    db.execText(QStringLiteral("UPDATE customer SET compsn = '800101-1234560', hpno = '' WHERE code = '000011'"));
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, 1);
    db.execText(QStringLiteral("UPDATE taxlist_d SET tax = 0"));
    openOn(QStringLiteral("240510070001"));
    w->chkSMS->setChecked(false);
    presenter().answer({msg::vbYes, msg::vbYes});   // the buyer's number, the issue
    w->IssueETaxTrusBill();
    ASSERT_EQ(relay.published.size(), 2);
    EXPECT_EQ(relay.published[0].BuyRegNo, QStringLiteral("8001011234560"));
    EXPECT_FALSE(relay.published[0].SendSMS);
    EXPECT_EQ(relay.published[0].TypeCode, QStringLiteral("0301"));   // no VAT
    EXPECT_TRUE(relay.calls.contains(QStringLiteral("type 1 0")));
    EXPECT_TRUE(relay.calls.contains(QStringLiteral("purpose 0")));   // receipt
}

TEST_F(TrusBillIssueTest, TheSubPlaceNumberIsAskedOnlyWhenTicked)
{
    struct Case {
        std::optional<QString> answer;
        bool issued;
    };
    const QList<Case> cases = {{QStringLiteral("123"), false}, {QStringLiteral("0001"), true}, {QStringLiteral("12345"), false},
                               {std::nullopt, false}, {QStringLiteral("ab 1"), true}};
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, 1);
    openOn(QStringLiteral("240510070001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        presenter().reset();
        relay.published.clear();
        relay.publishAccepted = false;   // nothing is marked: the same invoice serves every case
        w->chkTaxRegID->setChecked(true);
        presenter().answerPrompt(c.answer);
        presenter().answer({msg::vbYes});
        w->IssueETaxTrusBill();
        ASSERT_GE(presenter().count(), 2);
        EXPECT_EQ(presenter().shown()[0].kind, testsupport::Shown::Prompt);
        EXPECT_EQ(presenter().shown()[0].text, QStringLiteral("종사업장 번호 4자리를 입력하세요"));
        if (c.issued) {
            ASSERT_EQ(relay.published.size(), 2);
            EXPECT_EQ(relay.published[0].BuySubNo, *c.answer);
        } else {
            EXPECT_TRUE(relay.published.isEmpty());
            EXPECT_EQ(presenter().last().text, QStringLiteral("종사업장 내역이 없으면 체크박스를 해제하시고 다시 처리해주세요!"));
        }
    }
    presenter().reset();
    w->chkTaxRegID->setChecked(false);
    presenter().answer({msg::vbYes});
    w->IssueETaxTrusBill();
    EXPECT_EQ(presenter().shown()[0].kind, testsupport::Shown::Box);
    EXPECT_TRUE(relay.published[0].BuySubNo.isEmpty());
}

TEST_F(TrusBillIssueTest, ARefusedLoginOrPublicationOrALongIdWritesNothing)
{
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, 1);
    openOn(QStringLiteral("240510070001"));

    relay.loginAccepted = false;
    presenter().answer({msg::vbYes});
    w->IssueETaxTrusBill();
    EXPECT_EQ(boxTexts(), QStringList{kAsk});
    EXPECT_EQ(relay.calls, QStringList{"login 1"});

    relay.loginAccepted = true;
    relay.publishAccepted = false;
    presenter().reset();
    presenter().answer({msg::vbYes});
    w->IssueETaxTrusBill();
    EXPECT_EQ(boxTexts(), (QStringList{kAsk, kWarn}));
    EXPECT_EQ(presenter().last().style & 0xF0, int(msg::vbExclamation));

    // A relay ID of 13 characters makes a code of 51.
    relay.userId = QStringLiteral("abcdefghijklm");
    relay.calls.clear();
    presenter().reset();
    presenter().answer({msg::vbYes});
    w->IssueETaxTrusBill();
    EXPECT_EQ(presenter().last().text, QStringLiteral("발행코드가 50자를 넘어 발행할 수 없습니다. (트러스빌 아이디 최대 12자)"));
    EXPECT_FALSE(relay.calls.join(',').contains(QStringLiteral("publish")));

    EXPECT_EQ(etaxOf(QStringLiteral("240510070001")), QStringLiteral("0|"));
    EXPECT_EQ(list().text(6, 1), QString());
    EXPECT_EQ(w->TaxCode(), QStringLiteral("240510070001"));
}

TEST_F(TrusBillIssueTest, AMarkThatDoesNotStickIsToldWithItsCode)
{
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, 1);
    openOn(QStringLiteral("240510070001"));
    // Another workstation deletes the invoice while the relay issues it.
    relay.onPublish = [this] { db.execText(QStringLiteral("DELETE FROM taxlist_m WHERE code = '240510070001'")); };
    presenter().answer({msg::vbYes});
    w->IssueETaxTrusBill();
    const QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[1], QStringLiteral("전자발행은 되었으나 다음 계산서에 발행표시를 저장하지 못했습니다.\r\n\r\n240510070001 : ")
                            + relay.published[0].PubCode);
    EXPECT_EQ(texts[2], kPaper);
    EXPECT_EQ(list().text(6, 1), QString());
}

// An issue that went through, then the server lost as the paper copy is
// asked for: the copy's read tells the loss once, with its cause; the new
// invoice's numbers, which the same loss leaves unread, tell it no second
// time; the issue stands, told as done.
TEST_F(TrusBillIssueTest, AServerLostAfterTheIssueIsToldOnce)
{
    testsupport::PrinterStandIn printers;
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, 1);
    openOn(QStringLiteral("240510070001"));
    testsupport::LoopbackProxy proxy(testsupport::TestDb::socket());
    ASSERT_TRUE(proxy.ok());
    DBClose();
    ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
    presenter().onBox = [&](const msg::BoxRequest& req) {
        if (req.text != kPaper) return;
        proxy.refuseConnections(true);
        proxy.closeConnections();
    };
    presenter().answer({msg::vbYes, msg::vbYes, msg::vbNo});   // issue, the paper copy, not the list
    w->IssueETaxTrusBill();
    presenter().onBox = nullptr;
    proxy.refuseConnections(false);

    EXPECT_EQ(boxTexts(), (QStringList{kAsk, kPaper, testsupport::noServerCause() + QStringLiteral("\r\n\r\n저장된 자료를 읽지 못해 인쇄하지 않았습니다."),
                                       kClosingSingle}));
    EXPECT_EQ(etaxOf(QStringLiteral("240510070001")), QStringLiteral("-1|") + relay.published[0].PubCode);
}

// ---- the bulk issue ---------------------------------------------------------------------------

TEST_F(TrusBillIssueTest, BulkIssueSendsTheSelectedInvoicesInOneRequestInListOrder)
{
    for (int i = 1; i <= 3; ++i)
        sale((QStringLiteral("24051%1").arg(i) + QStringLiteral("070001")), QStringLiteral("2024-05-1%1").arg(i), QStringLiteral("000011"), i + 1, i);
    open();
    list().clearSelection();
    list().setRowSelected(1, true);
    list().setRowSelected(3, true);
    w->chkTaxRegID->setChecked(true);   // never asked in a bulk run
    presenter().answer({msg::vbYes, msg::vbNo, msg::vbNo});
    w->IssueETaxTrusBillBulk();

    EXPECT_EQ(relay.calls.first(), QStringLiteral("login 1"));
    ASSERT_EQ(relay.published.size(), 3) << boxTexts().join('|').toStdString();
    EXPECT_EQ(relay.published[0].IssueDate, QStringLiteral("20240511"));
    EXPECT_EQ(relay.published[1].IssueDate, QStringLiteral("20240513"));
    EXPECT_TRUE(relay.published[0].PubCode.endsWith(QStringLiteral("0001")));
    EXPECT_TRUE(relay.published[1].PubCode.endsWith(QStringLiteral("0002")));
    // A bulk invoice goes with all its lines (four here).
    EXPECT_EQ(relay.published[1].LineName[3], QStringLiteral("품목4"));
    EXPECT_TRUE(relay.published[1].BuySubNo.isEmpty());
    EXPECT_TRUE(relay.published[2].PubCode.isEmpty());
    EXPECT_EQ(etaxOf(QStringLiteral("240511070001")), QStringLiteral("-1|") + relay.published[0].PubCode);
    EXPECT_EQ(etaxOf(QStringLiteral("240512070001")), QStringLiteral("0|"));
    EXPECT_EQ(etaxOf(QStringLiteral("240513070001")), QStringLiteral("-1|") + relay.published[1].PubCode);
    EXPECT_EQ(list().text(6, 1), QStringLiteral("전자발행"));
    EXPECT_EQ(list().text(6, 2), QString());
    EXPECT_EQ(list().text(6, 3), QStringLiteral("전자발행"));
    EXPECT_EQ(boxTexts(), (QStringList{kAsk, kPaper, kClosingBulk}));
    EXPECT_EQ(presenter().count(), 3);   // no prompt
}

TEST_F(TrusBillIssueTest, ARefusalInTheBulkRunEndsItWithNothingSentOrWritten)
{
    struct Case {
        const char* name;
        QString sql;               // run before the window opens
        bool deleteSecond = false; // the second invoice deleted after the listing
        QString message;
        QString loaded;            // the invoice the window keeps
    };
    const QString future = QStringLiteral("국세청 신고 전자발행은 부가세법 규정에      \r\n\r\n의거 발행일자 변경이 불가능합니다.\r\n\r\n"
                                          "※ 작성일자는 발행일자(오늘) 이후일 수 없습니다.    ");
    const QList<Case> cases = {
        {"the third of five lacks the buyer's mail", QStringLiteral("UPDATE taxlist_m SET ccode = '000012' WHERE taxsn = 3"),
         false, QStringLiteral("공급받는자의 이메일정보가 없습니다."), QStringLiteral("240513070001")},
        {"an invoice already issued through the relay", QStringLiteral("UPDATE taxlist_m SET etax = -1 WHERE taxsn = 4"),
         false, QStringLiteral("이미 전자발행된 계산서 입니다."), QStringLiteral("240513070001")},
        // Listed last (by date), it is checked after its loading as the loaded one is.
        {"an invoice dated after today", QStringLiteral("UPDATE taxlist_m SET issuedate = '2024-05-25' WHERE taxsn = 2"),
         false, future, QStringLiteral("240512070001")},
        {"a listed invoice deleted meanwhile", QString(), true,
         QStringLiteral("입력된 내용이 없습니다. 먼저 계산서 내역을 입력하세요."), QString()},
    };
    buyer(QStringLiteral("000012"), QStringLiteral("메일없음"), QStringLiteral("220-81-62517"), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execText(QStringLiteral("DELETE FROM taxlist_m"));
        for (int i = 1; i <= 5; ++i)
            sale((QStringLiteral("24051%1").arg(i) + QStringLiteral("070001")), QStringLiteral("2024-05-1%1").arg(i), QStringLiteral("000011"), 1, i);
        if (!c.sql.isEmpty()) db.execText(c.sql);
        presenter().reset();
        relay.calls.clear();
        open();
        // The list's period reaches the end of the month.
        w->htDate->SetText2(QStringLiteral("2024-05-31"));
        w->Refresh_Sheet(QString());
        ASSERT_EQ(list().maxRows(), 6);
        list().clearSelection();
        for (int r = 1; r <= 6; ++r) list().setRowSelected(r, true);   // the total row too: no invoice, passed over
        if (c.deleteSecond) db.execText(QStringLiteral("DELETE FROM taxlist_m WHERE taxsn = 2"));
        presenter().answer({msg::vbYes});
        w->IssueETaxTrusBillBulk();
        EXPECT_EQ(presenter().last().text, c.message);
        if (c.deleteSecond)
            EXPECT_EQ(presenter().texts().value(1), QStringLiteral("계산서 자료를 찾을 수 없습니다.(코드:240512070001)"));
        EXPECT_FALSE(relay.calls.join(',').contains(QStringLiteral("publish")));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM taxlist_m WHERE etaxpubcode <> ''")), QStringLiteral("0"));
        EXPECT_EQ(w->TaxCode(), c.loaded);
    }
}

// Another workstation issues an invoice through the relay after this
// window's list read it unissued, and the window loads it from its row,
// still unmarked: the invoice as stored carries the mark, so neither the
// invoice shown nor a bulk run sends it again, and the other workstation's
// issue code stays.
TEST_F(TrusBillIssueTest, AnInvoiceIssuedElsewhereAfterTheListReadItIsNotIssuedAgain)
{
    const QString issued = QStringLiteral("240511070001"), other = QStringLiteral("240510070001");
    const QString refusal = QStringLiteral("이미 전자발행된 계산서 입니다.");
    const struct {
        const char* name;
        bool bulk;   // both invoices selected in the list, else the one shown
    } cases[] = {
        {"the invoice shown", false},
        // Listed second, after an invoice the run has already loaded.
        {"a bulk run", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execText(QStringLiteral("DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
        sale(other, QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, 1);
        sale(issued, QStringLiteral("2024-05-11"), QStringLiteral("000011"), 1, 2);
        relay = RecordingRelay();
        open();
        ASSERT_EQ(listCodes(), (QStringList{other, issued}));
        // The other workstation's relay issue: its mark and issue code, a new revision.
        db.execText(QStringLiteral("UPDATE taxlist_m SET etax = -1, etaxpubcode = 'P-OTHER', rev = rev + 1 WHERE code = '%1'").arg(issued));
        list().setActiveCell(1, 2);
        if (!c.bulk) ASSERT_TRUE(w->LoadTax(issued));
        ASSERT_EQ(list().text(6, 2), QString());
        presenter().reset();
        list().clearSelection();
        if (c.bulk) {
            list().setRowSelected(1, true);
            list().setRowSelected(2, true);
        }
        w->btnPrint[2]->click();
        QApplication::processEvents();
        EXPECT_EQ(boxTexts(), (QStringList{kAsk, refusal})) << boxTexts().join('|').toStdString();
        EXPECT_FALSE(relay.calls.join(',').contains(QStringLiteral("publish"))) << relay.calls.join(',').toStdString();
        EXPECT_TRUE(relay.published.isEmpty());
        EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', code, etax, etaxpubcode, rev) ORDER BY code) FROM taxlist_m")),
                  other + QStringLiteral("|0||0,") + issued + QStringLiteral("|-1|P-OTHER|1"));
        // The refused invoice stays loaded, as stored.
        EXPECT_EQ(w->TaxCode(), issued);
        EXPECT_EQ(w->document().revision(), 1);
    }
}

// Two list rows of one code: the invoice the list read was deleted by another
// user and this window made a new one, which took its code. The new one's
// relay issue marks its own row (its identity), not the first row of the
// code, and F7 on that row again is refused.
TEST_F(TrusBillIssueTest, TheMarkGoesOnTheRowOfTheInvoiceIssuedWhereTwoRowsHoldItsCode)
{
    const QString code = QStringLiteral("240520070001");
    sale(code, QStringLiteral("2024-05-20"), QStringLiteral("000011"), 1, 1);
    open();
    pickCustomer(QStringLiteral("000011"), QStringLiteral("가나상사"));
    ASSERT_EQ(listCodes(), QStringList{code});
    db.execText(QStringLiteral("DELETE FROM taxlist_d WHERE code = '%1'; DELETE FROM taxlist_m WHERE code = '%1'").arg(code));
    // The new invoice, made by its first line, takes the code again.
    nextProduct(QStringLiteral("000010"), QStringLiteral("사과"), QString(), QStringLiteral("1000"));
    typeAt(3, 1, QStringLiteral("사과"));
    ASSERT_EQ(w->TaxCode(), code);
    ASSERT_EQ(listCodes(), (QStringList{code, code}));
    ASSERT_NE(w->listedIdent(1), w->listedIdent(2));
    ASSERT_EQ(w->listedIdent(2), w->document().identity());

    presenter().reset();
    list().clearSelection();
    w->btnPrint[2]->click();   // issue, no paper, not the relay's list
    ASSERT_EQ(relay.published.size(), 2) << boxTexts().join('|').toStdString();
    EXPECT_EQ(boxTexts(), (QStringList{kAsk, kPaper, kClosingSingle}));
    EXPECT_EQ(etaxOf(code), QStringLiteral("-1|") + relay.published[0].PubCode);
    EXPECT_EQ(list().text(6, 1), QString());
    EXPECT_EQ(list().text(6, 2), QStringLiteral("전자발행"));

    // F7 on the issued invoice's row again: nothing more goes to the relay.
    list().setActiveCell(1, 2);
    ASSERT_TRUE(w->LoadTax(code));
    presenter().reset();
    relay.calls.clear();
    list().clearSelection();
    w->btnPrint[2]->click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("이미 전자발행된 계산서 입니다.")});
    EXPECT_TRUE(relay.calls.isEmpty()) << relay.calls.join(',').toStdString();
    EXPECT_EQ(etaxOf(code), QStringLiteral("-1|") + relay.published[0].PubCode);
}

TEST_F(TrusBillIssueTest, PaperCopiesAreTheSuppliersCopyOfEachIssuedInvoiceInListOrder)
{
    for (int i = 1; i <= 3; ++i)
        sale(QStringLiteral("24051%1").arg(i) + QStringLiteral("070001"), QStringLiteral("2024-05-1%1").arg(i),
             QStringLiteral("000011"), 1, i);
    auto* o = new ObservedTax;
    w.reset(o);
    showActive(o);
    list().clearSelection();
    list().setRowSelected(1, true);
    list().setRowSelected(3, true);
    // The stationery setting is read again for every invoice.
    o->onPrint = [] {
        settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("세금계산서_전자발행종이양식지"),
                              QStringLiteral("1"));
    };
    presenter().answer({msg::vbYes, msg::vbYes, msg::vbNo});
    o->IssueETaxTrusBillBulk();
    EXPECT_EQ(o->prints, (QStringList{"240511070001|0|1|0|1", "240513070001|0|1|0|0"}));
    EXPECT_EQ(boxTexts(), (QStringList{kAsk, kPaper, kClosingBulk}));
    EXPECT_TRUE(o->TaxCode().isEmpty());   // then a new invoice

    // The single issue: one copy, then the new invoice.
    sale(QStringLiteral("240515070001"), QStringLiteral("2024-05-15"), QStringLiteral("000011"), 1, 5);
    o->Refresh_Sheet(QString());
    ASSERT_TRUE(o->LoadTax(QStringLiteral("240515070001")));
    o->prints.clear();
    presenter().reset();
    presenter().answer({msg::vbYes, msg::vbYes, msg::vbNo});
    o->IssueETaxTrusBill();
    EXPECT_EQ(o->prints, QStringList{"240515070001|0|1|0|0"});
}

TEST_F(TrusBillIssueTest, TheRelayButtonChecksTheInvoiceShownThenIssuesItOrTheSelection)
{
    const QString future = QStringLiteral("국세청 신고 전자발행은 부가세법 규정에      \r\n\r\n의거 발행일자 변경이 불가능합니다.\r\n\r\n"
                                          "※ 작성일자는 발행일자(오늘) 이후일 수 없습니다.    ");
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 3, 1);
    sale(QStringLiteral("240511070001"), QStringLiteral("2024-05-11"), QStringLiteral("000011"), 4, 2);
    db.execText(QStringLiteral("UPDATE taxlist_d SET dealdate = '' WHERE code = '240510070001' AND seq IN (1, 3)"));
    openOn(QStringLiteral("240511070001"));
    list().clearSelection();
    // A fourth line.
    w->btnPrint[2]->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("3건 초과인 경우 전자세금계산서를 발행할 수 없습니다."));
    // A date after today (the box as typed); the focus goes to the date box.
    ASSERT_TRUE(w->LoadTax(QStringLiteral("240510070001")));
    w->hdField0->SetText(QStringLiteral("2024-05-21"));
    QTest::keyClick(w.get(), Qt::Key_F7);
    EXPECT_EQ(presenter().last().text, future);
    EXPECT_TRUE(w->hdField0->hasFocus() || w->hdField0->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(relay.calls.isEmpty());
    // Today is accepted; the empty line dates are filled in the grid only.
    // The date box, which has the focus, is left first: the invoice is
    // stored with the date typed before it is issued.
    w->hdField0->SetText(QStringLiteral("2024-05-20"));
    presenter().reset();
    presenter().answer({msg::vbNo});
    w->btnPrint[2]->click();
    EXPECT_EQ(boxTexts(), QStringList{kAsk});
    EXPECT_EQ(value(QStringLiteral("SELECT issuedate FROM taxlist_m WHERE code = '240510070001'")), QStringLiteral("2024-05-20"));
    EXPECT_EQ(grid().text(2, 1), QStringLiteral("05-20"));
    EXPECT_EQ(grid().text(2, 2), QStringLiteral("05-02"));
    EXPECT_EQ(grid().text(2, 3), QStringLiteral("05-02"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(dealdate ORDER BY seq) FROM taxlist_d WHERE code = '240510070001'")),
              QStringLiteral(",05-02,"));
    // The list's active row issued through the relay (the list in date order:
    // 240511070001 of the 11th, then 240510070001 now of the 20th).
    db.execText(QStringLiteral("UPDATE taxlist_m SET etax = -1 WHERE code = '240510070001'"));
    w->Refresh_Sheet(QString());
    ASSERT_EQ(listCodes(), (QStringList{QStringLiteral("240511070001"), QStringLiteral("240510070001")}));
    list().setActiveCell(1, 2);
    w->btnPrint[2]->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("이미 전자발행된 계산서 입니다."));
    // A selected row makes a bulk run (its closing question), none the single issue.
    db.execText(QStringLiteral("UPDATE taxlist_m SET etax = 0"));
    db.execText(QStringLiteral("DELETE FROM taxlist_d WHERE code = '240511070001' AND seq = 4"));
    w->Refresh_Sheet(QString());
    list().clearSelection();
    list().setRowSelected(1, true);
    list().setActiveCell(1, 1);
    presenter().reset();
    presenter().answer({msg::vbYes, msg::vbNo, msg::vbNo});
    w->btnPrint[2]->click();
    EXPECT_EQ(presenter().last().text, kClosingBulk);
    EXPECT_EQ(relay.published.size(), 2);
    EXPECT_EQ(relay.published[0].IssueDate, QStringLiteral("20240511"));
}

// F7 and the relay button end the edit the user is in before the invoice is
// issued as stored: an amount whose cell editor is still open and an issue
// date whose box is not yet left are stored through their own saves and
// reach the relay, and nothing is written into the new invoice the window starts.
TEST_F(TrusBillIssueTest, TheRelayIssueEndsTheEditFirstAndIssuesWhatWasTyped)
{
    const struct {
        const char* name;
        std::function<void(FrmSlip_tax&)> type;   // leaves the edit open
        const char* stored;                       // issue date | line 2's amount
        const char* issued;                       // issue date | line 2's amount | supply total
    } edits[] = {
        {"an amount in the cell's open editor",
         [](FrmSlip_tax& w) { ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spDetl, 7, 2, QStringLiteral("4321"))); },
         "2024-05-10|4321", "20240510|4321|5321"},
        {"an issue date in its box not yet left",
         [](FrmSlip_tax& w) {
             w.hdField0->box()->setFocus();
             QApplication::processEvents();
             w.hdField0->SetText(QStringLiteral("2024-05-15"));
         },
         "2024-05-15|2000", "20240515|2000|3000"},
    };
    for (const auto& how : testsupport::kKeyAndButton) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(how.name) + " / " + e.name);
            db.execText(QStringLiteral("DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
            sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 2, 1);
            openOn(QStringLiteral("240510070001"));
            list().clearSelection();   // the invoice shown, no bulk run
            ASSERT_NO_FATAL_FAILURE(e.type(*w));
            relay.calls.clear();
            relay.published.clear();
            presenter().reset();
            presenter().answer({msg::vbYes, msg::vbNo, msg::vbNo});   // issue, no paper, not the list
            testsupport::pressCommand(how, Qt::Key_F7, w->btnPrint[2]);
            QApplication::processEvents();
            EXPECT_EQ(boxTexts(), (QStringList{kAsk, kPaper, kClosingSingle}));
            ASSERT_EQ(relay.published.size(), 2);
            const EBillRecord& r = relay.published[0];
            EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(r.IssueDate).arg(r.LineAmount[1]).arg(r.SupplyTotal), QString::fromUtf8(e.issued));
            EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(m.issuedate, '|', CAST(d.amount AS SIGNED)) FROM taxlist_m m "
                                           "JOIN taxlist_d d ON d.code = m.code AND d.seq = 2")),
                      QString::fromUtf8(e.stored));
            EXPECT_EQ(etaxOf(QStringLiteral("240510070001")), QStringLiteral("-1|") + r.PubCode);
            // The invoice of its two lines alone: nothing in a new invoice.
            EXPECT_EQ(value(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM taxlist_m), '/', (SELECT COUNT(*) FROM taxlist_d))")),
                      QStringLiteral("1/2"));
            EXPECT_TRUE(w->TaxCode().isEmpty());
        }
    }
}

// ---- through the relay module and the relay simulator ---------------------------------------------

class TrusBillRelayIssueTest : public TrusBillIssueTest {
protected:
    void SetUp() override
    {
        TrusBillIssueTest::SetUp();
        modTrusBill::ResetForTests();
        sim = std::make_unique<testsupport::RelaySimulator>();
        sim->addUser(QStringLiteral("trus01"), QStringLiteral("pw1"));
        etax::RegisterETaxWindows();   // the relay module behind the seam, the relay's windows
        modTrusBill::g_sTrusUserID = QStringLiteral("trus01");
        modTrusBill::g_sTrusPwd = QStringLiteral("pw1");
    }
    void TearDown() override
    {
        TrusBillIssueTest::TearDown();
        for (const QString& name : winreg::registeredNames())
            if (name.startsWith(QStringLiteral("FrmETax")) || name.startsWith(QStringLiteral("FrmTrusBill")))
                winreg::unregisterFactory(name);
        modTrusBill::ResetForTests();
        sim.reset();
    }
    std::unique_ptr<testsupport::RelaySimulator> sim;
};

TEST_F(TrusBillRelayIssueTest, ASingleIssueReachesTheRelayAndItsListShowsIt)
{
    const NowOverride now(QDateTime(QDate(2024, 5, 20), QTime(13, 4, 5)));
    sale(QStringLiteral("240510070001"), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 2, 1);
    openOn(QStringLiteral("240510070001"));
    presenter().answer({msg::vbYes, msg::vbNo, msg::vbYes});
    w->IssueETaxTrusBill();

    const QString code = QStringLiteral("LLVL021234567891trus012024052088130405000001");
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Publish", "Close"}));
    EXPECT_EQ(sim->callsOf(QStringLiteral("Login")).value(0).args.value(2), QStringLiteral("1"));
    EXPECT_EQ(etaxOf(QStringLiteral("240510070001")), QStringLiteral("-1|") + code);
    EXPECT_EQ(sim->docs().value(code).coname, QStringLiteral("가나상사"));
    EXPECT_EQ(sim->docs().value(code).supprice, QStringLiteral("3000"));
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();

    // "지금 바로 조회": the relay's list, queried, shows it not yet seen and not yet sent.
    QWidget* manage = forms::find(QString::fromUtf8(winname::kTrusBillManage));
    ASSERT_NE(manage, nullptr);
    manage->findChild<QPushButton*>(QStringLiteral("btnQuery"))->click();
    const auto* grid = manage->findChild<spread::SpreadView*>(QStringLiteral("spList"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->spread().maxRows(), 2);
    EXPECT_EQ(grid->spread().text(4, 1), QStringLiteral("가나상사"));
    EXPECT_EQ(grid->spread().text(10, 1), QStringLiteral("미확인"));
    EXPECT_EQ(grid->spread().text(13, 1), QStringLiteral("미전송"));
}

TEST_F(TrusBillRelayIssueTest, NinetyNineInvoicesGoInOneRequestNumberedInListOrderAndAHundredAreRefused)
{
    const NowOverride now(QDateTime(QDate(2024, 5, 20), QTime(13, 4, 5)));
    for (int i = 1; i <= 100; ++i)
        sale(QStringLiteral("2405100%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("2024-05-10"), QStringLiteral("000011"), 1, i);
    open();
    ASSERT_EQ(list().maxRows(), 101);
    list().clearSelection();
    for (int r = 1; r <= 100; ++r) list().setRowSelected(r, true);
    list().setActiveCell(1, 100);
    w->btnPrint[2]->click();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("대량발송은 99건까지 가능합니다.")});
    EXPECT_TRUE(sim->calls().isEmpty());

    list().setRowSelected(100, false);
    presenter().reset();
    presenter().answer({msg::vbYes, msg::vbNo, msg::vbNo});
    w->btnPrint[2]->click();
    ASSERT_EQ(sim->callsOf(QStringLiteral("Publish")).size(), 1);
    EXPECT_EQ(sim->ops(), (QStringList{"new", "Login", "Publish", "Close"}));
    EXPECT_EQ(sim->docs().size(), 99);
    QStringList expected, stored;
    for (int r = 1; r <= 99; ++r) {
        const QString code = list().text(7, r);
        expected << code + QStringLiteral("|LLVL021234567891trus012024052088130405") + QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0'));
        stored << code + QLatin1Char('|')
                      + value(QStringLiteral("SELECT etaxpubcode FROM taxlist_m WHERE code = '%1' AND etax = -1").arg(code));
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(list().text(6, 99), QStringLiteral("전자발행"));
    EXPECT_EQ(list().text(6, 100), QString());
    EXPECT_EQ(boxTexts(), (QStringList{kAsk, kPaper, kClosingBulk}));
    EXPECT_TRUE(sim->violations().isEmpty()) << sim->violations().join('\n').toStdString();
}
