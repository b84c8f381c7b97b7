// The statutory aggregate tables: the working file (its preparation, the
// stored rows, the refusals while not ready) and the print, read back from
// the PDF device (pdftotext -bbox, points with the "A4일반" margins of 1.5 and
// 1 + 2 cm added) and from the recording target (rules, ticks, widths).
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "PrintPlacement.h"
#include "ScriptedPresenter.h"

#include "core/db/modReport.h"
#include "core/text/Today.h"
#include "platform/LocalStore.h"
#include "platform/Paths.h"
#include "printing/PrintTarget.h"
#include "printing/modVBPrint.h"
#include "taxinvoice/modSumBill.h"
#include "taxinvoice/modSumBill_Form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <tuple>

using testsupport::PdfText;
using testsupport::PdfWord;
using testsupport::PreviewStandIn;
using testsupport::presenter;
using namespace taxinvoice;

namespace {

// Drives the aggregate-table module from set-up through stored rows to printed sheets, and
// measures what comes out. The fixture fixes the date and opens a fresh working file; the tests
// then name the submitter, set the period, add detail rows and print. Stored rows are read back
// over a connection of the test's own, text positions from the PDF the print produced, and rules
// and ticks from recorded draw operations. The period has to be set before the rows go in, since
// setting it empties the details. Expected places are centimetres on the form, which ptX and ptY
// turn into points.
constexpr double kTol = 0.5;   // points

// Centimetres on the form to points on the page (left margin 1.5, top 1 + 2.0).
double ptX(double cm) { return (cm + 1.5) / 2.54 * 72; }
// The first detail line, at 13.4 on the form, comes to 16.4 / 2.54 * 72 = 464.9 points. A
// tolerance of 0.5 point is about 0.018 cm.
double ptY(double cm) { return (cm + 3.0) / 2.54 * 72; }

// The text has to be a well-formed number, as the parsed result is dereferenced straight away.
// Starting from text lets a value such as 1234.567 reach Decimal without passing through a double.
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

class SumBillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the module is initialised and kept until the fixture goes. An empty writing
        // date is filled with this day, which is where the 2024-04-25 in the stored rows comes
        // from.
        today = std::make_unique<TodayOverride>(QDate(2024, 4, 25));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no fixture test runs
        // against a module that is not ready.
        ASSERT_TRUE(SumBill_Init(QStringLiteral(APP_DATA_SOURCE_DIR), SumBillTemplateName()));
    }
    void TearDown() override { SumBill_Close(); }

    // The rows of the working file, "a|b|c" per row.
    QStringList rows(const QString& sql)
    {
        // Opens the file afresh on each call, so the result is what the module has really written.
        // An empty column shows as nothing between two bars; a failed open or query is recorded
        // and the test goes on with the rows it has.
        localstore::Connection c;
        localstore::Table t;
        EXPECT_TRUE(c.open(SumBill_WorkPath(), QString()));
        EXPECT_TRUE(c.query(sql, t));
        QStringList out;
        for (const QStringList& r : t.rows) out << r.join(QLatin1Char('|'));
        return out;
    }

    void submitter()
    {
        // The quotes and the backslash in the address send characters that are special in SQL text
        // through every test that uses this helper. date3 goes in empty, so the writing date
        // becomes the fixture's day. Details must be inserted after this call, because the
        // preparation clears them.
        ASSERT_TRUE(SumBill_EditUser(QStringLiteral("123-45-67890"), QStringLiteral("벨란상사"), QStringLiteral("홍길동"),
                                     QStringLiteral("서울시 강남구 '역삼' \\로"), QStringLiteral("101호")));
        QString date3;
        ASSERT_TRUE(SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3));
    }

    // Prints through the preview (answered Print) onto the PDF device.
    PdfText print()
    {
        // The answer is queued before the print starts, because the preview is shown and answered
        // inside SumBill_Print.
        preview.answer({PreviewStandIn::Print});
        const int before = int(devices.files().size());
        SumBill_Print();
        // No new file means that nothing reached the printer. An empty PdfText is returned then,
        // so that a test printing several times does not read the file of an earlier print again.
        if (devices.files().size() == before) return PdfText{};
        lastPdf = devices.lastFile();
        return testsupport::ReadPdfText(lastPdf);
    }
    static const PdfWord* word(const PdfText& pdf, const QString& text, int page = 0)
    {
        const PdfWord* w = pdf.find(text, page);
        // A missing text is recorded together with everything that was printed on the page, and
        // null is returned. Callers test the pointer before measuring, so one missing text does
        // not end the remaining checks.
        if (!w) ADD_FAILURE() << "not printed: " << text.toStdString() << " on page " << page << ": "
                              << pdf.texts(page).join('|').toStdString();
        return w;
    }
    // A printed page to look at: <build>/forms/<name>.png.
    void render(const QString& name, int page)
    {
        const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/forms");
        QDir().mkpath(dir);
        // The picture of an earlier run is removed first, so a failed rendering cannot leave an
        // old one looking current. The path handed to the renderer has no extension, unlike the
        // name removed here. lastPdf has to be set by print() beforehand.
        QFile::remove(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        EXPECT_FALSE(testsupport::RenderPdfPage(lastPdf, page, dir + QLatin1Char('/') + name, 100).isEmpty());
    }

    std::unique_ptr<TodayOverride> today;
    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
    QString lastPdf;
};

