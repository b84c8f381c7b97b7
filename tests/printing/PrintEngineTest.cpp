// The print engine through a recording target: positions, wrapping, the
// preview's rules, the printer list and the trapped errors.
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "core/AppError.h"
#include "printing/modVBPrint.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace printing;
using testsupport::presenter;

namespace {

constexpr double kTol = 1e-6;

// A pass on a recording surface (a preview unless printer is set).
std::shared_ptr<RecordingTarget> openPass(bool printer = false, int unit = vbInches, double offX = 0, double offY = 0)
{
    auto rec = std::make_shared<RecordingTarget>(printer);
    PrnInit(rec, QString(), offX, offY, 1, unit);
    return rec;
}

QStringList textsOf(const RecordingTarget& rec)
{
    QStringList out;
    for (const DrawOp& op : rec.texts()) out << op.text;
    return out;
}

// 16 ASCII characters of the 9-point "굴림체" are exactly one inch wide.
const QString kOneInch = QStringLiteral("ABCDEFGHIJKLMNOP");

} // namespace

TEST(PrintEngine, InitSetsTheDefaultsOfAPass)
{
    auto rec = openPass(false, vbCentimeters, 1.5, 2);
    EXPECT_EQ(rec->ScaleMode(), vbCentimeters);
    EXPECT_EQ(rec->FontName(), QStringLiteral("굴림체"));
    EXPECT_EQ(rec->FontSize(), 9);
    EXPECT_FALSE(rec->FontBold());
    EXPECT_TRUE(rec->FontTransparent());
    EXPECT_EQ(PrnPageNo(), 1);
    EXPECT_DOUBLE_EQ(PrnOffsetX(), 1.5);
    EXPECT_DOUBLE_EQ(PrnTextWidth(QString()), 0);
    EXPECT_DOUBLE_EQ(PrnTextHeight(QString()), 0);
    EXPECT_NEAR(PrnTextWidth(kOneInch), 2.54, 1e-5);
    EXPECT_NEAR(PrnTextHeight(QStringLiteral("가")), 9 / 72.0 * 2.54, 1e-6);
}

TEST(PrintEngine, PrintTextAlignsWithTheFactorOf14_284)
{
    struct Case {
        int align;
        double expectCol;   // the left edge, in columns
    };
    const double w = 1.0;   // the text is one inch wide
    const Case cases[] = {
        {0, 5},
        {1, 5 + (80 - 5 - w * 14.284) / 2},
        {2, 80 - w * 14.284},   // 65.716
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        auto rec = openPass(false, vbInches, 0.5, 0.25);
        PrintText(6, 5, kOneInch, 0, false, c.align, 80);
        ASSERT_EQ(rec->texts().size(), 1);
        EXPECT_NEAR(rec->texts()[0].x1, c.expectCol / 15 + 0.5, kTol);
        EXPECT_NEAR(rec->texts()[0].y1, 1 + 0.25, kTol);
    }
}

TEST(PrintEngine, TextsEndTheirLineAndZeroKeepsThePosition)
{
    auto rec = openPass(false, vbInches, 0.5, 0.25);
    PrintText(6, 30, QStringLiteral("first"));
    PrintText(0, 0, QStringLiteral("next line, left edge"));
    PrintText(0, 45, QStringLiteral("column only"));
    PrintText(12, 15, QStringLiteral("any other alignment"), 0, false, 3, 80);
    const QList<DrawOp> t = rec->texts();
    ASSERT_EQ(t.size(), 4);
    const double line = 9 / 72.0;
    EXPECT_NEAR(t[1].x1, 0, kTol);   // the left edge, without the offset
    EXPECT_NEAR(t[1].y1, t[0].y1 + line, kTol);
    EXPECT_NEAR(t[2].x1, 45 / 15.0 + 0.5, kTol);
    EXPECT_NEAR(t[2].y1, t[1].y1 + line, kTol);   // the row left by the previous text
    EXPECT_NEAR(t[3].x1, 0, kTol);                // alignment 3 prints where the last line ended
    EXPECT_NEAR(t[3].y1, t[2].y1 + line, kTol);
}

