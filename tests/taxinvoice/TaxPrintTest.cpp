// The invoice on paper: the copies and the drawn form chosen by the issue
// buttons, the two passes through the preview seam, where each item lands in
// the engine's rows and columns (through the recording target), the digit
// boxes, the date modes, item wrapping, the footer, the seal, the relay
// refusals, the hand-off from other windows, and the PDF of a blank-paper
// sheet read back with pdftotext (every datum inside its cell of the form).
#include "TaxFixture.h"
#include "CommandPress.h"
#include "FiguresOnPaper.h"
#include "GridPreviewStandIn.h"
#include "PdfText.h"
#include "PreviewStandIn.h"
#include "PrinterStandIn.h"
#include "PrintPlacement.h"

#include "core/settings/ConfigKeys.h"
#include "documents/DateCommands.h"
#include "documents/DocumentParts.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "printing/cFpPreview.h"
#include "printing/modPrintForm.h"
#include "printing/modVBPrint.h"
#include "taxinvoice/TaxPrint.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <cmath>
#include <tuple>

using namespace taxinvoice;
using printing::DrawOp;
using printing::OpKind;
using printing::RecordedPass;
using testsupport::PreviewStandIn;
using testsupport::presenter;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const QString kCode = QStringLiteral("250314070001");
constexpr double kTol = 1e-6;

// Where a recorded call landed, in the engine's rows and columns of its pass.
struct RowCol {
    double row, col;
};
RowCol at(const RecordedPass& p, const DrawOp& op) { return {(op.y1 - p.offsetY) * 6, (op.x1 - p.offsetX) * 15}; }

QList<DrawOp> textsOf(const RecordedPass& p, const QString& text)
{
    QList<DrawOp> out;
    for (const DrawOp& op : p.texts())
        if (op.text == text) out.append(op);
    return out;
}

bool printed(const RecordedPass& p, const QString& text) { return !textsOf(p, text).isEmpty(); }

// The stationery's footer row of the lower copy (29 + 35) would reach the
// frame the form draws: its 11-point line stands clear of it instead, its
// foot half a point above the frame at row 29.985 of the form's lower copy.
const double kFooterLowerRow = 29.985 + printing::kTaxBillLowerCopyY * 6 - (printing::kRuleClearance + 11) / 12;

// The rows a text was printed at, against the expected ones.
::testing::AssertionResult atRows(const QList<double>& rows, std::initializer_list<double> expected)
{
    bool same = rows.size() == int(expected.size());
    int i = 0;
    for (double e : expected) same = same && std::abs(rows.value(i++) - e) < 1e-6;
    if (same) return ::testing::AssertionSuccess();
    QStringList got;
    for (double r : rows) got << QString::number(r);
    return ::testing::AssertionFailure() << "printed at rows " << got.join(',').toStdString();
}

// The rows of every call printing that text.
QList<double> rowsOf(const RecordedPass& p, const QString& text)
{
    QList<double> out;
    for (const DrawOp& op : textsOf(p, text)) out.append(at(p, op).row);
    return out;
}

class TaxPrintTest : public taxtest::TaxTest {
protected:
    void SetUp() override
    {
        TaxTest::SetUp();
        db.execText(u("UPDATE office SET compname = '벨란상사', compsn = '123-45-67890', ceoname = '홍길동', "
                      "addr1 = '서울시 강남구', addr2 = '101호', status = '도소매', item = '공구', "
                      "telno1 = '02-555-1234', fax = '02-555-5678' WHERE code = 1"));
        db.execText(u("INSERT INTO customer (code, compname, compalias, compsn, ceoname, addr1, addr2, status, item, "
                      "telno1, fax, taxmode, part) VALUES ('000003', '한빛상사', '한빛', '214-86-12345', '김철수', "
                      "'부산시 해운대구', '2층', '제조', '기계', '051-123-4567', '051-765-4321', 2, 1)"));
    }

    struct Line {
        QString md, item;
        QString qty, price, amount, tax;
    };
    // An invoice of the office to 한빛상사 with its lines, loaded in the window through the hand-off.
    void invoiceWith(const QList<Line>& lines, int taxtype = 1, int recved = 1, long etax = 0,
                     const QString& date = QStringLiteral("2025-03-14"))
    {
        db.execText(u("INSERT INTO taxlist_m (code, taxsn, bookno, issueno, ocode, part, immd, taxtype, ccode, issuedate, "
                      "bigo, recved, etax) VALUES ('%1', 12, 3, 45, 1, 1, 1, %2, '000003', '%3', '납품분\\n3월', %4, %5)")
                        .arg(kCode, QString::number(taxtype), date, QString::number(recved), QString::number(etax)));
        int seq = 0;
        for (const Line& l : lines)
            db.execText(u("INSERT INTO taxlist_d (code, seq, dealdate, pname, unit, qnt, price, amount, tax) "
                          "VALUES ('%1', %2, '%3', '%4', 'EA', %5, %6, %7, %8)")
                            .arg(kCode, QString::number(++seq), l.md, l.item, l.qty, l.price, l.amount, l.tax));
    }
    void standardInvoice(int taxtype = 1, long etax = 0)
    {
        invoiceWith({{u("03-14"), u("볼트"), u("10"), u("1200"), u("12000"), u("1200")},
                     {u("03-15"), u("너트"), u("5"), u("300"), u("1500"), u("150")}},
                    taxtype, 1, etax);
    }
    // Shows the invoice as the hand-off does, with the list row of its mark active, without printing.
    void show()
    {
        if (!w) open();
        w->Refresh_Sheet(kCode);
        list().setActiveCell(1, 1);
        ASSERT_TRUE(w->LoadTax(kCode));
    }
    // The standard invoice made anew with that e-issue mark (its lines go
    // with its header), shown and printed through the preview: whether the
    // print made one more file.
    bool printedAnew(long etax)
    {
        db.execText(u("DELETE FROM taxlist_m"));
        standardInvoice(1, etax);
        show();
        const int before = int(devices.files().size());
        printWith(PreviewStandIn::Print);
        return devices.files().size() == before + 1;
    }
    // A click of the paper button (F9) with the preview answered; the passes recorded.
    void printWith(PreviewStandIn::Answer answer, int index = 0)
    {
        preview.answer({answer});
        w->btnPrint_Click(index);
    }
    RecordedPass previewPass() const { return rec.previewPasses().value(0); }
    RecordedPass printerPass() const { return rec.printerPasses().value(0); }
    void set(const char* key, const QString& value) { cfg::Save(u(key), value); }

    testsupport::PrinterStandIn devices;
    PreviewStandIn preview;
    printing::PassRecorder rec;
};

} // namespace

// ---- rules without a window -----------------------------------------------------------

TEST(TaxPrintRules, CopiesAndTheDrawnFormFollowTheMarkAndTheSettings)
{
    struct Case {
        const char* mark;
        const char* upperOnly;
        const char* stationery;
        int index;
        int copyKind, lastCopy, blank, printIndex;
    } cases[] = {
        {"", "0", "0", 0, 0, 1, 0, 0},
        {"", "1", "0", 0, 1, 0, 0, 0},
        {"", "2", "0", 0, 1, 0, 0, 0},     // any non-zero value
        {"", "abc", "0", 0, 0, 1, 0, 0},   // no number: 0
        {"", "0", "0", 1, 0, 1, 0, 1},     // the mail e-issue of a plain invoice
        {"메일발행", "0", "0", 0, 1, 0, 1, 0},
        {"메일발행", "0", "1", 0, 1, 0, 0, 0},
        {"메일발행", "0", "0", 1, 1, 0, 0, 1},
        {"전자발행", "0", "0", 1, 1, 0, 1, 0},   // its paper copy, no second e-issue
        {"전자발행", "0", "1", 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mark) + "/" + c.upperOnly + "/" + c.stationery + "/" + std::to_string(c.index));
        const PaperCopies p = PaperCopiesFor(u(c.mark), u(c.upperOnly), u(c.stationery), c.index);
        EXPECT_EQ(p.copyKind, c.copyKind);
        EXPECT_EQ(p.lastCopy, c.lastCopy);
        EXPECT_EQ(p.blankForm, c.blank);
        EXPECT_EQ(p.index, c.printIndex);
    }
}

