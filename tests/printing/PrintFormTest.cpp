// The blank forms: the tax invoice on blank paper (its copies, cutting line
// and the invoice variant), the full-A4 and the half-A4 statement pictures;
// their rules and labels through the recording target, their texts on the PDF
// device, the footer settings and the trapped failures. The PDF pages are
// kept in <build>/forms with a picture of each to look at.
#include "InkOnPaper.h"
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "core/AppError.h"
#include "core/AppState.h"
#include "platform/SettingsStore.h"
#include "printing/modPrintForm.h"
#include "printing/modVBPrint.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace printing;
using testsupport::presenter;

namespace {

// The maker's support number, which the footers name (none is shipped).
void setSupportTel() { settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("SupportTel"), QStringLiteral("1588-1234")); }

// Tolerance for positions already converted to points. Coordinates in the unit the form drew with
// are compared at 1e-9 instead, and words read back from a PDF at half a point.
constexpr double kPt = 1e-4;   // points
// 72 points to the inch, the unit of DrawOp's ptX and ptY fields and of the PDF words: inch(0.625)
// is 45.
double inch(double v) { return v * 72.0; }
// 2.54 cm to the inch, so cm(2.54) is 72, the same as inch(1).
double cm(double v) { return v * 72.0 / 2.54; }

// A pass on a recording surface: a preview unless printer is set.
std::shared_ptr<RecordingTarget> openPass(bool printer = false)
{
    auto rec = std::make_shared<RecordingTarget>(printer);
    // The form procedures take no target argument; they draw on whatever PrnInit was given last. A
    // second openPass in the same test therefore redirects them to the new surface.
    PrnInit(rec, QString(), 0, 0, 1, vbInches);
    return rec;
}

// Keeps the order of drawing, which the half-A4 test relies on when it picks the cut line and the
// second copy by index. A rule may be recorded as a Box or as a Line, so both kinds count.
QList<DrawOp> rulesOf(const RecordingTarget& rec)
{
    QList<DrawOp> out;
    for (const DrawOp& op : rec.ops())
        if (op.kind == OpKind::Box || op.kind == OpKind::Line) out.append(op);
    return out;
}

// The first rule or box between these corners, in points.
const DrawOp* findRule(const RecordingTarget& rec, double x1, double y1, double x2, double y2)
{
    // The corners must be given in the order they were drawn, since a box with its corners swapped
    // does not match. The result points into the target's list of operations, so use it before
    // anything more is drawn on rec.
    for (const DrawOp& op : rec.ops())
        if ((op.kind == OpKind::Box || op.kind == OpKind::Line) && std::abs(op.ptX1 - x1) < kPt
            && std::abs(op.ptY1 - y1) < kPt && std::abs(op.ptX2 - x2) < kPt && std::abs(op.ptY2 - y2) < kPt)
            return &op;
    // A null result is also an answer: the digit rule count uses it to tell which of the possible
    // rules were left out.
    return nullptr;
}

// Matches the whole text, spaces included, and copies the hits in drawing order, so with two
// copies index 0 is the one drawn first.
QList<DrawOp> textsNamed(const RecordingTarget& rec, const QString& text)
{
    QList<DrawOp> out;
    for (const DrawOp& op : rec.texts())
        if (op.text == text) out.append(op);
    return out;
}

// A surface that refuses every text: the trapped steps report it and go on.
class RefusingTexts : public RecordingTarget {
public:
    bool apply(const DrawOp& op) override
    {
        // Thrown before the base class sees the operation, so a refused text leaves no trace in
        // the recording while rules are still recorded. The number and message come back in the
        // expected "Error 5 (...)" reports.
        if (op.kind == OpKind::Text) throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
        return RecordingTarget::apply(op);
    }
};

// Where drawn things collide: the ink of each glyph (the print font's
// outline, in points) against the glyphs of other texts and against the
// rules, whose strokes are as wide as they print. Answers one line a collision.
QStringList collisions(const RecordingTarget& rec)
{
    const QList<testsupport::Ink> glyphs = testsupport::GlyphInk(rec.ops());
    QStringList out;
    // Starting j at i + 1 compares each pair once. Glyphs of the same operation are skipped,
    // because neighbouring letters of one text are not a collision.
    for (int i = 0; i < glyphs.size(); ++i)
        for (int j = i + 1; j < glyphs.size(); ++j)
            if (glyphs[i].op != glyphs[j].op && glyphs[i].rect.intersects(glyphs[j].rect))
                out << glyphs[i].what + QStringLiteral(" touches ") + glyphs[j].what;
    // Rule widths are counted in device dots, so the target's dpi is needed to turn them into
    // strokes on paper.
    return out + testsupport::GlyphsOnRules(glyphs, testsupport::RuleStrokes(rec.ops(), rec.dpi()));
}

