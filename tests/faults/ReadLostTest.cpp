// What a command of a document window reads before it acts — what leaves the
// program for a document (a paper, an e-issue) read as stored, the office and
// the parties beside it, the numbers, marks and prices it goes by — meets a
// connection that is lost and cannot be made again (the program reaches its
// server through a proxy, whose address then refuses connections as a
// server's that has gone): the program goes on, the
// user is told once what could not be done, with the cause; nothing goes out
// and nothing is written. Once the server is back, the same command does its
// work.
#include "taxinvoice/TaxFixture.h"

#include "BeforeEachStatement.h"
#include "ETaxDBStandIn.h"
#include "LoopbackProxy.h"
#include "NoServer.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "RecordingRelay.h"
#include "ServiceFixtures.h"
#include "TaxWindowStandIn.h"

#include "core/ETaxDB.h"
#include "core/db/RowWrite.h"
#include "core/db/cMySQL.h"
#include "core/settings/ConfigKeys.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/WindowNames.h"
#include "documents/StoredDocument.h"
#include "estimates/FrmSlip_esti.h"
#include "statements/FrmSaleToTax.h"
#include "statements/FrmSlip_sale.h"

#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

using testsupport::presenter;
using testsupport::TaxWindowStandIn;

namespace {

// Decodes the literal as UTF-8, so the Korean texts and SQL below reach the server and the
// comparisons as the same characters they have in the source.
QString u(const char* s) { return QString::fromUtf8(s); }

// store() gives the invoice, the statement and the estimate this one code, so show() can load any
// of them by it. The next free invoice code is then 240518070002, which the conversion case
// expects.
const QString kCode = QStringLiteral("240518070001");
// Must stay equal to the compsn that store() writes into the office row: SetUp() verifies this
// number and store() enrols it as the mail service's member.
const QString kSupplier = QStringLiteral("220-81-62517");
// How a connection is told that found no server at the program's address:
// the client library's words, then the program's; and the query layer's own
// box for the same, when no command tells it.
const QString kNoServer = testsupport::noServerCause();
const QString kNoServerBox = testsupport::noServerBox();

// Gives the fixture a public way to call addVerified(), so that the supplier counts as verified
// without a real lookup.
struct VerifiedDB : ETaxDB {
    void verify(const QString& n) { addVerified(n); }
};

// Picks the window that show() opens. Invoice and PurchaseEntry share the invoice window: the
// first loads a stored invoice, the second starts a new one that has no code yet.
enum class Shown { Invoice, PurchaseEntry, Statement, Estimate };

// Keeps two ways to the database apart. The program's connection runs through the proxy and can be
// cut; db goes on working while the proxy refuses, because the cases use it to kill the program's
// connection and to look at the rows afterwards.
class ReadLost : public taxtest::TaxTest {
protected:
    // The base goes first, since the test database it prepares gives db.name(). The program's
    // connection is then closed and made again at the proxy's address; without that step refusing
    // connections at the proxy would change nothing for the program.
    void SetUp() override
    {
        TaxTest::SetUp();
        ASSERT_TRUE(proxy.ok());
        // The program's connection goes through the proxy.
        DBClose();
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
        // Pins the day to two days after the stored documents' date, so nothing that depends on
        // today changes from run to run.
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
        svc.configure();
        service.verify(kSupplier);
        trusbill::setRelay(&relay);
    }
    // Takes things down while what they lean on is still there: the relay pointer first, because
    // it points at a member of this fixture, then the windows, then the fixed date, and the base
    // with its database last.
    void TearDown() override
    {
        trusbill::setRelay(nullptr);
        conversion.reset();
        sale.reset();
        esti.reset();
        // A tax window opened by name is held by the form registry and not by a pointer of this
        // fixture, so it has to be unloaded by its name.
        forms::unload(QString::fromUtf8(winname::kTax));
        today.reset();
        TaxTest::TearDown();
    }

