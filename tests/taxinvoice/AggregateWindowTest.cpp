// The aggregate-table window against the real server: the grid per filter
// (sums from lines, counts of invoices also without lines, one row per
// customer with both sides), its order and total row, sorting, the kept row,
// a failed query, the print's refusals and hand-off (the stored rows, the
// submitter read once), the working file's life.
#include "AggregateFixture.h"

#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "controls/WidgetTestUtil.h"

#include "controls/ZRTerm.h"
#include "core/db/cMySQL.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowFactories.h"
#include "core/ui/modComboBox.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "platform/LocalStore.h"
#include "platform/Paths.h"
#include "printing/FrmPrn_margin.h"
#include "printing/PrintingWindows.h"
#include "taxinvoice/FrmTax_Amount.h"
#include "taxinvoice/FrmTax_tot.h"
#include "taxinvoice/modSumBill.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace aggtest;
using taxinvoice::FrmTax_tot;

namespace {

class AggregateWindowTest : public AggregateTest {
protected:
    void TearDown() override
    {
        w.reset();
        AggregateTest::TearDown();
    }
    FrmTax_tot& open(const QString& from = QStringLiteral("2024-01-01"), const QString& to = QStringLiteral("2024-03-31"))
    {
        w = std::make_unique<FrmTax_tot>();
        showActive(w.get());
        w->hmDate->SetText1(from);
        w->hmDate->SetText2(to);
        return *w;
    }
    spread::Spread& grid() { return w->list(); }
    // A grid row as "code|name|sale count|supply|tax|sum|buy count|supply|tax|sum";
    // a side the customer lacks is empty but for its sum formula's 0.
    QString row(int r)
    {
        QStringList cells;
        for (int c : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) cells << grid().text(c, r);
        return cells.join(QLatin1Char('|'));
    }
    QStringList codes()
    {
        QStringList out;
        for (int r = 1; r < grid().maxRows(); ++r) out << grid().text(1, r);
        return out;
    }
    QStringList details()
    {
        localstore::Connection c;
        localstore::Table t;
        EXPECT_TRUE(c.open(taxinvoice::SumBill_WorkPath(), QString()));
        EXPECT_TRUE(c.query(QStringLiteral("SELECT formtype, regno, cname, calias, pages, price, vat, bigo, personal "
                                           "FROM details ORDER BY rowid"),
                            t));
        QStringList out;
        for (const QStringList& r : t.rows) out << r.join(QLatin1Char('|'));
        return out;
    }