TEST(TaxPrintRules, TotalsFillTheirDigitBoxesFromTheRight)
{
    // Supply: the last character in box 10 (column 57.7) whatever its length.
    for (const char* text : {"5", "-5", "13500", "1234567", "-1234567890", "12345678901"}) {
        SCOPED_TRACE(text);
        const QString s = u(text);
        const QList<DigitPlace> places = SupplyDigitPlaces(s, 11 - int(s.size()));
        ASSERT_EQ(places.size(), s.size());
        EXPECT_NEAR(places.last().col, 57.7, kTol);
        EXPECT_EQ(places.first().ch, s.left(1));   // a minus takes its own box
    }
    // Seven digits of supply (blank 4): columns 42.88 … 57.7.
    const QList<DigitPlace> seven = SupplyDigitPlaces(u("1234567"), 4);
    EXPECT_NEAR(seven.first().col, 42.88, kTol);

    // Tax: by its own count, the last character in the units box (62.9 + 2.47 × 8).
    struct Case {
        const char* tax;
        double first;
        int count;
    } cases[] = {
        {"1", 82.66, 1},
        {"123456", 70.31, 6},      // six digits beside a supply of seven
        {"10000", 72.78, 5},       // as long as a supply of 99,999
        {"-1000", 72.78, 5},
        {"123456789", 62.9, 9},
        {"1234567890", 60.43, 10}, // the field's first box
        {"-1234567890", 0, 0},     // more than its ten boxes: not printed into them at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tax);
        const QList<DigitPlace> places = TaxDigitPlaces(u(c.tax));
        ASSERT_EQ(places.size(), c.count);
        if (c.count == 0) continue;
        EXPECT_NEAR(places.first().col, c.first, kTol);
        EXPECT_NEAR(places.last().col, 82.66, kTol);
        EXPECT_EQ(places.last().ch, u(c.tax).right(1));
    }
    EXPECT_TRUE(TaxDigitPlaces(QString()).isEmpty());
    // A supply of twelve characters is not printed into its eleven boxes either.
    EXPECT_TRUE(SupplyDigitPlaces(u("-12345678901"), -1).isEmpty());
    EXPECT_TRUE(SupplyDigitPlaces(u("123456789012"), -1).isEmpty());
    // Told before printing, by amount and paper.
    EXPECT_EQ(DigitBoxesNotice(Decimal::fromText(u("12345678901")), Decimal::fromText(u("1234567890")), u("세금계산서(양식지)")),
              QString());
    EXPECT_EQ(DigitBoxesNotice(Decimal::fromText(u("-123456789012345")), Decimal::fromText(u("-11111011110241")),
                               u("세금계산서(양식지)")),
              u("세금계산서(양식지)의 금액 칸에 들어가지 않는 금액이 있습니다.\r\n\r\n"
                " - 공급가액 ￦-123,456,789,012,345 : 16자리 (칸 11개)\r\n"
                " - 세액 ￦-11,111,011,110,241 : 15자리 (칸 10개)\r\n\r\n"
                "이 금액은 칸에 인쇄되지 않습니다. 합계금액과 품목의 금액은 그대로 인쇄됩니다."));
}

