// The estimate print: the whole page on the PDF device through the preview
// seam (read back with pdftotext -bbox, positions in points with the margins
// of 1.5 and 1 cm added), and through the recording target.
#include "EstimateFixture.h"
#include "CommandPress.h"
#include "GridTyping.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "PrintPlacement.h"

#include "core/settings/ConfigKeys.h"
#include "estimates/EstimatePrint.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "printing/PrintTarget.h"
#include "printing/modVBPrint.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

using esttest::EstimateTest;
using testsupport::PdfText;
using testsupport::PdfWord;
using testsupport::PreviewStandIn;
using testsupport::presenter;

namespace {

// The one estimate number the fixture inserts and loads. Its twelve digits matter to the layout:
// they print in groups of 6-4-2, so this one has to appear as "No. 250314-0100-01". A change here
// also changes the expected texts below.
const QString kCode = QStringLiteral("250314010001");
// Allows for rounding between centimetres, points and glyph boxes. Half a point is under 0.02 cm,
// well below the 0.1 cm inset of texts from the column edges, so a text that loses its inset still
// fails.
constexpr double kTol = 0.5;   // points

// Centimetres on the form to points on the page (the margins of the A4 kind added).
double ptX(double cm) { return (cm + 1.5) / 2.54 * 72; }
double ptY(double cm) { return (cm + 1) / 2.54 * 72; }

// Fixture for the tests that need a window and a database. A test calls estimateOf() to write rows
// and load them, changes settings or data if it wants to, then calls print() and looks the texts
// up with word(). The window is the inherited w, which print() uses directly, so it has to be open
// before print() is called.
class EstimatePrintTest : public EstimateTest {
protected:
    // The office row is changed by UPDATE, which does nothing if the row is absent, so the base
    // set-up has to run first. The values are the ones the supplier block and the mail details are
    // checked against.
    void SetUp() override
    {
        EstimateTest::SetUp();
        db.execText(QStringLiteral("UPDATE office SET compname = '벨란상사', compsn = '123-45-67890', ceoname = '홍길동', "
                                   "addr1 = '서울시 강남구', addr2 = '101호', status = '도소매', item = '공구', "
                                   "telno1 = '02-555-1234', fax = '02-555-5678', email = 'sales@velan.kr' WHERE code = 1"));
    }
    // An estimate of n lines (line k: product 볼트, quantity k, price 1200) loaded in the window.
    estimates::FrmSlip_esti& estimateOf(int lines)
    {
        // The header goes in with amount 0 and gets its real total after the lines exist. The
        // doubled backslashes leave \r\n for the SQL server to turn into a line break, which is
        // why the memo is looked up later as two separate texts.
        db.execText(QStringLiteral(
            "INSERT INTO estimate_m (code, ocode, ccode, estidate, derivedate, title, amount, vattype, refer, validate, paytype, bigo) "
            "VALUES ('%1', 1, '000001', '2025-03-14', '2025-04-01', '공구 납품', 0, 1, '김과장', '1개월', '현금', "
            "'납기 협의\\r\\n현장 인도')").arg(kCode));
        // The marker %2 stands in the text three times, as sequence, name suffix and quantity, and
        // one arg(k) fills them all. For k = 2 the row is 볼트2, quantity 2, amount 2400. With
        // distinct names, quantities and amounts a figure on the page can be traced to its line.
        for (int k = 1; k <= lines; ++k)
            db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pcode, pname, pnorm, unit, qnt, price, amount) "
                                       "VALUES ('%1', %2, '000101', '볼트%2', 'M8', 'EA', %2, 1200, %3)")
                            .arg(kCode)
                            .arg(k)
                            .arg(k * 1200));
        // There is no WHERE, neither on the estimates nor on the lines summed, so the total is
        // right only while the tables hold a single estimate. COALESCE turns the NULL sum of an
        // estimate without lines into 0.
        db.execText(QStringLiteral("UPDATE estimate_m SET amount = (SELECT COALESCE(SUM(amount), 0) FROM estimate_d)"));
        auto& w = open();
        w.DispData(kCode);
        return w;
    }
    // Prints through the preview (answered Print) onto the PDF device; the pages read back.
    PdfText print()
    {
        // The answer has to be queued before PrintEsti(), because the preview is shown and
        // answered inside that call.
        preview.answer({PreviewStandIn::Print});
        // The list of files keeps growing over a test that prints several times. Comparing its
        // size tells a print that made no file from one that did; without it the last file of an
        // earlier print would be read as the new result.
        const int before = int(devices.files().size());
        w->PrintEsti();
        if (devices.files().size() == before) return PdfText{};
        return testsupport::ReadPdfText(devices.lastFile());
    }
    // Reports a missing text with everything found on that page, but does not stop the test. It
    // then returns null, hence the "if (auto* ...)" around position checks, or an ASSERT_NE where
    // the code goes on to use the pointer. Pages are passed as 1, 2 and so on; the default 0 is
    // for calls that name no page.
    static const PdfWord* word(const PdfText& pdf, const QString& text, int page = 0)
    {
        const PdfWord* w = pdf.find(text, page);
        if (!w) ADD_FAILURE() << "not printed: " << text.toStdString() << " in " << pdf.texts(page).join('|').toStdString();
        return w;
    }
    // For centred texts, whose left and right edges both move with the font's glyph widths while
    // the middle stays put.
    static double centreX(const PdfWord& w) { return (w.xMin + w.xMax) / 2; }

    // Collects the PDF files of the test's prints, and also the notices expected for them, which
    // pdfSaved() gives for comparison with the presenter's texts.
    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
};

} // namespace