// Draws a form onto the PDF device; answers the file, kept and rendered as
// <build>/forms/<name>.pdf and .png.
QString drawOnPdf(const testsupport::PrinterStandIn& list, const QString& name, const std::function<void()>& draw)
{
    // With no target given the pass goes to the printer device. The caller must have its
    // PrinterStandIn in place before this, because list.lastFile() below is asked for the PDF that
    // this pass made.
    PrnInit(nullptr, QString(), 0, 0, 1, vbInches);
    draw();
    // The document has to be ended and closed before its file is read; a PDF is complete only once
    // its end has been written.
    EXPECT_TRUE(PrnEndDoc());
    PrnClose();
    const QString pdf = list.lastFile();
    const QString dir = QStringLiteral(APP_TEST_BINARY_DIR "/forms");
    QDir().mkpath(dir);
    // The old picture goes first, so that a failed rendering cannot leave the one from an earlier
    // run looking like this run's result.
    QFile::remove(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    // QFile::copy does not overwrite: it fails when the destination exists, so the PDF of an
    // earlier run has to be removed.
    QFile::remove(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    QFile::copy(pdf, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    EXPECT_FALSE(testsupport::RenderPdfPage(pdf, 1, dir + QLatin1Char('/') + name, 100).isEmpty());
    // Answers the device's own file, not the copy in the forms directory; the copy is only there
    // to be looked at.
    return pdf;
}

// The word of that text nearest to a point (points); nullptr when none.
const testsupport::PdfWord* nearestWord(const testsupport::PdfText& pdf, const QString& text, double x, double y)
{
    const testsupport::PdfWord* best = nullptr;
    double bestD = 0;
    for (const testsupport::PdfWord& w : pdf.words) {
        if (w.text != text) continue;
        const double d = std::hypot(w.xMin - x, w.yMin - y);
        // The first match is taken whatever its distance, so the starting value of bestD is never
        // compared. The distance runs between top left corners. It picks the right copy when the
        // same label stands on both halves of the sheet.
        if (!best || d < bestD) {
            best = &w;
            bestD = d;
        }
    }
    return best;
}

// A label of a cell: its corner and the cell's right edge it must stay
// inside, inches from a copy's corner.
struct CellLabel {
    QString text;
    // y may be negative: the title of the half-A4 statement starts 0.05 inch above its copy's
    // corner.
    double x, y;
    double right;
};

// Each label found on the PDF page at its place in every copy (corners in inches).
void expectLabelsInCells(const testsupport::PdfText& pdf, const QList<CellLabel>& labels, double x0,
                         const QList<double>& copyTops)
{
    // Corner and offset are added in inches and then converted. For example, the label at 0.24,
    // 0.6 in a copy at 0.625, 0.1875 is expected at 62.28, 56.7 points.
    for (const CellLabel& l : labels) {
        SCOPED_TRACE(l.text.toStdString());
        for (double y0 : copyTops) {
            const testsupport::PdfWord* w = nearestWord(pdf, l.text, inch(x0 + l.x), inch(y0 + l.y));
            // A missing word ends this helper only: the remaining labels go unchecked, but the
            // calling test carries on with its next statement. ASSERT_NE needs a function
            // returning void, as this one does.
            ASSERT_NE(w, nullptr);
            EXPECT_NEAR(w->xMin, inch(x0 + l.x), 0.5);
            EXPECT_NEAR(w->yMin, inch(y0 + l.y), 0.5);
            // The left edge is tied to its place within half a point, so checking the right edge
            // is enough to show that the text is not too wide for its cell.
            EXPECT_LT(w->xMax, inch(x0 + l.right));
        }
    }
}

// Both titles are 22 half-width cells long, counting a Hangul syllable as two: 14 cells up to the
// opening bracket, the bracket, six spaces and the closing bracket. The brackets thus fall at the
// same place in both variants, and the bracket word fits either.
const QString kTaxBillTitle = QStringLiteral("세 금 계 산 서(      )");
const QString kInvoiceTitle = QStringLiteral("계    산    서(      )");

} // namespace

// ---- tax invoice --------------------------------------------------------------------

TEST(TaxBillForm, CopiesModesPlaceTheCopiesAndTheCuttingLine)
{
    struct Case {
        int mode;
        QList<std::pair<double, long>> frames;   // top of each copy's frame, inches; its colour
        bool cuttingLine;
    };
    // The second copy lies 5.813 inches below the first: 0.1875 + 5.813 = 6.0005. The cutting line
    // belongs to mode 0 alone, and mode 3 draws nothing at all.
    const Case cases[] = {
        {0, {{0.1875, kFormRed}, {6.0005, kFormBlue}}, true},
        {1, {{0.1875, kFormRed}}, false},
        {2, {{6.0005, kFormBlue}}, false},
        {3, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto rec = openPass();
        Print_Form_TaxBill(0, 0, kTaxBillTaxInvoice, c.mode);
        QList<std::pair<double, long>> frames;
        // The form has other boxes too, so a copy's frame is recognised by its full width and
        // height. The list keeps drawing order, which puts the red copy before the blue one in
        // mode 0.
        for (const DrawOp& op : rec->ops(OpKind::Box))
            if (std::abs(op.x2 - op.x1 - kTaxBillWidth) < 1e-9 && std::abs(op.y2 - op.y1 - kTaxBillHeight) < 1e-9) {
                EXPECT_NEAR(op.x1, 0.625, 1e-9);
                frames.append({op.y1, op.color});
            }
        ASSERT_EQ(frames.size(), c.frames.size());
        for (int i = 0; i < frames.size(); ++i) {
            EXPECT_NEAR(frames[i].first, c.frames[i].first, 1e-9);
            EXPECT_EQ(frames[i].second, c.frames[i].second);
        }
        // One colour per copy: everything of a copy lies in its half of the sheet.
        for (const DrawOp& op : rec->ops()) {
            // The dash style occurs on the cutting line only. That line is black and belongs to
            // neither copy, so it is left out of the colour check.
            if (op.drawStyle == vbDash) continue;
            // The cutting line's height, 5.6875 inches, divides the copies: the upper frame ends
            // at 0.1875 + 4.81 = 4.9975, and the lower one begins at 6.0005.
            EXPECT_EQ(op.color, op.y1 < 5.6875 ? kFormRed : kFormBlue) << op.text.toStdString() << " " << op.y1;
        }
        QList<DrawOp> cut;
        for (const DrawOp& op : rulesOf(*rec))
            if (op.drawStyle == vbDash) cut.append(op);
        ASSERT_EQ(cut.size(), c.cuttingLine ? 1 : 0);
        if (c.cuttingLine) {
            // The cutting line is recorded as a box without height, y1 and y2 being equal, and not
            // as a Line.
            EXPECT_EQ(cut[0].kind, OpKind::Box);
            EXPECT_NEAR(cut[0].x1, 0.625, 1e-9);
            EXPECT_NEAR(cut[0].x2, 0.625 + 6.8125, 1e-9);
            EXPECT_NEAR(cut[0].y1, 5.6875, 1e-9);
            EXPECT_NEAR(cut[0].y2, 5.6875, 1e-9);
            EXPECT_EQ(cut[0].color, 0);
            EXPECT_EQ(cut[0].drawWidth, 1);   // width 1 stays 1 in the preview
        }
        // The copies differ in the word inside the title's brackets.
        const auto supplier = textsNamed(*rec, QStringLiteral("공  급  자"));
        const auto buyer = textsNamed(*rec, QStringLiteral("공급받는자"));
        EXPECT_EQ(supplier.size(), c.mode == 0 || c.mode == 1 ? 1 : 0);
        EXPECT_EQ(buyer.size(), c.mode == 0 || c.mode == 2 ? 1 : 0);
        for (const DrawOp& t : supplier) EXPECT_NEAR(t.y1, 0.1875 + 0.12, 1e-9);
        for (const DrawOp& t : buyer) EXPECT_NEAR(t.y1, 6.0005 + 0.12, 1e-9);
        // The target is left in inches, black, "돋움체".
        EXPECT_EQ(rec->ScaleMode(), vbInches);
        EXPECT_EQ(rec->ForeColor(), 0);
        EXPECT_EQ(rec->FontName(), QStringLiteral("돋움체"));
    }
}

TEST(TaxBillForm, OriginFollowsTheMarginsAndIgnoresTheOffsets)
{
    auto rec = std::make_shared<RecordingTarget>(true);
    PrnInit(rec, QString(), 3, 3, 1, vbInches);   // the engine's offsets play no part
    const double left = 0.5 / 2.54, top = -1 / 2.54;
    // The form takes its origin in twelfths of an inch across and sixths of an inch down, hence
    // the factors. Half a centimetre is 0.197 inch, or 2.362 units across; minus one centimetre is
    // -2.362 units down. The upper frame then starts at about -0.206 inch, above the sheet's edge,
    // and is still recorded.
    Print_Form_TaxBill(left * 12, top * 6, kTaxBillTaxInvoice, kTaxBillBothCopies);
    const double x0 = 0.625 + left, y0 = 0.1875 + top;
    EXPECT_NE(findRule(*rec, inch(x0), inch(y0), inch(x0 + 6.8125), inch(y0 + 4.81)), nullptr);
    EXPECT_NE(findRule(*rec, inch(x0), inch(y0 + 5.813), inch(x0 + 6.8125), inch(y0 + 5.813 + 4.81)), nullptr);
    const DrawOp* reg = rec->findText(QStringLiteral("등록번호"));
    ASSERT_NE(reg, nullptr);
    EXPECT_NEAR(reg->ptX1, inch(x0 + 0.24), kPt);
    EXPECT_NEAR(reg->ptY1, inch(y0 + 0.6), kPt);
}

TEST(TaxBillForm, VariantsOfTheTaxInvoiceAndTheInvoiceWithoutVat)
{
    // The footer's contact text is drawn only when a support number is set; without one the text
    // count at the end would be one short.
    setSupportTel();
    struct Case {
        int kind;
        QString title;
        QString digitHeaders;
        int digitRules;
        double amountEnd;
        QString amountTitles[2];
        QString lastItemTitle;
    };
    // There is always one digit rule less than there are digit headers: 21 headers and 20 rules
    // with the tax column, 11 and 10 without it. The invoice's amount box ends at 3.347, which is
    // 1.51 + 0.167 * 11, just where the tax column would begin.
    const Case cases[] = {
        {kTaxBillTaxInvoice, kTaxBillTitle, QStringLiteral("백십억천백십만천백십일십억천백십만천백십일"), 20, 5,
         {QStringLiteral("세      액"), QStringLiteral("비      고")}, QStringLiteral("세    액")},
        {kTaxBillInvoice, kInvoiceTitle, QStringLiteral("백십억천백십만천백십일"), 10, 3.347,
         {QStringLiteral("        비"), QStringLiteral("      고")}, QStringLiteral("비    고")},
        {7, kInvoiceTitle, QStringLiteral("백십억천백십만천백십일"), 10, 3.347,   // any other kind
         {QStringLiteral("        비"), QStringLiteral("      고")}, QStringLiteral("비    고")},
    };
    const double x0 = 0.625, y0 = 0.1875;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto rec = openPass(true);
        Print_Form_TaxBill(0, 0, c.kind, kTaxBillSupplierCopy);
        const DrawOp* title = rec->findText(c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->ptX1, inch(x0 + 1.5), kPt);
        EXPECT_NEAR(title->ptY1, inch(y0 + 0.125), kPt);
        EXPECT_EQ(title->fontSize, 18);
        EXPECT_TRUE(title->bold);   // bold on the printer
        // The digit headers: one character a cell, 0.167 inch apart.
        QString headers;
        // The row at 2.03 also holds the label 공란수 at 1.06 inches, so only texts to the right of
        // 1.5 are taken as digit headers.
        for (const DrawOp& t : rec->texts())
            if (std::abs(t.y1 - (y0 + 2.03)) < 1e-9 && t.x1 > x0 + 1.5) {
                // The number of characters gathered so far is the index of the cell: the first
                // header stands at 1.52, the second at 1.687. This holds as long as the headers
                // are drawn from left to right, one character a text.
                EXPECT_NEAR(t.x1, x0 + 1.52 + 0.167 * headers.size(), 1e-9);
                headers += t.text;
            }
        EXPECT_EQ(headers, c.digitHeaders);
        int digitRules = 0;
        // All 20 places are tried for every kind, so a digit rule drawn where the invoice should
        // have none is counted too.
        for (int i = 1; i <= 20; ++i) {
            const double x = x0 + 1.51 + 0.167 * i;
            // Rule 11, at 1.51 + 1.837 = 3.347 inches, parts the amount from the tax and so starts
            // at the top of the title row, 1.8125. The others start below the titles, at 2.
            const DrawOp* r = findRule(*rec, inch(x), inch(y0 + (i == 11 ? 1.8125 : 2)), inch(x), inch(y0 + 2.5));
            if (r) {
                ++digitRules;
                EXPECT_EQ(r->drawWidth, 3);
            }
        }
        EXPECT_EQ(digitRules, c.digitRules);
        const DrawOp* thick = findRule(*rec, inch(x0), inch(y0 + 1.8125), inch(x0 + c.amountEnd), inch(y0 + 2.5));
        ASSERT_NE(thick, nullptr);
        EXPECT_EQ(thick->drawWidth, 5);
        EXPECT_NE(findRule(*rec, inch(x0), inch(y0 + 2.1875), inch(x0 + c.amountEnd), inch(y0 + 2.1875)), nullptr);
        // On the invoice the two texts are the halves of one title, 비고, spread over the space that
        // the tax invoice gives to two columns.
        for (int i = 0; i < 2; ++i) {
            const DrawOp* t = rec->findText(c.amountTitles[i]);
            ASSERT_NE(t, nullptr);
            EXPECT_NEAR(t->ptX1, inch(x0 + (i == 0 ? 3.8 : 5.5)), kPt);
            EXPECT_NEAR(t->ptY1, inch(y0 + 1.84), kPt);
        }
        const DrawOp* last = rec->findText(c.lastItemTitle);
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(last->ptX1, inch(x0 + 5.92), kPt);
        EXPECT_NEAR(last->ptY1, inch(y0 + 2.52), kPt);
        // Everything else is common to both: the cells the caller prints into.
        EXPECT_EQ(rulesOf(*rec).size(), 28 + c.digitRules + 10);
        // Only the digit headers differ in number: 82 texts on the tax invoice with its 21, 72 on
        // the invoice with its 11. The closing 2 is the footer's title and contact.
        EXPECT_EQ(rec->texts().size(), 3 + 37 + 2 + 4 + c.digitHeaders.size() + 6 + 1 + 6 + 2);
    }
}

TEST(TaxBillForm, PreviewDrawsRegularLabelsAndThinnerRules)
{
    struct Case {
        bool printer;
        int thick, normal;
        bool bold;
    };
    // The preview widths fit half the printer's width, rounded to the nearest number with ties
    // going to the even one: 5 gives 2.5 and so 2, 3 gives 1.5 and so 2 as well. Thick and normal
    // rules therefore look alike in the preview.
    for (const Case& c : {Case{true, 5, 3, true}, Case{false, 2, 2, false}}) {
        SCOPED_TRACE(c.printer);
        auto rec = openPass(c.printer);
        Print_Form_TaxBill(0, 0, kTaxBillTaxInvoice, kTaxBillSupplierCopy);
        EXPECT_EQ(findRule(*rec, inch(0.625), inch(0.1875), inch(0.625 + 6.8125), inch(0.1875 + 4.81))->drawWidth,
                  c.thick);
        EXPECT_EQ(findRule(*rec, inch(0.625), inch(0.1875 + 0.5), inch(0.625 + 6.8125), inch(0.1875 + 1.8125))->drawWidth,
                  c.normal);
        for (const DrawOp& t : rec->texts()) {
            // The footer stays regular on the printer too. Size and place are tested together, the
            // footer being drawn 4.83 inches below the copy's corner.
            const bool footer = t.fontSize == 8 && t.y1 > 0.1875 + 4.8;
            EXPECT_EQ(t.bold, c.bold && !footer) << t.text.toStdString();
        }
    }
    // After the first page the preview draws no form.
    auto rec = openPass(false);
    // The page has to be turned before the form is called. The empty list then shows that neither
    // the new page nor the form recorded anything.
    PrnNewPage();
    Print_Form_TaxBill(0, 0, kTaxBillTaxInvoice, kTaxBillBothCopies);
    EXPECT_TRUE(rec->ops().isEmpty());
}

TEST(TaxBillForm, FooterLineUnlessTheSharedSettingDropsIt)
{
    setSupportTel();
    struct Case {
        const char* value;   // nullptr: absent
        bool printed;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"", true}, Case{"0", true}, Case{"1", false}}) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        // Removes the whole section, so that the absent case really finds no value and no case
        // inherits the one before it.
        settings::DeleteSetting(QStringLiteral("벨란공통"), QStringLiteral("양식인쇄"));
        if (c.value)
            settings::SaveSetting(QStringLiteral("벨란공통"), QStringLiteral("양식인쇄"),
                                  QStringLiteral("계산서A4반장PR제거"), QString::fromUtf8(c.value));
        auto rec = openPass(true);
        Print_Form_TaxBill(0, 0, kTaxBillTaxInvoice, kTaxBillBothCopies);
        const auto titles = textsNamed(*rec, g_sAppName);
        const auto contacts = textsNamed(*rec, TaxBillFooterContact());
        ASSERT_EQ(titles.size(), c.printed ? 2 : 0);
        ASSERT_EQ(contacts.size(), c.printed ? 2 : 0);
        // With the footer dropped both lists are empty, and indexing them below would run past
        // their end.
        if (!c.printed) continue;
        for (int k = 0; k < 2; ++k) {
            // This gives 5.0175 inches for the upper copy and 10.8305 for the lower one.
            const double y = 0.1875 + 5.813 * k + 4.83;   // just below the frame's stroke
            EXPECT_NEAR(titles[k].y1, y, 1e-9);
            EXPECT_NEAR(titles[k].x1, 0.625 + 0.125, 1e-9);
            EXPECT_NEAR(contacts[k].y1, y, 1e-9);
            EXPECT_NEAR(contacts[k].x1, 0.625 + 3, 1e-9);
            EXPECT_EQ(contacts[k].fontSize, 8);
            EXPECT_FALSE(contacts[k].bold);
            EXPECT_EQ(contacts[k].color, k == 0 ? kFormRed : kFormBlue);
        }
    }
    EXPECT_EQ(TaxBillFooterContact(), QStringLiteral("프로그램.용지문의:1588-1234"));
    // Without a support number (as shipped) the title stands alone.
    settings::SaveSetting(g_sAppName, QStringLiteral("Config"), QStringLiteral("SupportTel"), QString());
    // The last case left the setting at "1", which drops the whole footer; the title could not
    // appear below unless it were removed.
    settings::DeleteSetting(QStringLiteral("벨란공통"), QStringLiteral("양식인쇄"));
    EXPECT_EQ(TaxBillFooterContact(), QString());
    EXPECT_EQ(DealListFooterContact(), QString());
    auto rec = openPass(true);
    Print_Form_TaxBill(0, 0, kTaxBillTaxInvoice, kTaxBillBothCopies);
    EXPECT_EQ(textsNamed(*rec, g_sAppName).size(), 2);
    for (const DrawOp& t : rec->texts()) EXPECT_FALSE(t.text.startsWith(QStringLiteral("프로그램.용지문의"))) << t.text.toStdString();
}