// Recorded rules of one page: boxes drawn with a zero width or height are lines.
struct Rule {
    double x1, y1, x2, y2;
    int width;
};
// Takes the pass's offsets off again, so rules compare directly with centimetres on the form: with
// offsets 1.5 and 3.0, a box recorded at 1.5, 3.0 becomes 0, 0. Operations of another kind or
// another page are left out.
QList<Rule> rulesOf(const printing::RecordedPass& pass, int page, double offX, double offY)
{
    QList<Rule> out;
    for (const printing::DrawOp& op : pass.ops())
        if (op.kind == printing::OpKind::Box && op.page == page)
            out.append(Rule{op.x1 - offX, op.y1 - offY, op.x2 - offX, op.y2 - offY, op.drawWidth});
    return out;
}
// Coordinates are compared within 1e-6, which only absorbs the rounding of adding and subtracting
// the offsets. The ends must be given in the order they were drawn. A negative width accepts any
// width, which the checks for absent rules rely on: a rule of whatever thickness makes them fail.
bool hasRule(const QList<Rule>& rules, double x1, double y1, double x2, double y2, int width = -1)
{
    for (const Rule& r : rules)
        if (std::abs(r.x1 - x1) < 1e-6 && std::abs(r.y1 - y1) < 1e-6 && std::abs(r.x2 - x2) < 1e-6
            && std::abs(r.y2 - y2) < 1e-6 && (width < 0 || r.width == width))
            return true;
    return false;
}

// Uses no fixture, because the fixture would initialise the module successfully first.
TEST(SumBillInit, AMissingTemplateLeavesTheModuleNotReady)
{
    const QString folder = paths::dataPath(QStringLiteral("nowhere"));
    EXPECT_FALSE(SumBill_Init(folder, SumBillTemplateName()));
    ASSERT_EQ(presenter().count(), 1);
    EXPECT_EQ(presenter().last().text,
              QStringLiteral("합계표용 DB파일을 찾을 수 없습니다.\r\n") + QDir(folder).filePath(QStringLiteral("dbSumBill.db")));
    EXPECT_EQ(presenter().last().title, QStringLiteral("합계표 초기화 실패"));
    EXPECT_EQ(presenter().last().style, msg::vbOKOnly);
    // Not ready: every operation refuses quietly and the print shows nothing.
    EXPECT_FALSE(SumBill_IsReady());
    // Stays empty through the refused preparation below. A module that is ready would have written
    // today's date into it.
    QString date3;
    EXPECT_FALSE(SumBill_EditUser(QStringLiteral("1"), QString(), QString(), QString(), QString()));
    EXPECT_FALSE(SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3));
    EXPECT_TRUE(date3.isEmpty());
    EXPECT_FALSE(SumBill_InsDetail(QStringLiteral("1"), QStringLiteral("x"), 1, Decimal(), Decimal(), QString(), 1, QString()));
    PreviewStandIn preview;
    SumBill_Print();
    EXPECT_TRUE(preview.shown().isEmpty());
    // Still the one message of the failed initialisation: neither the refused calls nor the print
    // added another.
    EXPECT_EQ(presenter().count(), 1);

    // A working copy that cannot be replaced: the procedure's error line.
    const QString work = paths::dataPath(QStringLiteral("work"));
    // Puts a folder where the working file belongs, with a subfolder inside it. A folder that is
    // not empty cannot be removed or overwritten like a file, so replacing the old copy fails and
    // error 70 is reported.
    QDir().mkpath(work + QStringLiteral("/dbSumBill_Temp.db/held"));
    EXPECT_FALSE(SumBill_Init(QStringLiteral(APP_DATA_SOURCE_DIR), SumBillTemplateName(), work));
    EXPECT_EQ(presenter().last().text, QStringLiteral("Error 70 (Permission denied) in procedure SumBill_Init of Module modSumBill"));
    EXPECT_FALSE(SumBill_IsReady());
}

TEST_F(SumBillTest, TheWorkingCopyReplacesAnOlderOneAndGoesAtClose)
{
    const QString path = SumBill_WorkPath();
    EXPECT_EQ(path, QDir(UserDbsDir()).filePath(QStringLiteral("dbSumBill_Temp.db")));
    // Fills both tables first, so that finding them empty after the second initialisation proves a
    // fresh copy and not merely a file nobody had written to.
    submitter();
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("1"), QStringLiteral("x"), 1, Decimal(), Decimal(), QString(), 1, QString()));
    // A second initialisation starts from the template again.
    ASSERT_TRUE(SumBill_Init(QStringLiteral(APP_DATA_SOURCE_DIR), SumBillTemplateName()));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM details")), QStringList{QStringLiteral("0")});
    // One empty text and not an empty list: the template brings a presenter row whose number is
    // blank.
    EXPECT_EQ(rows(QStringLiteral("SELECT regno FROM presenter")), QStringList{QString()});
    // TearDown closes the module once more after this, so closing has to be harmless when the file
    // is already gone.
    SumBill_Close();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(SumBill_IsReady());
}