TEST(PrintEngine, SetFontChangesBoldOnlyForZeroAndOne)
{
    auto rec = openPass(true);
    PrnSetFont(12, 1);
    EXPECT_TRUE(rec->FontBold());
    PrnSetFont(10, 2);
    EXPECT_EQ(rec->FontSize(), 10);
    EXPECT_TRUE(rec->FontBold());
    PrnSetFont(10, 0);
    EXPECT_FALSE(rec->FontBold());
}

TEST(PrintEngine, CellTextWrapsByCp949Bytes)
{
    struct Case {
        QString text;
        QStringList pieces;
        QList<double> rows;
    };
    const Case cases[] = {
        {QStringLiteral("0123456789"), {QStringLiteral("0123456789")}, {10.2}},
        {QStringLiteral("0123456789abcdefghijKLMNO"), {QStringLiteral("0123456789"), QStringLiteral("abcdefghij")},
         {9.7, 10.7}},
        // Bytes 10 and 11 are one syllable: it begins the second piece.
        {QStringLiteral("012345678가나"), {QStringLiteral("012345678"), QStringLiteral("가나")}, {9.7, 10.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto rec = openPass(false, vbInches, 0, 0.5);
        PrintCellText(c.text, 10, 10, 30);
        EXPECT_EQ(textsOf(*rec), c.pieces);
        for (int i = 0; i < c.rows.size() && i < rec->texts().size(); ++i) {
            EXPECT_NEAR(rec->texts()[i].y1, c.rows[i] / 6 + 0.5, kTol);
            EXPECT_NEAR(rec->texts()[i].x1, 2.0, kTol);
            EXPECT_FALSE(rec->texts()[i].bold);
        }
    }
}

TEST(PrintEngine, TextLinesAreOnePointOneLinesApartUpToTheMaximum)
{
    auto rec = openPass();
    PrintTextLines(QStringLiteral("하나\r\n둘\r\n셋"), 10, 15, 2);
    EXPECT_EQ(textsOf(*rec), (QStringList{QStringLiteral("하나"), QStringLiteral("둘")}));
    const double h = 9 / 72.0;   // "가" in inches
    EXPECT_NEAR(rec->texts()[1].y1 - rec->texts()[0].y1, 6.6 * h / 6, 1e-6);

    auto all = openPass();
    PrintTextLines(QStringLiteral("하나\r\n둘\r\n셋"), 10, 15, 0);
    EXPECT_EQ(all->texts().size(), 3);
}

TEST(PrintEngine, TextBlockWrapsCountsBlankLinesAndStopsAtTheMaximum)
{
    const double p = double(float(1.1 * 9 / 72.0 * 2.54));   // the pitch in cm, single precision
    {
        auto rec = openPass(false, vbCentimeters, 1, 2);
        double end = 0;
        PrintTextBlock_abs(3, 4, QStringLiteral("첫째\r\n\r\n셋째"), 0, 0, 0, 0, false, end, false);
        ASSERT_EQ(textsOf(*rec), (QStringList{QStringLiteral("첫째"), QStringLiteral("셋째")}));
        EXPECT_NEAR(rec->texts()[0].y1, 6, 1e-6);
        EXPECT_NEAR(rec->texts()[1].y1, 6 + 2 * p, 1e-6);   // the empty line keeps its place
        EXPECT_NEAR(rec->texts()[1].x1, 4, 1e-6);
        EXPECT_NEAR(end, 6 * (6 + 2 * p + 9 / 72.0 * 2.54), 1e-5);
    }
    {
        // Wrapped at 6 bytes: blanks cut from a piece's end begin the next one.
        auto rec = openPass(false, vbCentimeters);
        double end = 0;
        PrintTextBlock_abs(0, 0, QStringLiteral("abcde fghijk\r\nxyz"), 6, 6, 0, 0, false, end, false);
        EXPECT_EQ(textsOf(*rec), (QStringList{QStringLiteral("abcde"), QStringLiteral(" fghij"), QStringLiteral("k"),
                                             QStringLiteral("xyz")}));
    }
    {
        // The sixth line ends the block in the middle of a part.
        auto rec = openPass(false, vbCentimeters);
        double end = 0;
        PrintTextBlock_abs(0, 0, QStringLiteral("1\r\n2\r\n\r\n4\r\n5678901234ABCDE"), 6, 5, 0, 0, false, end, false);
        EXPECT_EQ(textsOf(*rec), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                                             QStringLiteral("56789"), QStringLiteral("01234")}));
    }
    {
        // Centred: three parts at y − p, y and y + p.
        auto rec = openPass(false, vbCentimeters);
        double end = 0;
        PrintTextBlock_abs(2, 5, QStringLiteral("a\r\nb\r\nc"), 0, 0, 0, 0, false, end, true);
        ASSERT_EQ(rec->texts().size(), 3);
        EXPECT_NEAR(rec->texts()[0].y1, 5 - p, 1e-6);
        EXPECT_NEAR(rec->texts()[1].y1, 5, 1e-6);
        EXPECT_NEAR(rec->texts()[2].y1, 5 + p, 1e-6);
    }
    {
        // A limit too small for a syllable makes no progress: the block ends.
        auto rec = openPass(false, vbCentimeters);
        double end = 0;
        PrintTextBlock_abs(0, 0, QStringLiteral("가나다"), 0, 1, 0, 0, false, end, false);
        EXPECT_TRUE(rec->texts().isEmpty());
    }
}

