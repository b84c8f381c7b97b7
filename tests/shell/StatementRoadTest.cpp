// The road of a statement that becomes a tax invoice and is printed, end to
// end on a fresh database with the real windows of their registrations: the
// administrator logs in with the empty password, fills office 1 in the editor
// the start opens, adds a customer (VAT separate) and two products, types a
// statement of two lines, converts it with F9 and prints the invoice through
// the preview onto the PDF device; the stored rows and the sheet's digit
// boxes are checked.
#include "GridTyping.h"
#include "MainRoadFixture.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRCombo.h"
#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/settings/ConfigKeys.h"
#include "core/text/Today.h"
#include "core/ui/PickWindows.h"
#include "core/ui/WindowFactories.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/MasterDataWindows.h"
#include "printing/PrintingWindows.h"
#include "shell/FrmLogin.h"
#include "shell/LoginLogic.h"
#include "shell/MainHooks.h"
#include "shell/frmMain.h"
#include "statements/FrmSlip_sale.h"
#include "statements/StatementsWindows.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/TaxInvoiceWindows.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>

using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class StatementRoadTest : public testsupport::MainRoadFixture {
protected:
    // The modal windows of the road, answered as a user does.
    void actOnModal(QWidget* m) override
    {
        handled << m;
        modals << m->objectName();
        if (auto* office = qobject_cast<masterdata::FrmOffice_save*>(m)) {
            // 1 name, 2 representative, 3 registration number, 4 telephone, 8 type, 9 item, 11 and 12 address.
            const std::pair<int, const char*> values[] = {{1, "벨란상사"}, {2, "홍길동"}, {3, "123-45-67890"},
                                                          {4, "02-555-1234"}, {8, "도소매"}, {9, "공구"},
                                                          {11, "서울시 강남구"}, {12, "101호"}};
            for (const auto& [i, v] : values) office->field(i)->setText(u(v));
            office->findChild<QPushButton*>(u("btnSave"))->click();
        } else if (m->objectName() == u("FrmSaleToTax")) {
            m->findChild<QPushButton*>(u("btnPrint"))->click();
        }
    }

    QStringList modals;
};

} // namespace