TEST(TaxBillForm, LabelsLandInTheirCellsOnThePdfDevice)
{
    testsupport::PrinterStandIn list;
    for (int kind : {kTaxBillTaxInvoice, kTaxBillInvoice}) {
        SCOPED_TRACE(kind);
        const QString pdf = drawOnPdf(list, kind == 0 ? QStringLiteral("taxbill") : QStringLiteral("taxbill-invoice"),
                                      [&] { Print_Form_TaxBill(0, 0, kind, kTaxBillBothCopies); });
        const testsupport::PdfText text = testsupport::ReadPdfText(pdf);
        ASSERT_EQ(text.pages, 1);
        // Both copies carry the same title, so two hits are required before titles[0] and
        // titles[1] are used with the bracket words.
        const QList<testsupport::PdfWord> titles = text.containing(kind == 0 ? kTaxBillTitle : kInvoiceTitle);
        ASSERT_EQ(titles.size(), 2);
        expectLabelsInCells(text,
                            {{QStringLiteral("등록번호"), 0.24, 0.6, 0.875},
                             {QStringLiteral("(법인명)"), 0.24, 1.02, 0.875},
                             {QStringLiteral("공란수"), 1.06, 2.03, 1.5},
                             {QStringLiteral("외상미수금"), 4.35, 4.345, 5.25},
                             {QStringLiteral("(별지 제11호 서식)"), 0.1, 0.35, 1.5},
                             {QStringLiteral("품  목  / 규  격"), 0.86, 2.52, 2.5}},
                            0.625, {0.1875, 0.1875 + 5.813});
        // The bracket word sits inside the title's brackets.
        for (int k = 0; k < 2; ++k) {
            const testsupport::PdfWord* word =
                text.find(k == 0 ? QStringLiteral("공  급  자") : QStringLiteral("공급받는자"));
            ASSERT_NE(word, nullptr);
            // Splits the title's width into its 22 half-width cells: the opening bracket ends
            // after 15 of them, and the closing one takes the last. With a title 220 points wide,
            // the bracket word must lie between 150 and 210 points from its left edge.
            const double open = titles[k].xMin + (titles[k].xMax - titles[k].xMin) * 15 / 22;
            EXPECT_GT(word->xMin, open);
            EXPECT_LT(word->xMax, titles[k].xMax - (titles[k].xMax - titles[k].xMin) / 22);
        }
    }
}