TEST(TaxPrintRules, OnlyAWholeTotalOfItsBoxesGoesIntoThem)
{
    // A box holds the digit of its place: a fraction, or more characters than boxes, keeps a total out.
    struct Case {
        const char* total;
        int boxes;
        bool fits;
    } cases[] = {
        {"0", 11, true},          {"12345678901", 11, true}, {"-1234567890", 11, true}, {"123456789012", 11, false},
        {"2502.5", 11, false},    {"250.25", 10, false},     {"999999999.999", 11, false}, {"1402.000", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(FitsDigitBoxes(Decimal::fromText(u(c.total)), c.boxes), c.fits);
    }
    // Told by amount, as stored, and why.
    EXPECT_EQ(DigitBoxesNotice(Decimal::fromText(u("2502.5")), Decimal::fromText(u("250.25")), u("세금계산서(백지)")),
              u("세금계산서(백지)의 금액 칸에 들어가지 않는 금액이 있습니다.\r\n\r\n"
                " - 공급가액 ￦2,502.5 : 소수점 이하가 있음 (칸에는 정수만)\r\n"
                " - 세액 ￦250.25 : 소수점 이하가 있음 (칸에는 정수만)\r\n\r\n"
                "이 금액은 칸에 인쇄되지 않습니다. 합계금액과 품목의 금액은 그대로 인쇄됩니다."));
    EXPECT_EQ(DigitBoxesNotice(Decimal::fromText(u("999999999.999")), Decimal::fromText(u("99999999")), u("세금계산서(양식지)")),
              u("세금계산서(양식지)의 금액 칸에 들어가지 않는 금액이 있습니다.\r\n\r\n"
                " - 공급가액 ￦999,999,999.999 : 13자리 (칸 11개)\r\n\r\n"
                "이 금액은 칸에 인쇄되지 않습니다. 합계금액과 품목의 금액은 그대로 인쇄됩니다."));
}

TEST(TaxPrintRules, AmountsAsTheLinesAndTheFooterPrintThem)
{
    EXPECT_EQ(AmountText(Decimal()), QString());
    EXPECT_EQ(AmountText(Decimal::fromText(u("1234567"))), u("1,234,567"));
    EXPECT_EQ(AmountText(Decimal::fromText(u("-1000"))), u("-1,000"));
    // Never rounded away: the stored figure with its decimals.
    EXPECT_EQ(AmountText(Decimal::fromText(u("99.5"))), u("99.5"));
    EXPECT_EQ(AmountText(Decimal::fromText(u("123456789012345"))), u("123,456,789,012,345"));
    EXPECT_EQ(FooterTotalText(Decimal()), QString());
    EXPECT_EQ(FooterTotalText(Decimal::fromText(u("14850"))), u("￦14,850"));
}

// ---- the two passes ---------------------------------------------------------------------

TEST_F(TaxPrintTest, ThePreviewShowsTheFormAndThePrinterGetsTheDataForStationery)
{
    standardInvoice();
    show();
    printWith(PreviewStandIn::Print);
    ASSERT_EQ(rec.previewPasses().size(), 1);
    ASSERT_EQ(rec.printerPasses().size(), 1);
    // The pictures to look at: the preview's page and the stationery's sheet.
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/taxprint");
    QDir().mkpath(dir);
    preview.shown().value(0).page.save(dir + u("/preview.png"));
    testsupport::RenderPdfPage(devices.lastFile(), 1, dir + u("/stationery"), 100);
    const RecordedPass pv = previewPass();
    const RecordedPass pr = printerPass();
    EXPECT_EQ(pv.offsetX, 0);
    EXPECT_EQ(pv.offsetY, 0);
    // The shipped margins print where the preview shows.
    EXPECT_EQ(pr.offsetX, 0);
    EXPECT_EQ(pr.offsetY, 0);
    EXPECT_EQ(pr.copies, 1);
    EXPECT_EQ(pr.unit, printing::vbInches);
    // The form in the preview, both copies; none on the stationery.
    EXPECT_EQ(textsOf(pv, u("세 금 계 산 서(      )")).size(), 2);
    EXPECT_EQ(textsOf(pv, u("공  급  자")).size(), 1);
    EXPECT_EQ(textsOf(pv, u("공급받는자")).size(), 1);
    EXPECT_FALSE(printed(pr, u("세 금 계 산 서(      )")));
    // Each datum on both copies, the lower one 35 rows below (lowerRow where
    // that would reach the frame the form draws 34.878 rows below the upper
    // one); data on stationery in the engine's font, in the preview in the form's.
    struct Item {
        const char* text;
        double row, col, size;
        bool bold;
        double lowerRow = 0;
    } items[] = {
        {"003", 1.5, 97, 11, true},
        {"045", 1.5, 104.5, 11, true},
        {"0 0 0 0 1 2", 3, 97, 11, true},
        {"123-45-67890", 4.5, 31, 14, true},
        {"214-86-12345", 4.5, 81.5, 14, true},
        {"벨란상사", 6.8, 23, 10, false},
        {"홍길동", 6.8, 47.5, 10, false},
        {"한빛상사", 6.8, 72.5, 10, false},
        {"김철수", 6.8, 98, 10, false},
        {"서울시 강남구 101호", 8.8, 23, 10, false},
        {"부산시 해운대구 2층", 8.8, 72.5, 10, false},
        {"도소매", 10.7, 23, 10, false},
        {"공구", 10.7, 42, 10, false},
        {"제조", 10.7, 72.5, 10, false},
        {"기계", 10.7, 92, 10, false},
        {"2025", 14.7, 10.1, 11, true},
        {"03", 14.7, 16.5, 11, true},
        {"14", 14.7, 21, 11, true},
        {"6", 14.7, 28, 11, true},
        {"납품분", 14, 85.5, 11, false},
        {"03-14", 17.7, 10, 10, false},
        {"볼트", 17.7, 17, 10, false},
        {"EA", 17.7, 48, 10, false},
        {"       10", 17.7, 52, 10, false},
        {"        1,200", 17.7, 62, 10, false},
        {"        12,000", 17.7, 78, 10, false},
        {"         1,200", 17.7, 95, 10, false},
        {"03-15", 19.7, 10, 10, false},
        {"==== 이 하 여 백 ====", 21.7, 20, 10, false},
        {"영수", 29, 101, 11, true, kFooterLowerRow},
        {"       ￦14,850", 29, 6, 11, true, kFooterLowerRow},
    };
    for (const Item& it : items) {
        SCOPED_TRACE(it.text);
        const QList<DrawOp> ops = textsOf(pr, u(it.text));
        ASSERT_GE(ops.size(), 2) << pr.texts().size();
        const RowCol upper = at(pr, ops[0]), lower = at(pr, ops[1]);
        EXPECT_NEAR(upper.row, it.row, kTol);
        EXPECT_NEAR(upper.col, it.col, kTol);
        EXPECT_NEAR(lower.row, it.lowerRow ? it.lowerRow : it.row + 35, kTol);
        EXPECT_NEAR(lower.col, it.col, kTol);
        EXPECT_EQ(ops[0].fontSize, it.size);
        EXPECT_EQ(ops[0].bold, it.bold);
        EXPECT_EQ(ops[0].fontName, u("굴림체"));
    }
    // The remark's second line one and a tenth text lines lower.
    const QList<DrawOp> second = textsOf(pr, u("3월"));
    ASSERT_EQ(second.size(), 2);
    EXPECT_GT(at(pr, second[0]).row, 14.5);
    // The supply's digits from box 6, the tax's by its own count.
    const QList<DigitPlace> digits = SupplyDigitPlaces(u("13500"), 6);
    for (const DigitPlace& d : digits) {
        bool found = false;
        for (const DrawOp& op : textsOf(pr, d.ch))
            found |= std::abs(at(pr, op).col - d.col) < kTol && std::abs(at(pr, op).row - 14.7) < kTol;
        EXPECT_TRUE(found) << d.ch.toStdString() << " at " << d.col;
    }
    // In the preview: offsets 0, the form's font, no bold, the footer where the stationery gets it.
    const QList<DrawOp> reg = textsOf(pv, u("214-86-12345"));
    ASSERT_EQ(reg.size(), 2);
    EXPECT_FALSE(reg[0].bold);
    EXPECT_EQ(reg[0].fontName, u("돋움체"));
    EXPECT_TRUE(atRows(rowsOf(pv, u("영수")), {29, kFooterLowerRow}));
    // After the sheet a new invoice starts, the buyer kept.
    EXPECT_TRUE(w->TaxCode().isEmpty());
    EXPECT_EQ(w->fbCust->code(), u("000003"));
    EXPECT_EQ(presenter().texts(), devices.pdfSaved());
}

TEST_F(TaxPrintTest, APreviewClosedPrintsNothingAndKeepsTheInvoice)
{
    standardInvoice();
    show();
    printWith(PreviewStandIn::Close);
    EXPECT_EQ(rec.previewPasses().size(), 1);
    EXPECT_TRUE(rec.printerPasses().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());
    EXPECT_EQ(w->TaxCode(), kCode);
    EXPECT_FALSE(preview.shown().value(0).mailButton);
}

TEST_F(TaxPrintTest, SkipPreviewIsAnyTextButZero)
{
    standardInvoice();
    for (const char* value : {"1", "x", "00"}) {
        SCOPED_TRACE(value);
        set("세금계산서_미리보기생략", u(value));
        const int before = int(rec.printerPasses().size());
        show();
        w->btnPrint_Click(0);
        EXPECT_EQ(rec.printerPasses().size(), before + 1);
        EXPECT_TRUE(rec.previewPasses().isEmpty());
    }
}

TEST_F(TaxPrintTest, NothingSavedOrNoPrinterStopsBeforeThePreview)
{
    open();
    w->btnPrint_Click(0);
    EXPECT_EQ(presenter().last().text, u("입력된 내용이 없습니다. 먼저 계산서 내역을 입력하세요."));
    standardInvoice();
    show();
    testsupport::PrinterStandIn none{QStringList{}};
    w->btnPrint_Click(0);
    EXPECT_EQ(presenter().last().text, u("시스템에 설치된 프린터를 찾을 수 없습니다."));
    EXPECT_TRUE(rec.passes().isEmpty());
    EXPECT_TRUE(preview.shown().isEmpty());
}

// The serial, book and number print as stored: a box still being typed in
// (its number not yet saved) does not reach the paper.
TEST_F(TaxPrintTest, TheNumbersPrintAsStored)
{
    standardInvoice();
    show();
    w->htInputNo[0]->setText(u("099"));
    w->htInputNo[1]->setText(u("098"));
    w->htInputNo[2]->setText(u(" 0 0 0 0 9 7 "));
    printWith(PreviewStandIn::Print);
    for (const RecordedPass& pass : {previewPass(), printerPass()}) {
        EXPECT_TRUE(atRows(rowsOf(pass, u("003")), {1.5, 36.5}));
        EXPECT_TRUE(atRows(rowsOf(pass, u("045")), {1.5, 36.5}));
        EXPECT_TRUE(atRows(rowsOf(pass, u("0 0 0 0 1 2")), {3, 38}));
        for (const char* shown : {"099", "098", "0 0 0 0 9 7"}) EXPECT_FALSE(printed(pass, u(shown))) << shown;
    }
}

// F9 and the paper button, by a click or by a press and release, end the
// edit the user is in before the print reads the invoice as stored: an
// amount whose cell editor is still open, a book number and a date whose box
// is not yet left are stored through their own saves, the paper shows them,
// and nothing is written into the new invoice the window starts after the
// print, whose buyer's box the keyboard is then in. With the preview closed
// the invoice stays, and the keyboard is back where the user typed (the grid
// whose cell was being edited), the caret where it was: the keys typed next
// go on there, the paper's key or button having none of them (Space presses
// no button), and the next print leaves the box or the cell again.
TEST_F(TaxPrintTest, APrintEndsTheEditFirstAndPrintsWhatWasTyped)
{
    const QString confirm = u("정말 수정하시겠습니까?\n이전 데이터: ");
    const struct {
        const char* name;
        std::function<void(FrmSlip_tax&)> type;   // leaves the edit open
        QStringList asked;                        // before the print's own notice
        const char* stored;                       // book | date | line 1
        const char* printed;                      // a word of both copies, when one shows the edit
        std::function<QWidget*(FrmSlip_tax&)> back;         // where the keyboard is, the preview closed
        std::function<QString(FrmSlip_tax&)> holds;         // what the box or cell holds
        const char* next;                                   // typed there then
        const char* holding;
        QStringList askedNext;                              // as the next print leaves it again
        const char* storedNext;
        const char* printedNext;
    } edits[] = {
        // A saved line's change is confirmed (Yes, the default) as its save always asks.
        {"an amount in the cell's open editor",
         [](FrmSlip_tax& w) { ASSERT_TRUE(testsupport::typeLeavingEditorOpen(w.spDetl, 7, 1, u("4321"))); },
         {confirm + u("12000")}, "3|2025-03-14|03-14|볼트|EA|10|1200|4321|1200", "4,321",
         [](FrmSlip_tax& w) -> QWidget* { return w.spDetl; },
         [](FrmSlip_tax& w) { return testsupport::cellBeingEdited(w.spDetl); }, "6789", "6789", {confirm + u("4321")},
         "3|2025-03-14|03-14|볼트|EA|10|1200|6789|1200", "6,789"},
        {"a book number in its box not yet left",
         [](FrmSlip_tax& w) {
             w.htInputNo[0]->txtBox()->setFocus();
             QTest::keyClicks(w.htInputNo[0]->txtBox(), u("7"));
         },
         {}, "7|2025-03-14|03-14|볼트|EA|10|1200|12000|1200", "007",
         [](FrmSlip_tax& w) -> QWidget* { return w.htInputNo[0]->txtBox(); },
         [](FrmSlip_tax& w) { return w.htInputNo[0]->Text(); }, "4", "0074", {}, "74|2025-03-14|03-14|볼트|EA|10|1200|12000|1200",
         "074"},
        // The year and the month typed over the date, the day not yet.
        {"a date in its box not yet left, the day still to type",
         [](FrmSlip_tax& w) {
             w.hdField0->box()->setFocus(Qt::TabFocusReason);
             testsupport::typeOver(w.hdField0->box(), u("202503"));
         },
         {}, "3|2025-03-14|03-14|볼트|EA|10|1200|12000|1200", nullptr,
         [](FrmSlip_tax& w) -> QWidget* { return w.hdField0->box(); },
         [](FrmSlip_tax& w) { return w.hdField0->box()->text(); }, "20", "2025-03-20", {},
         "3|2025-03-20|03-14|볼트|EA|10|1200|12000|1200", nullptr},
    };
    const auto stored = [this] {
        return value(u("SELECT CONCAT_WS('|', bookno, issuedate, (SELECT CONCAT_WS('|', dealdate, pname, unit, CAST(qnt AS SIGNED), "
                       "CAST(price AS SIGNED), CAST(amount AS SIGNED), CAST(tax AS SIGNED)) FROM taxlist_d "
                       "WHERE code = '%1' AND seq = 1)) FROM taxlist_m WHERE code = '%1'").arg(kCode));
    };
    // The paper by the way asked, its preview answered; what it told is
    // `asked` and, printed, where its file went.
    const auto print = [this](testsupport::Way way, PreviewStandIn::Answer answer, const QStringList& asked) {
        presenter().reset();
        preview.answer({answer});
        const int before = int(devices.files().size());
        testsupport::giveCommand(way, testsupport::CommandKey{Qt::Key_F9}, w->btnPrint[0]);
        const bool printed = answer == PreviewStandIn::Print;
        ASSERT_EQ(devices.files().size(), before + (printed ? 1 : 0));
        EXPECT_EQ(presenter().texts(), printed ? asked + devices.pdfSaved() : asked);
    };
    const auto onPaper = [this](const char* word) {
        if (!word) return;
        const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
        EXPECT_EQ(pdf.containing(u(word)).size(), 2) << pdf.texts().join(u("|")).toStdString();
    };
    const auto arrange = [&](const auto& e) {
        db.execText(u("DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
        w.reset();
        standardInvoice();
        show();
        ASSERT_NO_FATAL_FAILURE(e.type(*w));
    };
    for (const auto& way : testsupport::kThreeWays) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(way.name) + " / " + e.name);
            ASSERT_NO_FATAL_FAILURE(arrange(e));
            ASSERT_NO_FATAL_FAILURE(print(way.way, PreviewStandIn::Print, e.asked));
            onPaper(e.printed);
            EXPECT_EQ(stored(), u(e.stored));
            // The invoice of its two lines alone: nothing in a new invoice.
            EXPECT_EQ(value(u("SELECT CONCAT((SELECT COUNT(*) FROM taxlist_m), '/', (SELECT COUNT(*) FROM taxlist_d))")), u("1/2"));
            EXPECT_EQ(w->TaxCode(), QString()) << "the window starts a new invoice after the print";
            ASSERT_EQ(QApplication::focusWidget(), w->fbCust->txtName()) << "the new invoice's buyer first";
            testsupport::typeAtFocus(u("가나"), false);
            EXPECT_EQ(w->fbCust->Text(), u("가나"));

            SCOPED_TRACE("the preview closed");
            ASSERT_NO_FATAL_FAILURE(arrange(e));
            ASSERT_NO_FATAL_FAILURE(print(way.way, PreviewStandIn::Close, e.asked));
            EXPECT_EQ(stored(), u(e.stored));
            EXPECT_EQ(w->TaxCode(), kCode);
            ASSERT_EQ(QApplication::focusWidget(), e.back(*w)) << "the keyboard is back where the user typed";
            testsupport::typeAtFocus(u(e.next), false);
            EXPECT_EQ(e.holds(*w), u(e.holding)) << "the keys typed next go on there";
            if (w->hdField0->box()->hasFocus()) {
                const qsizetype previews = preview.shown().size();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                settle();
                EXPECT_EQ(preview.shown().size(), previews) << "Space shows no paper";
                EXPECT_EQ(e.holds(*w), u(e.holding));
            }
            ASSERT_NO_FATAL_FAILURE(print(way.way, PreviewStandIn::Print, e.askedNext));
            onPaper(e.printedNext);
            EXPECT_EQ(stored(), u(e.storedNext));
        }
    }
}