TEST(PrintEngine, CellTextAbsFitsTheBytesToTheCellWidth)
{
    auto rec = openPass(true, vbCentimeters);
    // 10 bytes of 9 pt are 45 pt wide; a cell of 36 pt holds 8 bytes.
    PrintCellText_abs(QStringLiteral("가나다라마"), 99, 5, 2, true, 0, 36 / 72.0 * 2.54);
    EXPECT_EQ(textsOf(*rec), (QStringList{QStringLiteral("가나다라"), QStringLiteral("마")}));
    EXPECT_NEAR(rec->texts()[0].y1, 4.8, 1e-9);
    EXPECT_NEAR(rec->texts()[1].y1, 5.2, 1e-9);
    EXPECT_TRUE(rec->texts()[0].bold);
    EXPECT_EQ(rec->texts()[0].color, 0);
}

TEST(PrintEngine, UnitsInchAndCentimetreReachTheSamePoints)
{
    for (int unit : {vbInches, vbCentimeters}) {
        SCOPED_TRACE(unit);
        const double k = unit == vbInches ? 1.0 : 2.54;
        auto rec = openPass(false, unit, 0.5 * k, 0.25 * k);
        PrintText_abs(1 * k, 0.5 * k, QStringLiteral("abs"), 255, 12, false, QStringLiteral("돋움체"), 0);
        PrintText_raw(1 * k, 0.5 * k, QStringLiteral("raw"), 0, 0, false);
        PrintText(6, 15, QStringLiteral("row"));
        const QList<DrawOp> t = rec->texts();
        ASSERT_EQ(t.size(), 3);
        EXPECT_NEAR(t[0].ptX1, 108, 1e-6);
        EXPECT_NEAR(t[0].ptY1, 54, 1e-6);
        EXPECT_EQ(t[0].color, 255);
        EXPECT_EQ(t[0].fontSize, 12);
        EXPECT_EQ(t[0].fontName, QStringLiteral("돋움체"));
        EXPECT_NEAR(t[1].ptX1, 72, 1e-6);   // raw: no offsets
        EXPECT_NEAR(t[1].ptY1, 36, 1e-6);
        // Rows and columns are sixths and fifteenths of the unit.
        EXPECT_NEAR(t[2].ptX1, (1 + 0.5 * k) * (unit == vbInches ? 72 : 72 / 2.54), 1e-6);
    }
}