TEST(TaxBillForm, AFailingStepEndsItsCopyAndTheNextStepRuns)
{
    auto rec = std::make_shared<RefusingTexts>();
    PrnInit(rec, QString(), 0, 0, 1, vbInches);
    Print_Form_TaxBill(0, 0, kTaxBillTaxInvoice, kTaxBillBothCopies);
    const QString line =
        QStringLiteral("Error 5 (Invalid procedure call or argument) in procedure Print_Form_TaxBill of Module modPrintForm");
    // One report a copy, not one a text: a whole copy is a single trapped step, and its first
    // refused text ends it.
    EXPECT_EQ(presenter().texts(), (QStringList{line, line}));
    // Both copies' rules and the cutting line: each copy ended at its first text.
    EXPECT_EQ(rulesOf(*rec).size(), 2 * (28 + 20 + 10) + 1);
    EXPECT_EQ(rec->ScaleMode(), vbInches);
}

// ---- statement, full A4 ---------------------------------------------------------------

TEST(DealListA4AllForm, BlueFormAtItsOriginWithRulesOnTheRowGrid)
{
    setSupportTel();
    struct Case {
        double dX, dY;
    };
    // The second case moves the form by one inch each way, 12 twelfths across and 6 sixths down,
    // so L becomes 3.34 cm and T 4.74 cm.
    for (const Case& c : {Case{0, 0}, Case{12, 6}}) {
        SCOPED_TRACE(c.dX);
        auto rec = openPass(true);
        Print_Form_DealList_A4All(c.dX, c.dY);
        const double L = 0.8 + c.dX / 12 * 2.54, T = 2.2 + c.dY / 6 * 2.54;
        for (const DrawOp& op : rec->ops()) EXPECT_EQ(op.color, kFormBlue);
        const DrawOp* frame = findRule(*rec, cm(L), cm(T + 0.9), cm(L + 18.5), cm(T + 25.5));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->kind, OpKind::Box);
        EXPECT_EQ(frame->drawWidth, 3);
        EXPECT_NEAR(frame->y2, 2.2 + 25.5 + c.dY / 6 * 2.54, 1e-9);   // 27.7 cm with dY = 0
        EXPECT_EQ(findRule(*rec, cm(L), cm(T), cm(L + 6.3), cm(T + 0.9))->drawWidth, 2);   // date box
        EXPECT_EQ(findRule(*rec, cm(L + 6.5), cm(T), cm(L + 12), cm(T + 0.8))->drawWidth, 1);   // title box
        // The 20 item rules, in inches, 0.02 inch above every second engine row.
        QList<DrawOp> items;
        // The item rules are the only ones drawn in inches; the rest of the form is in
        // centimetres. The unit is therefore enough to pick them out.
        for (const DrawOp& op : rulesOf(*rec))
            if (op.unit == vbInches) items.append(op);
        ASSERT_EQ(items.size(), 20);
        for (int i = 0; i < 20; ++i) {
            // The rows are a sixth of an inch high and the rules stand on every second one from
            // row 20: unshifted, the first is at 20 / 6 - 0.02 and the last at 58 / 6 - 0.02.
            EXPECT_NEAR(items[i].y1, (c.dY + 20 + 2 * i) / 6 - 0.02, 1e-9);
            // In centimetres the item rules run from about 0.79 to 19.28, which meets the frame's
            // sides at 0.8 and 19.3 closely but not exactly.
            EXPECT_NEAR(items[i].x1, c.dX / 12 + 0.31, 1e-9);
            EXPECT_NEAR(items[i].x2, c.dX / 12 + 0.31 + 7.28, 1e-9);
            EXPECT_EQ(items[i].drawWidth, 1);
        }
        EXPECT_NEAR(items.first().y1, 3.31333 + c.dY / 6, 1e-5);
        EXPECT_NEAR(items.last().y1, 9.64667 + c.dY / 6, 1e-5);
        // Rules (item rules aside) and labels, counted by the form's table.
        EXPECT_EQ(rulesOf(*rec).size(), 2 + 1 + 13 + 6 + 2 + 20 + 5 + 1 + 8 + 2);
        const DrawOp* title = rec->findText(QStringLiteral("거 래 명 세 표"));
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->ptX1, cm(L + 7), kPt);
        EXPECT_NEAR(title->ptY1, cm(T + 0.1), kPt);
        EXPECT_TRUE(title->bold);
        const DrawOp* heading = rec->findText(QStringLiteral("일자      품  목  /  규  격"));
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->ptY1, cm(T + 4.6), kPt);
        EXPECT_EQ(heading->fontSize, 11);
        EXPECT_FALSE(heading->bold);
        EXPECT_EQ(textsNamed(*rec, QStringLiteral("전미수")).size(), 0);   // no previous balance on this sheet
        const DrawOp* footer = rec->findText(DealListFooterContact());
        ASSERT_NE(footer, nullptr);
        EXPECT_NEAR(footer->ptY1, cm(T + 25.6), kPt);   // 27.8 cm with dY = 0
        EXPECT_NEAR(footer->ptX1, cm(L + 13), kPt);
        EXPECT_EQ(rec->ScaleMode(), vbInches);
        EXPECT_EQ(rec->ForeColor(), 0);
    }
}