// "B" typed into a line's unit, or into the remark, and "개" still being
// composed by the input method: whatever ends the edit (the paper by its key,
// by a click or by a press and release; a click or a press and release on the
// VAT option, the tax-free box, receipt or claim, or the side) has the
// syllable given to the cell or the box first, so the invoice stores "B개"
// and the paper prints it.
TEST_F(TaxPrintTest, ASyllableBeingComposedIsStoredAndPrinted)
{
    ASSERT_TRUE(testsupport::ime::Active());
    const struct {
        const char* name;
        std::function<bool(FrmSlip_tax&)> compose;   // false: not composing where typed
        const char* stored;                          // the column holding it
    } edits[] = {
        {"a line's unit", [](FrmSlip_tax& w) { return testsupport::composeInCell(w.spDetl, 4, 1, u("B"), u("개")); },
         "(SELECT unit FROM taxlist_d WHERE code = m.code AND seq = 1)"},
        {"the remark",
         [](FrmSlip_tax& w) {
             w.txtInput0->setFocus(Qt::TabFocusReason);
             w.txtInput0->selectAll();
             QTest::keyClicks(w.txtInput0, u("B"));
             testsupport::ime::Compose(u("개"));
             return testsupport::ime::Composing() == u("개") && w.txtInput0->hasFocus();
         },
         "m.bigo"},
    };
    struct Give {
        std::string name;
        std::function<void(FrmSlip_tax&)> give;
        bool prints;
        std::function<QAbstractButton*(FrmSlip_tax&)> toggles = {};   // the option the mouse turns
    };
    std::vector<Give> gives;
    for (const auto& way : testsupport::kThreeWays)
        gives.push_back({std::string("the paper by ") + way.name,
                         [way](FrmSlip_tax& w) { testsupport::giveCommand(way.way, testsupport::CommandKey{Qt::Key_F9}, w.btnPrint[0]); },
                         true});
    // Each option the one of its pair not chosen.
    const auto other = [](QRadioButton* const (&pair)[2]) -> QAbstractButton* { return pair[0]->isChecked() ? pair[1] : pair[0]; };
    const struct {
        const char* name;
        std::function<QAbstractButton*(FrmSlip_tax&)> button;
    } options[] = {
        {"the VAT option", [other](FrmSlip_tax& w) { return other(w.OptVat); }},
        {"the tax-free box", [](FrmSlip_tax& w) -> QAbstractButton* { return w.chkFreeTax; }},
        {"receipt or claim", [other](FrmSlip_tax& w) { return other(w.optRecv); }},
        {"the side", [other](FrmSlip_tax& w) { return other(w.OptBMode); }},
    };
    for (const auto& o : options) {
        // On its box: its text need not fill its width.
        const auto at = [](QAbstractButton* b) { return QPoint(8, b->height() / 2); };
        gives.push_back({std::string("a click on ") + o.name, [o, at](FrmSlip_tax& w) {
                             QAbstractButton* b = o.button(w);
                             testsupport::desktopClick(b, at(b));
                         }, false, o.button});
        gives.push_back({std::string("a press and release on ") + o.name, [o, at](FrmSlip_tax& w) {
                             QAbstractButton* b = o.button(w);
                             testsupport::desktopPressThenRelease(b, {}, at(b));
                         }, false, o.button});
    }
    for (const auto& e : edits)
        for (const Give& g : gives) {
            if (!g.prints && QString::fromUtf8(e.stored).startsWith(u("m."))) continue;   // the paper reads the remark
            SCOPED_TRACE(std::string(e.name) + " / " + g.name);
            db.execText(u("DELETE FROM taxlist_m; DELETE FROM taxlist_d"));
            w.reset();
            standardInvoice();
            show();
            ASSERT_TRUE(e.compose(*w));
            presenter().reset();
            preview.answer({PreviewStandIn::Print});
            const int files = int(devices.files().size());
            QAbstractButton* option = g.toggles ? g.toggles(*w) : nullptr;
            const bool on = option && option->isChecked();
            g.give(*w);
            settle();
            if (option) EXPECT_NE(option->isChecked(), on) << "the option turned";
            EXPECT_EQ(testsupport::ime::Composing(), QString());
            EXPECT_EQ(value(u("SELECT %1 FROM taxlist_m m WHERE m.code = '%2'").arg(u(e.stored), kCode)), u("B개"));
            ASSERT_EQ(devices.files().size(), files + (g.prints ? 1 : 0));
            if (g.prints) {
                const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
                EXPECT_EQ(pdf.containing(u("B개")).size(), 2) << pdf.texts().join(u("|")).toStdString();
            }
        }
}