// The columns share the 17.4 cm between 0.6 and 18 in proportion to their grid widths. The design
// widths add up to 85.36, so the first column gets 17.4 * 24.87 / 85.36 = 5.07 cm and the second
// begins at 5.67.
TEST(EstimatePrintLayout, ColumnsShareTheTableByTheirGridWidths)
{
    // Six widths need seven edges: left[i] is where column i begins and left[6] is the right
    // border. A column left out has width 0, so its edge equals the next one, as 7.47 does twice
    // in the case without the norm. In the last case the grid width 3.9 counts as hidden and is
    // kept out of the sum: 17.4 * 24.87 / 73.36 = 5.899.
    struct Case {
        const char* name;
        std::array<double, 6> grid;
        std::array<double, 7> left;
        std::array<double, 6> width;
    } cases[] = {
        {"design widths", {24.87, 22.37, 6.87, 8.25, 11, 12},
         {0.6, 5.67, 10.23, 11.63, 13.312, 15.554, 18}, {5.07, 4.56, 1.4, 1.682, 2.242, 2.446}},
        // A hidden (or too narrow) norm: the columns to its right move left.
        {"no norm", {24.87, 0, 6.87, 8.25, 11, 12},
         {0.6, 7.47, 7.47, 9.368, 11.647, 14.685, 18}, {6.87, 0, 1.898, 2.279, 3.039, 3.315}},
        // The last column printed ends at 18, whichever it is.
        {"no amount", {24.87, 22.37, 6.87, 8.25, 11, 3.9},
         {0.6, 6.499, 11.805, 13.434, 15.391, 18, 18}, {5.899, 5.306, 1.629, 1.957, 2.609, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const estimates::PrintColumns cols = estimates::LayoutPrintColumns(c.grid);
        // The expected figures are rounded to at most three decimals, so they are compared to a
        // thousandth of a centimetre.
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(cols.left[i], c.left[i], 0.001) << i;
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(cols.width[i], c.width[i], 0.001) << i;
    }
}

TEST(EstimatePrintLayout, PagesDatesAndTheNumber)
{
    // Rows of the grid (the last one the entry row) -> pages of 20 lines.
    for (auto [rows, pages] : {std::pair{1, 1}, {2, 1}, {21, 1}, {22, 2}, {41, 2}, {42, 3}})
        EXPECT_EQ(estimates::EstimatePageCount(rows), pages) << rows;
    // The same mode shapes both dates, though the full and the month forms differ: the estimate
    // date is spelled out, the delivery date keeps its hyphens. Mode 3 empties both. A number
    // outside the known modes and a text that is no number fall back to the full date.
    struct Case {
        QString setting;
        QString date;
        QString delivery;
    } cases[] = {
        {QStringLiteral("0"), QStringLiteral("2025년 03월 14일"), QStringLiteral("2025-04-01")},
        {QStringLiteral("1"), QStringLiteral("2025년 03월"), QStringLiteral("2025-04")},
        {QStringLiteral("2"), QStringLiteral("2025년"), QStringLiteral("2025년")},
        {QStringLiteral("3"), QString(), QString()},
        {QStringLiteral("7"), QStringLiteral("2025년 03월 14일"), QStringLiteral("2025-04-01")},
        {QStringLiteral("x"), QStringLiteral("2025년 03월 14일"), QStringLiteral("2025-04-01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        const int mode = estimates::EstimateDateMode(c.setting);
        EXPECT_EQ(estimates::EstimateDateText(QStringLiteral("2025-03-14"), mode), c.date);
        EXPECT_EQ(estimates::DeliveryDateText(QStringLiteral("2025-04-01"), mode), c.delivery);
        // An estimate may have no delivery date; the result has to stay empty in each mode instead
        // of being cut or formatted into stray characters.
        EXPECT_EQ(estimates::DeliveryDateText(QString(), mode), QString());
    }
    EXPECT_EQ(estimates::EstimateNoText(QStringLiteral("250314010001")), QStringLiteral("No. 250314-0100-01"));
}

// Checks one ordinary page from top to bottom. The three lines cost 1,200, 2,400 and 3,600, so the
// total is 7,200 and the quantities add up to 6. Positions are given in centimetres on the form
// and converted by ptX and ptY.
TEST_F(EstimatePrintTest, ThePageOnTheDeviceHasItsBlocksTableAndTotals)
{
    auto& w = estimateOf(3);
    const PdfText pdf = print();
    // Fatal, since the position checks below mean nothing if the print failed or ran over to
    // another page.
    ASSERT_EQ(pdf.pages, 1);
    // Title row: the number 6-4-2, the title, the page marker right-aligned at 17.8.
    if (auto* no = word(pdf, QStringLiteral("No. 250314-0100-01"))) {
        EXPECT_NEAR(no->xMin, ptX(0.4), kTol);
        EXPECT_NEAR(no->yMin, ptY(0.5), kTol);
    }
    if (auto* t = word(pdf, QStringLiteral("견  적  서"))) EXPECT_NEAR(centreX(*t), ptX(9.0), kTol);
    // A right-aligned text is checked by its right edge, which holds however wide the page numbers
    // become.
    if (auto* m = word(pdf, QStringLiteral("(1/1)쪽"))) EXPECT_NEAR(m->xMax, ptX(17.8), kTol);
    // Customer block.
    word(pdf, QStringLiteral("2025년 03월 14일"));
    if (auto* n = word(pdf, QStringLiteral("한빛상사"))) {
        EXPECT_NEAR(n->xMax, ptX(6.5), kTol);
        EXPECT_NEAR(n->yMin, ptY(1.8), kTol);
        // The height of the text's box stands for its font size, here 16 points. A long name is
        // printed at 11 instead, which has its own test.
        EXPECT_NEAR(n->yMax - n->yMin, 16, kTol);
    }
    // Looked up as one piece including the two spaces between the parts, so a change in the
    // spacing or the order of the parts fails as well.
    word(pdf, QStringLiteral("전화: 02-123-4567  팩스: 02-765-4321"));
    word(pdf, QStringLiteral("유효기간: 1개월  납품예정일:2025-04-01"));
    word(pdf, QStringLiteral("아래와 같이 견적합니다."));
    // Supplier block, the office's values.
    for (const char* t : {"등록번호", "123-45-67890", "벨란상사", "홍길동", "서울시 강남구", "101호", "도소매", "공구",
                          "02-555-1234", "02-555-5678"})
        word(pdf, QString::fromUtf8(t));
    // The total in words with the won sign, and its VAT mode.
    word(pdf, QStringLiteral("일금칠천이백원정 (￦7,200)"));
    word(pdf, QStringLiteral("( VAT포함 )"));
    // Captions centred over the columns of the design widths; figures right-aligned 0.1 before the next edge.
    const struct {
        // Each centre is the column's left edge plus half its width from the design layout: for
        // 상품명 0.6 + 5.07 / 2 = 3.135, for 금액 15.554 + 2.446 / 2 = 16.777. When the layout changes,
        // these have to be worked out again.
        const char* caption;
        double centre;
    } captions[] = {{"상품명", 3.135}, {"규격", 7.95}, {"단위", 10.93}, {"수량", 12.471}, {"단가", 14.433}, {"금액", 16.777}};
    for (const auto& c : captions)
        if (auto* cw = word(pdf, QString::fromUtf8(c.caption))) EXPECT_NEAR(centreX(*cw), ptX(c.centre), kTol) << c.caption;
    for (const PdfWord& amount : pdf.containing(QStringLiteral("3,600"))) EXPECT_NEAR(amount.xMax, ptX(17.9), kTol);
    // The quantity of line 3 (the row number "3" stands left of the table).
    const PdfWord* qty = nullptr;
    // A lookup by text alone could return the row number, which is also "3". The row number starts
    // left of the 1 cm mark and is skipped by that test; what is left is the quantity.
    for (const PdfWord& x : pdf.words)
        if (x.text == QStringLiteral("3") && x.xMin > ptX(1)) qty = &x;
    ASSERT_NE(qty, nullptr);
    // The quantity column ends where the price column begins, at 13.312.
    EXPECT_NEAR(qty->xMax, ptX(13.312 - 0.1), kTol);
    if (auto* name = word(pdf, QStringLiteral("볼트2"))) {
        EXPECT_NEAR(name->xMin, ptX(0.7), kTol);
        EXPECT_NEAR((name->yMin + name->yMax) / 2, ptY(8.2 + 0.8), kTol);   // centred in its row
    }
    // The closing mark on the first free line; the totals row; the memo.
    if (auto* mark = word(pdf, QStringLiteral("==== 이 하 여 백 ===="))) {
        EXPECT_NEAR(mark->xMin, ptX(0.8), kTol);
        // Three rows are taken, so the mark stands in the fourth: 8.05 + 2.4 = 10.45.
        EXPECT_NEAR(mark->yMin, ptY(8.05 + 3 * 0.8), kTol);
    }
    if (auto* sum = word(pdf, QStringLiteral("7,200"))) {
        EXPECT_NEAR(sum->xMax, ptX(17.9), kTol);
        // The height 24.05 belongs to the totals row under the items. The sum in words above the
        // table is a longer text and does not match "7,200" here.
        EXPECT_NEAR(sum->yMin, ptY(24.05), kTol);
    }
    if (auto* qty = word(pdf, QStringLiteral("6"))) EXPECT_NEAR(qty->xMax, ptX(13.312 - 0.1), kTol);
    word(pdf, QStringLiteral("납기 협의"));
    word(pdf, QStringLiteral("현장 인도"));
    // The only messages allowed are the notices about the saved PDF; an error box raised during
    // the print would make the lists differ.
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    EXPECT_EQ(w.code(), kCode);
}

TEST_F(EstimatePrintTest, AHiddenColumnIsLeftOutAndTheOthersMoveLeft)
{
    auto& w = estimateOf(2);
    // Sheet column 2 is the norm. Hiding it drops the caption as well as the values, unlike the
    // print option for the norm, which empties the column but keeps its caption.
    w.sheet().setColHidden(2, true);
    const PdfText pdf = print();
    EXPECT_EQ(pdf.find(QStringLiteral("규격")), nullptr);
    EXPECT_EQ(pdf.find(QStringLiteral("M8")), nullptr);
    // The same layout function is asked with 0 for the hidden column, so this test checks that the
    // page follows the layout, while the figures themselves are checked in the layout test. The
    // unit column then starts at 7.47 and is centred near 8.42.
    const estimates::PrintColumns cols = estimates::LayoutPrintColumns({24.87, 0, 6.87, 8.25, 11, 12});
    if (auto* unit = word(pdf, QStringLiteral("단위"))) EXPECT_NEAR(centreX(*unit), ptX(cols.left[2] + cols.width[2] / 2), kTol);
    if (auto* name = word(pdf, QStringLiteral("상품명"))) EXPECT_NEAR(centreX(*name), ptX(0.6 + cols.width[0] / 2), kTol);
    if (auto* amount = word(pdf, QStringLiteral("2,400"))) EXPECT_NEAR(amount->xMax, ptX(17.9), kTol);
}

// Covers the page boundary from both sides, with exactly 20 lines and with one more.
TEST_F(EstimatePrintTest, TwentyLinesFillOnePageAndTheTwentyFirstBeginsTheSecond)
{
    {
        estimateOf(20);
        const PdfText pdf = print();
        EXPECT_EQ(pdf.pages, 1);
        word(pdf, QStringLiteral("(1/1)쪽"));
        // With all 20 rows taken there is no free line to put the closing mark on, so it is left
        // out.
        EXPECT_TRUE(pdf.containing(QStringLiteral("이 하 여 백")).isEmpty());
        word(pdf, QStringLiteral("20"));
    }
    // Drops the window that still holds the first estimate before its rows are deleted;
    // estimateOf() then opens a new one for the second estimate under the same number.
    w.reset();
    db.execText(QStringLiteral("DELETE FROM estimate_m"));
    estimateOf(21);
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 2);
    word(pdf, QStringLiteral("(1/2)쪽"), 1);
    word(pdf, QStringLiteral("(2/2)쪽"), 2);
    if (auto* n = word(pdf, QStringLiteral("21"), 2)) EXPECT_NEAR((n->yMin + n->yMax) / 2, ptY(8.2), kTol);
    if (auto* mark = word(pdf, QStringLiteral("==== 이 하 여 백 ===="), 2)) EXPECT_NEAR(mark->yMin, ptY(8.05 + 0.8), kTol);
    // Each page its frame and captions; the memo on page 1, the sums on the last page only.
    for (int page : {1, 2}) {
        word(pdf, QStringLiteral("상품명"), page);
        word(pdf, QStringLiteral("합 계"), page);
    }
    // The sums are looked for on page 1 too, where they must not appear: 1 + … + 21 = 231 pieces,
    // at 1,200 each 277,200.
    word(pdf, QStringLiteral("납기 협의"), 1);
    EXPECT_EQ(pdf.find(QStringLiteral("납기 협의"), 2), nullptr);
    word(pdf, QStringLiteral("277,200"), 2);   // 1,200 × (1 + … + 21)
    word(pdf, QStringLiteral("231"), 2);
    EXPECT_EQ(pdf.find(QStringLiteral("277,200"), 1), nullptr);
}

// Runs the same loaded estimate through one print per option. The window is not reopened between
// them, so each saved setting has to be picked up by the print itself.
TEST_F(EstimatePrintTest, EachOptionChangesWhatThePagePrints)
{
    // Only the barcode case shows this value, in front of the product name. It is set before the
    // estimate is loaded.
    db.execText(QStringLiteral("UPDATE product_m SET bcode = '8801234' WHERE code = '000101'"));
    estimateOf(2);
    // A case changes a single key and lists the texts that must and must not be on the page.
    // Several cases also list a caption under present, to show that an option removes the values
    // and leaves the printed form around them. The lookup is for a whole text, so "2025년" is not
    // found inside a longer date.
    struct Case {
        const char* name;
        const char* key;
        QString value;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"no number", cfg::kEstiPrintNo, QStringLiteral("0"), {}, {QStringLiteral("No. 250314-0100-01")}},
        {"year and month", cfg::kEstiDateMode, QStringLiteral("1"),
         {QStringLiteral("2025년 03월"), QStringLiteral("유효기간: 1개월  납품예정일:2025-04")}, {QStringLiteral("2025년 03월 14일")}},
        {"year", cfg::kEstiDateMode, QStringLiteral("2"), {QStringLiteral("2025년"), QStringLiteral("유효기간: 1개월  납품예정일:2025년")}, {}},
        {"no date", cfg::kEstiDateMode, QStringLiteral("3"), {QStringLiteral("유효기간: 1개월  납품예정일:")},
         {QStringLiteral("2025년 03월 14일"), QStringLiteral("2025년")}},
        {"a mode the window never writes", cfg::kEstiDateMode, QStringLiteral("9"), {QStringLiteral("2025년 03월 14일")}, {}},
        {"no supplier values", cfg::kEstiPrintSupplier, QStringLiteral("0"), {QStringLiteral("등록번호"), QStringLiteral("(법인명)")},
         {QStringLiteral("벨란상사"), QStringLiteral("123-45-67890"), QStringLiteral("홍길동")}},
        {"no totals", cfg::kEstiPrintTotal, QStringLiteral("0"), {QStringLiteral("합 계 금 액"), QStringLiteral("합 계")},
         {QStringLiteral("일금삼천육백원정 (￦3,600)"), QStringLiteral("3,600")}},
        {"no norm", cfg::kEstiPrintNorm, QStringLiteral("0"), {QStringLiteral("규격")}, {QStringLiteral("M8")}},
        {"barcode", cfg::kEstiBarcode, QStringLiteral("1"), {QStringLiteral("8801234 볼트1")}, {}},
        {"the user's title", cfg::kEstiTitleMode, QStringLiteral("1"), {QStringLiteral("견적의뢰서")}, {QStringLiteral("견  적  서")}},
    };
    // Stored up front for the last case. The earlier cases print with the title mode unchanged, so
    // this title has no effect until that mode is switched on.
    cfg::Save(QString::fromUtf8(cfg::kEstiUserTitle), QStringLiteral("견적의뢰서"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromUtf8(c.key);
        // Read before the save and written back after the checks, so that each case differs from
        // the starting settings in one option only.
        const QString before = cfg::Get(key);
        cfg::Save(key, c.value);
        const PdfText pdf = print();
        for (const QString& t : c.present) word(pdf, t);
        for (const QString& t : c.absent) EXPECT_EQ(pdf.find(t), nullptr) << t.toStdString();
        cfg::Save(key, before);
    }
    // The font size of the lines.
    cfg::Save(QString::fromUtf8(cfg::kEstiFontSize), QStringLiteral("12"));
    const PdfText pdf = print();
    // A name and an amount are both measured, since the size has to reach the texts and the
    // figures of a line alike.
    if (auto* name = word(pdf, QStringLiteral("볼트1"))) EXPECT_NEAR(name->yMax - name->yMin, 12, kTol);
    if (auto* amount = word(pdf, QStringLiteral("2,400"))) EXPECT_NEAR(amount->yMax - amount->yMin, 12, kTol);
}

TEST_F(EstimatePrintTest, ZerosAndWholeNumbersPrintByTheirRules)
{
    // Two decimals for quantities and one for prices. The globals are set before the window opens,
    // so loading and printing both work with them.
    g_nDecQty = 2;
    g_nDecPrice = 1;
    // Opened without lines because the two rows wanted here have zero and fractional values that
    // estimateOf() does not make. The estimate is loaded a second time once they are inserted.
    auto& w = estimateOf(0);
    db.execText(QStringLiteral("INSERT INTO estimate_d (mcode, seq, pcode, pname, unit, qnt, price, amount) VALUES "
                               "('%1', 1, '000000', '무상점검', '회', 0, 0, 0), ('%1', 2, '000000', '출장비', '회', 2.5, 1000.5, 2501)")
                    .arg(kCode));
    w.DispData(kCode);
    // The stored total was summed before the lines existed and is still 0, so the total box is
    // given their sum, 0 + 2501.
    w.htField[4]->setText(QStringLiteral("2501"));
    const PdfText pdf = print();
    // A zero amount is empty, a zero quantity or price "0"; decimals only where a value has them.
    QStringList row1;
    // Collects the texts whose middle lies within a point of the first row's. Comparing the whole
    // list also proves what is missing: the row has no norm, and its zero amount leaves no text at
    // the end.
    for (const PdfWord& x : pdf.words)
        if (qAbs((x.yMin + x.yMax) / 2 - ptY(8.2)) < 1) row1 << x.text;
    EXPECT_EQ(row1, (QStringList{QStringLiteral("1"), QStringLiteral("무상점검"), QStringLiteral("회"), QStringLiteral("0"),
                                 QStringLiteral("0")}));
    // 2.5 is filled up to the two decimals set for quantities, while the zero in the row above
    // prints as plain "0" and not "0.00".
    word(pdf, QStringLiteral("2.50"));
    word(pdf, QStringLiteral("1,000.5"));
    word(pdf, QStringLiteral("2,501"));
}

TEST_F(EstimatePrintTest, AnEstimateWithoutLinesPrintsOnePageWithZeroTotals)
{
    auto& w = estimateOf(0);
    // The one row is the empty entry row, which must neither print as a line nor count towards the
    // pages.
    ASSERT_EQ(w.sheet().maxRows(), 1);
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 1);
    word(pdf, QStringLiteral("(1/1)쪽"));
    if (auto* mark = word(pdf, QStringLiteral("==== 이 하 여 백 ===="))) EXPECT_NEAR(mark->yMin, ptY(8.05), kTol);
    QList<double> zeros;
    // Limits the search to the totals row by its height, since zeros may stand elsewhere on the
    // page. Two are expected, the quantity and the amount; the price column has no sum. The checks
    // after this take them in the order quantity, amount.
    for (const PdfWord& x : pdf.words)
        if (x.text == QStringLiteral("0") && qAbs(x.yMin - ptY(24.05)) < kTol) zeros << x.xMax;
    ASSERT_EQ(zeros.size(), 2);
    EXPECT_NEAR(zeros[0], ptX(13.312 - 0.1), kTol);
    EXPECT_NEAR(zeros[1], ptX(17.9), kTol);
}

TEST_F(EstimatePrintTest, ALongCustomerNamePrintsSmaller)
{
    // Changed before the estimate is loaded, so the window already shows the long name.
    db.execText(QStringLiteral("UPDATE customer SET compname = '주식회사 한빛산업개발 서울지사' WHERE code = '000001'"));
    estimateOf(1);
    const PdfText pdf = print();
    const PdfWord* n = word(pdf, QStringLiteral("주식회사 한빛산업개발 서울지사"));
    ASSERT_NE(n, nullptr);
    // A name of ordinary length prints at 16 points from 1.8. This one drops to 11 points and
    // starts 0.1 lower, while the right edge stays at 6.5.
    EXPECT_NEAR(n->yMax - n->yMin, 11, kTol);
    EXPECT_NEAR(n->yMin, ptY(1.9), kTol);
    EXPECT_NEAR(n->xMax, ptX(6.5), kTol);
}

TEST_F(EstimatePrintTest, RulesBoldAndPagesAsTheTwoPassesDrawThem)
{
    estimateOf(21);
    // Has to exist before print() to catch its passes. It sees the drawing calls themselves, with
    // line widths, bold and page numbers, which the text read back from the PDF does not show.
    printing::PassRecorder rec;
    print();
    ASSERT_EQ(rec.previewPasses().size(), 1);
    ASSERT_EQ(rec.printerPasses().size(), 1);
    const printing::RecordedPass pv = rec.previewPasses()[0];
    const printing::RecordedPass pr = rec.printerPasses()[0];
    for (const printing::RecordedPass* p : {&pv, &pr}) {
        // Recorded coordinates already contain the offsets. That is why the checks below expect
        // 1.5 for a box that starts at 0 on the form, and 28 for one that ends at 27.
        EXPECT_EQ(p->unit, printing::vbCentimeters);
        EXPECT_DOUBLE_EQ(p->offsetX, 1.5);
        EXPECT_DOUBLE_EQ(p->offsetY, 1);
    }
    EXPECT_EQ(pr.copies, 1);
    // The frame: the page outline (width 6), thick rules at 6, 7 and 24.6, the 20 item rules.
    const QList<printing::DrawOp> boxes = pr.recording->ops(printing::OpKind::Box);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_NEAR(boxes[0].x1, 1.5, 1e-9);
    EXPECT_NEAR(boxes[0].y2, 28, 1e-9);
    EXPECT_EQ(boxes[0].drawWidth, 6);
    int itemRules = 0, thick = 0;
    for (const printing::DrawOp& op : pr.recording->ops(printing::OpKind::Line)) {
        // Keeps the horizontal lines of page 1. Lines of page 2 would double the counts, and
        // vertical ones have no single height to sort by.
        if (op.page != 1 || op.y1 != op.y2) continue;
        // Takes the top margin off again to get back to form centimetres. The item rules then run
        // from 8.6 to 23.8 in steps of 0.8, which makes 20, and the limits 8.5 and 23.9 sit just
        // outside them.
        const double y = op.y1 - 1;
        if (y > 8.5 && y < 23.9 && op.drawWidth == 3) ++itemRules;
        if (op.drawWidth == 6) ++thick;
    }
    EXPECT_EQ(itemRules, 20);
    EXPECT_EQ(thick, 3);
    // The preview draws the same rules at half their width.
    EXPECT_EQ(pv.recording->ops(printing::OpKind::Box)[0].drawWidth, 3);
    // Bold reaches the printer only; the preview holds page 1 only.
    const printing::DrawOp* title = pr.recording->findText(QStringLiteral("견  적  서"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->fontSize, 22);
    EXPECT_FALSE(pv.recording->findText(QStringLiteral("견  적  서"))->bold);
    EXPECT_NE(pr.recording->findText(QStringLiteral("(2/2)쪽")), nullptr);
    EXPECT_EQ(pv.recording->findText(QStringLiteral("(2/2)쪽")), nullptr);
    EXPECT_EQ(pv.recording->findText(QStringLiteral("21")), nullptr);
}

TEST_F(EstimatePrintTest, TheSealPrintsWhenAskedAndStaysWhileItsFileIsMissing)
{
    auto& w = estimateOf(1);
    const QString seal = paths::dataPath(QStringLiteral("seal.png"));
    // Saving an image does not create missing folders, so the folder has to be there first.
    QDir().mkpath(QFileInfo(seal).absolutePath());
    // A square picture, so that the two sides measured below must come out equal whether or not
    // the print keeps the proportions.
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(seal));
    const QString sealKey = QStringLiteral("견적서_공급자도장경로");
    // Prints once with a recorder of its own, so passes of earlier prints are not counted.
    // value(0) gives an empty pass instead of failing when nothing reached the printer, and the
    // result is then an empty list.
    auto pictures = [&] {
        printing::PassRecorder rec;
        print();
        return rec.printerPasses().value(0).recording ? rec.printerPasses()[0].recording->ops(printing::OpKind::Picture)
                                                      : QList<printing::DrawOp>{};
    };

    cfg::Save(sealKey, seal);
    QList<printing::DrawOp> pics = pictures();
    ASSERT_EQ(pics.size(), 1);
    // The seal's corner is at 16.2 and 1.6 on the form, with the margins added. At 1.78 wide it
    // ends at 17.98, just inside the right border at 18.
    EXPECT_NEAR(pics[0].x1, 16.2 + 1.5, 1e-9);
    EXPECT_NEAR(pics[0].y1, 1.6 + 1, 1e-9);
    EXPECT_NEAR(pics[0].x2 - pics[0].x1, 1.78, 1e-6);
    EXPECT_NEAR(pics[0].y2 - pics[0].y1, 1.78, 1e-6);

    // The option is switched off while the path stays stored, so the two settings are shown to
    // work independently.
    cfg::Save(QString::fromUtf8(cfg::kEstiPrintSeal), QStringLiteral("0"));
    EXPECT_TRUE(pictures().isEmpty());
    cfg::Save(QString::fromUtf8(cfg::kEstiPrintSeal), QStringLiteral("1"));

    // A path naming no file keeps the seal loaded before; a file that is no picture is reported and keeps it too.
    cfg::Save(sealKey, paths::dataPath(QStringLiteral("gone.png")));
    EXPECT_EQ(pictures().size(), 1);
    const QString notPicture = paths::dataPath(QStringLiteral("seal.txt"));
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture");
    // Closing writes the text out to disk; the file must have its content before the print tries
    // to load it as a picture.
    f.close();
    cfg::Save(sealKey, notPicture);
    // Clears the notices of the earlier prints, so that the error about the picture is the first
    // text in the list.
    presenter().reset();
    EXPECT_EQ(pictures().size(), 1);
    EXPECT_EQ(presenter().texts().value(0), QStringLiteral("Error 481 (Invalid picture) in procedure LoadSealImg of Form FrmSlip_esti"));
    // An empty path removes it.
    cfg::Save(sealKey, QString());
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_EQ(w.sealPath(), QString());
}

TEST_F(EstimatePrintTest, ClosingThePreviewPrintsNothingAndTheMailDetailsReachIt)
{
    estimateOf(1);
    printing::PassRecorder rec;
    // The preview is shown but left without printing, so there must be neither a file nor a
    // printer pass, although the preview itself was built.
    preview.answer({PreviewStandIn::Close});
    w->PrintEsti();
    EXPECT_TRUE(devices.files().isEmpty());
    EXPECT_TRUE(rec.printerPasses().isEmpty());
    ASSERT_EQ(preview.shown().size(), 1);
    EXPECT_TRUE(preview.shown()[0].mailButton);
    // The mail details are globals filled on the way to the preview, so they are set even though
    // nothing was printed. Sender and subject come from the office, the receiver from the customer
    // of the estimate.
    EXPECT_EQ(g_sSendName, QStringLiteral("벨란상사"));
    EXPECT_EQ(g_sSendMail, QStringLiteral("sales@velan.kr"));
    EXPECT_EQ(g_sRecName, QStringLiteral("한빛상사"));
    EXPECT_EQ(g_sRecMail, QStringLiteral("buy@hanbit.kr"));
    EXPECT_EQ(g_sSubject, QStringLiteral("[벨란상사] - 견 적 서"));

    // The sender is the office of "DefaultOCode"; 0 means the login office.
    db.execText(QStringLiteral("INSERT INTO office (code, compname, compsn, email) "
                               "VALUES (2, '벨란상사 부산지점', '123-45-67891', 'busan@velan.kr')"));
    // Setting "2" has to bring the second office, and "0" the first one again, which also shows
    // that the sender is looked up on each print and not kept from the one before.
    for (auto [setting, sender] : {std::pair{QStringLiteral("2"), QStringLiteral("벨란상사 부산지점")},
                                   std::pair{QStringLiteral("0"), QStringLiteral("벨란상사")}}) {
        cfg::Save(QString::fromUtf8(cfg::kDefaultOCode), setting);
        preview.answer({PreviewStandIn::Close});
        w->PrintEsti();
        EXPECT_EQ(g_sSendName, sender);
        EXPECT_EQ(g_sSubject, QStringLiteral("[") + sender + QStringLiteral("] - 견 적 서"));
    }
}

TEST_F(EstimatePrintTest, ATotalTypedAndNotLeftIsStoredAndPrinted)
{
    // The print reads the estimate as stored; F7 in the total box leaves the
    // box first, as a click on the button does, so the typed total is stored.
    auto& w = estimateOf(1);
    // The box needs the focus first; otherwise there would be no leaving of the box for F7 to
    // bring about, and the typed total would not be stored.
    w.htField[4]->txtBox()->setFocus();
    w.htField[4]->setText(QStringLiteral("2000"));
    preview.answer({PreviewStandIn::Print});
    QTest::keyClick(w.htField[4]->txtBox(), Qt::Key_F7);
    // The cast to DOUBLE drops the trailing decimals of the stored amount, so it compares as plain
    // "2000". The line still adds up to 1,200, so 2,000 can only come from the box.
    EXPECT_EQ(db.value(QStringLiteral("SELECT CAST(amount AS DOUBLE) FROM estimate_m")), QStringLiteral("2000"));
    ASSERT_EQ(devices.files().size(), 1);
    word(testsupport::ReadPdfText(devices.lastFile()), QStringLiteral("일금이천원정 (￦2,000)"));
}

// F7 and the print button (a click, or a press and then the release) end the
// edit the user is in before the print reads the estimate as stored: a
// quantity whose cell editor is still open and a total whose box is not yet
// left are stored through their own saves, the paper shows them, and nothing
// is written after the print. The keyboard is then where the user was: in
// the grid (a move and a digit act there) or in the box, the caret where it
// was.
TEST_F(EstimatePrintTest, APrintEndsTheEditFirstAndPrintsWhatWasTyped)
{
    // One entry per kind of open edit: how to leave it open, what the database must hold
    // afterwards, the total in words on the paper, and a check of where the keyboard is. Quantity
    // 5 at 1,200 makes both the line and the total 6,000; a typed total of 2,000 leaves the line
    // at 1 and 1,200.
    const struct {
        const char* name;
        std::function<void(estimates::FrmSlip_esti&)> type;   // leaves the edit open
        const char* stored;   // quantity | line amount | total
        const char* words;
        // Typed where the keyboard is afterwards: what it shows then.
        std::function<void(estimates::FrmSlip_esti&)> next;
    } edits[] = {
        {"a quantity in the cell's open editor",
         [](estimates::FrmSlip_esti& w) { ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spList, 3, 1, QStringLiteral("5"))); },
         "5|6000|6000", "일금육천원정 (￦6,000)",
         [](estimates::FrmSlip_esti& w) {
             ASSERT_EQ(QApplication::focusWidget(), w.spList);
             // Having the focus is not enough: the arrow must move the active row from 1 to 2, and
             // the digit after it must open a cell editor there holding just that digit.
             QTest::keyClick(w.spList, Qt::Key_Down);
             EXPECT_EQ(w.sheet().activeRow(), 2);
             QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("7"), Qt::NoModifier);
             ASSERT_NE(w.spList->editor(), nullptr);
             EXPECT_EQ(w.spList->editor()->text(), QStringLiteral("7"));
         }},
        {"a total in its box not yet left",
         [](estimates::FrmSlip_esti& w) {
             w.htField[4]->txtBox()->setFocus();
             esttest::EstimateTest::typeInto(w.htField[4], QStringLiteral("2000"));
         },
         "1|1200|2000", "일금이천원정 (￦2,000)",
         [](estimates::FrmSlip_esti& w) {
             ASSERT_EQ(QApplication::focusWidget(), w.htField[4]->txtBox());
             // The digit must land behind the 2000 already typed. Had the text been selected on
             // return, the box would show "5" instead of "20005".
             QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_5, QStringLiteral("5"), Qt::NoModifier);
             EXPECT_EQ(w.htField[4]->Text(), QStringLiteral("20005"));
         }},
    };
    for (const auto& way : testsupport::kThreeWays) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(way.name) + " / " + e.name);
            // The same number is used in each round, so header and lines of the last round have to
            // go before estimateOf() inserts them again.
            db.execText(QStringLiteral("DELETE FROM estimate_m; DELETE FROM estimate_d"));
            auto& w = estimateOf(1);
            // A fatal check inside the function only leaves that function. The wrapper ends the
            // test here as well, so no print is started from an edit that was never opened.
            ASSERT_NO_FATAL_FAILURE(e.type(w));
            presenter().reset();
            preview.answer({PreviewStandIn::Print});
            const int before = int(devices.files().size());
            testsupport::giveCommand(way.way, Qt::Key_F7, w.btnPrint);
            // Lets events still queued by the command run before the results are read, so that a
            // late save or message would be seen.
            QApplication::processEvents();
            EXPECT_EQ(presenter().texts(), devices.pdfSaved());
            ASSERT_EQ(devices.files().size(), before + 1);
            const PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
            word(pdf, QString::fromUtf8(e.words));
            // Quantity, line amount and total are read as one text and compared in one go. The
            // casts to whole numbers remove the decimals of the columns.
            EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', CAST(d.qnt AS SIGNED), CAST(d.amount AS SIGNED), "
                                           "CAST(m.amount AS SIGNED)) FROM estimate_m m JOIN estimate_d d ON d.mcode = m.code")),
                      QString::fromUtf8(e.stored));
            // One estimate of one line: no second estimate or line.
            EXPECT_EQ(value(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM estimate_m), '/', (SELECT COUNT(*) FROM estimate_d))")),
                      QStringLiteral("1/1"));
            // Matters most for the press and release, where the print must not leave the button
            // stuck down.
            EXPECT_FALSE(w.btnPrint->isDown());
            ASSERT_NO_FATAL_FAILURE(e.next(w));
        }
    }
}

