#pragma once
// The tax-invoice window against a fresh database: offices 1 and 2, customers
// and products, the login state of user "07", scripted pick windows, and
// typing into the item grid as a user does.
#include "documents/DocumentWindowFixture.h"

#include "controls/DateBox.h"
#include "controls/ZRDate.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "core/text/Today.h"
#include "taxinvoice/FrmSlip_tax.h"

#include <QApplication>
#include <QLabel>

namespace taxtest {

using taxinvoice::FrmSlip_tax;
using testsupport::presenter;
using testsupport::rec;

// The invoices' customers are of both sides (part 2) unless a test names one.
class TaxTest : public testsupport::DocumentWindowTest<FrmSlip_tax> {
protected:
    TaxTest() : DocumentWindowTest(QStringLiteral("TaxTest"), 2) {}

    void SetUp() override
    {
        g_nBaseQty = 1;
        g_nCheckReceive = 1;
        g_bUseETax = false;
        DocumentWindowTest::SetUp();
    }

    // A stored invoice: code, date, customer, side, office, serial / book / number, lines of 1 x 1000 + 100.
    void invoice(const QString& code, const QString& date, const QString& ccode, int lines, int part = 1, int office = 1,
                 int taxsn = 1, int book = 1, int number = 1, int immd = 1)
    {
        db.execText(QStringLiteral("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, ccode, issuedate) "
                                   "VALUES ('%1', %2, %3, %4, %5, %6, %7, '%8', '%9')")
                        .arg(code, QString::number(taxsn), QString::number(book), QString::number(number),
                             QString::number(office), QString::number(part), QString::number(immd), ccode, date));
        for (int i = 1; i <= lines; ++i)
            db.execText(QStringLiteral("INSERT INTO taxlist_d (code, seq, pname, qnt, price, amount, tax) "
                                       "VALUES ('%1', %2, '품목%2', 1, 1000, 1000, 100)")
                            .arg(code, QString::number(i)));
    }

    QStringList listCodes()
    {
        QStringList out;
        for (int r = 1; r < list().maxRows(); ++r) out << list().text(7, r);
        return out;
    }

    // A taxlist_d row as "dealdate|pname|unit|qnt|price|amount|tax".
    QString line(const QString& code, int seq)
    {
        return db.value(QStringLiteral("SELECT CONCAT_WS('|', dealdate, pname, unit, CAST(qnt AS DOUBLE), CAST(price AS DOUBLE), "
                                       "CAST(amount AS DOUBLE), CAST(tax AS DOUBLE)) FROM taxlist_d WHERE code = '%1' AND seq = %2")
                            .arg(code, QString::number(seq)));
    }
};

} // namespace taxtest
