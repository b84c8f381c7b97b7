// A picture of the tax-invoice window with a typed invoice, kept in the build
// folder ("artifacts/FrmSlip_tax.png") for people to look at; the paper's
// fields lie on the paper without covering one another.
#include "TaxFixture.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>

using namespace taxtest;

TEST_F(TaxTest, ScreenshotOfATypedInvoice)
{
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    const char* names[] = {"사과", "배"};
    for (int r = 1; r <= 2; ++r) {
        nextProduct(QStringLiteral("00001%1").arg(r), QString::fromUtf8(names[r - 1]), r == 1 ? QStringLiteral("10kg") : QString(),
                    QString::number(10000 * r));
        typeAt(3, r, QString::fromUtf8(names[r - 1]));
        typeAt(5, r, QString::number(r + 2));
    }
    QApplication::processEvents();
    expectOnPaperApart({w->hdField0, w->cboBPlace[0], w->fbCust, w->spDetl, w->txtInput0, w->htInputNo[0], w->htInputNo[1],
                        w->htInputNo[2], w->lblDispTot[1], w->lblDispTot[2]});
    const QImage shot = w->grab().toImage();
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/FrmSlip_tax.png")));
}