TEST_F(SumBillTest, RowsAreStoredAsGiven)
{
    // The writing date: today when empty, in the caller's variable too; a given one stays.
    QString date3;
    ASSERT_TRUE(SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3));
    EXPECT_EQ(date3, QStringLiteral("2024-04-25"));
    // Here the submitter follows the preparation, the reverse of submitter(). The dates read back
    // further down show that editing the submitter leaves the stored period alone.
    ASSERT_TRUE(SumBill_EditUser(QStringLiteral("123-45-67890"), QStringLiteral("O'Neil \\상사"), QStringLiteral("홍길동"),
                                 QStringLiteral("서울 '강남' \\\\"), QString()));
    // A number counts as personal when 13 digits remain without the hyphen and the surrounding
    // blanks. Twelve digits, fourteen digits, a ten-digit business number and an empty one all
    // give 0. The blanks matter for this decision alone: the number itself is stored with them, as
    // the comparison below expects.
    struct Case {
        const char* regno;
        int personal;
    } cases[] = {{"123-45-67890", 0}, {"123456789012", 0}, {"8001011234567", 1}, {"800101-1234567", 1},
                 {" 8001011234567  ", 1}, {"", 0}, {"800101-12345678", 0}};
    // Amounts are stored as whole thousandths: 1234.567 becomes 1234567 and -0.5 becomes -500. The
    // alias goes in empty and is expected back as a copy of the name.
    for (const Case& c : cases)
        ASSERT_TRUE(SumBill_InsDetail(QString::fromLatin1(c.regno), QStringLiteral("이름's \\"), 2, dec("1234.567"),
                                      dec("-0.5"), QString(), 3, QStringLiteral("비고")));
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("1"), QStringLiteral("상호"), 1, dec("1"), dec("0"),
                                  QStringLiteral("약칭's"), 0, QString()));
    // Ordering by rowid gives the rows in the order of insertion, so row i can be compared with
    // case i.
    const QStringList stored = rows(QStringLiteral("SELECT formtype, regno, cname, calias, pages, price, vat, bigo, personal "
                                                   "FROM details ORDER BY rowid"));
    ASSERT_EQ(stored.size(), 8);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(stored.at(i), QStringLiteral("3|%1|이름's \\|이름's \\|2|1234567|-500|비고|%2")
                                    .arg(QString::fromLatin1(cases[i].regno))
                                    .arg(cases[i].personal))
            << i;
    // A given alias is kept beside the name instead of being replaced by it, and an empty remark
    // leaves nothing between its two bars.
    EXPECT_EQ(stored.at(7), QStringLiteral("0|1|상호|약칭's|1|1000|0||0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT cname, addr1, date1, date2, date3 FROM presenter")),
              QStringList{QStringLiteral("O'Neil \\상사|서울 '강남' \\\\|2024-01-01|2024-03-31|2024-04-25")});
    // The next preparation empties the details and keeps the submitter.
    date3 = QStringLiteral("2024-10-05");
    // The writing date is filled in by the caller this time, so it must come back unchanged
    // although the fixture's day is a different one.
    ASSERT_TRUE(SumBill_QueryInit(QStringLiteral("2024-07-01"), QStringLiteral("2024-09-30"), date3));
    EXPECT_EQ(date3, QStringLiteral("2024-10-05"));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM details")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT pname, date3 FROM presenter")), QStringList{QStringLiteral("홍길동|2024-10-05")});
}

TEST_F(SumBillTest, NothingToPrintAndAPreviewClosedWithoutPrint)
{
    submitter();
    // Has to exist before the print so that it sees the passes. With no detail rows there is
    // neither a preview nor a pass.
    printing::PassRecorder passes;
    SumBill_Print();
    EXPECT_TRUE(preview.shown().isEmpty());
    EXPECT_TRUE(passes.passes().isEmpty());

    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("111-11-11111"), QStringLiteral("가나"), 1, dec("1000"), dec("100"),
                                  QString(), 1, QString()));
    // Called directly and not through print(), which would queue the Print answer. The single pass
    // recorded is the one drawn for the preview, so no file appears.
    SumBill_Print();   // closed without Print
    ASSERT_EQ(preview.shown().size(), 1);
    EXPECT_FALSE(preview.shown().at(0).page.isNull());
    ASSERT_EQ(passes.passes().size(), 1);
    EXPECT_FALSE(passes.passes().at(0).printer);
    EXPECT_TRUE(devices.files().isEmpty());
    EXPECT_EQ(presenter().count(), 0);
}