TEST(DealListA4AllForm, PreviewWidthsAndTheFooterSetting)
{
    settings::SaveSetting(QStringLiteral("벨란공통"), QStringLiteral("양식인쇄"), QStringLiteral("명세표A4전체PR제거"),
                          QStringLiteral("1"));
    auto rec = openPass(false);
    Print_Form_DealList_A4All(0, 0);
    QSet<int> widths;
    for (const DrawOp& op : rulesOf(*rec)) widths.insert(op.drawWidth);
    EXPECT_EQ(widths, (QSet<int>{1, 2}));   // 1, 2, 3 become 1, 1, 2
    // The frame of the unshifted form: 2.2 + 0.9 = 3.1 cm at the top and 2.2 + 25.5 = 27.7 cm at
    // the bottom. It is drawn 3 wide on the printer.
    EXPECT_EQ(findRule(*rec, cm(0.8), cm(3.1), cm(19.3), cm(27.7))->drawWidth, 2);
    for (const DrawOp& t : rec->texts()) EXPECT_FALSE(t.bold);
    EXPECT_EQ(rec->findText(DealListFooterContact()), nullptr);
    EXPECT_EQ(rec->findText(g_sAppName), nullptr);
    EXPECT_TRUE(presenter().texts().isEmpty());
}

TEST(DealListA4AllForm, LabelsOnThePdfDevice)
{
    testsupport::PrinterStandIn list;
    const QString pdf = drawOnPdf(list, QStringLiteral("deallist-a4all"), [] { Print_Form_DealList_A4All(0, 0); });
    const testsupport::PdfText text = testsupport::ReadPdfText(pdf);
    struct Label {
        QString text;
        double x, y;   // cm from the form's origin
    };
    const Label labels[] = {
        {QStringLiteral("거 래 명 세 표"), 7, 0.1},
        {QStringLiteral("일자"), 0.25, 0.3},
        {QStringLiteral("단  가"), 11.6, 4.6},
        {QStringLiteral("미수금"), 11.15, 24.9},
        {QStringLiteral("인수자"), 14.75, 24.9},
        {g_sAppName, 0.2, 25.6},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text.toStdString());
        // This sheet holds one copy, so the first word with the text will do and no nearest one
        // has to be sought.
        const testsupport::PdfWord* w = text.find(l.text);
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->xMin, cm(0.8 + l.x), 0.5);
        EXPECT_NEAR(w->yMin, cm(2.2 + l.y), 0.5);
    }
}