    std::unique_ptr<FrmTax_tot> w;
};

QString general(int n) { return QStringLiteral("0001%1").arg(n, 2, 10, QLatin1Char('0')); }

TEST_F(AggregateWindowTest, OpensOnTheDefaultsAndQueriesNothingUntilAsked)
{
    workedExample();
    StatementRecorder statements;
    w = std::make_unique<FrmTax_tot>();
    showActive(w.get());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("계산서 합계표"));
    EXPECT_EQ(w->cboRoot->currentIndex(), 0);
    EXPECT_EQ(w->cboTaxType->currentText(), QStringLiteral("과세만"));
    EXPECT_EQ(w->cboBMode->currentIndex(), 0);
    EXPECT_EQ(w->cboBPlace->currentText(), QStringLiteral("벨란상사"));
    EXPECT_EQ(w->hmDate->Text1(), QStringLiteral("2024-04-01"));
    EXPECT_EQ(w->hmDate->Text2(), QStringLiteral("2024-04-25"));
    EXPECT_EQ(w->btnPrint->toolTip(), QStringLiteral("Ctrl + 클릭: 여백설정/프린터선택"));
    EXPECT_EQ(statements.count(QStringLiteral("SELECT")), 1) << statements.statements().join('\n').toStdString();   // the offices
    EXPECT_EQ(grid().maxRows(), 0);
    EXPECT_TRUE(grid().colHidden(12));
    // The working file of the print is ready, readable by the user alone.
    EXPECT_TRUE(taxinvoice::SumBill_IsReady());
    const QFileDevice::Permissions perms = QFileInfo(taxinvoice::SumBill_WorkPath()).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(AggregateWindowTest, TheGridPerFilter)
{
    workedExample();
    open();
    struct Case {
        const char* name;
        int root, taxType, bMode;
        QStringList rows;   // leading rows, or every row when complete
        bool complete;
        int rowCount;       // without the total row
    } cases[] = {
        // Ordered by short name: the empty one first. Counts include the invoice
        // without lines; its amounts come from lines only; the customer whose
        // only invoice has no lines is missing; days outside the period are not summed.
        {"taxable, both sides", 0, 2, 0,
         {QStringLiteral("000002|하늘상회|1|50000|5000|55000||||0"),
          QStringLiteral("000001|가나상사|3|1700000|120000|1820000|1|300000|30000|330000"),
          QStringLiteral("000005|") + kLongName + QStringLiteral("|1|30000|3000|33000||||0"),
          QStringLiteral("000003|김개인|1|10000|1000|11000||||0"),
          QStringLiteral("000007|반품상사||||0|1|-50000|-5000|-55000"),
          QStringLiteral("000008|소수상사|1|1234.5|123.45|1357.95||||0"),
          QStringLiteral("000004|이개인|1|20000|2000|22000||||0"),
          QStringLiteral("000101|일반거래처01|1|10000|1000|11000||||0")},
         false, 33},
        {"tax-free only", 0, 1, 0, {QStringLiteral("000009|면세농산|1|77000|0|77000|1|66000|0|66000")}, true, 1},
        {"sales only", 0, 2, 2,
         {QStringLiteral("000002|하늘상회|1|50000|5000|55000||||0"),
          QStringLiteral("000001|가나상사|3|1700000|120000|1820000||||0")},
         false, 32},
        {"purchases only", 0, 2, 1,
         {QStringLiteral("000001|가나상사||||0|1|300000|30000|330000"),
          QStringLiteral("000007|반품상사||||0|1|-50000|-5000|-55000")},
         true, 2},
        {"from statements only", 1, 0, 0,
         {QStringLiteral("000001|가나상사|1|200000|20000|220000||||0"), QStringLiteral("000003|김개인|1|10000|1000|11000||||0"),
          QStringLiteral("000007|반품상사||||0|1|-50000|-5000|-55000")},
         true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->cboRoot->setCurrentIndex(c.root);
        w->cboTaxType->setCurrentIndex(c.taxType);
        w->cboBMode->setCurrentIndex(c.bMode);
        w->btnQuery->click();
        ASSERT_EQ(grid().maxRows(), c.rowCount + 1);
        for (int i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row(i + 1), c.rows.at(i)) << i + 1;
        EXPECT_EQ(grid().text(3, grid().maxRows()), QStringLiteral("[합 계]"));
    }
    // Both tax types: the tax-free customer joins; the last rows and the totals.
    w->cboRoot->setCurrentIndex(0);
    w->cboTaxType->setCurrentIndex(0);
    w->cboBMode->setCurrentIndex(0);
    EXPECT_EQ(grid().maxRows(), 35);
    EXPECT_TRUE(codes().contains(QStringLiteral("000009")));
    EXPECT_FALSE(codes().contains(QStringLiteral("000010")));
    EXPECT_EQ(codes().last(), QStringLiteral("000006"));
    EXPECT_EQ(row(34), QStringLiteral("000006|조단위건설|1|1200000000000|120000000000|1320000000000||||0"));
    EXPECT_EQ(row(35), QStringLiteral("|[합 계]|35|1200005138234.5|120000456123.45|1320005594357.95|3|316000|25000|341000"));
    EXPECT_TRUE(grid().cellStyle(3, 35).bold);
    EXPECT_EQ(grid().cellStyle(1, 35).backColor, RGBWin(224, 240, 224));
    EXPECT_EQ(grid().text(12, 1), QString());   // the empty short name
    EXPECT_EQ(grid().text(12, 2), QStringLiteral("가나"));
}

TEST_F(AggregateWindowTest, OtherOfficesAndNothingFound)
{
    workedExample();
    open();
    w->cboBPlace->setCurrentIndex(CmbFindData(w->cboBPlace, 3));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("000002")});
    EXPECT_EQ(row(1), QStringLiteral("000002|하늘상회|1|40000|4000|44000||||0"));
    presenter().reset();
    // Nothing in the period: the notice and the total row alone; printing refuses.
    w->hmDate->SetText1(QStringLiteral("2025-01-01"));
    w->hmDate->SetText2(QStringLiteral("2025-01-31"));
    w->btnQuery->click();
    EXPECT_EQ(grid().maxRows(), 1);
    EXPECT_EQ(grid().text(3, 1), QStringLiteral("[합 계]"));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, QStringLiteral("검색된 결과가 없습니다."));
    w->btnPrint->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("인쇄할 자료가 없습니다."));
    // An empty upper bound finds nothing either.
    w->hmDate->SetText1(QStringLiteral("2024-01-01"));
    w->hmDate->SetText2(QString());
    w->btnQuery->click();
    EXPECT_EQ(grid().maxRows(), 1);
}