TEST_F(TaxPrintTest, UpperCopyAloneForTheSettingOrAMailIssuedInvoice)
{
    // "세금계산서_윗면만인쇄": the supplier's copy alone, on stationery.
    standardInvoice();
    set("세금계산서_윗면만인쇄", u("1"));
    set("세금계산서_전화번호", u("1"));
    show();
    printWith(PreviewStandIn::Print);
    const RecordedPass pr = printerPass();
    EXPECT_TRUE(atRows(rowsOf(pr, u("214-86-12345")), {4.5}));
    EXPECT_TRUE(atRows(rowsOf(pr, u("[수신T:051-123-4567 F:051-765-4321]")), {1.2}));
    EXPECT_FALSE(printed(pr, u("[송신T:02-555-1234 F:02-555-5678]")));
    EXPECT_EQ(textsOf(previewPass(), u("공급받는자")).size(), 0);
    EXPECT_FALSE(printed(pr, u("세 금 계 산 서(      )")));
    EXPECT_FALSE(printed(pr, u("[전자세금계산서 발행분]")));
}

TEST_F(TaxPrintTest, AMailIssuedInvoicePrintsItsPaperCopyOnTheDrawnForm)
{
    standardInvoice(1, 7);
    set("세금계산서_Margin_L", u("0.3"));
    set("세금계산서_Margin_T", u("0.5"));
    show();
    ASSERT_EQ(list().text(6, 1), u("메일발행"));
    printWith(PreviewStandIn::Print);
    const RecordedPass pr = printerPass();
    EXPECT_EQ(textsOf(pr, u("세 금 계 산 서(      )")).size(), 1);
    EXPECT_EQ(textsOf(pr, u("공  급  자")).size(), 1);
    // The mark under the copy's frame, flush with its right edge, on the paper and in the preview.
    for (const RecordedPass& p : {pr, previewPass()}) {
        const QList<DrawOp> mark = textsOf(p, u("[전자세금계산서 발행분]"));
        ASSERT_EQ(mark.size(), 1);
        EXPECT_NEAR(at(p, mark[0]).row, 30.2, kTol);
        EXPECT_NEAR((mark[0].x2 - p.offsetX) * 15, 111.56, 1e-3);
    }
    // The form's footer words stand a row higher than on stationery.
    EXPECT_TRUE(atRows(rowsOf(pr, u("영수")), {28}));
    // The form follows the margins: its corner 0.625 + offset X, 0.1875 + offset Y.
    const DrawOp* frame = nullptr;
    for (const DrawOp& op : pr.ops())
        if (op.kind == OpKind::Box && !frame) frame = &op;
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->x1, 0.625 + 0.3 / 2.54, 1e-4);
    EXPECT_NEAR(frame->y1, 0.1875 + 0.5 / 2.54, 1e-4);

    // On stationery when the setting asks for it.
    set("세금계산서_전자발행종이양식지", u("1"));
    show();
    printWith(PreviewStandIn::Print);
    EXPECT_FALSE(printed(rec.printerPasses().value(1), u("세 금 계 산 서(      )")));
}

TEST_F(TaxPrintTest, TheMailButtonOnARelayIssuedInvoicePrintsItsPaperCopy)
{
    standardInvoice(1, -1);
    show();
    ASSERT_EQ(list().text(6, 1), u("전자발행"));
    printWith(PreviewStandIn::Print, 1);
    ASSERT_EQ(rec.printerPasses().size(), 1);
    EXPECT_EQ(textsOf(printerPass(), u("세 금 계 산 서(      )")).size(), 1);
    EXPECT_TRUE(atRows(rowsOf(printerPass(), u("214-86-12345")), {4.5}));
}

TEST_F(TaxPrintTest, AnInvoiceWithoutVatIsDrawnOnTheInvoiceForm)
{
    invoiceWith({{u("03-14"), u("쌀"), u("2"), u("50000"), u("100000"), u("0")}}, 0, 0);
    show();
    ASSERT_TRUE(w->chkFreeTax->isChecked());
    printWith(PreviewStandIn::Print);
    const RecordedPass pv = previewPass();
    EXPECT_EQ(textsOf(pv, u("계    산    서(      )")).size(), 2);
    EXPECT_FALSE(printed(pv, u("세 금 계 산 서(      )")));
    // A zero tax prints no digits; the claim's word; the footer is the supply.
    const RecordedPass pr = printerPass();
    for (const DrawOp& op : pr.texts()) {
        const RowCol p = at(pr, op);
        if (std::abs(p.row - 14.7) < kTol) EXPECT_LT(p.col, 60) << op.text.toStdString();
    }
    EXPECT_TRUE(atRows(rowsOf(pr, u("청구")), {29, kFooterLowerRow}));
    EXPECT_TRUE(printed(pr, u("      ￦100,000")));
}