TEST(DealListA4AllForm, EveryFailingStepIsReportedAndTheRestDrawn)
{
    setSupportTel();
    auto rec = std::make_shared<RefusingTexts>();
    PrnInit(rec, QString(), 0, 0, 1, vbInches);
    Print_Form_DealList_A4All(0, 0);
    const QString line = QStringLiteral(
        "Error 5 (Invalid procedure call or argument) in procedure Print_Form_DealList_A4All of Module modPrintForm");
    // Adds up to 46. Here each text is a trapped step of its own, so every refused text gives its
    // own report, unlike the tax invoice, where the first one ends the copy.
    const int texts = 2 + 3 + 5 + 2 + 2 + 5 + 4 + 2 + 1 + 2 + 6 + 2 + 2 + 2 + 2 + 1 + 1 + 2;   // with the footer
    EXPECT_EQ(presenter().texts(), QStringList(QList<QString>(texts, line)));
    // All 60 rules, the same total as on a target that accepts texts: no refused label takes a
    // rule with it.
    EXPECT_EQ(rulesOf(*rec).size(), 60);
}

// ---- statement, half A4 ---------------------------------------------------------------

TEST(DealListA4HalfForm, TwoCopiesInRedAndBlueWithTheCutLine)
{
    struct Case {
        bool printer;
        int thick, normal, cut;
    };
    for (const Case& c : {Case{true, 5, 3, 3}, Case{false, 2, 2, 2}}) {
        SCOPED_TRACE(c.printer);
        auto rec = openPass(c.printer);
        Print_Form_DealList_A4Half(0, 0);
        const QList<DrawOp> rules = rulesOf(*rec);
        // The order matters to the checks that follow: indices 0 to 47 are the red copy, 48 the
        // cut line and 49 to 96 the blue copy.
        ASSERT_EQ(rules.size(), 48 + 1 + 48);
        for (int i = 0; i < 48; ++i) {
            EXPECT_EQ(rules[i].color, kFormRed);
            EXPECT_EQ(rules[49 + i].color, kFormBlue);
            // Rule for rule the blue copy is the red one moved down by 5.84 inches, which also
            // requires both to be drawn in the same order.
            EXPECT_NEAR(rules[49 + i].y1 - rules[i].y1, 5.84, 1e-9);
        }
        const DrawOp& cut = rules[48];
        EXPECT_EQ(cut.color, 0);
        // Solid here, whereas the tax invoice has a dashed cutting line.
        EXPECT_EQ(cut.drawStyle, vbSolid);
        EXPECT_EQ(cut.drawWidth, c.cut);
        EXPECT_NEAR(cut.y1, 5.72125, 1e-9);
        EXPECT_NEAR(cut.x1, 0.5, 1e-9);
        EXPECT_NEAR(cut.x2, 7.75, 1e-9);
        // The frames: 0.7525 to 5.28375 and 6.5925 to 11.12375 inches.
        const DrawOp* upper = findRule(*rec, inch(0.5), inch(0.7525), inch(7.75), inch(5.28375));
        // A copy's corner is at 0.40875 inch and its frame starts 0.34375 lower, at 0.7525. Adding
        // 5.84 gives the lower frame's 6.5925 and 11.12375.
        const DrawOp* lower = findRule(*rec, inch(0.5), inch(6.5925), inch(7.75), inch(11.12375));
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(upper->drawWidth, c.thick);
        EXPECT_EQ(findRule(*rec, inch(0.5 + 5.75), inch(0.40875), inch(0.5 + 5.75), inch(0.40875 + 0.34375))->drawWidth,
                  c.normal);
        // The copy labels above the receiver boxes.
        const DrawOp* supplier = rec->findText(QStringLiteral("(공급자 보관용)"));
        const DrawOp* buyer = rec->findText(QStringLiteral("(공급받는자 보관용)"));
        ASSERT_NE(supplier, nullptr);
        ASSERT_NE(buyer, nullptr);
        // The two labels start at different places, 6.625 and 6.25 inches, the buyer's text being
        // the longer one; their heights differ by the usual 5.84.
        EXPECT_NEAR(supplier->x1, 6.625, 1e-9);
        EXPECT_NEAR(supplier->y1, 0.2525, 1e-9);
        EXPECT_EQ(supplier->color, kFormRed);
        EXPECT_NEAR(buyer->x1, 6.25, 1e-9);
        EXPECT_NEAR(buyer->y1, 6.0925, 1e-9);
        EXPECT_EQ(buyer->color, kFormBlue);
        // Bold as the table asks, on the printer only.
        EXPECT_EQ(rec->findText(QStringLiteral("일자"))->bold, c.printer);
        EXPECT_FALSE(rec->findText(QStringLiteral("등록"))->bold);
        // 44 texts a copy, 88 in all.
        EXPECT_EQ(rec->texts().size(), 2 * (2 + 42));
        EXPECT_EQ(rec->ScaleMode(), vbInches);
        EXPECT_EQ(rec->ForeColor(), 0);
    }
}