TEST(PrintEngine, AbsAlignmentUsesTheTextWidth)
{
    auto rec = openPass(false, vbCentimeters);
    PrintText_abs(10, 1, kOneInch, 0, 0, false, QString(), 1);
    PrintText_abs(10, 2, kOneInch, 0, 0, false, QString(), 2);
    PrintText_abs(10, 3, kOneInch, 0, 0, false, QString(), 7);
    EXPECT_NEAR(rec->texts()[0].x1, 10 - 1.27, 1e-5);
    EXPECT_NEAR(rec->texts()[1].x2, 10, 1e-5);
    EXPECT_NEAR(rec->texts()[2].x1, 10, 1e-5);
}

TEST(PrintEngine, PreviewShowsPageOneOnlyNeverBoldWithHalvedLines)
{
    const QImage pic(10, 10, QImage::Format_RGB32);
    auto rec = openPass(false, vbCentimeters);
    PrintText_abs(1, 1, QStringLiteral("굵게"), 0, 0, true);
    PrintLine_abs(1, 1, 5, -1, 3);
    PrnNewPage();
    EXPECT_EQ(PrnPageNo(), 2);
    PrintText(1, 1, QStringLiteral("2쪽"));
    PrintText_abs(1, 1, QStringLiteral("2쪽"));
    PrintText_raw(1, 1, QStringLiteral("2쪽"));
    PrintCellText_abs(QStringLiteral("2쪽"), 10, 1, 1);
    double end = 0;
    PrintTextBlock_abs(1, 1, QStringLiteral("2쪽"), 0, 0, 0, 0, false, end, false);
    PrintLine_abs(1, 1, 2, 2);
    PrintLine_raw(1, 1, 2, 2);
    PrintPicture_abs(pic, 1, 1, 1, 1);
    PrintPicture(pic, 6, 15, 1, 1);   // pictures in rows and columns still draw
    ASSERT_EQ(rec->texts().size(), 1);
    EXPECT_FALSE(rec->texts()[0].bold);
    ASSERT_EQ(rec->ops(OpKind::Line).size(), 1);
    EXPECT_EQ(rec->ops(OpKind::Line)[0].drawWidth, 2);
    EXPECT_EQ(rec->ops(OpKind::Picture).size(), 1);
    EXPECT_TRUE(rec->ops(OpKind::NewPage).isEmpty());   // a preview surface keeps its one page

    auto printer = openPass(true, vbCentimeters);
    PrintText_abs(1, 1, QStringLiteral("굵게"), 0, 0, true);
    PrintLine_abs(1, 1, 5, -1, 3);
    PrnNewPage();
    PrintText_abs(1, 1, QStringLiteral("2쪽"));
    EXPECT_TRUE(printer->texts()[0].bold);
    EXPECT_EQ(printer->ops(OpKind::Line)[0].drawWidth, 3);
    EXPECT_EQ(printer->texts()[1].page, 2);
}

TEST(PrintEngine, PreviewLineWidthsRoundHalvesToEven)
{
    const int expected[] = {1, 1, 1, 2, 2, 2, 3, 4, 4};
    for (int w = 0; w <= 8; ++w) EXPECT_EQ(PreviewLineWidth(w), expected[w]) << w;
}