    // The documents every case starts from: invoice, statement and estimate
    // of one code, a product with a buying price, a member of the mail
    // service with ten issues.
    void store()
    {
        // Runs once for each case in the loops, so it deletes before it inserts. The values are
        // chosen to be told apart later: taxsn 1 makes the next invoice number 2, and a buying
        // price of 700 against a sale price of 1000 shows which one a line took. The office and
        // customer rows are only updated, so they must exist already.
        db.execText(u("DELETE FROM taxlist_m; DELETE FROM taxlist_d; DELETE FROM sale_m; DELETE FROM sale_d;"
                      "DELETE FROM estimate_m; DELETE FROM estimate_d; DELETE FROM product_d; DELETE FROM product_m;"
                      "UPDATE office SET compsn = '220-81-62517', email = 'office@corp.example' WHERE code = 1;"
                      "UPDATE customer SET compsn = '104-81-35120', email = 'buyer@corp.example', ceoname = '김대표', "
                      "hpno = '010-1234-5678' WHERE code = '000001';"
                      "INSERT INTO taxlist_m (code, taxsn, ocode, part, ccode, issuedate) "
                      "VALUES ('240518070001', 1, 1, 1, '000001', '2024-05-18');"
                      "INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                      "VALUES ('240518070001', 1, '05-18', '볼트', 1, 1000, 1000, 100);"
                      "INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240518070001', 1, '000001', '2024-05-18');"
                      "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) "
                      "VALUES ('240518070001', 1, '볼트', 1, 1000, 1000, 100);"
                      "INSERT INTO estimate_m (code, ocode, ccode, estidate, amount) VALUES ('240518070001', 1, '000001', '2024-05-18', 1000);"
                      "INSERT INTO estimate_d (mcode, seq, pname, qnt, price, amount) VALUES ('240518070001', 1, '볼트', 1, 1000, 1000);"
                      "INSERT INTO product_m (code, name) VALUES ('000010', '사과');"
                      "INSERT INTO product_d (pcode, ocode, buyprice, saleprice) VALUES ('000010', 1, 700, 1000)"));
        // The member is deleted and added anew so that exactly one bill_velan row remains:
        // stored() reads leftpoint in a subquery that may return one row only. It also undoes the
        // issue a mail case has spent.
        svc.root().exec("DELETE FROM bill_publish; DELETE FROM bill_velan");
        svc.addMember(kSupplier, QStringLiteral("pw"), 10);
        // Switches the estimate's barcodes off again, because the barcode case turns them on and
        // the setting would otherwise reach the cases after it.
        cfg::Save(QString::fromUtf8(cfg::kEstiBarcode), QString());
        // The relay cases look for "publish 2" anywhere in the calls, so an entry left by an
        // earlier case would satisfy them.
        relay.calls.clear();
        relay.published.clear();
        TaxWindowStandIn::calls.clear();
    }
    // The server there, no window open, the documents as store() makes them.
    void freshStart()
    {
        // Comes first, so that the windows are closed and the rows made again with the server
        // within reach.
        serverBack();
        w.reset();
        sale.reset();
        esti.reset();
        conversion.reset();
        store();
    }
    // What the database holds of the documents, and the service of its issues.
    QString stored()
    {
        // Builds one string to compare before and after a command. The revisions are part of it,
        // so a write that raises only rev still shows. CONCAT_WS skips NULL, which GROUP_CONCAT
        // gives for an empty table, where CONCAT would turn the whole string to NULL; the ORDER BY
        // keeps the rows in a fixed order. The last part is issues sent and points left, "0/10"
        // straight after store().
        return db.value(u("SELECT CONCAT_WS(' | ', "
                          "(SELECT GROUP_CONCAT(CONCAT_WS('/', code, etax, etaxpubcode, admission, rev) ORDER BY ident) FROM taxlist_m), "
                          "(SELECT GROUP_CONCAT(CONCAT_WS('/', code, seq, pname, price) ORDER BY code, seq) FROM taxlist_d), "
                          "(SELECT GROUP_CONCAT(CONCAT_WS('/', code, taxlistno, rev) ORDER BY ident) FROM sale_m), "
                          "(SELECT COUNT(*) FROM sale_d), "
                          "(SELECT GROUP_CONCAT(CONCAT_WS('/', code, title, rev) ORDER BY ident) FROM estimate_m), "
                          "(SELECT COUNT(*) FROM estimate_d))"))
            + QStringLiteral(" | ")
            + svc.root().value(u("SELECT CONCAT(COUNT(*), '/', (SELECT leftpoint FROM bill_velan)) FROM bill_publish"));
    }
    // The server goes away (its address refuses connections), or comes back.
    void serverGone() { proxy.refuseConnections(true); }
    // Only lets new connections through again. The killed connection stays dead, so the next
    // command has to make a new one itself.
    void serverBack() { proxy.refuseConnections(false); }
    // Shows the window of a case with its document.
    bool show(Shown shown)
    {
        // Each branch returns whether the window really holds what was asked for; the second test
        // relies on a false here when a read is lost.
        switch (shown) {
        case Shown::Invoice: open(); return w->LoadTax(kCode);
        case Shown::PurchaseEntry:
            // A new purchase invoice, its buyer picked.
            open();
            w->OptBMode[0]->click();
            pickCustomer(QStringLiteral("000001"), u("가나상사"));
            // An empty code means the new invoice is not stored yet, which is the state the buying
            // price case has to start from.
            return w->TaxCode().isEmpty();
        case Shown::Statement:
            sale = std::make_unique<statements::FrmSlip_sale>();
            showActive(sale.get());
            return sale->LoadSale(kCode);
        case Shown::Estimate:
            esti = std::make_unique<estimates::FrmSlip_esti>();
            showActive(esti.get());
            // The outcome is judged by the code the document holds afterwards and not by the call
            // itself.
            esti->DispData(kCode);
            return esti->document().code() == kCode;
        }
        return false;
    }
    // Papers and previews so far.
    int printed() const { return int(devices.files().size() + preview.shown().size()); }