TEST_F(EstimatePrintTest, ThePrintIsRefusedWithoutAnEstimateOrAPrinter)
{
    auto& w = open();
    w.btnPrint->click();
    EXPECT_EQ(presenter().last().text, QStringLiteral("등록된 견적 내역이 없습니다. 견적 내역을 등록하신 후 인쇄를 하세요."));
    EXPECT_TRUE(preview.shown().isEmpty());
    w.DispData(QString());
    // A header without lines is enough for the window to have an estimate, so the next refusal can
    // only be about the printer.
    db.execText(QStringLiteral("INSERT INTO estimate_m (code, ccode, estidate) VALUES ('%1', '000001', '2025-03-14')").arg(kCode));
    w.DispData(kCode);
    {
        testsupport::PrinterStandIn none{QStringList{}};
        presenter().reset();
        QTest::keyClick(w.spList, Qt::Key_F7);
        EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("시스템에 설치된 프린터를 찾을 수 없습니다.")});
        EXPECT_TRUE(preview.shown().isEmpty());
    }
    printers::setSource(&devices);
    // F7 prints as the button does; the margins are read at each run.
    printing::PassRecorder rec;
    // Saved while the window is already open. Both passes, preview and printer, must start at 2
    // instead of 1.5.
    cfg::Save(cfg::marginLeftKey(QStringLiteral("A4일반")), QStringLiteral("2"));
    preview.answer({PreviewStandIn::Print});
    QTest::keyClick(w.spList, Qt::Key_F7);
    ASSERT_EQ(rec.passes().size(), 2);
    EXPECT_DOUBLE_EQ(rec.passes()[0].offsetX, 2);
    EXPECT_DOUBLE_EQ(rec.passes()[1].offsetX, 2);
}

