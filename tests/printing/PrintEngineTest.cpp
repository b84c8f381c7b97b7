// The print engine through a recording target: positions, wrapping, the
// preview's rules, the printer list and the trapped errors; the check of a
// printer pass against the paper, and texts kept inside their cells.
#include "PdfText.h"
#include "PrinterStandIn.h"
#include "ScriptedPresenter.h"
#include "core/AppError.h"
#include "core/text/CKoreanString.h"
#include "printing/modVBPrint.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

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

TEST(PrinterList, AJobOfThePdfDeviceSaysWhereItsFileWent)
{
    testsupport::PrinterStandIn list({QStringLiteral("Laser"), printers::PdfDeviceName()}, QStringLiteral("Laser"));
    PassRecorder recorder;
    for (const QString& device : {printers::PdfDeviceName(), QStringLiteral("Laser")}) {
        SCOPED_TRACE(device.toStdString());
        presenter().reset();
        PrnInit(nullptr, device, 0, 0, 1, vbInches);
        PrintText(6, 15, QStringLiteral("x"));
        ASSERT_TRUE(PrnEndDoc());
        PrnClose();
        const QString file = recorder.passes().last().outputFile;
        EXPECT_EQ(presenter().texts(), device == printers::PdfDeviceName()
                                           ? QStringList{QStringLiteral("인쇄한 내용을 PDF 파일로 저장했습니다.\r\n\r\n") + file}
                                           : QStringList{});
    }
    // A preview pass writes no file and says nothing.
    presenter().reset();
    PrnInit(std::make_shared<RecordingTarget>(false), printers::PdfDeviceName(), 0, 0, 1, vbInches);
    PrintText(6, 15, QStringLiteral("x"));
    EXPECT_FALSE(PrnEndDoc());
    PrnClose();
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

// ---- what a printer pass puts off the paper -------------------------------------------

namespace {

DrawOp textOp(const QString& text, double x, double y, double size = 10)
{
    DrawOp op;
    op.kind = OpKind::Text;
    op.text = text;
    op.fontName = QStringLiteral("굴림체");
    op.fontSize = size;
    op.ptX1 = x;
    op.ptY1 = y;
    op.ptX2 = x + 5 * size / 10 * text.size();   // ASCII: half the size wide
    op.ptY2 = y + size;
    return op;
}

DrawOp shapeOp(OpKind kind, double x1, double y1, double x2, double y2)
{
    DrawOp op;
    op.kind = kind;
    op.ptX1 = x1;
    op.ptY1 = y1;
    op.ptX2 = x2;
    op.ptY2 = y2;
    return op;
}

const QRectF kA4(0, 0, 595.28, 841.89);

} // namespace

TEST(PrinterJobCheck, OverflowIsMeasuredPerEdgeWhereSomethingIsDrawn)
{
    struct Case {
        const char* name;
        DrawOp op;
        Overflow expected;
    };
    const Case cases[] = {
        {"a text inside", textOp(QStringLiteral("12345"), 100, 100), {}},
        {"a text past the right edge", textOp(QStringLiteral("1234567890"), 560.28, 100), {0, 0, 15, 0}},
        // Blanks put nothing on the paper: a padded number reaches as far as its digits.
        {"padding left of the paper", textOp(QStringLiteral("      1,000"), -20, 100), {0, 0, 0, 0}},
        {"blanks past the right edge", textOp(QStringLiteral("ab        "), 580, 100), {0, 0, 0, 0}},
        {"a text above the top", textOp(QStringLiteral("x"), 100, -8), {0, 8, 0, 0}},
        {"half a point is no loss", textOp(QStringLiteral("x"), -0.4, 100), {}},
        {"a rule below the bottom", shapeOp(OpKind::Line, 10, 850, 300, 850), {0, 0, 0, 8.11}},
        {"a box left of the paper", shapeOp(OpKind::Box, -12, 10, 100, 50), {12, 0, 0, 0}},
        {"a picture past two edges", shapeOp(OpKind::Picture, 580, 830, 600, 850), {0, 0, 4.72, 8.11}},
        {"a page break draws nothing", shapeOp(OpKind::NewPage, -50, -50, 900, 900), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Overflow o = DrawingOverflow({c.op}, kA4);
        EXPECT_NEAR(o.left, c.expected.left, 0.01);
        EXPECT_NEAR(o.top, c.expected.top, 0.01);
        EXPECT_NEAR(o.right, c.expected.right, 0.01);
        EXPECT_NEAR(o.bottom, c.expected.bottom, 0.01);
    }
    // The largest overrun of each edge over all calls.
    const Overflow both = DrawingOverflow({textOp(QStringLiteral("1234567890"), 560.28, 100),
                                            textOp(QStringLiteral("1234567890"), 580.28, 200)},
                                           kA4);
    EXPECT_NEAR(both.right, 35, 0.01);
}

TEST(PrinterJobCheck, TheQuestionNamesThePaperTheMarginAndHowFar)
{
    // 37 points are 1.305 cm: 1.4 cm, rounded up to the millimetre.
    Overflow o;
    o.right = 37;
    o.top = 11;
    EXPECT_EQ(OverflowQuestion({QStringLiteral("거래명세표(A4 반장)"), QStringLiteral("거래명세표"), 3, -1}, o),
              QStringLiteral("거래명세표(A4 반장)의 인쇄할 내용이 용지를 벗어납니다.\r\n"
                             "벗어난 부분은 인쇄되지 않습니다.\r\n\r\n"
                             " - 오른쪽으로 1.4cm : 왼쪽여백(현재 3cm)을 1.4cm 이상 줄이세요.\r\n"
                             " - 위쪽으로 0.4cm : 위쪽여백(현재 -1cm)을 0.4cm 이상 늘리세요.\r\n\r\n"
                             "여백은 [거래명세표 여백설정]에서 바꿀 수 있습니다.\r\n"
                             "그대로 인쇄하시겠습니까?"));
    Overflow low;
    low.left = 1;
    low.bottom = 72 / 2.54 * 2;   // exactly 2 cm
    EXPECT_EQ(OverflowQuestion({}, low), QStringLiteral("인쇄할 내용이 용지를 벗어납니다.\r\n"
                                                          "벗어난 부분은 인쇄되지 않습니다.\r\n\r\n"
                                                          " - 왼쪽으로 0.1cm\r\n"
                                                          " - 아래쪽으로 2cm\r\n\r\n"
                                                          "그대로 인쇄하시겠습니까?"));
}

TEST(PrintEnginePdf, AJobThatWouldPutDataOffThePaperAsksFirstAndNoSendsNothing)
{
    testsupport::PrinterStandIn list;
    PassRecorder recorder;
    // 3 cm to the right: a text at 7.5 inches ends past the paper's 8.27.
    auto draw = [] {
        PrnDescribeJob({QStringLiteral("거래명세표(A4 전체)"), QStringLiteral("거래명세표"), 3, 0});
        PrnInit(nullptr, QString(), 3 / 2.54, 0, 1, vbInches);
        PrintText(6, 15, QStringLiteral("안쪽"));
        PrintText(6, 100, QStringLiteral("         300"));
    };
    draw();
    presenter().answer({msg::vbNo});
    EXPECT_FALSE(PrnEndDoc());
    EXPECT_TRUE(PrnCancelled());
    PrnClose();
    ASSERT_EQ(presenter().boxes().size(), 1);
    const testsupport::Shown q = presenter().boxes()[0];
    EXPECT_TRUE(q.text.startsWith(QStringLiteral("거래명세표(A4 전체)의 인쇄할 내용이 용지를 벗어납니다.")));
    EXPECT_TRUE(q.text.contains(QStringLiteral("왼쪽여백(현재 3cm)")));
    EXPECT_EQ(msg::defaultButtonOf(q.style), msg::vbDefaultButton2) << "No is the default";
    EXPECT_FALSE(QFile::exists(recorder.passes().last().outputFile)) << "nothing sent";

    // Yes prints it as drawn; what lies inside the paper needs no question.
    presenter().reset();
    draw();
    presenter().answer({msg::vbYes});
    EXPECT_TRUE(PrnEndDoc());
    EXPECT_FALSE(PrnCancelled());
    PrnClose();
    ASSERT_EQ(presenter().boxes().size(), 2);
    EXPECT_EQ(presenter().boxes()[1].text, list.pdfSaved().value(0));
    EXPECT_NE(testsupport::ReadPdfText(list.lastFile()).find(QStringLiteral("안쪽")), nullptr);

    presenter().reset();
    PrnInit(nullptr, QString(), 0, 0, 1, vbInches);
    PrintText(6, 100, QStringLiteral("         300"));
    EXPECT_TRUE(PrnEndDoc());
    PrnClose();
    EXPECT_EQ(presenter().texts(), list.pdfSaved());
    EXPECT_NE(testsupport::ReadPdfText(list.lastFile()).find(QStringLiteral("         300")), nullptr);
}

namespace {

// A printer whose border of 5 mm it cannot print on (a PDF file here).
class BorderedPrinter : public testsupport::PrinterStandIn {
public:
    BorderedPrinter() : PrinterStandIn({QStringLiteral("Laser")}) {}
    std::unique_ptr<QPrinter> makePrinter(const QString& deviceName) const override
    {
        auto p = PrinterStandIn::makePrinter(deviceName);
        QPageLayout layout = p->pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        layout.setMinimumMargins(QMarginsF(5, 5, 5, 5));
        layout.setMargins(QMarginsF(5, 5, 5, 5));
        p->setPageLayout(layout);
        return p;
    }
};

} // namespace

TEST(PrintEnginePdf, ARealPrinterCountsItsUnprintableBorderAndDrawsFromThePaperCorner)
{
    BorderedPrinter laser;
    // 3 mm from the paper's left edge: on the paper, but in the border.
    PrnInit(nullptr, QString(), 0, 0, 1, vbCentimeters);
    PrintText_abs(0.3, 2, QStringLiteral("가장자리"));
    PrintText_abs(2, 3, QStringLiteral("안쪽"));
    presenter().answer({msg::vbYes});
    EXPECT_TRUE(PrnEndDoc());
    PrnClose();
    ASSERT_EQ(presenter().boxes().size(), 1);
    EXPECT_TRUE(presenter().boxes()[0].text.contains(QStringLiteral(" - 왼쪽으로 0.2cm")));
    // Positions count from the paper's corner, not from the printable area's.
    const testsupport::PdfText pdf = testsupport::ReadPdfText(laser.lastFile());
    const auto* inside = pdf.find(QStringLiteral("안쪽"));
    ASSERT_NE(inside, nullptr);
    EXPECT_NEAR(inside->xMin, 2 / 2.54 * 72, 0.5);
    EXPECT_NEAR(inside->yMin, 3 / 2.54 * 72, 0.5);
}

// ---- texts kept inside their cells --------------------------------------------------------

TEST(PrintEngine, ATextThatFitsItsCellPrintsAsItsLayoutPlacesIt)
{
    // The tax invoice's supplier name: pieces of 18 bytes from column 23 in its cell.
    auto rec = openPass();
    PrnSetFont(10, 0);
    const CellEdges cell{22.5, 6.255, 44.06, 8.25};
    PrintTextInCell(QStringLiteral("벨란상사"), 18, 6.6, 23, cell);                     // one piece at row + 0.2
    PrintTextInCell(QStringLiteral("가나다라마바사아자차카타파하거"), 18, 6.6, 23, cell);   // 30 bytes: two pieces
    PrintTextInCell(QStringLiteral("123-45-67890"), 0, 4.5, 31, {22.5, 4.125, 59.06, 6.255}, 14, true);
    const QList<DrawOp> t = rec->texts();
    ASSERT_EQ(t.size(), 4);
    EXPECT_NEAR(t[0].y1 * 6, 6.8, kTol);
    EXPECT_NEAR(t[0].x1 * 15, 23, kTol);
    EXPECT_EQ(t[1].text, QStringLiteral("가나다라마바사아자"));
    EXPECT_NEAR(t[1].y1 * 6, 6.3, kTol);
    EXPECT_NEAR(t[2].y1 * 6, 7.3, kTol);
    EXPECT_EQ(t[3].fontSize, 14);
    EXPECT_NEAR(t[3].y1 * 6, 4.5, kTol);
    for (const DrawOp& op : t) EXPECT_EQ(op.fontSize, op.text == QStringLiteral("123-45-67890") ? 14 : 10);
}

TEST(PrintEngine, ALongTextIsFittedIntoItsCellAndTheLayoutsSizeComesBack)
{
    struct Case {
        const char* name;
        QString text;
        int bytes;
        double minOneLine;
        bool complete;      // all of it printed
        int lines;          // 0: any
    };
    const QString name100 = QString(50, QChar(0xAC00));   // 50 × "가": 100 bytes
    const Case cases[] = {
        {"a name of 100 bytes in a name cell", name100, 25, 0, true, 0},
        {"a number shrinks on one line", QStringLiteral("123-45-67890-1234567890"), 0, kMinFitSize, true, 1},
        {"an address of two lines", QStringLiteral("서울특별시 강남구 테헤란로 123 벨란빌딩\r\n101동 1001호"), 0, 0, true, 0},
        {"more than the cell holds at the smallest size", QString(200, QChar(0xAC01)), 25, 0, false, 0},
    };
    const CellEdges cell{62.01, 9.45, 89.17, 11.34};   // the buyer's name cell of the full statement
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = openPass(true);
        PrnSetFont(10, 0);
        PrintTextInCell(c.text, c.bytes, 9.8, 65.5, cell, 0, false, c.minOneLine);
        EXPECT_EQ(PrnTarget()->FontSize(), 10) << "the layout's size again";
        QString printed;
        double size = 0;
        for (const DrawOp& op : rec->texts()) {
            printed += op.text;
            size = op.fontSize;
            EXPECT_GE(op.x1 * 15, 65.5 - kTol);
            EXPECT_LE(op.x2 * 15, cell.right + kTol) << op.text.toStdString();
            EXPECT_GE(op.y1 * 6, cell.top - kTol);
            EXPECT_LE(op.y2 * 6, cell.bottom + kTol);
        }
        EXPECT_LT(size, 10);
        EXPECT_GE(size, kMinFitSize);
        // Line breaks and the blanks at them do not print.
        QString all = c.text;
        all.remove(QStringLiteral("\r\n")).remove(QLatin1Char(' '));
        printed.remove(QLatin1Char(' '));
        if (c.complete) {
            EXPECT_EQ(printed, all);
        } else {
            // What the cell cannot hold is left off, and the cut shows.
            ASSERT_TRUE(printed.endsWith(kCutMark)) << printed.toStdString();
            printed.chop(1);
            EXPECT_TRUE(all.startsWith(printed) && !printed.isEmpty());
        }
        if (c.lines) EXPECT_EQ(rec->texts().size(), c.lines);
    }
}

TEST(PrintEngine, AFittedAbsoluteTextKeepsItsAlignment)
{
    // Right-aligned at 6.5 cm in a box from 0.3: smaller, then two lines, each ending at 6.5.
    auto rec = openPass(false, vbCentimeters, 1.5, 1);
    PrintTextInCell_abs(QString(40, QChar(0xB098)), 0, 6.5, 1.9, {0.3, 1.65, 6.5, 2.4}, 11, true, 2);
    const QList<DrawOp> t = rec->texts();
    ASSERT_EQ(t.size(), 2);
    for (const DrawOp& op : t) {
        EXPECT_NEAR(op.x2 - 1.5, 6.5, 1e-4);
        EXPECT_GE(op.y1 - 1, 1.65 - kTol);
        EXPECT_LE(op.y2 - 1, 2.4 + kTol);
        EXPECT_FALSE(op.bold) << "never bold in a preview";
    }
    EXPECT_EQ(t[0].text + t[1].text, QString(40, QChar(0xB098)));
}

TEST(PrintEngine, ALineReachingItsCellsRuleMovesTheLeastWayIn)
{
    // The clearance in rows of an inch pass, and the line heights of 10 and 11 points.
    const double clear = kRuleClearance / 12, h11 = 11.0 / 12;
    struct Case {
        const char* name;
        std::function<void()> print;
        QStringList texts;
        QList<double> rows;   // of each text's top
        double col;
        double size;
    } cases[] = {
        // The invoice's footer total on blank paper: its row 28 lies over its cell's top rule (28.125).
        {"a figure below its cell's top", [] { PrintFigureInCell(QStringLiteral("￦14,850"), 15, 28, 6, {9.38, 28.125, 25.31, 29.985}, 11, true); },
         {QStringLiteral("       ￦14,850")}, {28.125 + clear}, 6, 11},
        // The stationery's receipt word of the lower copy over the frame the form draws 34.878 rows lower.
        {"a text above its cell's bottom", [] { PrintTextInCell(QStringLiteral("영수"), 0, 64, 101, CellEdges{98.25, 27.045, 106.59, 29.985}.down(34.878), 11, true); },
         {QStringLiteral("영수")}, {29.985 + 34.878 - clear - h11}, 101, 11},
        // Two pieces move together.
        {"two pieces below their cell's top", [] { PrintTextInCell(QStringLiteral("가나다라마바사아자차카타파하거"), 18, 6.4, 23, {22.5, 6.255, 44.06, 8.25}, 10); },
         {QStringLiteral("가나다라마바사아자"), QStringLiteral("차카타파하거")}, {6.255 + clear, 6.255 + clear + 1}, 23, 10},
        // Inside as placed: where its layout puts it.
        {"a figure inside its cell", [] { PrintFigureInCell(QStringLiteral("1,200"), 13, 17.7, 62, {61.88, 17.145, 76.88, 19.125}, 10); },
         {QStringLiteral("        1,200")}, {17.7}, 62, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = openPass(true);
        PrnSetFont(10, 0);
        c.print();
        const QList<DrawOp> t = rec->texts();
        ASSERT_EQ(t.size(), c.texts.size());
        for (int i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].text, c.texts[i]);
            EXPECT_NEAR(t[i].y1 * 6, c.rows[i], kTol);
            EXPECT_NEAR(t[i].x1 * 15, c.col, kTol);
            EXPECT_EQ(t[i].fontSize, c.size);
        }
    }
    // The same in centimetres: an amount whose line reaches its row's bottom rule.
    auto rec = openPass(false, vbCentimeters);
    PrintFigureInCell_abs(QStringLiteral("1,200"), 17.9, 8.3, {15.554, 7.8, 18, 8.6}, 10);
    const QList<DrawOp> t = rec->texts();
    ASSERT_EQ(t.size(), 1);
    EXPECT_NEAR(t[0].y2, 8.6 - kRuleClearance * 2.54 / 72, kTol);
    EXPECT_NEAR(t[0].x2, 17.9, kTol);
    EXPECT_EQ(t[0].fontSize, 10);
}