// The 31 rows of kind 1 fill 10 lines on the first sheet, 20 on the second and 1 on the third;
// with the single sheet of kind 0 that makes four pages. Rows go in from 31 down to 1 and kind 0
// last, so both the order of the lines and the order of the kinds must come from the print and not
// from the insertion.
TEST_F(SumBillTest, SheetsSerialsAndLinesOfEachKind)
{
    submitter();
    // Kind 1: 31 lines, three sheets; kind 0: one line; inserted out of order.
    for (int i = 31; i >= 1; --i)
        ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("111-11-%1").arg(i, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("매출%1").arg(i, 2, 10, QLatin1Char('0')), 1, dec("1000"), dec("100"),
                                      QString(), 1, QString()));
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("222-22-22222"), QStringLiteral("매입처"), 2, dec("5000"), dec("500"),
                                  QString(), 0, QString()));
    printing::PassRecorder passes;
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 4);
    // One pass for the preview, at index 0, and one for the printer, at index 1.
    ASSERT_EQ(passes.passes().size(), 2);
    render(QStringLiteral("sumbill-continuation"), 3);
    // The preview shows the first sheet of the first kind only.
    EXPECT_NE(passes.passes().at(0).recording->findText(QStringLiteral("매입처")), nullptr);
    EXPECT_EQ(passes.passes().at(0).recording->findText(QStringLiteral("매출01")), nullptr);
    // The sheet marker counts within a kind: page 2 of the PDF is sheet 1 of kind 1, and page 4 is
    // its sheet 3. The first sheet of a kind and its continuations differ in title and in form
    // number.
    struct Page {
        int page;
        const char* title;
        const char* form;
        const char* marker;
    } pages[] = {
        {1, "매입처별 세금계산서 합계표(갑)", "[별지 제20호의 3 서식(1)] (2002.4.12. 개정)", "(   1)쪽"},
        {2, "매출처별 세금계산서 합계표(갑)", "[별지 제20호의 2 서식(1)] (2002.4.12. 개정)", "(   1)쪽"},
        {3, "매출처별 세금계산서 합계표(을)", "[별지 제20호의 2 서식(2)] (2002.4.12. 개정)", "(   2)쪽"},
        {4, "매출처별 세금계산서 합계표(을)", "[별지 제20호의 2 서식(2)] (2002.4.12. 개정)", "(   3)쪽"},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        if (auto* t = word(pdf, QString::fromUtf8(p.title), p.page)) {
            // A centred text is measured at its middle, because its edges move with the width of
            // the font. The middle 8.55 is half of 17.1, where the bands of the form end on the
            // right.
            EXPECT_NEAR((t->xMin + t->xMax) / 2, ptX(8.55), kTol);
            EXPECT_NEAR(t->yMin, ptY(0.2), kTol);
        }
        if (auto* f = word(pdf, QString::fromUtf8(p.form), p.page)) {
            EXPECT_NEAR(f->xMin, ptX(0), kTol);
            // A negative height lies above the form's own origin but still on the page: 2.4 / 2.54
            // * 72 = 68.0 points from the top.
            EXPECT_NEAR(f->yMin, ptY(-0.6), kTol);
        }
        if (auto* m = word(pdf, QString::fromUtf8(p.marker), p.page)) {
            EXPECT_NEAR(m->xMin, ptX(15.7), kTol);
            EXPECT_NEAR(m->yMin, ptY(22.8), kTol);
        }
        // The period on every sheet.
        if (auto* h = word(pdf, QStringLiteral("( 2024 년    1 기)"), p.page)) EXPECT_NEAR((h->xMin + h->xMax) / 2, ptX(8.55), kTol);
    }
    // Serials restart with the kind: line 1 of the sales at 13.4, line 10 at
    // 13.4 + 9 x 0.945; line 11 opens the first continuation sheet at 3.9,
    // line 31 the second.
    struct Line {
        int page;
        const char* name;
        const char* serial;
        double y;
    } lines[] = {{1, "매입처", "1", 13.4}, {2, "매출01", "1", 13.4}, {2, "매출10", "10", 13.4 + 9 * 0.945},
                 {3, "매출11", "11", 3.9}, {3, "매출30", "30", 3.9 + 19 * 0.945}, {4, "매출31", "31", 3.9}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.name);
        const PdfWord* name = word(pdf, QString::fromUtf8(l.name), l.page);
        if (!name) continue;
        EXPECT_NEAR(name->xMin, ptX(3.9), kTol);
        EXPECT_NEAR(name->yMin, ptY(l.y), kTol);
        bool serial = false;
        // A bare "1" or "10" may also stand elsewhere on the page, so the serial is accepted only
        // level with the customer's name and left of 1.1. It is set to the right, hence the check
        // of its right edge and not its left.
        for (const PdfWord& w : pdf.onPage(l.page))
            if (w.text == QString::fromLatin1(l.serial) && std::abs(w.yMin - name->yMin) < kTol && w.xMax < ptX(1.1)) {
                serial = true;
                EXPECT_NEAR(w.xMax, ptX(1.0), kTol);
            }
        EXPECT_TRUE(serial);
    }
    // Continuation sheets repeat only the submitter's number, in their box.
    if (auto* r = word(pdf, QStringLiteral("123-45-67890"), 3)) {
        EXPECT_NEAR(r->xMin, ptX(13.4), kTol);
        EXPECT_NEAR(r->yMin, ptY(1.6), kTol);
    }
    EXPECT_EQ(pdf.find(QStringLiteral("벨란상사"), 3), nullptr);
    EXPECT_EQ(pdf.find(QStringLiteral("1. 제출자 인적사항"), 4), nullptr);
    // The management-number box: right for purchases, left for sales.
    if (auto* b = word(pdf, QStringLiteral("관리번호(매입)"), 1)) EXPECT_NEAR(b->xMin, ptX(10.4), kTol);
    // Both captions begin 0.5 cm inside their box: the boxes start at 9.9 for purchases and at 0
    // for sales, as the test of the rules checks.
    if (auto* b = word(pdf, QStringLiteral("관리번호(매출)"), 2)) EXPECT_NEAR(b->xMin, ptX(0.5), kTol);
}

