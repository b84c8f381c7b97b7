// A picture of the statement window with a typed statement, kept in the build
// folder ("artifacts/FrmSlip_sale.png") for people to look at; the paper
// controls lie on the paper without covering one another.
#include "StatementFixture.h"

#include <QDir>
#include <QComboBox>
#include <QImage>

using namespace sttest;

TEST_F(StatementTest, ScreenshotOfATypedStatement)
{
    TodayOverride today(QDate(2024, 3, 5));
    open();
    pickCustomer(QStringLiteral("000001"), QStringLiteral("가나상사"));
    const char* names[] = {"사과", "배", "포도"};
    for (int r = 1; r <= 3; ++r) {
        nextProduct(QStringLiteral("00001%1").arg(r), QString::fromUtf8(names[r - 1]), r == 1 ? QStringLiteral("10kg") : QString(),
                    QString::number(1000 * r));
        typeAt(2, r, QString::fromUtf8(names[r - 1]));
        typeAt(4, r, QString::number(r + 1));
    }
    QApplication::processEvents();

    // The paper's controls stay inside the paper and apart.
    expectOnPaperApart({w->hdField0, w->cboBPlace[0], w->fbCust, w->spDetl, w->htbaln[0], w->htbaln[1], w->lblSN});

    const QImage shot = w->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/FrmSlip_sale.png")));
}
