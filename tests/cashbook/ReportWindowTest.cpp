// The income-and-expense report against the real server: its rows, filters,
// sums, export, size and the statements one query sends.
#include "CashbookFixture.h"
#include "GridPreviewStandIn.h"
#include "GridRows.h"
#include "LaunchRecorder.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "XlsxRead.h"
#include "controls/WidgetTestUtil.h"

#include "cashbook/FrmRPT_cashbook.h"
#include "controls/ZRTerm.h"
#include "controls/ZRText.h"
#include "core/text/Today.h"
#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "grid/SpreadView.h"
#include "grid/modExcel_sp.h"
#include "platform/SettingsStore.h"
#include "printing/cFpPreview.h"

#include <QComboBox>
#include <QPushButton>

using namespace cbtest;
using cashbook::FrmRPT_cashbook;
using testsupport::presenter;

namespace {

// The sub-total label stands in the date column (2) with the account still in column 1, while the
// total label stands in column 1 itself. The tests tell the row kinds apart by where they look.
const QString kSub = QStringLiteral("[소 계]");
const QString kTotal = QStringLiteral("[합 계]");

// Offices and accounts a test needs are stored before the window is built, because its two lists
// are already filled when the constructor returns. Cash lines may change later, since
// RefreshReport() reads them anew. Results are read back from the grid's cells.
class ReportWindowTest : public CashbookTest {
protected:
    void SetUp() override
    {
        CashbookTest::SetUp();
        // With the day fixed, a fresh window covers 2024-03-01 to 2024-03-20. Tests that leave the
        // period alone must keep their lines inside those dates.
        setTodayForTests(QDate(2024, 3, 20));
    }
    // Every row as "계정|일자|구분|내역|수입|지출" (plain cell values).
    static QStringList rows(FrmRPT_cashbook& w) { return testsupport::GridRows(w.list(), 6); }
    // Sets both ends of the period; the callers then start the query themselves.
    static void period(FrmRPT_cashbook& w, const char* from, const char* to)
    {
        w.hmDate->SetText1(u(from));
        w.hmDate->SetText2(u(to));
    }
};

} // namespace

TEST_F(ReportWindowTest, OpensEmptyOnThisMonthAndTheDefaultOffice)
{
    // Sorted by name this office takes index 1 and moves the head office to index 2, so the check
    // of the default office cannot pass merely by picking the first real entry.
    db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
    account("가스비", 1);
    // This line lies inside the opening period. Without it an empty grid would not show that the
    // window held back its query.
    lines({{"2024-03-02", "가스비", "0", "10"}});
    FrmRPT_cashbook w;
    EXPECT_EQ(w.windowTitle(), u("계정별 입출현황"));
    EXPECT_EQ(w.hmDate->Text1(), u("2024-03-01"));
    EXPECT_EQ(w.hmDate->Text2(), u("2024-03-20"));
    EXPECT_EQ(w.cmbGubun->currentText(), u("수입지출"));
    EXPECT_EQ(w.hcmbBPlace->itemText(0), u("전체"));
    EXPECT_EQ(w.hcmbBPlace->currentText(), u("벨란Soft(본사)"));
    // One empty entry, which means no account condition, plus the single account stored above.
    EXPECT_EQ(w.cmbAcnt->count(), 2);
    EXPECT_EQ(w.cmbAcnt->itemText(0), QString());
    EXPECT_EQ(w.cmbAcnt->currentText(), QString());
    EXPECT_EQ(w.list().maxRows(), 0) << "nothing is queried at opening";
    // Column 3 is hidden but still filled, so rows() returns its text, such as 현금, in the third
    // field.
    EXPECT_TRUE(w.list().colHidden(3));
    // (the description gave the amount columns room for fifteen digits)
    EXPECT_DOUBLE_EQ(w.list().colWidth(4), 7.87 + 16.75);
}