TEST(PrintEngine, LinesTakeTheirSubstitutesAndShapes)
{
    auto rec = openPass(true, vbCentimeters, 1, 2);
    PrintLine_abs(3, 1, -1, 4, 1, 0, -1, 0, 0);      // vertical
    PrintLine_abs(3, 1, 6, -1, 1, 0, -1, 0, 1);      // horizontal; the flag wins over the fill
    PrintLine_abs(1, 2, 5, 4, 2, 255, 0, 0, 0);      // outline of 4 × 2
    PrintLine_abs(1, 2, 5, 4, 2, 255, 0, 0, 1);      // filled
    PrintLine_raw(1, 2, 5, 4, 1, 0, 0, 1);           // raw outline, dashed
    const QList<DrawOp>& ops = rec->ops();
    ASSERT_EQ(ops.size(), 5);
    EXPECT_EQ(ops[0].kind, OpKind::Line);
    EXPECT_NEAR(ops[0].x1, 4, kTol);
    EXPECT_NEAR(ops[0].x2, 4, kTol);
    EXPECT_NEAR(ops[0].y2, 6, kTol);
    EXPECT_EQ(ops[1].kind, OpKind::Line);
    EXPECT_NEAR(ops[1].y2, 3, kTol);
    EXPECT_EQ(ops[2].kind, OpKind::Box);
    EXPECT_NEAR(ops[2].x2 - ops[2].x1, 4, kTol);
    EXPECT_NEAR(ops[2].y2 - ops[2].y1, 2, kTol);
    EXPECT_EQ(ops[2].color, 255);
    EXPECT_EQ(ops[2].drawWidth, 2);
    EXPECT_EQ(ops[3].kind, OpKind::FilledBox);
    EXPECT_EQ(ops[4].kind, OpKind::Box);
    EXPECT_NEAR(ops[4].x1, 1, kTol);
    EXPECT_EQ(ops[4].drawStyle, vbDash);
}

TEST(PrintEngine, TrappedStepsReportAndGoOn)
{
    auto rec = openPass(true, vbCentimeters);
    PrintLine_abs(1, 1, 2, 2, 1, 0, -1, 9, 0);   // no such line style
    PrintText_abs(1, 1, QStringLiteral("색"), -5);  // no such colour
    EXPECT_EQ(presenter().texts(),
              (QStringList{QStringLiteral("Error 380 (Invalid property value) in procedure PrintLine_abs of Module modVBPrint"),
                           QStringLiteral("Error 380 (Invalid property value) in procedure PrintText_abs of Module modVBPrint")}));
    // Each went on with its next steps.
    EXPECT_EQ(rec->ops(OpKind::Line).size(), 1);
    EXPECT_EQ(textsOf(*rec), QStringList{QStringLiteral("색")});
    // The untrapped operations leave the error to their caller.
    EXPECT_THROW(PrnSetFont(0, 0), AppError);
}