TEST_F(StatementRoadTest, AStatementBecomesAnInvoiceOnThePdfDevice)
{
    TodayOverride today(QDate(2024, 5, 21));
    // Log in: "ADMIN" and the empty password.
    ASSERT_NO_FATAL_FAILURE(logIn());
    EXPECT_EQ(g_sUserCode, u("00"));

    masterdata::RegisterMasterDataWindows();
    printing::RegisterPrintingWindows();
    statements::RegisterStatementsWindows();
    taxinvoice::RegisterTaxInvoiceWindows();
    openMain();
    // The start opens the office editor on the placeholder office 1, then the tax-invoice window.
    main->StartUp();
    ASSERT_TRUE(modals.contains(u("FrmOffice_save"))) << modals.join('|').toStdString();
    EXPECT_EQ(db.value("SELECT CONCAT_WS('|', compname, compsn) FROM office WHERE code = 1"), u("벨란상사|123-45-67890"));

    // A customer with VAT separate and two products.
    {
        masterdata::FrmCust_save c;
        c.SetFormMode(pick::kModeNew, u("1"), nullptr, u("한빛상사"));
        c.field(6)->setText(u("214-86-12345"));
        c.findChild<ZRCombo*>(u("cmbVatType"))->setListIndex(2);
        c.findChild<QPushButton*>(u("btnSave"))->click();
    }
    ASSERT_EQ(db.value("SELECT CONCAT_WS('|', code, taxmode) FROM customer WHERE compname = '한빛상사'"), u("000001|2"));
    for (const auto& [name, price] : {std::pair{"볼트", "1200"}, {"너트", "150"}}) {
        masterdata::FrmProd_save p;
        p.SetFormMode(pick::kModeNew, u("0001"), nullptr, u(name));
        p.field(4)->setText(u("EA"));
        p.field(6)->setText(u(price));
        p.findChild<QPushButton*>(u("btnSave"))->click();
    }
    ASSERT_EQ(db.value("SELECT COUNT(*) FROM product_m WHERE code <> '000000'"), u("2"));

    // The statement: the customer by name, two lines by their products.
    main->RunMenuItem(u("mnuSpecification"));
    auto* sale = qobject_cast<statements::FrmSlip_sale*>(main->loadedWindow(u("FrmSlip_sale")));
    ASSERT_NE(sale, nullptr);
    sale->fbCust->setText(u("한빛상사"));
    sale->fbCust->txtName()->setFocus();
    QTest::keyClick(sale->fbCust->txtName(), Qt::Key_Return);
    ASSERT_EQ(sale->fbCust->code(), u("000001"));
    EXPECT_TRUE(sale->OptVat[1]->isChecked()) << "VAT separate";
    QTest::qWait(50);   // the pick's move to the next field
    testsupport::typeIntoCell(sale->spDetl, 2, 1, u("볼트"), true);
    testsupport::typeIntoGrid(sale->spDetl, u("3"), true);
    testsupport::typeIntoCell(sale->spDetl, 2, 2, u("너트"), true);
    testsupport::typeIntoGrid(sale->spDetl, u("10"), true);
    const QString slip = sale->SlipCode();
    ASSERT_FALSE(slip.isEmpty());
    EXPECT_EQ(db.value(u("SELECT GROUP_CONCAT(CONCAT_WS('|', pname, CAST(qnt AS DOUBLE), CAST(amount AS DOUBLE), CAST(tax AS DOUBLE)) "
                         "ORDER BY seq SEPARATOR ';') FROM sale_d WHERE code = '%1'").arg(slip)),
              u("볼트|3|3600|360;너트|10|1500|150"));

    // F9: converted, linked, handed to the tax-invoice window, printed after the preview.
    preview.answer({testsupport::PreviewStandIn::Print});
    sale->spDetl->setFocus();
    QTest::keyClick(sale, Qt::Key_F9);
    ASSERT_TRUE(modals.contains(u("FrmSaleToTax"))) << modals.join('|').toStdString();
    const QString tax = db.value("SELECT code FROM taxlist_m");
    ASSERT_FALSE(tax.isEmpty()) << presenter().texts().join('|').toStdString();
    EXPECT_EQ(db.value(u("SELECT taxlistno FROM sale_m WHERE code = '%1'").arg(slip)), tax);
    EXPECT_EQ(db.value(u("SELECT CONCAT_WS('|', taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, issuedate, blank, recved) "
                         "FROM taxlist_m")),
              u("1|1|1|1|1|0|1|000001|2024-05-21|7|1"));
    EXPECT_EQ(db.value("SELECT CONCAT_WS('|', seq, dealdate, pname, CAST(amount AS DOUBLE), CAST(tax AS DOUBLE)) FROM taxlist_d"),
              u("1|05-21|볼트 외 1건|5100|510"));
    ASSERT_EQ(preview.shown().size(), 1);
    ASSERT_EQ(devices.files().size(), 1);

    // The sheet for stationery, with the shipped margins (none: where the
    // preview shows): supply 5100 from box 7, tax 510 by its own count, both copies.
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    const double offX = 0, offY = 0;
    auto pt = [&](double row, double col) { return std::pair{(col / 15 + offX) * 72, (row / 6 + offY) * 72}; };
    struct Digit {
        const char* ch;
        double col;
    } digits[] = {{"5", 33 + 2.47 * 7}, {"1", 33 + 2.47 * 8}, {"0", 33 + 2.47 * 9}, {"0", 33 + 2.47 * 10},
                  {"5", 62.9 + 2.47 * 6}, {"1", 62.9 + 2.47 * 7}, {"0", 62.9 + 2.47 * 8}};
    for (const double row : {14.7, 49.7})
        for (const Digit& d : digits) {
            const auto [x, y] = pt(row, d.col);
            bool found = false;
            for (const testsupport::PdfWord& w : pdf.words)
                found |= w.text.startsWith(u(d.ch)) && std::abs(w.xMin - x) < 0.6 && std::abs(w.yMin - y) < 3;
            EXPECT_TRUE(found) << d.ch << " at row " << row << ", column " << d.col;
        }
    EXPECT_FALSE(pdf.find(u("세 금 계 산 서(      )"))) << "stationery gets the data only";
}
