// The statement and tax-invoice windows in the main window: their real
// registrations enable the menu items and toolbar buttons, the rights checks
// guard them, each opens once as a child window, the tax-invoice window is
// the default start window, the statement window's "계산서 화면" opens it as
// a child too, and a blank invoice lets the program close with only its own
// question. Pictures of both in the main window are kept in the build folder.
#include "MainWindowFixture.h"

#include "core/settings/ConfigKeys.h"
#include "statements/FrmSlip_sale.h"
#include "statements/StatementsWindows.h"
#include "taxinvoice/FrmSlip_tax.h"
#include "taxinvoice/TaxInvoiceWindows.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

using namespace testsupport;

namespace {

class DocumentWiringTest : public MainWindowDbTest {
protected:
    void saveShot(const QString& name)
    {
        const QImage shot = main().grab().toImage();
        const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name));
    }
};

} // namespace

TEST_F(DocumentWiringTest, MenuItemsToolbarButtonsRightsAndChildWindows)
{
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuSpecification"))->isEnabled());
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuTax"))->isEnabled());
    statements::RegisterStatementsWindows();
    taxinvoice::RegisterTaxInvoiceWindows();
    EXPECT_EQ(main().menuAction(QStringLiteral("mnuSpecification"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(main().menuAction(QStringLiteral("mnuTax"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_TRUE(main().toolButton(6)->isEnabled());
    EXPECT_TRUE(main().toolButton(7)->isEnabled());

    g_sUserCode = QStringLiteral("01");
    main().RunMenuItem(QStringLiteral("mnuTax"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("해당메뉴[세금계산서 발행] 사용권한이 없습니다."));
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmSlip_tax")), nullptr);

    g_sUserCode = QStringLiteral("00");
    main().resize(1100, 800);
    main().RunToolButton(6);
    auto* sale = qobject_cast<statements::FrmSlip_sale*>(main().loadedWindow(QStringLiteral("FrmSlip_sale")));
    ASSERT_NE(sale, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(sale->parentWidget()), nullptr);
    saveShot(QStringLiteral("main-FrmSlip_sale.png"));
    // "계산서 화면" opens the tax-invoice window as a child as well.
    ASSERT_TRUE(sale->btnMoveTax->isEnabled());
    sale->btnMoveTax->click();
    auto* tax = qobject_cast<taxinvoice::FrmSlip_tax*>(main().loadedWindow(QStringLiteral("FrmSlip_tax")));
    ASSERT_NE(tax, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(tax->parentWidget()), nullptr);
    main().RunMenuItem(QStringLiteral("mnuTax"));
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
    saveShot(QStringLiteral("main-FrmSlip_tax.png"));
    // And back.
    tax->btnMoveSale->click();
    EXPECT_EQ(main().mdiArea()->activeSubWindow()->widget(), sale);
}

TEST_F(DocumentWiringTest, TheTaxInvoiceIsTheDefaultStartWindowAndABlankOneClosesQuietly)
{
    statements::RegisterStatementsWindows();
    taxinvoice::RegisterTaxInvoiceWindows();
    g_sUserCode = QStringLiteral("00");
    main().StartUp();
    ASSERT_NE(main().loadedWindow(QStringLiteral("FrmSlip_tax")), nullptr);
    presenter().reset();
    presenter().answer({msg::vbYes});
    main().close();
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("프로그램을 종료하시겠습니까?")});
}