TEST_F(AggregateWindowTest, AFailedQueryLeavesTheTotalRowAlone)
{
    workedExample();
    open();
    w->btnQuery->click();
    ASSERT_GT(grid().maxRows(), 1);
    db.exec("RENAME TABLE customer TO customer_gone");
    presenter().reset();
    w->btnQuery->click();
    EXPECT_EQ(grid().maxRows(), 1);
    EXPECT_EQ(grid().text(3, 1), QStringLiteral("[합 계]"));
    // The query's own error box, no notice of an empty result.
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Box);
    EXPECT_TRUE(presenter().last().text.startsWith(QStringLiteral("Error 1146"))) << presenter().last().text.toStdString();
    db.exec("RENAME TABLE customer_gone TO customer");
}

TEST_F(AggregateWindowTest, SortingKeepsOneTotalRowAndAQueryKeepsTheRowNumber)
{
    workedExample();
    open();
    w->btnQuery->click();
    const QString total = row(grid().maxRows());
    grid().userSort(5);   // 매출 공급가액, ascending: the purchases-only row (empty) goes last
    grid().userSort(5);
    ASSERT_EQ(grid().maxRows(), 34);
    int totals = 0;
    for (int r = 1; r <= grid().maxRows(); ++r) totals += grid().text(3, r) == QStringLiteral("[합 계]");
    EXPECT_EQ(totals, 1);
    EXPECT_EQ(row(34), total);
    EXPECT_EQ(grid().text(1, 1), QStringLiteral("000006"));   // the largest sales first
    EXPECT_EQ(grid().text(7, 1), QStringLiteral("1320000000000"));   // its row formula moved with it

    grid().setActiveCell(3, 7);
    w->btnQuery->click();
    EXPECT_EQ(grid().activeRow(), 7);
    EXPECT_EQ(grid().activeCol(), 3);
    grid().setActiveCell(3, 30);
    w->cboBMode->setCurrentIndex(1);   // purchases only: two rows
    EXPECT_EQ(grid().activeRow(), 1);
}

TEST_F(AggregateWindowTest, PrintRefusalsInTheirOrder)
{
    workedExample();
    open();
    w->cboTaxType->setCurrentIndex(0);
    presenter().reset();
    {
        testsupport::PrinterStandIn none(QStringList{});
        w->btnPrint->click();
        EXPECT_EQ(presenter().last().text, QStringLiteral("시스템에 설치된 프린터를 찾을 수 없습니다."));
    }
    testsupport::PrinterStandIn devices;
    w->btnQuery->setFocus();
    w->btnPrint->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("과세,면세를 동시에 인쇄할 수 없습니다.\r\n둘중 하나를 선택하세요."));
    EXPECT_EQ(presenter().last().style, msg::vbInformation);
    EXPECT_TRUE(w->cboTaxType->hasFocus());
    EXPECT_TRUE(devices.files().isEmpty());
}