TEST(PrinterList, PassesSwitchAndRestoreTheCurrentPrinter)
{
    testsupport::PrinterStandIn list({QStringLiteral("Laser"), QStringLiteral("Color"), printers::PdfDeviceName()},
                                     QStringLiteral("Laser"));
    PassRecorder recorder;
    struct Case {
        QString name;
        QString printedOn;
    };
    const Case cases[] = {
        {QStringLiteral("Color"), QStringLiteral("Color")},
        {QStringLiteral("color"), QStringLiteral("Laser")},     // letter case counts
        {QStringLiteral("Nowhere"), QStringLiteral("Laser")},   // a missing name keeps the current one
        {QString(), QStringLiteral("Laser")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        PrnInit(nullptr, c.name, 0, 0, 1, vbInches);
        EXPECT_EQ(printers::CurrentPrinterName(), c.printedOn);
        PrintText(6, 15, QStringLiteral("x"));
        EXPECT_TRUE(PrnEndDoc());
        PrnClose();
        EXPECT_EQ(printers::CurrentPrinterName(), QStringLiteral("Laser"));
        EXPECT_EQ(recorder.passes().last().deviceName, c.printedOn);
        EXPECT_TRUE(QFile::exists(recorder.passes().last().outputFile));
    }
    // A preview pass neither remembers nor switches.
    PrnInit(std::make_shared<RecordingTarget>(false), QStringLiteral("Color"), 0, 0, 1, vbInches);
    EXPECT_EQ(printers::CurrentPrinterName(), QStringLiteral("Laser"));
    EXPECT_TRUE(PrnSelectPrinter(QStringLiteral("Color")));
    PrnClose();
    EXPECT_EQ(printers::CurrentPrinterName(), QStringLiteral("Color"));
    EXPECT_TRUE(presenter().texts().isEmpty());
}

TEST(PrinterList, CopiesAreTheJobsCopyCount)
{
    testsupport::PrinterStandIn list;
    PassRecorder recorder;
    for (int copies : {1, 2, 3}) {
        PrnInit(nullptr, QString(), 0, 0, copies, vbInches);
        PrnEndDoc();
        PrnClose();
        EXPECT_EQ(recorder.passes().last().copies, copies);
    }
    ASSERT_EQ(list.files().size(), 3);   // one job each
}

TEST(PrinterList, NoPrinterIsRefusedAndAFailedJobReported)
{
    testsupport::PrinterStandIn none(QStringList{}, QString());
    EXPECT_EQ(printers::PrinterCount(), 0);
    EXPECT_FALSE(PrinterInstalled());
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("시스템에 설치된 프린터를 찾을 수 없습니다.")});
    presenter().reset();
    // A job that cannot open is reported; the drawing calls then do nothing.
    PrnInit(nullptr, QString(), 0, 0, 1, vbInches);
    EXPECT_EQ(presenter().texts(), QStringList{QStringLiteral("Error 482 (Printer error) in procedure PrnInit of Module modVBPrint")});
    PrintText(6, 15, QStringLiteral("x"));
    EXPECT_FALSE(PrnEndDoc());
    PrnClose();

    testsupport::PrinterStandIn one;
    EXPECT_TRUE(PrinterInstalled());
}

TEST(PrintEnginePdf, TextPositionsAreExactOnThePdfDevice)
{
    testsupport::PrinterStandIn list;
    PrnInit(nullptr, QString(), 1.0, 0.5, 1, vbCentimeters);
    PrintText_abs(2.54, 1.27, QStringLiteral("왼쪽 위"), 0, 10, false);
    PrintText_abs(10, 3, QStringLiteral("  12,345"), 0, 10, false, QString(), 2);
    PrintLine_abs(1, 5, 19, -1, 2);
    PrnSetFont(9, 0);
    PrintText(30, 15, QStringLiteral("행과 열"));
    PrnNewPage();
    PrintText_abs(0, 0, QStringLiteral("둘째쪽"), 0, 10, true);
    ASSERT_TRUE(PrnEndDoc());
    PrnClose();

    const testsupport::PdfText pdf = testsupport::ReadPdfText(list.lastFile());
    EXPECT_EQ(pdf.pages, 2);
    const double cm = 72 / 2.54;
    const auto* topLeft = pdf.find(QStringLiteral("왼쪽 위"));
    ASSERT_NE(topLeft, nullptr);
    EXPECT_NEAR(topLeft->xMin, (2.54 + 1.0) * cm, 0.5);
    EXPECT_NEAR(topLeft->yMin, (1.27 + 0.5) * cm, 0.5);
    EXPECT_NEAR(topLeft->xMax - topLeft->xMin, 7 * 5.0, 0.5);   // 7 bytes of 10 pt: 35 pt
    const auto* number = pdf.find(QStringLiteral("  12,345"));
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->xMax, (10 + 1.0) * cm, 0.5);             // right-aligned on its right edge
    const auto* rowCol = pdf.find(QStringLiteral("행과 열"));
    ASSERT_NE(rowCol, nullptr);
    EXPECT_NEAR(rowCol->xMin, (1 + 1.0) * cm, 0.5);
    EXPECT_NEAR(rowCol->yMin, (5 + 0.5) * cm, 0.5);
    const auto* second = pdf.find(QStringLiteral("둘째쪽"), 2);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->xMin, 1.0 * cm, 0.5);
}