TEST_F(TaxPrintTest, DateModes)
{
    standardInvoice();
    struct Case {
        const char* setting;
        bool year, month, day;
    } cases[] = {{"0", false, false, false}, {"1", true, true, true}, {"2", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        set("세금계산서_발행일자인쇄", u(c.setting));
        set("세금계산서_미리보기생략", u("1"));
        printing::PassRecorder one;
        show();
        w->btnPrint_Click(0);
        ASSERT_EQ(one.printerPasses().size(), 1);
        const RecordedPass pr = one.printerPasses()[0];
        EXPECT_EQ(printed(pr, u("2025")), c.year);
        EXPECT_EQ(!rowsOf(pr, u("03")).isEmpty(), c.month);
        EXPECT_EQ(!rowsOf(pr, u("14")).isEmpty(), c.day);
    }
}

TEST_F(TaxPrintTest, ItemsWrapAt16And27BytesAndTheClosingLineFollowsTheLastRow)
{
    const QString b16 = u("가나다라마바사아");                  // 16 bytes: one line at L
    const QString b27 = u("가나다라마바사아자차카타파A");        // 27 bytes: one piece, also at L
    const QString b40 = u("가나다라마바사아자차카타파하ABCDEFGHIJKLM");   // 41 bytes: two pieces
    const QString b60 = b40 + u("가나다라마바사아자차");          // beyond 54 bytes: fitted into the cell
    invoiceWith({{u("03-14"), b16, u("1"), u("10"), u("10"), u("1")},
                 {QString(), b27, u("1"), u("10"), u("10"), u("1")},
                 {QString(), b40, u("1"), u("10"), u("10"), u("1")},
                 {QString(), b60, u("1"), u("10"), u("10"), u("1")}});
    set("세금계산서_단가인쇄", u("0"));
    set("세금계산서_미리보기생략", u("1"));
    show();
    w->btnPrint_Click(0);
    const RecordedPass pr = printerPass();
    EXPECT_NEAR(rowsOf(pr, b16).value(0), 17.7, kTol);
    EXPECT_NEAR(rowsOf(pr, b16).value(1), 52.7, kTol);
    EXPECT_NEAR(rowsOf(pr, b27).value(0), 19.7, kTol);
    EXPECT_NEAR(rowsOf(pr, u("가나다라마바사아자차카타파")).value(0), 21.7 - 0.5, kTol);
    EXPECT_NEAR(rowsOf(pr, u("하ABCDEFGHIJKLM")).value(0), 21.7 + 0.5, kTol);
    // The fourth line's item, all of it, smaller, in its cell (rows 23.085 to 25.065, columns 15.94 to 46.88).
    QString fitted;
    for (const DrawOp& op : pr.texts()) {
        const RowCol rc = at(pr, op);
        if (rc.row < 23.085 - kTol || rc.row > 25.065 || rc.col < 15.94 || rc.col > 46.88) continue;
        fitted += op.text;
        EXPECT_LE((op.y2 - pr.offsetY) * 6, 25.065 + kTol) << op.text.toStdString();
        EXPECT_LE((op.x2 - pr.offsetX) * 15, 46.88 + kTol) << op.text.toStdString();
        EXPECT_LT(op.fontSize, 10);
    }
    EXPECT_EQ(fitted, b60);
    // Unit prices left blank, quantities and amounts printed; four lines: the
    // closing line in the fifth row.
    EXPECT_FALSE(printed(pr, u("           10")));
    EXPECT_EQ(textsOf(pr, u("            10")).size(), 8);
    const QList<double> closing = rowsOf(pr, u("==== 이 하 여 백 ===="));
    ASSERT_EQ(closing.size(), 2);
    EXPECT_NEAR(closing[0], 25.7, kTol);
    EXPECT_NEAR(closing[1], 60.7, kTol);
}

TEST_F(TaxPrintTest, TheSealOnBothCopiesInItsDiameter)
{
    standardInvoice();
    QImage seal(120, 120, QImage::Format_RGB32);
    seal.fill(Qt::red);
    const QString file = paths::dataPath(u("seal.png"));
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(seal.save(file));
    set("세금계산서_공급자도장경로", file);
    set("세금계산서_도장지름", u("2.54"));
    show();
    printWith(PreviewStandIn::Print);
    for (const RecordedPass& p : rec.passes()) {
        const QList<DrawOp> pics = p.recording->ops(OpKind::Picture);
        ASSERT_EQ(pics.size(), 2) << (p.printer ? "printer" : "preview");
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(at(p, pics[k]).row, 5 + 35 * k, kTol);
            EXPECT_NEAR(at(p, pics[k]).col, 53, kTol);
            EXPECT_NEAR(pics[k].x2 - pics[k].x1, 1.0, kTol);
            EXPECT_NEAR(pics[k].y2 - pics[k].y1, 1.0, kTol);
        }
    }
    // The form lies over the seal.
    const auto& ops = previewPass().ops();
    int firstPicture = -1, firstText = -1;
    for (int i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == OpKind::Picture && firstPicture < 0) firstPicture = i;
        if (ops[i].kind == OpKind::Text && firstText < 0) firstText = i;
    }
    EXPECT_LT(firstPicture, firstText);

    // A picture too large to hold is told; the sheet prints without it.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    QImage big(600, 600, QImage::Format_RGB32);
    big.fill(Qt::blue);
    const QString bigFile = paths::dataPath(u("big.png"));
    ASSERT_TRUE(big.save(bigFile));
    QImageReader::setAllocationLimit(1);
    set("세금계산서_공급자도장경로", bigFile);
    open();
    show();
    printWith(PreviewStandIn::Close);
    QImageReader::setAllocationLimit(limit);
    EXPECT_EQ(presenter().last().text, u("도장 이미지 파일의 크기가 너무커서 인쇄할수 없습니다."));
    EXPECT_TRUE(rec.passes().last().recording->ops(OpKind::Picture).isEmpty());
}

TEST_F(TaxPrintTest, TheFormsFooterLineFollowsItsSetting)
{
    standardInvoice();
    // The contact needs a real support number: none is shipped.
    struct Case {
        const char* value;
        const char* tel;
        bool title, contact;
    } cases[] = {{"", "1588-1234", true, true}, {"1", "1588-1234", false, false}, {"", "", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + "/" + c.tel);
        settings::SaveSetting(u("벨란공통"), u("양식인쇄"), u("계산서A4반장PR제거"), u(c.value));
        set("SupportTel", u(c.tel));
        show();
        printWith(PreviewStandIn::Close);
        bool title = false, contact = false;
        for (const DrawOp& op : rec.passes().last().texts()) {
            contact |= op.text.startsWith(u("프로그램.용지문의:"));
            title |= op.text == g_sAppName;
        }
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(contact, c.contact);
        if (contact) EXPECT_FALSE(textsOf(rec.passes().last(), u("프로그램.용지문의:1588-1234")).isEmpty());
    }
}

// ---- the relay button ----------------------------------------------------------------------

TEST_F(TaxPrintTest, TheRelayButtonsRefusalsInTheirOrder)
{
    TodayOverride today(QDate(2025, 3, 14));
    invoiceWith({{u("03-10"), u("볼트"), u("1"), u("10"), u("10"), u("1")},
                 {QString(), u("너트"), u("1"), u("10"), u("10"), u("1")},
                 {QString(), u("와셔"), u("1"), u("10"), u("10"), u("1")},
                 {QString(), u("핀"), u("1"), u("10"), u("10"), u("1")}},
                1, 1, -1, u("2025-03-15"));
    show();
    const int shown = presenter().count();
    w->btnPrint_Click(2);
    EXPECT_EQ(presenter().last().text, u("국세청 신고 전자발행은 부가세법 규정에      \r\n\r\n의거 발행일자 변경이 불가능합니다.\r\n\r\n"
                                         "※ 작성일자는 발행일자(오늘) 이후일 수 없습니다.    "));
    EXPECT_TRUE(w->hdField0->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == w->hdField0);
    w->hdField0->SetText(u("2025-03-14"));
    w->btnPrint_Click(2);
    EXPECT_EQ(presenter().last().text, u("이미 전자발행된 계산서 입니다."));
    w->SetETaxMark(1, 0, 1);
    w->btnPrint_Click(2);
    EXPECT_EQ(presenter().last().text, u("3건 초과인 경우 전자세금계산서를 발행할 수 없습니다."));
    grid().setText(1, 4, QString());
    spread::Spread& ls = list();
    ls.setMaxRows(101);
    for (int r = 1; r <= 100; ++r) ls.setRowSelected(r, true);
    w->btnPrint_Click(2);
    EXPECT_EQ(presenter().last().text, u("대량발송은 99건까지 가능합니다."));
    EXPECT_EQ(presenter().count(), shown + 4);
    // Past the checks: every line gets a month-day, the one above or the issue date's.
    ls.setRowSelected(100, false);
    grid().setText(2, 3, u("03-12"));
    w->btnPrint_Click(2);
    const QStringList filled = {grid().text(2, 1), grid().text(2, 2), grid().text(2, 3), grid().text(2, 4)};
    EXPECT_EQ(filled, (QStringList{u("03-10"), u("03-10"), u("03-12"), u("03-12")}));
    grid().setText(2, 1, QString());
    grid().setText(2, 2, QString());
    w->btnPrint_Click(2);
    EXPECT_EQ(grid().text(2, 1), u("03-14"));
    EXPECT_EQ(grid().text(2, 2), u("03-14"));
    EXPECT_TRUE(rec.passes().isEmpty());
}

// ---- the hand-off and the list ------------------------------------------------------------------

TEST_F(TaxPrintTest, TheHandOffFindsTheInvoiceWhateverTheFiltersAndPressesItsButton)
{
    standardInvoice();
    open();
    w->chkRepetition->setChecked(true);
    w->chkETax->setChecked(true);
    preview.answer({PreviewStandIn::Print});
    bool ok = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "PrintFromSale", Q_RETURN_ARG(bool, ok), Q_ARG(QString, kCode),
                                          Q_ARG(int, 0)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec.printerPasses().size(), 1);
    EXPECT_TRUE(printed(printerPass(), u("214-86-12345")));

    ok = true;
    QMetaObject::invokeMethod(w.get(), "PrintFromSale", Q_RETURN_ARG(bool, ok), Q_ARG(QString, u("250314079999")),
                              Q_ARG(int, 0));
    EXPECT_FALSE(ok);
    EXPECT_EQ(presenter().last().text, u("계산서 자료를 찾을 수 없습니다."));
    EXPECT_EQ(rec.printerPasses().size(), 1);
}