TEST(SumBillDigitGroups, ThreesFromTheRightTheSignLeftTheDecimalsRightAndTheRestInTheLast)
{
    // Groups are listed from the units leftwards, and zeros inside the number stay: the whole part
    // 1061234 gives 234, 061 and 1, with .56 added to the first. A max of 0 sets no limit. With 5,
    // the fifth group takes whatever is left, so 16 digits end in "1999" and not in a sixth group.
    struct Case {
        const char* text;
        int max;
        QStringList groups;
    } cases[] = {
        {"1234567", 0, {"567", "234", "1"}},
        {"-1234", 0, {"234", "-1"}},
        {"1061234.56", 0, {"234.56", "061", "1"}},
        {"0", 5, {"0"}},
        {"123456789012345", 5, {"345", "012", "789", "456", "123"}},
        {"1999999999999998", 5, {"998", "999", "999", "999", "1999"}},
        {"-1999999999999998.5", 5, {"998.5", "999", "999", "999", "-1999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DigitGroups(QString::fromLatin1(c.text), c.max), c.groups);
    }
}

TEST_F(SumBillTest, DigitGroupsTotalsAndNames)
{
    submitter();
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("111-11-11111"), QStringLiteral("가"), 1, dec("1000"), dec("0"), QString(), 1,
                                  QString()));
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("8001011234567"), QStringLiteral("나"), 2, dec("123456789012"),
                                  dec("999999999999"), QString(), 1, QString()));
    // The prices of the four rows add up to 1000 + 123456789012 + 876543211988 - 5 =
    // 1000000001995. The VAT comes to 999999999999 - 1234.5 + 0.5 = 999999998765, the two halves
    // cancelling out.
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("800101-1234567"), QStringLiteral("다"), 3, dec("876543211988"), dec("-1234.5"),
                                  QString(), 1, QString()));
    // More than 12 bytes on two lines; more than 24 fitted into the cell, all of it.
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("333-33-33333"), QStringLiteral("라주식회사아주아주긴이름의거래처"), 1,
                                  dec("-5"), dec("0.5"), QString(), 1, QString()));
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 1);
    // The pieces of a value on one line (a piece fitted smaller stands lower in
    // the line's band), left to right, with their right edges.
    auto onLine = [&](const PdfWord& w, double y) {
        // A word belongs to the line when its top is within tolerance or its middle falls in the
        // 0.5 cm below y. The second test is needed for fitted pieces, whose smaller type puts
        // their top too low for the first.
        const double centre = (w.yMin + w.yMax) / 2;
        return std::abs(w.yMin - ptY(y)) < kTol || (centre > ptY(y) && centre < ptY(y + 0.5));
    };
    auto piecesAt = [&](double y, double from, double to) {
        // The left edge must lie beyond the start of the column, while the right edge may pass its
        // end by the tolerance. Sorting by the left edge makes the result independent of the order
        // in which the PDF lists its words.
        QList<PdfWord> found;
        for (const PdfWord& w : pdf.onPage(1))
            if (onLine(w, y) && w.xMin > ptX(from) && w.xMax < ptX(to) + kTol) found << w;
        std::sort(found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        QStringList out;
        for (const PdfWord& w : found) out << w.text;
        return out;
    };
    // The right edge (cm on the form) of a piece on the line, right of x 7.1.
    auto rightOf = [&](const QString& text, double y) {
        // Undoes ptX, turning points back into centimetres on the form. The bound at 7.1 keeps out
        // the serial and the invoice count, which may be the same digit. The first match is taken,
        // so the text should occur once on its line.
        for (const PdfWord& w : pdf.onPage(1))
            if (w.text == text && onLine(w, y) && w.xMin > ptX(7.1)) return (w.xMax * 2.54 / 72) - 1.5;
        ADD_FAILURE() << "no " << text.toStdString() << " at " << y;
        // Follows a recorded failure and lies far from any expected edge, so the caller's
        // comparison fails as well.
        return 0.0;
    };
    // Line 1: 1000 prints "1" and "000"; its VAT 0 prints "0" at the units.
    const double y1 = 13.4;
    EXPECT_EQ(piecesAt(y1, 7.1, 11.6), (QStringList{"1", "000"}));
    // Neighbouring groups of a detail amount end 0.9 cm apart, here at 11.5 and 10.6; those of the
    // tax follow the same step from 16.0 to 15.1.
    EXPECT_NEAR(rightOf(QStringLiteral("000"), y1), 11.5, 0.02);
    EXPECT_NEAR(rightOf(QStringLiteral("1"), y1), 10.6, 0.02);
    EXPECT_EQ(piecesAt(y1, 11.6, 16.2), QStringList{"0"});
    EXPECT_NEAR(rightOf(QStringLiteral("0"), y1), 16.0, 0.02);
    // Line 3: a negative VAT with decimals keeps its sign in the leftmost
    // piece and its decimals with the units (smaller, between its ticks).
    const double y3 = 13.4 + 2 * 0.945;
    EXPECT_EQ(piecesAt(y3, 11.6, 16.2), (QStringList{"-1", "234.5"}));
    EXPECT_NEAR(rightOf(QStringLiteral("234.5"), y3), 16.0, 0.02);
    EXPECT_NEAR(rightOf(QStringLiteral("-1"), y3), 15.1, 0.02);
    // Line 4: the long name, all of it, in its cell of the line (x 3.8 to 6.2, 0.945 high).
    const double y4 = 13.4 + 3 * 0.945;
    // The cell starts 0.35 above the line's text position and ends 0.595 below it, together the
    // line height of 0.945.
    const QRectF cell(QPointF(ptX(3.8), ptY(y4 - 0.35)), QPointF(ptX(6.2), ptY(y4 + 0.595)));
    // A wrapped name comes back as several words, so they are gathered by area and joined before
    // comparing. The box around them must then fit the cell, give or take the tolerance.
    const QList<PdfWord> name = testsupport::WordsIn(pdf, 1, cell);
    EXPECT_EQ(testsupport::Joined(name), QStringLiteral("라주식회사아주아주긴이름의거래처"));
    EXPECT_TRUE(cell.adjusted(-kTol, -kTol, kTol, kTol).contains(testsupport::BoxOf(name)));
    EXPECT_EQ(piecesAt(y4, 7.1, 11.6), QStringList{"-5"});
    // The totals: 15 digits fill five groups, the leftmost (the 조 group) ending at 6.5.
    EXPECT_EQ(piecesAt(7.5, 5.5, 11.2), (QStringList{"1", "000", "000", "001", "995"}));
    EXPECT_NEAR(rightOf(QStringLiteral("995"), 7.5), 10.9, 0.02);
    // Looked up by hand because rightOf ignores what lies left of 7.1, and this group starts
    // further left. Groups of the totals are 1.1 cm apart: 10.9 - 4 * 1.1 = 6.5.
    for (const PdfWord& w : pdf.onPage(1))
        if (w.text == QStringLiteral("1") && std::abs(w.yMin - ptY(7.5)) < kTol && w.xMin > ptX(5.5))
            EXPECT_NEAR(w.xMax * 2.54 / 72 - 1.5, 6.5, 0.02);
    EXPECT_EQ(piecesAt(7.5, 11.2, 17.1), (QStringList{"999", "999", "998", "765"}));
    // Four rows, and 1 + 2 + 3 + 1 = 7 invoices. The two lines below split them into business
    // numbers with 1 + 1 invoices and resident numbers with 2 + 3.
    EXPECT_EQ(piecesAt(7.5, 2.2, 5.5), (QStringList{"4", "7"}));   // customers and invoices
    // Business numbers (y 8.6): two customers; resident numbers (y 9.7): two.
    EXPECT_EQ(piecesAt(8.6, 2.2, 5.5), (QStringList{"2", "2"}));
    EXPECT_EQ(piecesAt(9.7, 2.2, 5.5), (QStringList{"2", "5"}));
    // The resident rows alone: 123456789012 + 876543211988 = 1000000001000.
    EXPECT_EQ(piecesAt(9.7, 5.5, 11.2), (QStringList{"1", "000", "000", "001", "000"}));
}

