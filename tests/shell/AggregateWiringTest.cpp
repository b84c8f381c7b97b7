// The aggregate-table window and the issuance summary in the main window:
// their registration enables the two menu items, the aggregate tables pass
// the rights check ("계산서 합계표") and the summary opens without one, each
// as a child window (the summary at the client area's corner). Pictures of
// both in the main window are kept in the build folder.
#include "MainWindowFixture.h"

#include "taxinvoice/FrmTax_Amount.h"
#include "taxinvoice/FrmTax_tot.h"
#include "taxinvoice/TaxInvoiceWindows.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace testsupport;

namespace {

class AggregateWiringTest : public MainWindowDbTest {};

TEST_F(AggregateWiringTest, MenuItemsRightsAndChildWindows)
{
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuTaxTot"))->isEnabled());
    EXPECT_FALSE(main().menuAction(QStringLiteral("mnuSaleRoot_TaxAmount"))->isEnabled());
    taxinvoice::RegisterTaxInvoiceWindows();
    EXPECT_TRUE(main().menuAction(QStringLiteral("mnuTaxTot"))->isEnabled());
    EXPECT_TRUE(main().menuAction(QStringLiteral("mnuSaleRoot_TaxAmount"))->isEnabled());
    EXPECT_EQ(main().menuAction(QStringLiteral("mnuTaxTot"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));

    g_sUserCode = QStringLiteral("01");
    main().RunMenuItem(QStringLiteral("mnuTaxTot"));
    EXPECT_EQ(presenter().last().text, QStringLiteral("해당메뉴[계산서 합계표] 사용권한이 없습니다."));
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmTax_tot")), nullptr);
    // The summary has no rights check.
    presenter().reset();
    main().resize(1300, 900);
    main().RunMenuItem(QStringLiteral("mnuSaleRoot_TaxAmount"));
    auto* amount = qobject_cast<taxinvoice::FrmTax_Amount*>(main().loadedWindow(QStringLiteral("FrmTax_Amount")));
    ASSERT_NE(amount, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(amount->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(presenter().count(), 0);   // an empty month at opening: no notice
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(main().grab().toImage().save(dir + QStringLiteral("/main-FrmTax_Amount.png")));

    g_sUserCode = QStringLiteral("00");
    main().RunMenuItem(QStringLiteral("mnuTaxTot"));
    auto* tot = qobject_cast<taxinvoice::FrmTax_tot*>(main().loadedWindow(QStringLiteral("FrmTax_tot")));
    ASSERT_NE(tot, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(tot->parentWidget()), nullptr);
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(main().grab().toImage().save(dir + QStringLiteral("/main-FrmTax_tot.png")));
}

} // namespace
