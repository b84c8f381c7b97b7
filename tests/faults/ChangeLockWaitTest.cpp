// A change of a stored document's line or header field while another
// session holds the document's header row past the lock-wait time-out (1 s
// for the window's session here): the statement, invoice and estimate
// windows tell it once, in one box, the server's error and what was not
// done; nothing is written. Once the other session has let go, the same
// change made again is stored whole, and nothing is told.
#include "taxinvoice/TaxFixture.h"

#include "core/db/cMySQL.h"
#include "documents/DocumentForm.h"
#include "estimates/FrmSlip_esti.h"
#include "statements/FrmSlip_sale.h"
#include "statements/FrmSlip_sale_Common.h"
#include "taxinvoice/FrmSlip_tax_Common.h"

#include <QCheckBox>
#include <functional>
#include <memory>

using testsupport::presenter;
using testsupport::TestDb;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kCode = QStringLiteral("240520070001");
const QString kLockWait = QStringLiteral("Error 1205 (Lock wait timeout exceeded; try restarting transaction)");

// A statement, an invoice and an estimate of office 1 to customer 000001
// under one code, two lines of 1 x 1000 (VAT 100) each, on the invoice
// window's fixture.
class ChangeLockWait : public taxtest::TaxTest {
protected:
    // The three documents as first stored.
    void store()
    {
        db.exec("DELETE FROM sale_m; DELETE FROM sale_d; DELETE FROM taxlist_m; DELETE FROM taxlist_d; DELETE FROM estimate_m");
        db.execText(u("INSERT INTO sale_m (code, ocode, ccode, dealdate, prebaln, curbaln) "
                      "VALUES ('240520070001', 1, '000001', '2024-05-20', 0, 2200);"
                      "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) VALUES "
                      "('240520070001', 1, '사과', 1, 1000, 1000, 100), ('240520070001', 2, '배', 1, 1000, 1000, 100);"
                      "INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, ccode, issuedate, blank) "
                      "VALUES ('240520070001', 12, 3, 45, 1, 1, 1, '000001', '2024-05-20', 7);"
                      "INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) VALUES "
                      "('240520070001', 1, '사과', 1, 1000, 1000, 100), ('240520070001', 2, '배', 1, 1000, 1000, 100);"
                      "INSERT INTO estimate_m (code, ocode, ccode, estidate, title, amount) "
                      "VALUES ('240520070001', 1, '000001', '2024-05-20', '견적', 2000);"
                      "INSERT INTO estimate_d (mcode, seq, pcode, pname, qnt, price, amount) VALUES "
                      "('240520070001', 1, '000000', '사과', 1, 1000, 1000), ('240520070001', 2, '000000', '배', 1, 1000, 1000)"));
    }
    void TearDown() override
    {
        window.reset();
        TaxTest::TearDown();
    }

    TodayOverride today{QDate(2024, 5, 20)};
    std::unique_ptr<QWidget> window;
};

struct Kind {
    const char* header;   // the header table
    const char* figure;   // the header's figure the lines move
    const char* text;     // a text of the header
    const char* lines;    // the lines' table and the column naming the header
    const char* lineCode;
};
const Kind kStatement{"sale_m", "curbaln", "bigo", "sale_d", "code"};
const Kind kInvoice{"taxlist_m", "blank", "bigo", "taxlist_d", "code"};
const Kind kEstimate{"estimate_m", "amount", "title", "estimate_d", "mcode"};

} // namespace

