// The reports in the main window: the statement window's "매출현황" opening
// the sales report by name as one child window; the issuance summary's
// "그래프" opening the invoice graph, which opens the graph window, both
// top-level windows beside the main window.
#include "MainWindowFixture.h"
#include "TestDb.h"

#include "cashbook/CashbookWindows.h"
#include "cashbook/FrmRPT_graphA.h"
#include "cashbook/FrmRPT_sale_date.h"
#include "cashbook/FrmVLGraph.h"
#include "core/db/modMySQL_Func.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowNames.h"
#include "grid/Spread.h"
#include "statements/FrmSlip_sale.h"
#include "statements/StatementsWindows.h"
#include "taxinvoice/FrmTax_Amount.h"
#include "taxinvoice/TaxInvoiceWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace testsupport;

namespace {

// Adds a database and the open connection to the main window fixture. Each test registers the
// window groups itself, because the moment of registration is part of what is tested.
class ReportsWiringTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(DBInit(TestDb::socket(), QStringLiteral("root"), QString(), db.name()));
    }
    void TearDown() override
    {
        // The base part ends first, while the factories and the connection its windows may use are
        // still there.
        MainWindowTest::TearDown();
        // The list covers the windows of all the tests here, so names that the current test never
        // registered are unregistered as well.
        for (const char* name : {"FrmRPT_cashbook", "FrmSlip_inout", winname::kSaleReport, winname::kSale, winname::kInvoiceGraph,
                                 winname::kGraph, winname::kTax, winname::kTaxPick, winname::kTaxTotal, winname::kTaxAmount})
            winreg::unregisterFactory(QString::fromUtf8(name));
        DBClose();
    }
    TestDb db{QString(), true};
};

} // namespace

// The statement window is opened before the reports are registered, which shows that its button
// follows the registration while the window is open and not just when it is built.
TEST_F(ReportsWiringTest, TheStatementWindowOpensTheSalesReportAsOneChild)
{
    statements::RegisterStatementsWindows();
    main().show();
    main().resize(1400, 1000);
    auto* sale = qobject_cast<statements::FrmSlip_sale*>(FormFocus(QString::fromUtf8(winname::kSale)));
    ASSERT_NE(sale, nullptr);
    EXPECT_FALSE(sale->btnSaleList->isEnabled()) << "no report registered yet";
    cashbook::RegisterCashbookWindows();
    ASSERT_TRUE(sale->btnSaleList->isEnabled());

    sale->btnSaleList->click();
    auto* report = qobject_cast<cashbook::FrmRPT_sale_date*>(main().loadedWindow(QStringLiteral("FrmRPT_sale_date")));
    ASSERT_NE(report, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(report->parentWidget());
    ASSERT_NE(frame, nullptr) << "a child window of the main window";
    const int inner = main().mdiArea()->viewport()->width();
    // The frame is centred across the client area and touches its top. At 15 twips to the pixel
    // the report is 1020 by 613, so in a client area 1390 wide its left edge is at (1390 - 1020) /
    // 2 = 185.
    EXPECT_EQ(frame->geometry(), QRect((inner - TwipsToPx(15300)) / 2, 0, TwipsToPx(15300), TwipsToPx(9195)));
    EXPECT_EQ(report->list().maxRows(), 0) << "it does not query when it opens";

    sale->btnSaleList->click();
    EXPECT_EQ(main().loadedWindow(QStringLiteral("FrmRPT_sale_date")), report);
    // The statement and the report: the second click has added no third frame.
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(ReportsWiringTest, AWindowRegisteredTopLevelOpensByNameBesideTheMainWindow)
{
    const QString name = QStringLiteral("TopLevelStandIn");
    // A plain QWidget with a parent is not a window by itself, so the isWindow check below shows
    // that the TopLevel placement is what makes it one.
    winreg::registerFactory(name, [](QWidget* parent) { return new QWidget(parent); }, winreg::Placement::TopLevel);
    main().show();
    // A QPointer turns null when the widget is deleted, which the test checks after closing it.
    QPointer<QWidget> w = FormFocus(name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &main()) << "owned by the main window, gone with it";
    EXPECT_TRUE(main().mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(FormFocus(name), w.data());
    w->close();
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(IsFormLoaded(name));
    // The shared list in TearDown does not hold this name.
    winreg::unregisterFactory(name);
}

// Follows the chain from summary to query window to graph window. Both later windows are found
// through the main window's list of loaded windows, although neither is an MDI child.
TEST_F(ReportsWiringTest, TheIssuanceSummaryOpensTheInvoiceGraphBesideTheMainWindow)
{
    taxinvoice::RegisterTaxInvoiceWindows();
    main().show();
    auto* summary = qobject_cast<taxinvoice::FrmTax_Amount*>(FormFocus(QString::fromUtf8(winname::kTaxAmount)));
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(summary->btnGraph0->isEnabled());
    cashbook::RegisterCashbookWindows();
    ASSERT_TRUE(summary->btnGraph0->isEnabled());
    // Counted before the graph windows open, so the later comparison does not depend on how many
    // children the summary itself brought.
    const int children = int(main().mdiArea()->subWindowList().size());

    summary->btnGraph0->click();
    auto* query = qobject_cast<cashbook::FrmRPT_graphA*>(main().loadedWindow(QString::fromUtf8(winname::kInvoiceGraph)));
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(query->isWindow());
    EXPECT_TRUE(query->isVisible());
    EXPECT_EQ(query->parentWidget(), &main());
    // Called directly, without a button; the graph window opens as its result.
    query->Query();
    auto* graph = qobject_cast<cashbook::FrmVLGraph*>(main().loadedWindow(QString::fromUtf8(winname::kGraph)));
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isWindow());
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(graph->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(int(main().mdiArea()->subWindowList().size()), children) << "neither stands inside the main window";

    // One instance each.
    summary->btnGraph0->click();
    EXPECT_EQ(main().loadedWindow(QString::fromUtf8(winname::kInvoiceGraph)), query);
    // Querying again must reuse the open graph window, so the pointer stays the same.
    query->Query();
    EXPECT_EQ(main().loadedWindow(QString::fromUtf8(winname::kGraph)), graph);
    // Closing the query leaves the graph window open.
    QPointer<QWidget> gone = query;
    // After this the `query` pointer may no longer be used; `gone` tells whether the window was
    // really deleted. The graph belongs to the main window and not to the query, so it has to
    // survive.
    query->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(graph->isVisible());
}