TEST_F(SumBillTest, RulesTicksAndWidthsOfTheSheets)
{
    submitter();
    // One row of each kind gives one sheet per kind, so kind k is printed on page k + 1.
    for (int kind = 0; kind <= 3; ++kind)
        ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("111-11-11111"), QStringLiteral("가"), 1, dec("1000"), dec("100"),
                                      QString(), kind, QString()));
    printing::PassRecorder passes;
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 4);
    ASSERT_EQ(passes.passes().size(), 2);
    for (int kind = 0; kind <= 3; ++kind) render(QStringLiteral("sumbill-kind%1").arg(kind), kind + 1);
    // References into the recorder's list, which has to outlive them; nothing is printed after
    // this point in the test.
    const printing::RecordedPass& prn = passes.passes().at(1);
    const printing::RecordedPass& prv = passes.passes().at(0);
    EXPECT_TRUE(prn.printer);
    EXPECT_DOUBLE_EQ(prn.offsetX, 1.5);
    EXPECT_DOUBLE_EQ(prn.offsetY, 3.0);
    EXPECT_EQ(prn.unit, printing::vbCentimeters);
    const QList<Rule> tax = rulesOf(prn, 1, prn.offsetX, prn.offsetY);
    // Frame of width 6 (3 in the preview), the other rules of width 2.
    EXPECT_TRUE(hasRule(tax, 0, 0, 17.5, 23.5, 6));
    EXPECT_TRUE(hasRule(rulesOf(prv, 1, prv.offsetX, prv.offsetY), 0, 0, 17.5, 23.5, 3));
    EXPECT_TRUE(hasRule(tax, 0.3, 2.4, 17.1, 4.9, 2));
    EXPECT_TRUE(hasRule(tax, 3.5, 2.4, 3.5, 4.9, 2));
    EXPECT_TRUE(hasRule(tax, 0.3, 6.0, 17.1, 8.2, 2));           // purchases: no extra bands
    // No width is given, so a rule of any thickness at this height would fail the check.
    EXPECT_FALSE(hasRule(tax, 0.3, 9.3, 17.1, 9.3));
    EXPECT_TRUE(hasRule(tax, 10.0, 7.6, 10.0, 8.2, 2));          // a tick of the amount
    EXPECT_TRUE(hasRule(tax, 15.8, 7.6, 15.8, 8.2, 2));          // a tick of the tax
    EXPECT_TRUE(hasRule(tax, 0.3, 13.05, 17.1, 13.05, 2));       // the topmost detail rule
    EXPECT_TRUE(hasRule(tax, 16.2, 11.4, 16.2, 22.5, 2));        // the remark column of tax kinds
    EXPECT_TRUE(hasRule(tax, 10.7, 22.0, 10.7, 22.5, 2));        // a detail tick
    // The detail block is laid out upwards from 22.5: ten lines of 0.945 reach 13.05, the topmost
    // rule checked above. The first line ends at 22.5 - 8.505 = 13.995, and its tick covers the
    // last 0.5 cm of it.
    EXPECT_TRUE(hasRule(tax, 15.2, 22.5 - 9 * 0.945 - 0.5, 15.2, 22.5 - 9 * 0.945, 2));
    EXPECT_TRUE(hasRule(tax, 9.9, 23.75, 17.1, 24.3, 2));        // the management box, right
    int ticks = 0;
    // Picks out the detail ticks by their height of 0.5. The ticks of the totals run from 7.6 to
    // 8.2 and are 0.6 high, so they do not enter the count.
    for (const Rule& r : tax) ticks += r.x1 == r.x2 && std::abs((r.y2 - r.y1) - 0.5) < 1e-6;
    EXPECT_EQ(ticks, 80);   // ten lines, four ticks each for amount and tax
    // Kind 1: the two extra bands with ticks; kind 3: ruled and ticked, without captions or values.
    const QList<Rule> sales = rulesOf(prn, 2, prn.offsetX, prn.offsetY);
    EXPECT_TRUE(hasRule(sales, 0.3, 6.0, 17.1, 10.4, 2));
    EXPECT_TRUE(hasRule(sales, 6.7, 9.8, 6.7, 10.4, 2));
    EXPECT_TRUE(hasRule(sales, 0, 23.75, 7.3, 24.3, 2));
    word(pdf, QStringLiteral("사업자등록"), 2);
    word(pdf, QStringLiteral("주민등록"), 2);
    const QList<Rule> free = rulesOf(prn, 4, prn.offsetX, prn.offsetY);
    EXPECT_TRUE(hasRule(free, 0.3, 6.0, 17.1, 10.4, 2));
    EXPECT_TRUE(hasRule(free, 10.0, 9.8, 10.0, 10.4, 2));
    // Kind 3 carries no tax, so the tick at 15.8 and the remark column at 16.2, both present on
    // the sheet of kind 0, must be missing here.
    EXPECT_FALSE(hasRule(free, 15.8, 7.6, 15.8, 8.2));            // no tax ticks
    EXPECT_FALSE(hasRule(free, 16.2, 11.4, 16.2, 22.5));
    EXPECT_EQ(pdf.find(QStringLiteral("사업자등록"), 4), nullptr);
    // Invoice kinds: their own titles, form numbers and captions.
    word(pdf, QStringLiteral("매입처별 계산서 합계표(갑)"), 3);
    word(pdf, QStringLiteral("[별지 제29호서식(2)] (2002.4.13. 개정)"), 3);
    word(pdf, QStringLiteral("매입금액"), 3);
    word(pdf, QStringLiteral("매출처별 계산서 합계표(갑)"), 4);
    word(pdf, QStringLiteral("[별지 제29호서식(1)] (2002.4.13. 개정)"), 4);
    word(pdf, QStringLiteral("매출(수입)금액"), 4);
    word(pdf, QStringLiteral("2. 매출계산서 총합계"), 4);
    EXPECT_EQ(pdf.containing(QStringLiteral("세   액")).size(), 2);
    // Bold where the form asks: the title always, the section captions on invoice kinds only.
    const printing::DrawOp* title = nullptr;
    const printing::DrawOp* section0 = nullptr;
    const printing::DrawOp* section3 = nullptr;
    // The section caption is printed on more than one sheet, so its page decides which operation
    // is meant. The title belongs to kind 0 alone and needs no page.
    for (const printing::DrawOp& op : prn.texts()) {
        if (op.text == QStringLiteral("매입처별 세금계산서 합계표(갑)")) title = &op;
        if (op.text == QStringLiteral("1. 제출자 인적사항") && op.page == 1) section0 = &op;
        if (op.text == QStringLiteral("1. 제출자 인적사항") && op.page == 4) section3 = &op;
    }
    // Stops the test before the pointers are used if one of the three texts was not drawn.
    ASSERT_TRUE(title && section0 && section3);
    EXPECT_TRUE(title->bold);
    EXPECT_DOUBLE_EQ(title->fontSize, 13);
    EXPECT_FALSE(section0->bold);
    EXPECT_TRUE(section3->bold);
    EXPECT_DOUBLE_EQ(section3->fontSize, 10);
}