    // Declared first and therefore destroyed last among these members, after the windows and
    // services that may still use the connection through it.
    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
    std::unique_ptr<TodayOverride> today;
    testsupport::RecordingRelay relay;
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    testsupport::ServiceDb svc;
    VerifiedDB service;
    // Holds the address of service, so it must stay declared after it: members are destroyed in
    // reverse order, and the replacement ends before the object it points to.
    testsupport::ScopedETaxDB scoped{&service};
    winreg::ScopedFactory taxByName{QString::fromUtf8(winname::kTax), [](QWidget* p) { return new TaxWindowStandIn(p); }};
    winreg::ScopedFactory conversionByName{QString::fromUtf8(winname::kSaleToTax),
                                           [](QWidget* p) { return new statements::FrmSaleToTax(p); }};
    std::unique_ptr<statements::FrmSlip_sale> sale;
    std::unique_ptr<estimates::FrmSlip_esti> esti;
    std::unique_ptr<statements::FrmSaleToTax> conversion;
};

// Each row of the table goes through the same steps: show the document, arrange, take a snapshot,
// run the command while a hook cuts the connection at the chosen read, and check for one box and
// no change. Then the server returns and the command runs again on the same window, without
// loading the document anew, and has to succeed. A failed ASSERT in the loop ends the whole test,
// while a failed EXPECT lets the remaining rows run.
TEST_F(ReadLost, WhatCouldNotBeReadIsToldAndNothingGoesOut)
{
    const QString notPrinted = u("저장된 자료를 읽지 못해 인쇄하지 않았습니다.");
    const QString notIssued = u("저장된 계산서를 읽지 못해 전자계산서를 발행하지 않았습니다. 아무것도 전송하지 않았습니다.");
    const QString noNumbers = u("저장된 자료를 읽지 못해 계산서의 권, 호, 일련번호를 정하지 못했습니다.");
    const QString askRelay = u("국세청 신고용 전자계산서를 발행 하겠습니까?");
    const QString askMail = u("계산서를 거래처 e메일로 전송하시겠습니까?");
    const auto taxPaper = [this] { w->btnPrint[0]->click(); };
    const auto mailIssue = [this] { w->btnPrint[1]->click(); };
    const auto relayIssue = [this] {
        // With no row selected the button issues the invoice shown in the window; bulkRelayIssue
        // selects a row and so takes the list's way through the same button.
        list().clearSelection();
        w->btnPrint[2]->click();
    };
    // The two ways read in a different order. The single issue reads the office and the buyer
    // before it asks, so those rows expect no question; the bulk issue asks first, so its rows
    // expect askRelay.
    const auto bulkRelayIssue = [this] {
        list().clearSelection();
        list().setRowSelected(1, true);
        w->btnPrint[2]->click();
    };
    // The office's and the buyer's rows the relay issue reads for its parties.
    const char* officeParty = "SELECT compsn, compname, ceoname, status, item, addr1, addr2, hpno, email FROM office";
    // The hook compares the start of a statement. This text and officeParty share their columns up
    // to email, so both must run on to the table name to tell the two reads apart.
    const char* buyerParty = "SELECT compsn, compname, ceoname, status, item, addr1, addr2, hpno, email, compalias FROM customer";
    const auto statementPaper = [this] { sale->btnPrintSale->click(); };
    const auto estimatePaper = [this] { esti->PrintEsti(); };
    // The count passed in dates from before the lost attempt. That attempt must print nothing, so
    // a higher count can only come from the second run.
    const auto paperDone = [this](int before) { EXPECT_GT(printed(), before); };
    const auto mailed = [this](int) {
        EXPECT_EQ(svc.root().value(u("SELECT COUNT(*) FROM bill_publish")), u("1"));
        // The mark tells the two kinds of issue apart: a mailed invoice holds a positive number in
        // etax, one sent by the relay holds -1.
        EXPECT_GT(db.value(u("SELECT etax FROM taxlist_m")).toLong(), 0);
    };
    const auto relayed = [this](int) {
        EXPECT_TRUE(relay.calls.contains(u("publish 2"))) << relay.calls.join(u("|")).toStdString();
        EXPECT_EQ(db.value(u("SELECT etax FROM taxlist_m")), u("-1"));
    };
    // The hook matches on the literal start of the SQL, so changing the wording or column order of
    // a query in the program means changing the row here too.
    const struct {
        const char* what;
        Shown shown;
        // May be left empty; the loop tests it before the call.
        std::function<void()> arrange;   // after the window shows its document
        const char* read;                // the start of the statement whose read meets the lost connection
        // Counted from the start of act, since the hook is set only then. The mail issue's check
        // before the send is 2: the first revision check passes, the user is asked askMail, and
        // the second check meets the lost connection.
        int nth;                         // the how-manieth statement starting so
        std::function<void()> act;
        QStringList before;              // what is asked before the read
        QString told;                    // what was not done
        std::function<void(int printedBefore)> works;   // the command's work, once the server is back
    } cases[] = {
        {"the invoice's paper, at the office", Shown::Invoice, {}, "SELECT * FROM office", 1, taxPaper, {}, notPrinted, paperDone},
        {"the invoice's paper, at the header", Shown::Invoice, {}, "SELECT * FROM taxlist_m", 1, taxPaper, {}, notPrinted, paperDone},
        {"the invoice's paper, at the lines", Shown::Invoice, {}, "SELECT * FROM taxlist_d", 1, taxPaper, {}, notPrinted, paperDone},
        {"the invoice's paper, at the revision check", Shown::Invoice, {}, "SELECT ident, code, rev FROM taxlist_m", 1, taxPaper, {},
         notPrinted, paperDone},
        {"the mail issue, at the office's address", Shown::Invoice, {}, "SELECT email FROM office", 1, mailIssue, {}, notIssued, mailed},
        {"the mail issue, at the header", Shown::Invoice, {}, "SELECT * FROM taxlist_m", 1, mailIssue, {}, notIssued, mailed},
        {"the mail issue, at the lines", Shown::Invoice, {}, "SELECT * FROM taxlist_d", 1, mailIssue, {}, notIssued, mailed},
        {"the mail issue, at the buyer's address", Shown::Invoice, {}, "SELECT email FROM customer", 1, mailIssue, {}, notIssued, mailed},
        {"the mail issue, at the check before the send", Shown::Invoice, {}, "SELECT ident, code, rev FROM taxlist_m", 2, mailIssue,
         {askMail}, notIssued, mailed},
        {"the relay issue, at the header", Shown::Invoice, {}, "SELECT * FROM taxlist_m", 1, relayIssue, {askRelay}, notIssued, relayed},
        {"the relay issue, at the lines", Shown::Invoice, {}, "SELECT * FROM taxlist_d", 1, relayIssue, {askRelay}, notIssued, relayed},
        {"the relay issue, at the revision check", Shown::Invoice, {}, "SELECT ident, code, rev FROM taxlist_m", 1, relayIssue,
         {askRelay}, notIssued, relayed},
        {"the relay issue, at the office's row", Shown::Invoice, {}, officeParty, 1, relayIssue, {}, notIssued, relayed},
        {"the relay issue, at the buyer's row", Shown::Invoice, {}, buyerParty, 1, relayIssue, {}, notIssued, relayed},
        {"the invoices' bulk relay issue, at the header", Shown::Invoice, {}, "SELECT * FROM taxlist_m", 1, bulkRelayIssue,
         {askRelay}, notIssued, relayed},
        {"the invoices' bulk relay issue, at the office's row", Shown::Invoice, {}, officeParty, 1, bulkRelayIssue, {askRelay},
         notIssued, relayed},
        {"the invoices' bulk relay issue, at the buyer's row", Shown::Invoice, {}, buyerParty, 1, bulkRelayIssue, {askRelay},
         notIssued, relayed},
        {"the delete of a mailed invoice, at its issue number", Shown::Invoice,
         [this] {
             // A positive etax makes it a mailed invoice. The row is changed behind the window's
             // back, so the list is queried and the invoice loaded again for the window to know of
             // it.
             db.exec("UPDATE taxlist_m SET etax = 5");
             w->Query();
             list().setActiveCell(7, 1);
             // Inside a lambda a failed ASSERT leaves only the lambda; the failure is recorded,
             // but the case goes on.
             ASSERT_TRUE(w->LoadTax(kCode));
         },
         "SELECT etax FROM taxlist_m", 1, [this] { w->DeleteInvoice(); }, {},
         u("삭제도중 오류가 발생하였습니다.\r\n\r\n자료는 삭제 전 그대로입니다."),
         [this](int) { EXPECT_EQ(db.value(u("SELECT COUNT(*) FROM taxlist_m")), u("0")); }},
        {"a new invoice's numbers", Shown::Invoice, {}, "SELECT MAX(taxsn) FROM taxlist_m", 1, [this] { w->btnNew[0]->click(); }, {},
         noNumbers, [this](int) { EXPECT_EQ(w->htInputNo[2]->Text(), u(" 0 0 0 0 0 2 ")); }},
        {"the invoice list's F5", Shown::Invoice, {}, "SELECT m.code, m.ident", 1, [this] { w->btnQuery->click(); }, {},
         u("저장된 자료를 읽지 못해 목록을 조회하지 못했습니다."),
         [this](int) {
             EXPECT_EQ(listCodes(), QStringList{kCode});
             // F5 also sets the numbers for the next invoice: the highest taxsn is 1, so 2 is
             // shown, padded to six digits.
             EXPECT_EQ(w->htInputNo[2]->Text(), u(" 0 0 0 0 0 2 "));
         }},
        {"a purchase line's buying price", Shown::PurchaseEntry, {}, "SELECT buyprice, saleprice FROM product_d", 1,
         [this] {
             // Belongs to the command and not to arrange, because the command runs twice and each
             // run needs its own product to pick. The pick carries 1000, yet the stored line must
             // show 700, which proves the price came from the product's buyprice.
             nextProduct(QStringLiteral("000010"), u("사과"), QString(), QStringLiteral("1000"));
             typeAt(3, 1, u("사과"));
         },
         {}, u("저장된 자료를 읽지 못해 상품을 입력하지 않았습니다."),
         [this](int) { EXPECT_EQ(value(u("SELECT CAST(price AS SIGNED) FROM taxlist_d WHERE pname = '사과'")), u("700")); }},
        {"the statement's paper, at the office", Shown::Statement, {}, "SELECT * FROM office", 1, statementPaper, {}, notPrinted,
         paperDone},
        {"the statement's paper, at the header", Shown::Statement, {}, "SELECT * FROM sale_m", 1, statementPaper, {}, notPrinted,
         paperDone},
        {"the statement's paper, at the lines", Shown::Statement, {}, "SELECT * FROM sale_d", 1, statementPaper, {}, notPrinted,
         paperDone},
        {"the statement's paper, at the revision check", Shown::Statement, {}, "SELECT ident, code, rev FROM sale_m", 1,
         statementPaper, {}, notPrinted, paperDone},
        {"the statement's invoice, at its link", Shown::Statement,
         [this] { db.exec("UPDATE sale_m SET taxlistno = '240518070001'"); }, "SELECT taxlistno FROM sale_m", 1,
         [this] { sale->btnPrintTax[0]->click(); }, {}, u("저장된 명세표를 읽지 못해 계산서를 발행하지 않았습니다."),
         [](int) { EXPECT_EQ(TaxWindowStandIn::calls, QStringList{kCode + u("/0")}); }},
        {"the conversion's numbers", Shown::Statement, {}, "SELECT MAX(taxsn) FROM taxlist_m", 1,
         [this] {
             // The numbers are read while the window loads, so opening it is the command here. The
             // second run replaces the window with a fresh one.
             conversion = std::make_unique<statements::FrmSaleToTax>();
             conversion->Load(sale.get());
         },
         {}, noNumbers, [this](int) { EXPECT_EQ(conversion->htInputNo[2]->Text(), u(" 0 0 0 0 0 2 ")); }},
        {"the conversion, at the statement's lines", Shown::Statement,
         [this] {
             // Here the window is loaded beforehand, with the server there, so that the loss falls
             // into MakeTaxInvoice(). Afterwards the statement must be linked to 240518070002, as
             // 240518070001 is already taken.
             conversion = std::make_unique<statements::FrmSaleToTax>();
             conversion->Load(sale.get());
         },
         "SELECT * FROM sale_d", 1, [this] { conversion->MakeTaxInvoice(); }, {},
         u("저장된 명세표를 읽지 못해 계산서를 발행하지 않았습니다."),
         [this](int) { EXPECT_EQ(db.value(u("SELECT CONCAT_WS('/', code, taxlistno) FROM sale_m")), u("240518070001/240518070002")); }},
        {"the estimate's paper, at the office", Shown::Estimate, {}, "SELECT * FROM office", 1, estimatePaper, {}, notPrinted,
         paperDone},
        {"the estimate's paper, at the header", Shown::Estimate, {}, "SELECT * FROM estimate_m", 1, estimatePaper, {}, notPrinted,
         paperDone},
        {"the estimate's paper, at the lines", Shown::Estimate, {}, "SELECT * FROM estimate_d", 1, estimatePaper, {}, notPrinted,
         paperDone},
        {"the estimate's paper, at the revision check", Shown::Estimate, {}, "SELECT ident, code, rev FROM estimate_m", 1,
         estimatePaper, {}, notPrinted, paperDone},
        {"the estimate's paper, at the customer's name", Shown::Estimate, {}, "SELECT compname FROM customer", 1, estimatePaper, {},
         notPrinted, paperDone},
        {"the estimate's paper, at the barcodes", Shown::Estimate,
         [] { cfg::Save(QString::fromUtf8(cfg::kEstiBarcode), QStringLiteral("1")); }, "SELECT bcode FROM product_m", 1,
         estimatePaper, {}, notPrinted, paperDone},
        {"the estimate loaded again after another user's change", Shown::Estimate,
         [this] { db.execText(u("UPDATE estimate_m SET title = '다른 제목', rev = rev + 1")); }, "SELECT COUNT(*) FROM estimate_m", 1,
         [this] { esti->UpdateMaster(QStringLiteral("title"), u("새 제목"), true); }, {ChangedByOtherUserText()},
         u("저장된 견적서를 다시 불러오지 못했습니다."),
         [this](int) {
             // The other user's change raised rev, so UpdateMaster() finds its copy out of date,
             // says so and loads again; that load is the read that is lost. After the second run
             // the window has the stored revision and the other user's title, and the title typed
             // here has not been written over it.
             EXPECT_EQ(esti->document().revision(), db.value(u("SELECT rev FROM estimate_m")).toLong());
             EXPECT_EQ(esti->htField[3]->Text(), u("다른 제목"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        ASSERT_TRUE(show(c.shown));
        if (c.arrange) c.arrange();
        // Comes after show() and arrange, so that only what the command itself tells is compared.
        presenter().reset();
        // Also taken after arrange, since some cases change rows there.
        const QString before = stored();
        const int printedBefore = printed();
        int seen = 0;
        bool lost = false;
        {
            // The hook lives only in this block, so the second run of the command is neither
            // counted nor cut.
            testsupport::BeforeEachStatement atRead([&](const QString& sql) {
                // The order of the tests matters: seen goes up only for a matching statement and
                // only until the loss. With nth 2 the first match gives 1 < 2 and passes, the
                // second gives 2 < 2 and falls through to the cut.
                if (lost || !sql.startsWith(u(c.read)) || ++seen < c.nth) return;
                // Set before the cut, so any statement that follows, a repeat of the same read
                // included, returns above and does not kill a second time.
                lost = true;
                // The server goes away: the connection is killed and cannot be made again.
                serverGone();
                // The proxy must refuse before the kill, or the program could connect again at
                // once and the read would succeed. The kill goes over db, and the thread id is
                // asked for at this moment because the program may have reconnected since the case
                // began.
                db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
            });
            c.act();
            // Runs queued work while the server is still gone, so a box that comes up late is
            // counted as well.
            QApplication::processEvents();
        }
        // Fails when the command never sent the expected read, so a case cannot pass without
        // having met the loss. The texts told so far help to see where it stopped.
        ASSERT_TRUE(lost) << presenter().texts().join(QLatin1Char('|')).toStdString();
        // What is asked before the read, then the client's words for the lost
        // connection and what the window left undone, in one box.
        EXPECT_EQ(presenter().texts(), c.before + QStringList{kNoServer + QStringLiteral("\r\n\r\n") + c.told});
        EXPECT_EQ(printed(), printedBefore);
        EXPECT_TRUE(relay.published.isEmpty());
        serverBack();
        // Compares everything stored() covers: marks, links, revisions, lines and the service's
        // points must be as they were before the attempt.
        EXPECT_EQ(stored(), before);
        // The server is back: the same command does its work.
        presenter().reset();
        // Nothing is loaded again in between, so this also shows that the window kept its document
        // and is usable after the failure.
        c.act();
        QApplication::processEvents();
        c.works(printedBefore);
    }
}

// A document loaded from the list whose header or lines cannot be read is not
// shown at all: a header without its lines would take new lines over the
// stored ones. The query layer tells the lost connection once; the window
// loads the document once the server is back.
TEST_F(ReadLost, ADocumentWhoseHeaderOrLinesCannotBeReadIsNotShown)
{
    // Needs no count and no arrange step: the loss falls on the first matching read of the load.
    const struct {
        const char* what;
        Shown shown;
        const char* read;
        // The whole list of boxes expected. The invoice and the statement leave the telling to the
        // query layer's box; the estimate window tells the cause itself, with the procedure and
        // form it happened in.
        QStringList told;
    } cases[] = {
        {"an invoice, at its header", Shown::Invoice, "SELECT * FROM taxlist_m", {kNoServerBox}},
        {"an invoice, at its lines", Shown::Invoice, "SELECT * FROM taxlist_d", {kNoServerBox}},
        {"a statement, at its header", Shown::Statement, "SELECT * FROM sale_m", {kNoServerBox}},
        {"a statement, at its lines", Shown::Statement, "SELECT * FROM sale_d", {kNoServerBox}},
        {"an estimate, at its header", Shown::Estimate, "SELECT * FROM estimate_m",
         {kNoServer + u(" in procedure DispMaster of Form FrmEstimateNew")}},
        {"an estimate, at its lines", Shown::Estimate, "SELECT * FROM estimate_d",
         {kNoServer + u(" in procedure DispDetail of Form FrmSlip_esti")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        // The window open with nothing shown.
        switch (c.shown) {
        case Shown::Estimate:
            esti = std::make_unique<estimates::FrmSlip_esti>();
            showActive(esti.get());
            break;
        case Shown::Statement:
            sale = std::make_unique<statements::FrmSlip_sale>();
            showActive(sale.get());
            break;
        // Stands for the invoice; this table has no purchase entry.
        default: open();
        }
        presenter().reset();
        const QString before = stored();
        bool lost = false;
        // Starts as true, so the check below passes only if show() itself reported the failure.
        bool shown = true;
        {
            testsupport::BeforeEachStatement atRead([&](const QString& sql) {
                if (lost || !sql.startsWith(u(c.read))) return;
                lost = true;
                serverGone();
                db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
            });
            // The load itself is the command under test, so it runs inside the hook's block, where
            // the first test loads the document beforehand.
            shown = show(c.shown);
            QApplication::processEvents();
        }
        ASSERT_TRUE(lost);
        EXPECT_FALSE(shown);
        EXPECT_EQ(presenter().texts(), c.told);
        // An empty code means the window holds no document, so lines typed now cannot be taken for
        // those of the stored one. The estimate is checked twice, in its document and in the
        // window.
        switch (c.shown) {
        case Shown::Invoice: EXPECT_EQ(w->TaxCode(), QString()); break;
        case Shown::Statement: EXPECT_EQ(sale->SlipCode(), QString()); break;
        default: EXPECT_EQ(esti->document().code(), QString()); EXPECT_EQ(esti->code(), QString());
        }
        serverBack();
        EXPECT_EQ(stored(), before);
        presenter().reset();
        // The same load now has to succeed without a single box, which shows that nothing of the
        // failed one is left behind.
        EXPECT_TRUE(show(c.shown));
        EXPECT_EQ(presenter().texts(), QStringList());
    }
}

} // namespace