TEST_F(TaxPrintTest, TheIssuedListPrintsThroughGridPrinting)
{
    standardInvoice();
    testsupport::GridPreviewStandIn gridPreview;
    cFpPreview fp;
    fp.SetAppName(g_sAppName);
    g_oFpPreview = &fp;
    g_sOfficeName = u("벨란상사");
    open();
    w->htDate->SetText1(u("2025-03-01"));
    w->htDate->SetText2(u("2025-03-31"));
    w->Query();
    ASSERT_TRUE(w->btnPrint2->isEnabled());
    ASSERT_TRUE(w->btnPrint[0]->isEnabled());
    gridPreview.answer({testsupport::GridPreviewStandIn::Print});
    w->btnPrint2->click();
    g_oFpPreview = nullptr;
    ASSERT_EQ(gridPreview.shown().size(), 1);
    const QString page = testsupport::ReadPdfText(devices.lastFile()).texts(1).join(QLatin1Char(' '));
    for (const char* text : {"발행된 계산서", "벨란상사", "한빛상사"}) EXPECT_TRUE(page.contains(u(text))) << text;
}

// ---- the sheet on blank paper ------------------------------------------------------------------

TEST_F(TaxPrintTest, OnBlankPaperEveryDatumSitsInItsCell)
{
    // A supply of 99,999 with a tax of 10,000: the tax keeps to its own field.
    invoiceWith({{u("03-14"), u("볼트(M8x30)"), u("99999"), u("1"), u("99999"), u("10000")}}, 1, 0, 7);
    set("세금계산서_Margin_L", u("0"));
    set("세금계산서_Margin_T", u("0"));
    show();
    printWith(PreviewStandIn::Print);
    const QString pdf = devices.lastFile();
    ASSERT_FALSE(pdf.isEmpty());
    const testsupport::PdfText text = testsupport::ReadPdfText(pdf);
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/taxprint");
    QDir().mkpath(dir);
    QFile::remove(dir + u("/blank-paper.pdf"));
    QFile::copy(pdf, dir + u("/blank-paper.pdf"));
    testsupport::RenderPdfPage(pdf, 1, dir + u("/blank-paper"), 100);

    // A cell of the upper copy in rows and columns, to points (margins 0).
    struct Cell {
        const char* text;
        double r1, r2, c1, c2;
    } cells[] = {
        {"003", 1.125, 2.625, 95.63, 103.6},
        {"045", 1.125, 2.625, 103.6, 111.56},
        {"123-45-67890", 4.125, 6.255, 22.5, 59.06},
        {"214-86-12345", 4.125, 6.255, 72.19, 111.56},
        {"벨란상사", 6.255, 8.25, 22.5, 44.06},
        {"홍길동", 6.255, 8.25, 46.88, 59.06},
        {"한빛상사", 6.255, 8.25, 72.19, 94.69},
        {"김철수", 6.255, 8.25, 97.5, 111.56},
        {"도소매", 10.125, 12.0, 22.5, 38.44},
        {"기계", 10.125, 12.0, 91.88, 111.56},
        {"2025", 14.25, 16.125, 9.38, 15.38},
        {"03", 14.25, 16.125, 15.38, 20.48},
        {"14", 14.25, 16.125, 20.48, 24.98},
        {"6", 14.25, 16.125, 24.98, 31.88},
        {"납품분", 12.0, 16.125, 84.38, 111.56},
        {"볼트(M8x30)", 17.145, 19.125, 15.94, 46.88},
        {"99,999", 17.145, 19.125, 52.5, 61.88},
        {"청구", 28.0, 29.985, 98.25, 106.59},
        {"￦109,999", 28.125, 29.985, 9.38, 25.31},
    };
    auto pt = [](double v) { return v * 72.0; };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text);
        // Numbers padded with the print font's blanks come out with them.
        const testsupport::PdfWord* word = nullptr;
        for (const testsupport::PdfWord& wd : text.words)
            if (!word && wd.text.trimmed() == u(c.text)) word = &wd;
        ASSERT_NE(word, nullptr) << text.texts().join('|').toStdString();
        const int lead = int(word->text.size() - QString(word->text).remove(QRegularExpression(u("^ +"))).size());
        const double xMin = word->xMin + (word->xMax - word->xMin) * lead / word->text.size();
        const double cx = (xMin + word->xMax) / 2, cy = (word->yMin + word->yMax) / 2;
        EXPECT_GE(xMin, pt(c.c1 / 15) - 0.5);
        EXPECT_LE(word->xMax, pt(c.c2 / 15) + 0.5);
        EXPECT_GT(cy, pt(c.r1 / 6));
        EXPECT_LT(cy, pt(c.r2 / 6));
        EXPECT_GT(cx, pt(c.c1 / 15));
    }
    // Each digit inside its own box: supply box k from 32.025 + 2.505 k, tax box j from 59.58 + 2.505 j.
    auto digitBox = [&](double col) {
        const double x = col + 0.5;
        if (x < 59.58) return int(std::floor((x - 32.025) / 2.505));
        return 11 + int(std::floor((x - 59.58) / 2.505));
    };
    QMap<int, QString> boxes;
    for (const testsupport::PdfWord& wd : text.words) {
        static const QRegularExpression digits(QStringLiteral("^[0-9-]+$"));
        const double cy = (wd.yMin + wd.yMax) / 2;
        if (wd.page != 1 || cy > pt(16.125 / 6) || cy < pt(14.25 / 6) || wd.xMin < pt(31.875 / 15) || wd.xMax > pt(84.38 / 15)
            || !digits.match(wd.text).hasMatch())
            continue;
        for (int i = 0; i < wd.text.size(); ++i) {
            // pdftotext joins neighbouring digits into one word: split by the advance.
            const double charX = wd.xMin + (wd.xMax - wd.xMin) * i / wd.text.size();
            boxes[digitBox(charX * 15 / 72)] += wd.text.mid(i, 1);
        }
    }
    const QMap<int, QString> expected = {{6, u("9")}, {7, u("9")}, {8, u("9")}, {9, u("9")}, {10, u("9")},
                                         {16, u("1")}, {17, u("0")}, {18, u("0")}, {19, u("0")}, {20, u("0")}};
    EXPECT_EQ(boxes, expected);
}

// ---- every paper with the shipped settings --------------------------------------------------

TEST_F(TaxPrintTest, EveryInvoicePaperPutsItsDataWhereThePreviewShowsIt)
{
    struct Paper {
        const char* name;
        long etax;   // 7: issued through the service's mail, printed on blank paper
        QStringList data;
    } papers[] = {
        {"taxinvoice-stationery", 0, {u("벨란상사"), u("123-45-67890"), u("한빛상사"), u("214-86-12345"), u("볼트"), u("       ￦14,850")}},
        {"taxinvoice-blank", 7, {u("세 금 계 산 서(      )"), u("벨란상사"), u("123-45-67890"), u("한빛상사"), u("[전자세금계산서 발행분]")}},
    };
    for (const Paper& p : papers) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(printedAnew(p.etax)) << presenter().texts().join('|').toStdString();
        EXPECT_EQ(presenter().texts(), devices.pdfSaved());
        const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
        EXPECT_TRUE(testsupport::PrintedWhereThePreviewShows(rec.previewPasses().last(), rec.printerPasses().last(), pdf, p.data));
        const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/prints");
        QDir().mkpath(dir);
        EXPECT_FALSE(testsupport::RenderPdfPage(devices.lastFile(), 1, dir + u("/") + u(p.name), 60).isEmpty());
        presenter().reset();
    }
}

TEST_F(TaxPrintTest, MarginsThatPushTheUpperCopyOffAskFirstAndNoPrintsNothing)
{
    // The margins shipped before: 1 cm up takes the book number, the number and the serial off the paper.
    set("세금계산서_Margin_L", u("0.3"));
    set("세금계산서_Margin_T", u("-1"));
    standardInvoice();
    show();
    printWith(PreviewStandIn::Print);
    ASSERT_EQ(presenter().boxes().size(), 1);
    const QString q = presenter().boxes()[0].text;
    EXPECT_TRUE(q.startsWith(u("세금계산서(양식지)의 인쇄할 내용이 용지를 벗어납니다."))) << q.toStdString();
    EXPECT_TRUE(q.contains(u(" - 위쪽으로 "))) << q.toStdString();
    EXPECT_TRUE(q.contains(u("위쪽여백(현재 -1cm)"))) << q.toStdString();
    EXPECT_TRUE(devices.files().isEmpty() || !QFile::exists(devices.lastFile())) << "nothing sent";
    // The invoice stays shown, with no word of a failure.
    EXPECT_EQ(w->TaxCode(), kCode);
}