TEST(DealListA4HalfForm, OffsetsMoveTheSheetAndPageTwoOfAPreviewDrawsNothing)
{
    auto rec = openPass(true);
    Print_Form_DealList_A4Half(6, 3);   // half an inch right and down
    EXPECT_NE(findRule(*rec, inch(1), inch(1.2525), inch(8.25), inch(5.78375)), nullptr);
    auto prv = openPass(false);
    // This turns the page of the preview pass just opened, not of the printer pass above, since
    // the newest PrnInit is the one in force.
    PrnNewPage();
    Print_Form_DealList_A4Half(0, 0);
    EXPECT_TRUE(prv->ops().isEmpty());
}

TEST(DealListA4HalfForm, LabelsOnThePdfDevice)
{
    testsupport::PrinterStandIn list;
    const QString pdf = drawOnPdf(list, QStringLiteral("deallist-a4half"), [] { Print_Form_DealList_A4Half(0, 0); });
    const testsupport::PdfText text = testsupport::ReadPdfText(pdf);
    // The offsets count from the copy's corner at 0.40875 inch, not from the frame below it. The
    // title at -0.05 is thus expected 0.35875 inch down the page, about 25.8 points.
    expectLabelsInCells(text,
                        {{QStringLiteral("거 래 명 세 표"), 2.75, -0.05, 4.875},
                         {QStringLiteral("인수자"), 5.28125, 0.09375, 5.75},
                         {QStringLiteral("품  목  (규  격)"), 1.0, 1.78125, 3.125},
                         {QStringLiteral("전미수"), 4.5, 4.71375, 4.875},
                         {QStringLiteral("미수금"), 5.875, 4.71375, 6.25}},
                        0.5, {0.40875, 0.40875 + 5.84});
}