// ---- the shipped settings and the longest texts -----------------------------------------------

TEST_F(EstimatePrintTest, ThePageWithTheShippedSettingsIsWhereThePreviewShowsIt)
{
    // No setting is changed here, so the page is checked with the values the program starts with.
    estimateOf(3);
    printing::PassRecorder rec;
    const PdfText pdf = print();
    ASSERT_GT(pdf.pages, 0);
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    // Holds the texts of both recordings against the positions in the PDF. The samples are spread
    // over the customer, the supplier, the table, the subject and the memo, so a shift in one part
    // of the page is noticed.
    EXPECT_TRUE(testsupport::PrintedWhereThePreviewShows(
        rec.previewPasses().last(), rec.printerPasses().last(), pdf,
        {QStringLiteral("한빛상사"), QStringLiteral("벨란상사"), QStringLiteral("123-45-67890"), QStringLiteral("볼트3"),
         QStringLiteral("제목: 공구 납품"), QStringLiteral("납기 협의")}));
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/prints");
    QDir().mkpath(dir);
    // Also leaves a picture of the page in the test's build folder, for looking at by eye.
    EXPECT_FALSE(testsupport::RenderPdfPage(devices.lastFile(), 1, dir + QStringLiteral("/estimate"), 60).isEmpty());
}