TEST_F(ChangeLockWait, IsToldOnceWithItsCauseAndTheNextTryStoresOnceTheLockIsGone)
{
    // The window opened on the document; its change, and the next try, made
    // there as a user makes them. A line's figure that failed stays typed for
    // the next try in the statement and the invoice: the other figure typed
    // then stores the line with both. The estimate and a header field show
    // what is stored: the same change is made again.
    using Change = std::function<void()>;
    struct Tries {
        Change first, next;
    };
    struct Case {
        const char* what;
        const Kind* kind;
        std::function<Tries()> open;
        QStringList asked;       // the questions before the change (answered yes)
        QString notDone;         // what the window tells was not done
        QStringList askedNext;   // the questions before the next try
        const char* after;       // the document once stored (as `document` below)
    };
    const auto statement = [this] {
        auto* w = new statements::FrmSlip_sale;
        window.reset(w);
        showActive(w);
        // The balance follows the lines: it is part of a line's change.
        w->chkAutoUncollect->setChecked(true);
        EXPECT_TRUE(w->LoadSale(kCode));
        return w;
    };
    const auto invoice = [this] {
        auto* w = new taxinvoice::FrmSlip_tax;
        window.reset(w);
        showActive(w);
        EXPECT_TRUE(w->LoadTax(kCode));
        return w;
    };
    const auto estimate = [this] {
        auto* w = new estimates::FrmSlip_esti;
        window.reset(w);
        showActive(w);
        w->DispData(kCode);
        EXPECT_EQ(w->code(), kCode);
        return w;
    };
    // Line 1's figure in column `col` typed.
    const auto figure = [](spread::SpreadView* grid, int col, const char* typed) -> Change {
        return [grid, col, typed] {
            grid->setFocus();
            testsupport::typeIntoCell(grid, col, 1, u(typed));
            settle();
        };
    };
    const auto line = [&](spread::SpreadView* grid, int qty, int price) -> Tries {
        return {figure(grid, qty, "30"), figure(grid, price, "2000")};
    };
    const auto same = [](Change change) -> Tries { return {change, change}; };
    const QString asked = u("정말 수정하시겠습니까?\n이전 데이터: ");
    const Case cases[] = {
        {"the statement's quantity", &kStatement,
         [&] { return line(statement()->spDetl, statements::salewindow::cQty, statements::salewindow::cPrice); },
         {asked + u("1")}, documents::LineSaveFailedText(1), {asked + u("1000")}, "1|67100.000||1:30:60000,2:1:1000"},
        {"the invoice's quantity", &kInvoice,
         [&] { return line(invoice()->spDetl, taxinvoice::taxwindow::cQty, taxinvoice::taxwindow::cPrice); },
         {asked + u("1")}, documents::LineSaveFailedText(1), {asked + u("1000")}, "1|6||1:30:60000,2:1:1000"},
        {"the estimate's quantity", &kEstimate, [&] { return same(figure(estimate()->spList, 3, "30")); }, {},
         u("자료를 수정하는 중 오류가 발생했습니다."), {}, "1|31000.000|견적|1:30:30000,2:1:1000"},
        {"the statement's remark", &kStatement,
         [&] {
             auto* w = statement();
             return same([w] { w->UpdateSaleField(u("bigo"), u("메모"), true); });
         },
         {}, documents::HeaderSaveFailedText(), {}, "1|2200.000|메모|1:1:1000,2:1:1000"},
        {"the estimate's title", &kEstimate,
         [&] {
             auto* w = estimate();
             return same([w] { w->UpdateMaster(u("title"), u("새 제목"), true); });
         },
         {}, u("자료 저장중 Master에서 오류가 발생했습니다."), {}, "1|2000.000|새 제목|1:1:1000,2:1:1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store();
        const Kind& k = *c.kind;
        // The document as stored: revision, figure, text, lines (seq:quantity:amount).
        const QString document = QStringLiteral("SELECT CONCAT_WS('|', rev, %1, %2, (SELECT GROUP_CONCAT(CONCAT(seq, ':', "
                                                "CAST(qnt AS SIGNED), ':', CAST(amount AS SIGNED)) ORDER BY seq) FROM %3 "
                                                "WHERE %4 = m.code)) FROM %5 m WHERE code = '240520070001'")
                                     .arg(QString::fromLatin1(k.figure), QString::fromLatin1(k.text), QString::fromLatin1(k.lines),
                                          QString::fromLatin1(k.lineCode), QString::fromLatin1(k.header));
        const QString before = db.value(document);
        const Tries tries = c.open();

        // Another session holds the header's row; the window's session
        // waits a second for it.
        TestDb other(db.name(), false, TestDb::socket(), false);
        other.exec(QByteArray("START TRANSACTION; SELECT rev FROM ") + k.header + " WHERE code = '240520070001' FOR UPDATE");
        WriteDB().queryNoBox(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        ASSERT_EQ(WriteDB().err_no(), 0);
        presenter().reset();
        presenter().answer({msg::vbYes});
        tries.first();
        EXPECT_EQ(presenter().texts(), c.asked + QStringList{kLockWait + u("\r\n\r\n") + c.notDone});
        EXPECT_EQ(db.value(document), before);

        // The lock gone, the next try stores the change whole.
        other.exec("ROLLBACK");
        presenter().reset();
        presenter().answer({msg::vbYes});
        tries.next();
        EXPECT_EQ(presenter().texts(), c.askedNext);
        EXPECT_EQ(db.value(document), QString::fromUtf8(c.after));
        window.reset();
    }
}
