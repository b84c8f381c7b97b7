// What leaves the program for a document is read as stored first; when that
// read meets a connection that is lost and cannot be made again (the program
// reaches its server through a proxy whose server has gone), the user is
// told what could not be done — the paper not printed, the e-issue not made,
// nothing sent — with the cause, and nothing goes out.
#include "taxinvoice/TaxFixture.h"

#include "BeforeEachStatement.h"
#include "LoopbackProxy.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "RecordingRelay.h"

#include "core/db/cMySQL.h"
#include "documents/StoredDocument.h"
#include "estimates/FrmSlip_esti.h"
#include "statements/FrmSlip_sale.h"

#include <QPushButton>

#include <functional>
#include <memory>

using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString kCode = QStringLiteral("240518070001");

class ReadLost : public taxtest::TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        ASSERT_TRUE(proxy.ok());
        // The program's connection goes through the proxy.
        DBClose();
        ASSERT_TRUE(DBInit(proxy.address(), QStringLiteral("root"), QString(), db.name()));
        today = std::make_unique<TodayOverride>(QDate(2024, 5, 20));
        db.execText(u("UPDATE office SET compsn = '220-81-62517', email = 'office@corp.example' WHERE code = 1;"
                      "UPDATE customer SET compsn = '104-81-35120', email = 'buyer@corp.example', ceoname = '김대표', hpno = '010-1234-5678' "
                      "WHERE code = '000001';"
                      "INSERT INTO taxlist_m (code, taxsn, ocode, part, ccode, issuedate) "
                      "VALUES ('240518070001', 1, 1, 1, '000001', '2024-05-18');"
                      "INSERT INTO taxlist_d (code, seq, dealdate, pname, qnt, price, amount, tax) "
                      "VALUES ('240518070001', 1, '05-18', '볼트', 1, 1000, 1000, 100);"
                      "INSERT INTO sale_m (code, ocode, ccode, dealdate) VALUES ('240518070001', 1, '000001', '2024-05-18');"
                      "INSERT INTO sale_d (code, seq, pname, qnt, price, amount, tax) "
                      "VALUES ('240518070001', 1, '볼트', 1, 1000, 1000, 100);"
                      "INSERT INTO estimate_m (code, ocode, ccode, estidate, amount) VALUES ('240518070001', 1, '000001', '2024-05-18', 1000);"
                      "INSERT INTO estimate_d (mcode, seq, pname, qnt, price, amount) VALUES ('240518070001', 1, '볼트', 1, 1000, 1000)"));
        trusbill::setRelay(&relay);
    }
    void TearDown() override
    {
        trusbill::setRelay(nullptr);
        sale.reset();
        esti.reset();
        today.reset();
        TaxTest::TearDown();
    }

    testsupport::LoopbackProxy proxy{testsupport::TestDb::socket()};
    std::unique_ptr<TodayOverride> today;
    testsupport::RecordingRelay relay;
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    std::unique_ptr<statements::FrmSlip_sale> sale;
    std::unique_ptr<estimates::FrmSlip_esti> esti;
};

TEST_F(ReadLost, WhatCouldNotBeReadIsToldAndNothingGoesOut)
{
    const QString notPrinted = u("저장된 자료를 읽지 못해 인쇄하지 않았습니다.");
    const QString notIssued = u("저장된 계산서를 읽지 못해 전자계산서를 발행하지 않았습니다. 아무것도 전송하지 않았습니다.");
    const struct {
        const char* what;
        const char* header;   // the table whose read meets the lost connection
        std::function<void()> act;
        QStringList before;   // what is asked before the read
        QString told;
    } cases[] = {
        {"the invoice's paper", "taxlist_m", [this] { w->btnPrint[0]->click(); }, {}, notPrinted},
        {"the invoice's mail issue", "taxlist_m", [this] { w->btnPrint[1]->click(); }, {}, notIssued},
        {"the invoice's relay issue", "taxlist_m", [this] {
             list().clearSelection();
             w->btnPrint[2]->click();
         },
         {u("국세청 신고용 전자계산서를 발행 하겠습니까?")}, notIssued},
        {"the invoices' bulk relay issue", "taxlist_m", [this] {
             list().clearSelection();
             list().setRowSelected(1, true);
             w->btnPrint[2]->click();
         },
         {u("국세청 신고용 전자계산서를 발행 하겠습니까?")}, notIssued},
        {"the statement's paper", "sale_m", [this] { sale->btnPrintSale->click(); }, {}, notPrinted},
        {"the estimate's paper", "estimate_m", [this] { esti->PrintEsti(); }, {}, notPrinted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        proxy.setBackend(testsupport::TestDb::socket());
        w.reset();
        sale.reset();
        esti.reset();
        const QString header = u(c.header);
        if (header == u("sale_m")) {
            sale = std::make_unique<statements::FrmSlip_sale>();
            showActive(sale.get());
            ASSERT_TRUE(sale->LoadSale(kCode));
        } else if (header == u("estimate_m")) {
            esti = std::make_unique<estimates::FrmSlip_esti>();
            showActive(esti.get());
            esti->DispData(kCode);
        } else {
            open();
            ASSERT_TRUE(w->LoadTax(kCode));
        }
        presenter().reset();
        bool lost = false;
        testsupport::BeforeEachStatement atRead([&](const QString& sql) {
            if (lost || !sql.startsWith(QStringLiteral("SELECT * FROM ") + header)) return;
            lost = true;
            // The server goes away: the connection is killed and cannot be made again.
            proxy.setBackend(u("/nonexistent/mysqld.sock"));
            db.exec("KILL " + QByteArray::number(qlonglong(WriteDB().thread_id())));
        });
        const int files = int(devices.files().size());
        c.act();
        QApplication::processEvents();
        ASSERT_TRUE(lost) << presenter().texts().join(QLatin1Char('|')).toStdString();
        const QStringList texts = presenter().texts();
        ASSERT_EQ(texts.size(), c.before.size() + 1) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texts.mid(0, c.before.size()), c.before);
        // The client library's words for the lost connection, then the window's.
        const QString told = texts.last();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Error 2006 (")) || told.startsWith(QStringLiteral("Error 2013 (")))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral(")\r\n\r\n") + c.told)) << told.toStdString();
        EXPECT_EQ(int(devices.files().size()), files);
        EXPECT_TRUE(preview.shown().isEmpty());
        EXPECT_TRUE(relay.published.isEmpty());
        proxy.setBackend(testsupport::TestDb::socket());
        EXPECT_EQ(db.value(u("SELECT CONCAT(etax, '/', rev) FROM taxlist_m")), u("0/0"));
    }
}

} // namespace