TEST(DealListA4HalfForm, EveryFailingStepIsReportedAndTheRestDrawn)
{
    auto rec = std::make_shared<RefusingTexts>();
    PrnInit(rec, QString(), 0, 0, 1, vbInches);
    Print_Form_DealList_A4Half(0, 0);
    const QString line = QStringLiteral("Error 5 (Invalid procedure call or argument) in procedure "
                                        "Print_Form_DealList_A4Half_Sub of Module modPrintForm");
    // One report for each of the 44 texts of both copies. They name the procedure that draws a
    // single copy, not the one called here.
    EXPECT_EQ(presenter().texts(), QStringList(QList<QString>(2 * 44, line)));
    EXPECT_EQ(rulesOf(*rec).size(), 97);
}

// ---- every form -----------------------------------------------------------------------

TEST(BlankForms, NoLabelTouchesAnotherOrARule)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"tax invoice", [] { Print_Form_TaxBill(0, 0, kTaxBillTaxInvoice, kTaxBillBothCopies); }},
        {"invoice", [] { Print_Form_TaxBill(0, 0, kTaxBillInvoice, kTaxBillBothCopies); }},
        {"full A4", [] { Print_Form_DealList_A4All(0, 0); }},
        {"half A4", [] { Print_Form_DealList_A4Half(0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The printer (bold, full widths at 600 dpi) and the preview's page
        // picture (halved widths at 96 dpi: its rules are the wider).
        for (auto rec : {std::make_shared<RecordingTarget>(true, 600), std::make_shared<RecordingTarget>(false, 96)}) {
            SCOPED_TRACE(rec->isPrinter() ? "printer" : "preview");
            PrnInit(rec, QString(), 0, 0, 1, vbInches);
            c.draw();
            // Both targets are needed because neither covers the other: the printer has bold
            // letters, while the preview's 2 dots at 96 dpi make a stroke of 0.021 inch against
            // 0.008 for the printer's 5 dots at 600 dpi.
            const QStringList found = collisions(*rec);
            EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
        }
    }
}
