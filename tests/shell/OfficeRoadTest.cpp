// The road of a new user who fills in the office later: on a fresh database
// the administrator closes the office editor of the start with Escape, the
// tax-invoice window opens, an invoice printed then asks for the supplier's
// registration number first; office 1 is filled in from the toolbar and
// saved; every open document window shows the saved office at once, and the
// invoice printed then carries its name and number.
#include "MainRoadFixture.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "TestDb.h"

#include "controls/ZRText.h"
#include "controls/ucFindBox.h"
#include "core/AppState.h"
#include "core/db/StartupData.h"
#include "core/db/modMain_SQL.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/WindowFactories.h"
#include "documents/DocumentParts.h"
#include "estimates/EstimateWindows.h"
#include "estimates/FrmSlip_esti.h"
#include "masterdata/FrmOffice_save.h"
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
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class OfficeRoadTest : public testsupport::MainRoadFixture {
protected:
    // The office editor: closed with Escape the first time, filled in and saved the next.
    void actOnModal(QWidget* m) override
    {
        auto* office = qobject_cast<masterdata::FrmOffice_save*>(m);
        if (!office) return;
        handled << m;
        if (handled.size() == 1) {
            QTest::keyClick(m, Qt::Key_Escape);
            return;
        }
        // 1 name, 2 representative, 3 registration number, 8 type, 9 item, 11 and 12 address.
        const std::pair<int, const char*> values[] = {{1, "한빛상사"}, {2, "김한빛"}, {3, "214-86-12345"}, {8, "도소매"},
                                                      {9, "공구"},     {11, "부산시 해운대구"}, {12, "2층"}};
        for (const auto& [i, v] : values) office->field(i)->setText(u(v));
        office->findChild<QPushButton*>(u("btnSave"))->click();
    }
};

} // namespace

TEST_F(OfficeRoadTest, AnOfficeSavedLaterIsTheSupplierOfEveryOpenWindowAndOfThePrint)
{
    ASSERT_NO_FATAL_FAILURE(logIn());
    masterdata::RegisterMasterDataWindows();
    printing::RegisterPrintingWindows();
    statements::RegisterStatementsWindows();
    taxinvoice::RegisterTaxInvoiceWindows();
    estimates::RegisterEstimateWindows();
    openMain();
    // The start: the office editor closed with Escape, then the tax-invoice window.
    main->StartUp();
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(db.value("SELECT CONCAT_WS('|', compname, compsn) FROM office WHERE code = 1"), u("벨란Soft(본사)|"));
    auto* tax = qobject_cast<taxinvoice::FrmSlip_tax*>(main->loadedWindow(u("FrmSlip_tax")));
    ASSERT_NE(tax, nullptr);
    main->RunMenuItem(u("mnuSpecification"));
    auto* sale = qobject_cast<statements::FrmSlip_sale*>(main->loadedWindow(u("FrmSlip_sale")));
    ASSERT_NE(sale, nullptr);
    main->RunMenuItem(u("mnuEstimate"));
    auto* esti = qobject_cast<estimates::FrmSlip_esti*>(main->loadedWindow(u("FrmSlip_esti")));
    ASSERT_NE(esti, nullptr);
    EXPECT_EQ(tax->cboBPlace[0]->currentText(), u("벨란Soft(본사)"));
    EXPECT_TRUE(tax->lblDispFr[0]->text().isEmpty());

    // An invoice to a customer, printed before the office has a number: the question first, No by default.
    db.execText("INSERT INTO customer (code, compname, compsn, taxmode, part) VALUES ('000001', '가나상사', '111-11-11111', 0, 1)");
    db.execText("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, issuedate, recved) "
                "VALUES ('250314000001', 1, 1, 1, 1, 1, 1, 1, '000001', '2025-03-14', 1)");
    db.execText("INSERT INTO taxlist_d (code, seq, dealdate, pname, unit, qnt, price, amount, tax) "
                "VALUES ('250314000001', 1, '03-14', '볼트', 'EA', 10, 1200, 12000, 1200)");
    EXPECT_TRUE(tax->PrintFromSale(u("250314000001"), 0));
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().boxes()[0].text, documents::SupplierNumberMissingQuestion());
    EXPECT_TRUE(preview.shown().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());

    // Office 1 filled in from the toolbar and saved: every open document window takes it.
    main->EditHeadOffice();
    ASSERT_EQ(handled.size(), 2);
    EXPECT_EQ(db.value("SELECT CONCAT_WS('|', compname, compsn) FROM office WHERE code = 1"), u("한빛상사|214-86-12345"));
    for (QComboBox* office : {tax->cboBPlace[0], sale->cboBPlace[0]}) EXPECT_EQ(office->currentText(), u("한빛상사"));
    for (QLabel* number : {tax->lblDispFr[0], sale->lblDispFr[0]}) EXPECT_EQ(number->text(), u("214-86-12345"));
    EXPECT_EQ(tax->lblDispFr[2]->text(), u("부산시 해운대구"));
    ASSERT_TRUE(esti->supplier() && !esti->supplier()->isEOF());
    EXPECT_EQ((*esti->supplier())[u("compname")], u("한빛상사"));

    // Printed now: no question; the supplier's name and number in their places of the stationery.
    presenter().reset();
    preview.answer({testsupport::PreviewStandIn::Print});
    EXPECT_TRUE(tax->PrintFromSale(u("250314000001"), 0));
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    ASSERT_EQ(devices.files().size(), 1);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    const testsupport::PdfWord* name = pdf.find(u("한빛상사"));
    const testsupport::PdfWord* number = pdf.find(u("214-86-12345"));
    ASSERT_TRUE(name && number) << pdf.texts().join('|').toStdString();
    EXPECT_NEAR(name->xMin, 23.0 / 15 * 72, 0.5);
    EXPECT_NEAR(name->yMin, 6.8 / 6 * 72, 0.5);
    EXPECT_NEAR(number->xMin, 31.0 / 15 * 72, 0.5);
    EXPECT_NEAR(number->yMin, 4.5 / 6 * 72, 0.5);
    EXPECT_EQ(pdf.find(u("벨란Soft(본사)")), nullptr);
}