TEST_F(ReportWindowTest, AccountsComeInOrderWithSubTotalsAfterGroupsOfTwo)
{
    g_nDecAmount = 3;
    // The stray blanks before the bank and after the kind must not reach the grid: the row reads
    // "국민 보통".
    bankbook(1, 1, " 국민", "보통 ", "");
    card(5, "법인카드");
    // After the amounts come the office and two numbers that decide the third column: 1 gives 현금,
    // 2 the bank book with the code that follows, 3 the card with that code. Kind 4, or a code
    // without a bank book, leaves it blank. The lines are stored out of order so that the sort by
    // account, then date, shows.
    lines({
        {"2024-03-05", "비품", "0", "30.5", 1, 3, 5, "볼펜"},
        {"2024-03-02", "가스비", "0", "10.125", 1, 2, 1},
        {"2024-03-02", "가스비", "0", "20", 1, 1, 1, "둘째"},
        {"2024-03-03", "매출", "1000", "0", 1, 2, 9},          // its bank book is gone
        {"2024-03-01", "비품", "0.001", "0", 1, 4, 0},
        {"2024-03-09", "잡비", "0", "0"},                     // both amounts 0
    });
    FrmRPT_cashbook w;
    w.RefreshReport();
    // 매출 and 잡비 have one line each and so get no sub-total. A zero amount is blank on a line but 0
    // in a sum. The total adds the lines alone: 10.125 + 20 + 30.5 = 60.625, without the
    // sub-totals 30.125 and 30.5.
    EXPECT_EQ(rows(w), (QStringList{
                           u("가스비|2024-03-02|국민 보통|||10.125"),
                           u("가스비|2024-03-02|현금|둘째||20"),
                           u("가스비|[소 계]|||0|30.125"),
                           u("매출|2024-03-03|||1000|"),
                           u("비품|2024-03-01|||0.001|"),
                           u("비품|2024-03-05|법인카드|볼펜||30.5"),
                           u("비품|[소 계]|||0.001|30.5"),
                           u("잡비|2024-03-09|현금|||"),
                           u("[합 계]||||1000.001|60.625"),
                       }));
    // Cells are addressed column first, then row. Rows 3 and 7 are the sub-totals and row 9 is the
    // total.
    const spread::Spread& sp = w.list();
    EXPECT_EQ(sp.cellTag(0, 3), u("subtot"));
    EXPECT_EQ(sp.cellStyle(1, 3).backColor, RGBWin(224, 255, 224));
    EXPECT_TRUE(sp.cellStyle(2, 3).bold);
    EXPECT_EQ(sp.cellStyle(1, 9).backColor, RGBWin(224, 240, 224));
    EXPECT_TRUE(sp.cellStyle(5, 9).bold);
    // The date merges inside the account only.
    EXPECT_TRUE(sp.mergedWithAbove(2, 2));
    // The sub-total row repeats its account in column 1, so that cell joins the group above it.
    EXPECT_TRUE(sp.mergedWithAbove(1, 3));
    EXPECT_FALSE(sp.mergedWithAbove(2, 8));
    EXPECT_EQ(sp.activeRow(), 1);
    EXPECT_EQ(sp.activeCol(), 1);
}

TEST_F(ReportWindowTest, OneLineHasNoSubTotalAndTheTotalIsExact)
{
    g_nDecAmount = 3;
    lines({{"2024-03-02", "가스비", "0", "10"}});
    FrmRPT_cashbook w;
    w.RefreshReport();
    EXPECT_EQ(rows(w), (QStringList{u("가스비|2024-03-02|현금|||10"), u("[합 계]||||0|10")}));

    // Three-decimal amounts at the top of their range add up to the last digit.
    db.exec("DELETE FROM cashbook");
    // Nine times 99999999999.999 is 899999999999.991, fifteen significant digits and about the
    // limit of what a double holds. A sum that drifts in the last decimal would show here.
    for (int i = 0; i < 9; ++i) line({"2024-03-03", "고액", "99999999999.999", "0.001"});
    line({"2024-03-04", "소액", "0.003", "0"});
    w.RefreshReport();
    const spread::Spread& sp = w.list();
    // Nine lines, their sub-total in row 10, the single 소액 line without one in row 11, and the
    // total in row 12.
    ASSERT_EQ(sp.maxRows(), 12);
    EXPECT_EQ(sp.text(2, 10), kSub);
    EXPECT_EQ(sp.text(5, 10), u("899999999999.991"));
    EXPECT_EQ(sp.text(6, 10), u("0.009"));
    // The total takes in the single line as well: 899999999999.991 + 0.003.
    EXPECT_EQ(sp.text(5, 12), u("899999999999.994"));
    EXPECT_EQ(sp.text(6, 12), u("0.009"));
}