TEST_F(SumBillTest, ThePeriodLineFollowsTheLastDay)
{
    ASSERT_TRUE(SumBill_EditUser(QStringLiteral("123-45-67890"), QStringLiteral("벨란상사"), QString(), QString(), QString()));
    // The third period starts in 2023 and ends on 30 June 2024. It must read 2024, first half,
    // which shows that neither the year nor the half comes from the first day. The second period,
    // ending in September, gives the second half.
    for (auto [first, last, text] : {std::tuple{"2024-01-01", "2024-03-31", "( 2024 년    1 기)"},
                                     std::tuple{"2024-07-01", "2024-09-30", "( 2024 년    2 기)"},
                                     std::tuple{"2023-06-01", "2024-06-30", "( 2024 년    1 기)"}}) {
        SCOPED_TRACE(last);
        QString date3 = QStringLiteral("2024-10-05");
        // Also removes the row of the previous round, so each print has a single detail line.
        ASSERT_TRUE(SumBill_QueryInit(QString::fromLatin1(first), QString::fromLatin1(last), date3));
        ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("1"), QStringLiteral("가"), 1, dec("1"), dec("0"), QString(), 2, QString()));
        const PdfText pdf = print();
        word(pdf, QString::fromUtf8(text));
        if (auto* d = word(pdf, QStringLiteral("2024년 10월 05일"))) {
            EXPECT_NEAR(d->xMin, ptX(11.5), kTol);
            EXPECT_NEAR(d->yMin, ptY(4.25), kTol);
        }
        // Builds the period as the form writes it, without blanks and with two-digit months and
        // days, unlike the writing date checked above, which has blanks between its parts.
        const QString period = QDate::fromString(QString::fromLatin1(first), Qt::ISODate).toString(QStringLiteral("yyyy년MM월dd일~"))
                               + QDate::fromString(QString::fromLatin1(last), Qt::ISODate).toString(QStringLiteral("yyyy년MM월dd일"));
        if (auto* p = word(pdf, period)) {
            EXPECT_NEAR(p->xMin, ptX(3.7), kTol);
            EXPECT_NEAR(p->yMin, ptY(4.35), kTol);
        }
    }
}