// ---- figures kept whole inside their cells ---------------------------------------------------

TEST(PrintEngine, AFigureIsNeverCutButFittedInsideItsCell)
{
    struct Case {
        const char* name;
        QString text;
        int bytes;              // the layout's byte width from its column
        double row, col;
        CellEdges cell;
        int size;
        bool asPlaced;          // printed right-aligned in its bytes, as LPad pads it
        int lines;
    };
    // The full statement's VAT total (14 bytes from column 31 at 11 points, its cell from 33.07),
    // the invoice's quantity (9 bytes from column 52, its cell from 52.5, two lines high) and
    // the half statement's quantity (10 bytes from column 62, a band one line high).
    const CellEdges vatTotal{33.07, 63.31, 49.61, 65.43}, invoiceQty{52.5, 17.145, 61.88, 19.125},
        halfQty{60.94, 14.933, 73.13, 15.929};
    const Case cases[] = {
        {"a total that fits", QStringLiteral("￦123,456"), 14, 64, 31, vatTotal, 11, true, 1},
        {"a total of its bytes that would start left of its cell", QStringLiteral("￦123,456,789"), 14, 64, 31, vatTotal, 11, false, 1},
        {"a total longer than its bytes, larger in two lines", QStringLiteral("￦1,234,567,890,123"), 14, 64, 31, vatTotal, 11, false, 2},
        {"a seven-digit quantity", QStringLiteral("1,234,567"), 9, 17.7, 52, invoiceQty, 10, false, 1},
        {"fifteen digits and three decimals in lines", QStringLiteral("-123,456,789,012,345.123"), 9, 17.7, 52, invoiceQty, 10, false, 3},
        // Two lines of the smallest size would reach its rules.
        {"the same in a band one line high", QStringLiteral("-123,456,789,012,345.123"), 10, 15.0, 62, halfQty, 10, false, 1},
        {"a longer piece than the width", QStringLiteral("-123456789012345.123"), 10, 15.0, 62, halfQty, 10, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = openPass(true);
        PrnSetFont(c.size, 0);
        PrintFigureInCell(c.text, c.bytes, c.row, c.col, c.cell, c.size, true);
        EXPECT_EQ(PrnTarget()->FontSize(), c.size) << "the layout's size again";
        const QList<DrawOp> t = rec->texts();
        ASSERT_EQ(t.size(), c.lines);
        if (c.asPlaced) {
            EXPECT_EQ(t[0].text, LPad(c.text, c.bytes));
            EXPECT_NEAR(t[0].x1 * 15, c.col, kTol);
            EXPECT_NEAR(t[0].y1 * 6, c.row, kTol);
            continue;
        }
        // Whole, right-aligned at the field's end (or the cell's inner edge), clear of the cell's rules, smaller where it must be.
        QString printed;
        const double clear = kRuleClearance / 72;   // inches
        const double end = std::min(c.col + PrnTextWidth(QString(c.bytes, QLatin1Char(' '))) * 15, c.cell.right - clear * 15);
        for (const DrawOp& op : t) {
            printed += op.text;
            EXPECT_NEAR(op.x2 * 15, end, 1e-3);
            EXPECT_GE(op.x1 * 15, c.cell.left + clear * 15 - kTol);
            EXPECT_GE(op.y1 * 6, c.cell.top + clear * 6 - kTol);
            EXPECT_LE(op.y2 * 6, c.cell.bottom - clear * 6 + kTol);
            EXPECT_TRUE(op.bold);
            EXPECT_LE(op.fontSize, c.size);
        }
        EXPECT_EQ(printed, c.text);
        for (int i = 0; i + 1 < t.size(); ++i) EXPECT_TRUE(t[i].text.endsWith(QLatin1Char(','))) << "broken after a separator";
    }
}

TEST(PrintEngine, AnAbsoluteFigureKeepsItsAlignmentAndItsSign)
{
    // The estimate's amount column at 15 digits: right-aligned 0.1 cm before the table's edge, between the column's rules.
    auto rec = openPass(false, vbCentimeters, 1.5, 1);
    PrintFigureInCell_abs(QStringLiteral("-123,456,789,012,345"), 17.9, 8.0, {15.554, 7.8, 18, 8.6}, 10);
    PrintFigureInCell_abs(QStringLiteral("1,200"), 17.9, 8.8, {15.554, 8.6, 18, 9.4}, 10);
    const QList<DrawOp> t = rec->texts();
    ASSERT_GE(t.size(), 2);
    // Whole in its lines, each ending at 17.9, inside the column and the line, clear of their rules.
    const double clear = kRuleClearance * 2.54 / 72;   // cm
    QString figure;
    for (int i = 0; i + 1 < t.size(); ++i) {
        figure += t[i].text;
        EXPECT_NEAR(t[i].x2 - 1.5, 17.9, 1e-4);
        EXPECT_GE(t[i].x1 - 1.5, 15.554 + clear - kTol);
        EXPECT_GE(t[i].y1 - 1, 7.8 + clear - kTol);
        EXPECT_LE(t[i].y2 - 1, 8.6 - clear + kTol);
    }
    EXPECT_EQ(figure, QStringLiteral("-123,456,789,012,345"));
    // One that fits prints where its layout puts it.
    EXPECT_EQ(t.last().fontSize, 10);
    EXPECT_NEAR(t.last().y1 - 1, 8.8, kTol);
    EXPECT_NEAR(t.last().x2 - 1.5, 17.9, 1e-4);
}