TEST_F(AggregateWindowTest, TheHandOffStoresPurchasesFirstAndReadsTheSubmitterOnce)
{
    workedExample();
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    open();
    w->btnQuery->click();
    StatementRecorder statements;
    w->btnPrint->click();   // preview closed without Print
    ASSERT_EQ(preview.shown().size(), 1);
    EXPECT_TRUE(devices.files().isEmpty());
    const QStringList stored = details();
    ASSERT_EQ(stored.size(), 34);
    // Purchases (kind 0) first, then the sales (kind 1) in the grid's order;
    // an empty short name is stored as the trade name, resident numbers are persons.
    EXPECT_EQ(stored.at(0), QStringLiteral("0|111-11-11111|가나상사|가나|1|300000000|30000000||0"));
    EXPECT_EQ(stored.at(1), QStringLiteral("0|777-77-77777|반품상사|반품|1|-50000000|-5000000||0"));
    EXPECT_EQ(stored.at(2), QStringLiteral("1|222-22-22222|하늘상회|하늘상회|1|50000000|5000000||0"));
    EXPECT_EQ(stored.at(3), QStringLiteral("1|111-11-11111|가나상사|가나|3|1700000000|120000000||0"));
    EXPECT_EQ(stored.at(5), QStringLiteral("1|8001011234567|김개인|김개인|1|10000000|1000000||1"));
    EXPECT_EQ(stored.at(6), QStringLiteral("1|888-88-88888|소수상사|소수|1|1234500|123450||0"));
    EXPECT_EQ(stored.at(7), QStringLiteral("1|800101-1234567|이개인|이개인|1|20000000|2000000||1"));
    EXPECT_EQ(stored.at(33), QStringLiteral("1|666-66-66666|조단위건설|조단위|1|1200000000000000|120000000000000||0"));
    // The submitter as stored in the office row, the period and today as the writing date.
    localstore::Connection c;
    localstore::Table t;
    ASSERT_TRUE(c.open(taxinvoice::SumBill_WorkPath(), QString()));
    ASSERT_TRUE(c.query(QStringLiteral("SELECT regno, cname, pname, addr1, addr2, date1, date2, date3 FROM presenter"), t));
    EXPECT_EQ(t.rows.value(0).join(QLatin1Char('|')),
              QStringLiteral("123-45-67890|벨란상사|홍길동|서울시 강남구 '역삼' \\로 1|101호|2024-01-01|2024-03-31|2024-04-25"));
    c.close();

    // Tax-free only: kinds 2 and 3; the office row is not read again.
    w->cboTaxType->setCurrentIndex(1);
    w->btnPrint->click();
    EXPECT_EQ(details(), (QStringList{QStringLiteral("2|999-11-11111|면세농산|면세농산|1|66000000|0||0"),
                                      QStringLiteral("3|999-11-11111|면세농산|면세농산|1|77000000|0||0")}));
    int officeReads = 0;
    for (const QString& s : statements.statements()) officeReads += s.contains(QStringLiteral("FROM office WHERE code"));
    EXPECT_EQ(officeReads, 1);
    // Another office is read and written once.
    w->cboBPlace->setCurrentIndex(CmbFindData(w->cboBPlace, 3));
    w->cboTaxType->setCurrentIndex(2);
    w->btnPrint->click();
    ASSERT_TRUE(c.open(taxinvoice::SumBill_WorkPath(), QString()));
    ASSERT_TRUE(c.query(QStringLiteral("SELECT cname, addr1 FROM presenter"), t));
    EXPECT_EQ(t.rows.value(0).join(QLatin1Char('|')), QStringLiteral("벨란상사(지점)|"));
}

TEST_F(AggregateWindowTest, TheWorkingFileLivesAsLongAsTheWindow)
{
    open();
    const QString path = taxinvoice::SumBill_WorkPath();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/DBS/dbSumBill_Temp.db"))) << path.toStdString();
    w->close();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(taxinvoice::SumBill_IsReady());
}

TEST_F(AggregateWindowTest, WithoutTheTemplateTheWindowOpensAndNeverPrints)
{
    workedExample();
    const QString empty = paths::dataPath(QStringLiteral("install"));
    QDir().mkpath(empty);
    paths::setInstallDataDirOverride(empty);
    testsupport::PrinterStandIn devices;
    testsupport::PreviewStandIn preview;
    open();
    paths::setInstallDataDirOverride(QString());
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text, QStringLiteral("합계표용 DB파일을 찾을 수 없습니다.\r\n") + empty + QStringLiteral("/dbSumBill.db"));
    EXPECT_EQ(presenter().last().title, QStringLiteral("합계표 초기화 실패"));
    w->btnQuery->click();
    ASSERT_GT(grid().maxRows(), 1);
    presenter().reset();
    w->btnPrint->click();
    EXPECT_TRUE(preview.shown().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());
    EXPECT_EQ(presenter().count(), 0);
}

TEST_F(AggregateWindowTest, TheMarginButtonOpensTheA4Margins)
{
    printing::RegisterPrintingWindows();
    open();
    QString prefix;
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<printing::FrmPrn_margin*>(QApplication::activeModalWidget());
        if (!m) return;
        prefix = m->prefix();
        m->close();
    });
    w->btnMargin->click();
    EXPECT_EQ(prefix, QStringLiteral("A4일반"));
}

} // namespace

namespace {

// Pictures of the two windows with the worked example, kept in the build
// folder ("artifacts/FrmTax_tot.png", "artifacts/FrmTax_Amount.png").
TEST_F(AggregateWindowTest, ScreenshotsOfTheWorkedExample)
{
    workedExample();
    open();
    w->resize(TwipsToPx(15300), TwipsToPx(9195));
    w->btnQuery->click();
    QApplication::processEvents();
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().toImage().save(dir + QStringLiteral("/FrmTax_tot.png")));
    taxinvoice::FrmTax_Amount amount;
    showActive(&amount);
    amount.resize(TwipsToPx(15300), TwipsToPx(9195));
    amount.htDate->SetText1(QStringLiteral("2024-01-01"));
    amount.htDate->SetText2(QStringLiteral("2024-03-31"));
    amount.btnQuery->click();
    QApplication::processEvents();
    EXPECT_TRUE(amount.grab().toImage().save(dir + QStringLiteral("/FrmTax_Amount.png")));
}

} // namespace