TEST_F(SumBillTest, ADateThatIsNoDateLeavesAGapAndTheRestPrints)
{
    submitter();
    QString date3 = QStringLiteral("soon");
    // The preparation accepts a text that is no date; the failure comes when the sheet's head is
    // printed.
    ASSERT_TRUE(SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3));
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("1"), QStringLiteral("가나"), 1, dec("1"), dec("0"), QString(), 1, QString()));
    const PdfText pdf = print();
    // The head is drawn once for the preview and once for the printer, so the same error appears
    // twice, ahead of the messages for the saved PDF. The detail row and the period still print,
    // which the last two checks confirm.
    EXPECT_EQ(presenter().texts(),
              (QStringList{QStringLiteral("Error 13 (Type mismatch) in procedure SumBill_PrintHead of Module modSumBill"),
                           QStringLiteral("Error 13 (Type mismatch) in procedure SumBill_PrintHead of Module modSumBill")}
               + devices.pdfSaved()));
    word(pdf, QStringLiteral("가나"));
    word(pdf, QStringLiteral("2024년01월01일~2024년03월31일"));
}
} // namespace

// ---- the shipped settings and the longest texts -----------------------------------------------

TEST_F(SumBillTest, TheTablesWithTheShippedSettingsAreWhereThePreviewShowsThem)
{
    submitter();
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("111-11-11111"), QStringLiteral("가나상사"), 2, dec("300000"), dec("30000"),
                                  QString(), 0, QString()));
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("222-22-22222"), QStringLiteral("다라상사"), 1, dec("1500"), dec("150"),
                                  QString(), 1, QString()));
    printing::PassRecorder rec;
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 2);
    // The messages about the saved PDF are the only ones allowed, so an error while printing
    // either sheet would show up here.
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
    // Compares the last preview pass with the last printer pass and the PDF. The texts named all
    // belong to the kind 0 sheet, because the preview holds just the first sheet.
    EXPECT_TRUE(testsupport::PrintedWhereThePreviewShows(rec.previewPasses().last(), rec.printerPasses().last(), pdf,
                                                         {QStringLiteral("벨란상사"), QStringLiteral("123-45-67890"),
                                                          QStringLiteral("가나상사"), QStringLiteral("111-11-11111")}));
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/prints");
    QDir().mkpath(dir);
    EXPECT_FALSE(testsupport::RenderPdfPage(lastPdf, 1, dir + QStringLiteral("/aggregate-table"), 60).isEmpty());
}

TEST_F(SumBillTest, EachTextAtTheLongestItsColumnAllowsStaysInItsCell)
{
    // The office's and the customer's columns at their lengths, each of a syllable met nowhere else.
    const auto fill = [](QChar ch, int bytes) { return QString(bytes / 2, ch); };
    ASSERT_TRUE(SumBill_EditUser(QStringLiteral("12345678901234567890"), fill(QChar(0xBDC1), 100), fill(QChar(0xB620), 20),
                                 fill(QChar(0xD58F), 60), fill(QChar(0xB647), 40)));
    QString date3;
    ASSERT_TRUE(SumBill_QueryInit(QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), date3));
    ASSERT_TRUE(SumBill_InsDetail(QStringLiteral("123456789012345"), fill(QChar(0xC00D), 100), 1, dec("1000"), dec("100"),
                                  QString(), 0, QString()));
    const PdfText pdf = print();
    ASSERT_EQ(pdf.pages, 1);
    const double y = 13.4;   // the first detail line
    // Cells in centimetres of the form (the margins 1.5 and 1 + 2 added).
    const auto cell = [](const char* field, ushort ch, int chars, double x1, double y1, double x2, double y2) {
        // Adds the same margins as ptX and ptY, so the cells below can be given in form
        // centimetres.
        return testsupport::CmCell(field, ch, chars, x1, y1, x2, y2, 1.5, 3);
    };
    testsupport::ExpectTextsInTheirCells(pdf, {
        cell("submitter's name", 0xBDC1, 50, 11.3, 2.4, 17.1, 3.24),
        cell("representative", 0xB620, 10, 3.5, 3.24, 8.5, 4.07),
        cell("address line 1", 0xD58F, 30, 11.3, 3.24, 17.1, 4.07),
        cell("address line 2", 0xB647, 20, 11.3, 3.24, 17.1, 4.07),
        // At the smallest size the line's cell holds 4 lines of 10: 39 of them and the cut mark.
        cell("customer's name", 0xC00D, 39, 3.8, y - 0.35, 6.2, y + 0.595),
    });
    // Looks for two of the customer's syllables directly before the cut mark, which ties the mark
    // to this name. Of its 50 characters 39 are expected, so the print has to show that something
    // was left out.
    EXPECT_FALSE(pdf.containing(QString(2, QChar(0xC00D)) + printing::kCutMark).isEmpty()) << "the cut shows";
    // The numbers in their cells: the submitter's smaller on one line, the customer's centred.
    for (const auto& [text, x1, y1, x2, y2] : {std::tuple{"12345678901234567890", 3.5, 2.4, 8.5, 3.24},
                                               std::tuple{"123456789012345", 1.1, y - 0.35, 3.8, y + 0.595}}) {
        SCOPED_TRACE(text);
        const PdfWord* n = word(pdf, QString::fromLatin1(text));
        // word() has already recorded what is missing; stopping here keeps the comparisons below
        // from using a null pointer.
        ASSERT_NE(n, nullptr);
        EXPECT_GE(n->xMin, ptX(x1) - kTol);
        EXPECT_LE(n->xMax, ptX(x2) + kTol);
        EXPECT_GE(n->yMin, ptY(y1) - kTol);
        EXPECT_LE(n->yMax, ptY(y2) + kTol);
    }
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/prints");
    QDir().mkpath(dir);
    testsupport::RenderPdfPage(lastPdf, 1, dir + QStringLiteral("/aggregate-table-longest"), 60);
}