TEST_F(TaxPrintTest, ASupplierWithoutRegistrationNumberIsAskedForFirst)
{
    db.execText(u("UPDATE office SET compsn = '' WHERE code = 1"));
    standardInvoice();
    show();
    printWith(PreviewStandIn::Print);
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_EQ(presenter().boxes()[0].text, documents::SupplierNumberMissingQuestion());
    EXPECT_TRUE(preview.shown().isEmpty());
    EXPECT_TRUE(devices.files().isEmpty());
}

TEST_F(TaxPrintTest, EachTextAtTheLongestItsColumnAllowsStaysInItsCell)
{
    // Every column at its length, each of a syllable met nowhere else; blank paper, so the form is there to see.
    const auto fill = [](ushort ch, int bytes) { return QString(bytes / 2, QChar(ch)); };
    db.execText(u("UPDATE office SET compname = '%1', compsn = '12345678901234567890', ceoname = '%2', addr1 = '%3', "
                  "addr2 = '%4', status = '%5', item = '%6' WHERE code = 1")
                    .arg(fill(0xBDC1, 100), fill(0xB620, 20), fill(0xD58F, 60), fill(0xB647, 40), fill(0xC00D, 40),
                         fill(0xAD6F, 40)));
    db.execText(u("UPDATE customer SET compname = '%1', compsn = '123456789012345', ceoname = '%2', addr1 = '%3', "
                  "addr2 = '%4', status = '%5', item = '%6' WHERE code = '000003'")
                    .arg(fill(0xC1B0, 100), fill(0xCAE1, 20), fill(0xD6D5, 60), fill(0xBB2C, 40), fill(0xAFFF, 40),
                         fill(0xC4F9, 40)));
    invoiceWith({{u("03-14"), fill(0xCE61, 254), u("1"), u("10"), u("10"), u("1")}}, 1, 1, 7);
    db.execText(u("UPDATE taxlist_m SET bigo = '%1'").arg(fill(0xC65E, 254)));
    db.execText(u("UPDATE taxlist_d SET unit = '%1'").arg(fill(0xCC71, 20)));
    show();
    printWith(PreviewStandIn::Print);
    ASSERT_EQ(devices.files().size(), 1) << presenter().texts().join('|').toStdString();
    const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
    testsupport::ExpectTextsInTheirCells(pdf, {
        testsupport::RowColCell("supplier's name", 0xBDC1, 50, 6.255, 8.25, 22.5, 44.06),   testsupport::RowColCell("supplier's representative", 0xB620, 10, 6.255, 8.25, 46.88, 59.06),
        testsupport::RowColCell("supplier's address", 0xD58F, 30, 8.25, 10.125, 22.5, 59.06), testsupport::RowColCell("supplier's address 2", 0xB647, 20, 8.25, 10.125, 22.5, 59.06),
        testsupport::RowColCell("supplier's type", 0xC00D, 20, 10.125, 12.0, 22.5, 38.44),  testsupport::RowColCell("supplier's item", 0xAD6F, 20, 10.125, 12.0, 41.25, 59.06),
        testsupport::RowColCell("buyer's name", 0xC1B0, 50, 6.255, 8.25, 72.19, 94.69),     testsupport::RowColCell("buyer's representative", 0xCAE1, 10, 6.255, 8.25, 97.5, 111.56),
        testsupport::RowColCell("buyer's address", 0xD6D5, 30, 8.25, 10.125, 72.19, 111.56), testsupport::RowColCell("buyer's address 2", 0xBB2C, 20, 8.25, 10.125, 72.19, 111.56),
        testsupport::RowColCell("buyer's type", 0xAFFF, 20, 10.125, 12.0, 72.19, 89.06),    testsupport::RowColCell("buyer's item", 0xC4F9, 20, 10.125, 12.0, 91.88, 111.56),
        testsupport::RowColCell("remark", 0xC65E, -1, 13.1, 16.125, 84.38, 111.56),         testsupport::RowColCell("item", 0xCE61, -1, 17.145, 19.125, 15.94, 46.88),
        testsupport::RowColCell("unit", 0xCC71, -1, 17.145, 19.125, 46.88, 52.5),
    });
    for (const auto& [text, c1, c2] : {std::tuple{"12345678901234567890", 22.5, 59.06}, std::tuple{"123456789012345", 72.19, 111.56}}) {
        const testsupport::PdfWord* n = pdf.find(u(text));
        ASSERT_NE(n, nullptr) << text;
        EXPECT_GE(n->xMin, c1 / 15 * 72 - 0.5) << text;
        EXPECT_LE(n->xMax, c2 / 15 * 72 + 0.5) << text;
    }
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR) + u("/prints");
    QDir().mkpath(dir);
    testsupport::RenderPdfPage(devices.lastFile(), 1, dir + u("/taxinvoice-longest"), 60);
}

// A supplier's name of 100 bytes (50 syllables) is too long for its two
// pieces of 18 bytes from column 23: fitted, from its cell's inner edge three
// lines of 6 points hold 17 syllables each. It prints whole on both papers and
// on each copy, inside the cell where the form draws that copy, and no glyph
// of it touches a rule of the form.
TEST_F(TaxPrintTest, ASupplierNameOfAHundredBytesPrintsWholeClearOfTheRules)
{
    const QString name(50, QChar(0xBDC1));
    db.execText(u("UPDATE office SET compname = '%1' WHERE code = 1").arg(name));
    const struct {
        const char* paper;
        long etax;   // 7: issued through the service's mail, its paper copy on blank paper
        int copies;
    } papers[] = {{"stationery", 0, 2}, {"blank", 7, 1}};
    for (const auto& p : papers) {
        SCOPED_TRACE(p.paper);
        ASSERT_TRUE(printedAnew(p.etax)) << presenter().texts().join('|').toStdString();
        const RecordedPass pv = rec.previewPasses().last(), pr = rec.printerPasses().last();
        const testsupport::PdfText pdf = testsupport::ReadPdfText(devices.lastFile());
        for (int k = 0; k < p.copies; ++k) {
            SCOPED_TRACE(k == 0 ? "upper copy" : "lower copy");
            const double down = printing::kTaxBillLowerCopyY * 6 * k;
            const QRectF cell = testsupport::RowColRect(6.255 + down, 8.25 + down, 22.5, 44.06, pr.offsetX, pr.offsetY);
            QList<testsupport::PdfWord> words;
            for (const testsupport::PdfWord& wd : testsupport::WordsIn(pdf, 1, cell))
                if (wd.text.contains(name.at(0))) words << wd;
            EXPECT_EQ(testsupport::Joined(words), name);
            const QRectF box = testsupport::BoxOf(words);
            EXPECT_TRUE(cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
                << box.left() << ", " << box.top() << " – " << box.right() << ", " << box.bottom();
        }
        // The form the paper carries: drawn by the printer pass on blank paper, the stationery's as the preview shows it.
        QList<testsupport::Ink> glyphs;
        for (const testsupport::Ink& g : testsupport::GlyphInk(pr.texts(), 1))
            if (g.what.startsWith(name.at(0))) glyphs << g;
        EXPECT_EQ(glyphs.size(), 50 * p.copies);
        const QList<testsupport::Ink> rules =
            p.etax == 7 ? testsupport::RuleStrokes(pr.ops(), pr.recording->dpi(), 1)
                        : testsupport::RuleStrokes(testsupport::FormOnPaper([] {
                                                       printing::Print_Form_TaxBill(0, 0, printing::kTaxBillTaxInvoice,
                                                                                    printing::kTaxBillBothCopies);
                                                   }),
                                                   600, 1, (pr.offsetX - pv.offsetX) * 72, (pr.offsetY - pv.offsetY) * 72);
        EXPECT_EQ(testsupport::GlyphsOnRules(glyphs, rules), QStringList());
        presenter().reset();
    }
}