TEST_F(EstimatePrintTest, EachTextAtTheLongestItsColumnAllowsStaysInItsCell)
{
    // Every field at its column's length, each of its own syllable to find it by.
    const auto fill = [](QChar ch, int bytes) { return QString(bytes / 2, ch); };
    db.execText(QStringLiteral("UPDATE customer SET compname = '%1', telno1 = '01234567890123', fax = '98765432109876' "
                               "WHERE code = '000001'")
                    .arg(fill(QChar(0xBDC1), 100)));   // 뷁
    db.execText(QStringLiteral("UPDATE office SET compname = '%1', compsn = '12345678901234567890', ceoname = '%2', "
                               "addr1 = '%3', addr2 = '%4', status = '%5', item = '%6' WHERE code = 1")
                    .arg(fill(QChar(0xB620), 100), fill(QChar(0xD58F), 20), fill(QChar(0xB647), 60), fill(QChar(0xC00D), 40),
                         fill(QChar(0xAD6F), 40), fill(QChar(0xC1B0), 40)));   // syllables met nowhere else
    // Customer and office are changed before this call and the estimate after it, because the call
    // is what inserts the estimate's rows. They are then loaded again to bring the long texts into
    // the window.
    estimateOf(1);
    db.execText(QStringLiteral("UPDATE estimate_m SET title = '%1', refer = '%2', paytype = '%3', validate = '%4', bigo = '%5'")
                    .arg(fill(QChar(0xCAE1), 100), fill(QChar(0xD6D5), 100), fill(QChar(0xBB2C), 100),
                         fill(QChar(0xAFFF), 50), fill(QChar(0xC4F9), 1000)));   
    db.execText(QStringLiteral("UPDATE estimate_d SET pname = '%1', pnorm = '%2', unit = '%3'")
                    .arg(fill(QChar(0xC65E), 100), fill(QChar(0xCE61), 100), fill(QChar(0xCC71), 10)));   
    w->DispData(kCode);
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 1);
    // Cells in centimetres of the form (the margins 1.5 and 1 added).
    const auto cell = [](const char* field, ushort ch, int chars, double x1, double y1, double x2, double y2) {
        return testsupport::CmCell(field, ch, chars, x1, y1, x2, y2, 1.5, 1);
    };
    // The item cells use the design column edges and the first row, 7.8 to 8.6. Both address lines
    // share one cell, and the memo has the whole space from 24.6 to 27. A change to the form's
    // layout has to be carried over here.
    testsupport::ExpectTextsInTheirCells(pdf, {
        cell("customer name", 0xBDC1, 50, 0.3, 1.65, 6.5, 2.4),
        cell("supplier name", 0xB620, 50, 10.6, 2.0, 14.8, 3.0),
        cell("representative", 0xD58F, 10, 15.55, 2.0, 18.0, 3.0),
        cell("address line 1", 0xB647, 30, 10.6, 3.0, 18.0, 4.0),
        cell("address line 2", 0xC00D, 20, 10.6, 3.0, 18.0, 4.0),
        cell("business type", 0xAD6F, 20, 10.6, 4.0, 13.9, 5.0),
        cell("business item", 0xC1B0, 20, 14.65, 4.0, 18.0, 5.0),
        cell("subject", 0xCAE1, 50, 0.4, 3.25, 8.0, 3.75),
        cell("reference", 0xD6D5, 50, 0.4, 3.75, 8.0, 4.25),
        cell("payment terms", 0xBB2C, 50, 0.4, 4.25, 8.0, 4.75),
        cell("validity", 0xAFFF, 25, 0.4, 4.75, 8.0, 5.25),
        cell("memo", 0xC4F9, 500, 0.6, 24.6, 18.0, 27.0),
        cell("product name", 0xC65E, 50, 0.6, 7.8, 5.67, 8.6),
        cell("norm", 0xCE61, 50, 5.67, 7.8, 10.23, 8.6),
        cell("unit", 0xCC71, 5, 10.23, 7.8, 11.63, 8.6),
    });
    // The registration number smaller on its line, inside the block.
    const PdfWord* number = word(pdf, QStringLiteral("12345678901234567890"));
    // The registration number consists of different digits, so it cannot be found by a repeated
    // syllable like the other fields and is checked by hand against its line, 1.0 to 2.0 high and
    // ending at 18.
    ASSERT_NE(number, nullptr);
    EXPECT_LE(number->xMax, ptX(18.0) + kTol);
    EXPECT_GE(number->yMin, ptY(1.0) - kTol);
    EXPECT_LE(number->yMax, ptY(2.0) + kTol);
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/prints");
    QDir().mkpath(dir);
    testsupport::RenderPdfPage(devices.lastFile(), 1, dir + QStringLiteral("/estimate-longest"), 60);
}