TEST_F(ReportWindowTest, ConditionsNarrowTheLines)
{
    db.execText(u("INSERT INTO office (code, compname) VALUES (2, '가지점')"));
    // The texts are chosen for the cases below. In EUC-KR the second byte of 신 and the first byte
    // of 비 in 통신비 together make 탄, so a search by bytes would find that account. An unescaped %
    // would match every account, and the apostrophe would end an SQL text.
    lines({
        {"2024-03-01", "교통비", "0", "10", 1, 1, 1, "택시"},
        {"2024-03-02", "시내교통", "0", "20", 1, 1, 1, "버스'요금"},
        {"2024-03-03", "통신비", "0", "30", 1, 1, 1, "탄산수"},
        {"2024-03-04", "매출", "500", "0", 2},
        {"2024-03-05", "100%할인", "5", "5", 1},
        {"2024-02-28", "교통비", "0", "99"},
    });
    struct Case {
        const char* label;
        const char* from;
        const char* to;
        int office;        // index of the office list: 0 전체, 1 the head office, 2 가지점
        const char* account;
        const char* detail;
        // Index of the kind list: 0 keeps lines with an income, 1 lines with an outlay, 2 both.
        // 100%할인 has 5 on each side and so appears under all three.
        int kind;
        QStringList accounts;
    } cases[] = {
        {"all", "2024-03-01", "2024-03-31", 0, "", "", 2, {u("100%할인"), u("교통비"), u("매출"), u("시내교통"), u("통신비")}},
        {"office", "2024-03-01", "2024-03-31", 1, "", "", 2, {u("매출")}},
        {"contains", "2024-03-01", "2024-03-31", 0, "교통", "", 2, {u("교통비"), u("시내교통")}},
        {"across characters", "2024-03-01", "2024-03-31", 0, "탄", "", 2, {}},
        {"percent literal", "2024-03-01", "2024-03-31", 0, "%", "", 2, {u("100%할인")}},
        {"detail with apostrophe", "2024-03-01", "2024-03-31", 0, "", "'요", 2, {u("시내교통")}},
        {"detail contains", "2024-03-01", "2024-03-31", 0, "", "탄", 2, {u("통신비")}},
        {"income only", "2024-03-01", "2024-03-31", 0, "", "", 0, {u("100%할인"), u("매출")}},
        {"outlay only", "2024-03-01", "2024-03-31", 0, "", "", 1, {u("100%할인"), u("교통비"), u("시내교통"), u("통신비")}},
        {"one day", "2024-02-28", "2024-02-28", 0, "", "", 2, {u("교통비")}},
        {"reversed period", "2024-03-31", "2024-03-01", 0, "", "", 2, {}},
    };
    // One window serves all the cases, so each pass has to set every condition again; one left out
    // would carry over from the case before.
    FrmRPT_cashbook w;
    // The office list is ordered by name: 가지점 before 벨란Soft(본사).
    ASSERT_EQ(w.hcmbBPlace->itemText(1), u("가지점"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        period(w, c.from, c.to);
        w.hcmbBPlace->setCurrentIndex(c.office);
        w.cmbAcnt->setEditText(u(c.account));
        w.ZRTxtDetail->setText(u(c.detail));
        w.cmbGubun->setCurrentIndex(c.kind);
        w.RefreshReport();
        QStringList accounts;
        const spread::Spread& sp = w.list();
        // Stops before the last row, which is the total. No case finds two lines of one account,
        // the second 교통비 line being from February, so no sub-total row repeats a name in the list.
        for (int r = 1; r < sp.maxRows(); ++r) accounts << sp.text(1, r);
        EXPECT_EQ(accounts, c.accounts);
        EXPECT_EQ(sp.text(1, sp.maxRows()), kTotal);
    }
    // Two of the cases find nothing, yet no notice came because this window was never shown.
    EXPECT_EQ(presenter().count(), 0) << "a hidden window shows no notice";
}

TEST_F(ReportWindowTest, ChoicesQueryAtOnceAndEmptyResultsSaySo)
{
    lines({{"2024-03-02", "가스비", "0", "10"}, {"2024-03-03", "매출", "10", "0"}});
    FrmRPT_cashbook w;
    // The window has to be visible here: the notice for an empty result depends on it, and the
    // keys are sent to it.
    showActive(&w);
    w.cmbGubun->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it by hand.
    emit w.cmbGubun->activated(0);
    EXPECT_EQ(w.list().maxRows(), 2);
    EXPECT_EQ(w.list().text(1, 1), u("매출"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(w.list().maxRows(), 2);
    w.hcmbBPlace->setCurrentIndex(0);
    period(w, "2024-01-01", "2024-01-31");
    emit w.hcmbBPlace->activated(0);
    // An empty result still has its total row; the notice comes in addition to it.
    EXPECT_EQ(w.list().maxRows(), 1);
    EXPECT_EQ(w.list().text(1, 1), kTotal);
    // Exactly one, so the two earlier queries, which found a line, gave no notice.
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().kind, testsupport::Shown::Float);
    EXPECT_EQ(presenter().last().text, u("검색된 결과가 없습니다."));
}

TEST_F(ReportWindowTest, OneQuerySendsTheListAndAtMostTwoNameStatements)
{
    bankbook(1, 1, "국민", "보통", "");
    card(5, "법인카드");
    struct Case {
        QList<Line> lines;
        // One statement for the list, one more if a line names a bank book and one more if a line
        // names a card. Two lines on the same bank book still cost a single look-up.
        int statements;
    } cases[] = {
        {{{"2024-03-02", "가스비", "0", "10"}}, 1},
        {{{"2024-03-02", "가스비", "0", "10", 1, 2, 1}, {"2024-03-03", "가스비", "0", "10", 1, 2, 1}}, 2},
        {{{"2024-03-02", "가스비", "0", "10", 1, 2, 1}, {"2024-03-03", "비품", "0", "5", 1, 3, 5}, {"2024-03-04", "비품", "0", "5", 1, 3, 5}}, 3},
    };
    // The window is kept between the cases: the last one expects the bank book to be read again
    // although the case before already had it.
    FrmRPT_cashbook w;
    for (const Case& c : cases) {
        db.exec("DELETE FROM cashbook");
        for (const Line& l : c.lines) line(l);
        // Created after the deletes and inserts so that only the statements of the report are
        // counted.
        StatementRecorder rec;
        w.RefreshReport();
        EXPECT_EQ(rec.count(), c.statements) << rec.statements().join(u("\n")).toStdString();
        EXPECT_EQ(rec.count(u("SELECT")), c.statements);
    }
}

TEST_F(ReportWindowTest, ExportWritesTheListWithItsTotals)
{
    lines({{"2024-03-02", "가스비", "0", "10"}, {"2024-03-03", "가스비", "0", "15"}, {"2024-03-04", "매출", "100", "0"}});
    FrmRPT_cashbook w;
    w.RefreshReport();
    ASSERT_EQ(w.list().maxRows(), 5);
    // Must exist before the export, which asks once for a launch; the recorder takes that request.
    testsupport::LaunchRecorder launches;
    const QString path = w.ExportReport();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(launches.requests.size(), 1);
    // The sheet's first row holds the headings, so grid row r lands in sheet row r + 1: the
    // sub-total of grid row 3 is in row 4 and the total of grid row 5 in row 6.
    const auto cells = testsupport::readSheet(path);
    EXPECT_EQ(cells.value("A1").value, u("계정명"));
    EXPECT_EQ(cells.value("F1").value, u("지출금액"));
    EXPECT_EQ(cells.value("A2").value, u("가스비"));
    EXPECT_EQ(cells.value("B4").value, kSub);
    EXPECT_EQ(cells.value("F4").value, u("25"));
    EXPECT_EQ(cells.value("A6").value, kTotal);
    EXPECT_EQ(cells.value("E6").value, u("100"));
    EXPECT_EQ(cells.value("F6").value, u("25"));
    // The sum has to arrive as a number and not as text, so that a spreadsheet can calculate with
    // it.
    EXPECT_TRUE(cells.value("F6").number);
    EXPECT_EQ(w.list().maxRows(), 5) << "the export leaves the grid as it was";
}

TEST_F(ReportWindowTest, TheWindowKeepsItsSmallestSize)
{
    FrmRPT_cashbook w;
    showActive(&w);
    EXPECT_EQ(w.size(), QSize(TwipsToPx(11160), TwipsToPx(9195)));
    // Sizes are in twips. The height does not simply stop at a limit: 4600 jumps to 5000 while
    // 4800 stays as it is, so the height that triggers the correction is lower than the one it
    // sets. The width 4000 goes to 4635.
    struct Case {
        int w, h;
        QSize want;
    } cases[] = {
        {4000, 9000, QSize(TwipsToPx(4635), TwipsToPx(9000))},
        {8000, 4600, QSize(TwipsToPx(8000), TwipsToPx(5000))},
        {8000, 4800, QSize(TwipsToPx(8000), TwipsToPx(4800))},
    };
    for (const Case& c : cases) {
        w.resize(TwipsToPx(c.w), TwipsToPx(c.h));
        // Lets the pending resize events run, so that the corrected size is the one measured.
        QApplication::processEvents();
        EXPECT_EQ(w.size(), c.want) << c.w << "x" << c.h;
    }
}

TEST_F(ReportWindowTest, PrintsTheListWithItsHeadersAfterThePreview)
{
    testsupport::PrinterStandIn printers;
    testsupport::GridPreviewStandIn preview;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    g_oFpPreview = &fp;
    g_sOfficeName = u("한빛상사");
    lines({{"2024-03-02", "가스비", "0", "10"}, {"2024-03-03", "가스비", "0", "15"}, {"2024-03-04", "매출", "100", "0"}});
    FrmRPT_cashbook w;
    showActive(&w);
    QTest::keyClick(&w, Qt::Key_F5);
    // The answer is laid down before F7 is pressed, because the preview is shown and answered
    // while that key is handled.
    preview.answer({testsupport::GridPreviewStandIn::Print});
    QTest::keyClick(&w, Qt::Key_F7);
    // fp is a local object. Clearing the global before the first ASSERT keeps it from pointing at
    // a dead object when an ASSERT leaves the test early.
    g_oFpPreview = nullptr;
    ASSERT_EQ(preview.shown().size(), 1);
    const testsupport::PdfText pdf = testsupport::ReadPdfText(printers.lastFile());
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_LT(pdf.pageWidth, pdf.pageHeight) << "portrait";
    const QString page = pdf.texts(1).join(QLatin1Char(' '));
    // The PDF yields separate words, which is why the labels are looked for as "[소" and "[합", the
    // parts before their blank.
    for (const char* text : {"계정별", "입출현황", "한빛상사", "2024-03-01", "2024-03-20", "가스비", "매출", "[소", "[합"})
        EXPECT_TRUE(page.contains(u(text))) << text << " in " << page.toStdString();
    // The title stands above the lines, the office at the left of the period.
    const testsupport::PdfWord* title = pdf.find(u("입출현황"));
    const testsupport::PdfWord* office = pdf.find(u("한빛상사"));
    const testsupport::PdfWord* first = pdf.find(u("가스비"));
    // Guards the three pointers before they are followed below.
    ASSERT_TRUE(title && office && first);
    // Vertical positions grow down the page, so the title's lower edge must be smaller than the
    // upper edge of the first line.
    EXPECT_LT(title->yMax, first->yMin);
    EXPECT_LT(office->xMax, pdf.containing(u("2024-03-01")).value(0).xMin);
}
