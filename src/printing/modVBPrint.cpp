#include "printing/modVBPrint.h"

#include "core/AppError.h"
#include "core/text/CKoreanString.h"
#include "core/ui/MsgBox.h"
#include "platform/Printers.h"
#include "printing/PrintFonts.h"
#include "printing/modPrnOption.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>
#include <optional>

namespace printing {

namespace {

const QString kModule = QStringLiteral("modVBPrint");

// The pass: one per process.
struct Pass {
    std::shared_ptr<PrintTarget> target;
    bool printer = false;
    int page = 1;
    QString rememberedPrinter;
    double offX = 0, offY = 0;
    std::shared_ptr<PrinterJob> job;   // the printer pass's job
    JobDescription next;               // for the next printer pass
};

Pass& pass()
{
    static Pass p;
    return p;
}

PassRecorder*& recorder()
{
    static PassRecorder* r = nullptr;
    return r;
}

// A target that takes every call and draws nothing: a printer pass whose job
// could not be opened goes on there, so the document's calls do no harm.
class DiscardTarget : public PrintTarget {
public:
    DiscardTarget() : PrintTarget(printers::kPdfResolution) {}
    bool isPrinter() const override { return true; }
    bool apply(const DrawOp&) override { return false; }
};

PrintTarget& target()
{
    Pass& p = pass();
    if (!p.target) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    return *p.target;
}

bool previewPastFirstPage()
{
    const Pass& p = pass();
    return !p.printer && p.page > 1;
}

// One step of a trapping operation: a failure is reported and the next step runs.
void step(const QString& procedure, const std::function<void()>& fn)
{
    TrapStep(procedure, UnitKind::Module, kModule, fn);
}

QStringList splitCrLf(const QString& text) { return text.split(QStringLiteral("\r\n")); }

// Bold as a pass draws it: as asked on the printer, never on a preview surface.
void setPassBold(bool bold) { target().SetFontBold(pass().printer && bold); }

} // namespace

int RoundHalfEven(double v)
{
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const int r = int(std::nearbyint(v));
    std::fesetround(old);
    return r;
}

int PreviewLineWidth(int nWidth) { return std::max(1, RoundHalfEven(nWidth / 2.0)); }

// ---- opening, paging, closing -------------------------------------------------

void PrnInit(std::shared_ptr<PrintTarget> target, const QString& sPrinterName, double fOffsetX, double fOffsetY,
             int nCopies, int nScaleMode)
{
    const QString proc = QStringLiteral("PrnInit");
    Pass& p = pass();
    p.offX = fOffsetX;
    p.offY = fOffsetY;
    p.rememberedPrinter.clear();
    RecordedPass rec;
    if (target) {
        p.printer = target->isPrinter();
        p.target = std::move(target);
    } else {
        p.printer = true;
        // A job of an earlier pass that was never ended is dropped first.
        p.target.reset();
        p.job.reset();
        step(proc, [&] {
            if (!sPrinterName.isEmpty()) {
                p.rememberedPrinter = printers::CurrentPrinterName();
                PrnSelectPrinter(sPrinterName);
            }
        });
        std::shared_ptr<PrinterJob> job;
        step(proc, [&] {
            const QString device = printers::CurrentPrinterName();
            job = std::make_shared<PrinterJob>(printers::MakeCurrentPrinter(), device, nCopies);
            if (!job->valid()) throw AppError(482, QStringLiteral("Printer error"));
        });
        if (job && job->valid()) {
            rec.deviceName = job->deviceName();
            rec.copies = job->copies();
            rec.outputFile = job->outputFile();
            job->setBeforeSend([d = p.next](const PrinterJob& j, const QList<DrawOp>& ops) {
                const Overflow o = DrawingOverflow(ops, j.printableRectPoints());
                return !o.any() || AskYesNo(OverflowQuestion(d, o)) == msg::vbYes;
            });
            p.job = job;
            p.target = job;
        } else {
            p.target = std::make_shared<DiscardTarget>();
        }
        p.next = JobDescription{};
    }
    if (PassRecorder* r = recorder()) {
        rec.printer = p.printer;
        rec.unit = nScaleMode;
        rec.offsetX = fOffsetX;
        rec.offsetY = fOffsetY;
        rec.recording = std::make_shared<RecordingTarget>(p.target);
        p.target = rec.recording;
        r->append(rec);
    }
    PrintTarget& t = *p.target;
    step(proc, [&] { t.SetScaleMode(nScaleMode); });
    step(proc, [&] { t.SetFontName(QStringLiteral("굴림체")); });
    step(proc, [&] { t.SetFontSize(9); });
    step(proc, [&] { t.SetForeColor(0); });
    step(proc, [&] { t.SetFontBold(false); });
    step(proc, [&] { t.SetFontTransparent(true); });
    p.page = 1;
}

bool PrnSelectPrinter(const QString& sDeviceName) { return printers::SelectPrinter(sDeviceName); }

void PrnNewPage()
{
    Pass& p = pass();
    if (p.printer && p.target) p.target->NewPage();
    ++p.page;
}

void PrnDescribeJob(const JobDescription& d) { pass().next = d; }

bool PrnCancelled()
{
    const Pass& p = pass();
    return p.job && p.job->cancelled();
}

void PrnClose()
{
    Pass& p = pass();
    p.next = JobDescription{};
    if (p.rememberedPrinter.isEmpty()) return;
    PrnSelectPrinter(p.rememberedPrinter);
    p.rememberedPrinter.clear();
    p.target.reset();
}

bool PrnEndDoc()
{
    Pass& p = pass();
    if (!p.printer || !p.target) return false;
    const bool sent = p.target->EndDoc();
    if (sent && p.job) TellPdfSaved(p.job->deviceName(), p.job->outputFile());
    return sent;
}

QString NoPrinterText() { return QStringLiteral("시스템에 설치된 프린터를 찾을 수 없습니다."); }

QString PdfSavedText(const QString& file)
{
    return QStringLiteral("인쇄한 내용을 PDF 파일로 저장했습니다.\r\n\r\n") + file;
}

void TellPdfSaved(const QString& deviceName, const QString& file)
{
    if (deviceName == printers::PdfDeviceName() && !file.isEmpty()) ShowInfoMsg(PdfSavedText(file));
}

bool PrinterInstalled()
{
    if (printers::PrinterCount() > 0) return true;
    ShowInfoMsg(NoPrinterText());
    return false;
}

PrintTarget* PrnTarget() { return pass().target.get(); }
bool PrnIsPrinter() { return pass().printer; }
int PrnPageNo() { return pass().page; }
double PrnOffsetX() { return pass().offX; }
double PrnOffsetY() { return pass().offY; }

// ---- measures, font, position ---------------------------------------------------

float PrnTextWidth(const QString& sText)
{
    if (sText.isEmpty()) return 0;
    return float(target().TextWidth(sText));
}

float PrnTextHeight(const QString& sText)
{
    if (sText.isEmpty()) return 0;
    return float(target().TextHeight(sText));
}

void PrnSetFont(int nFontSize, int nBold)
{
    PrintTarget& t = target();
    t.SetFontSize(nFontSize);
    if (nBold == 0) t.SetFontBold(false);
    else if (nBold == 1) t.SetFontBold(true);
}

void PrnSetPos(double fRow, double fCol)
{
    PrintTarget& t = target();
    const Pass& p = pass();
    if (fRow != 0) t.SetCurrentY(fRow / 6.0 + p.offY);
    if (fCol != 0) t.SetCurrentX(fCol / 15.0 + p.offX);
}

// ---- rows and columns -------------------------------------------------------------

void PrintText(double fRow, double fCol, const QString& sText, int nFontSize, bool bBold, int nAlign, double fEndCol)
{
    if (previewPastFirstPage()) return;
    PrintTarget& t = target();
    if (nFontSize != 0) PrnSetFont(nFontSize, -1);
    setPassBold(bBold);
    if (fRow != 0 || fCol != 0) {
        const double w = PrnTextWidth(sText);
        switch (nAlign) {
        case 0: PrnSetPos(fRow, fCol); break;
        case 1: PrnSetPos(fRow, fCol + (fEndCol - fCol - w * 14.284) / 2.0); break;
        case 2: PrnSetPos(fRow, fEndCol - w * 14.284); break;
        default: break;
        }
    }
    t.Print(sText);
}

void PrintCellText(const QString& sText, int nBytes, double fRow, double fCol)
{
    QStringList pieces;
    const int n = SplitByByte(sText, nBytes, pieces);
    if (n >= 2) {
        PrintText(fRow - 0.3, fCol, pieces.at(0), 0, false, 0, 0);
        PrintText(fRow + 0.7, fCol, pieces.at(1), 0, false, 0, 0);
    } else {
        PrintText(fRow + 0.2, fCol, pieces.value(0), 0, false, 0, 0);
    }
}

void PrintTextLines(const QString& sText, double fRow, double fCol, int nMaxLines)
{
    const QStringList lines = splitCrLf(sText);
    const double h = PrnTextHeight(QStringLiteral("가"));
    for (int i = 0; i < lines.size(); ++i) {
        if (nMaxLines > 0 && i >= nMaxLines) break;
        PrintText(fRow + i * h * 6.6, fCol, lines.at(i), 0, false, 0, 0);
    }
}

void PrintPicture(const QImage& pic, double fRow, double fCol, float fWidth, float fHeight)
{
    const Pass& p = pass();
    target().PaintPicture(pic, fCol / 15.0 + p.offX, fRow / 6.0 + p.offY, fWidth, fHeight);
}

// ---- absolute ---------------------------------------------------------------------

void PrintText_abs(double x, double y, const QString& sText, long nColor, int nFontSize, bool bBold,
                   const QString& sFontName, int nAlign)
{
    if (previewPastFirstPage()) return;
    const QString proc = QStringLiteral("PrintText_abs");
    const Pass& p = pass();
    step(proc, [&] { target().SetForeColor(nColor); });
    step(proc, [&] { if (nFontSize > 0) target().SetFontSize(nFontSize); });
    step(proc, [&] { if (!sFontName.isEmpty()) target().SetFontName(sFontName); });
    step(proc, [&] { setPassBold(bBold); });
    step(proc, [&] {
        double d = 0;
        if (nAlign == 1) d = PrnTextWidth(sText) / 2.0;
        else if (nAlign == 2) d = PrnTextWidth(sText);
        target().SetCurrentX(p.offX + x - d);
        target().SetCurrentY(p.offY + y);
    });
    step(proc, [&] { target().Print(sText); });
}

void PrintTextBlock_abs(double x, double y, const QString& sText, int nMaxLines, int nBytesPerLine, long nColor,
                        double fFontSize, bool bBold, double& fEndPos, bool bCenterV)
{
    if (sText.isEmpty() || previewPastFirstPage()) return;
    PrintTarget& t = target();
    const Pass& p = pass();
    t.SetForeColor(nColor);
    if (fFontSize > 0) t.SetFontSize(fFontSize);
    setPassBold(bBold);
    const float pitch = float(1.1 * PrnTextHeight(QStringLiteral("가")));
    const QStringList parts = splitCrLf(sText);
    const double n = parts.size();
    int i = 0;
    auto printAt = [&](const QString& piece) {
        const double top = bCenterV ? p.offY + y + (i - (n - 1) / 2.0) * pitch : p.offY + y + i * double(pitch);
        t.SetCurrentX(p.offX + x);
        t.SetCurrentY(top);
        t.Print(piece);
    };
    for (const QString& part : parts) {
        QString rest = part;
        for (;;) {
            QString piece = nBytesPerLine == 0 ? rest : LeftByte(rest, nBytesPerLine, false);
            while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
            if (!piece.isEmpty()) printAt(piece);
            ++i;
            if (i == nMaxLines) {
                fEndPos = 6.0 * t.CurrentY();
                return;
            }
            // A limit too small for the next character makes no progress: the block ends.
            if (piece.isEmpty() && !rest.trimmed().isEmpty()) {
                fEndPos = 6.0 * t.CurrentY();
                return;
            }
            rest = rest.mid(piece.size());
            if (rest.trimmed().isEmpty()) break;
        }
    }
    fEndPos = 6.0 * t.CurrentY();
}

void PrintCellText_abs(const QString& sText, int nBytes, double y, double x, bool bBold, int nFontSize,
                       double fCellWidth)
{
    if (previewPastFirstPage()) return;
    int bytes = nBytes;
    if (fCellWidth != 0 && !sText.isEmpty()) {
        if (nFontSize > 0) target().SetFontSize(nFontSize);
        setPassBold(bBold);
        const double perByte = PrnTextWidth(sText) / double(LenByte(sText));
        if (perByte > 0) bytes = int(std::floor(fCellWidth / perByte));
    }
    QStringList pieces;
    const int n = SplitByByte(sText, bytes, pieces);
    if (n >= 2) {
        PrintText_abs(x, y - 0.2, pieces.at(0), 0, nFontSize, bBold, QString(), 0);
        PrintText_abs(x, y + 0.2, pieces.at(1), 0, nFontSize, bBold, QString(), 0);
    } else {
        PrintText_abs(x, y, pieces.value(0), 0, nFontSize, bBold, QString(), 0);
    }
}

void PrintLine_abs(double x1, double y1, double x2, double y2, int nWidth, long nColor, int nLineFlag,
                   long nLineStyle, int nFill)
{
    if (previewPastFirstPage()) return;
    const QString proc = QStringLiteral("PrintLine_abs");
    const Pass& p = pass();
    step(proc, [&] { target().SetDrawWidth(p.printer ? nWidth : PreviewLineWidth(nWidth)); });
    step(proc, [&] { target().SetDrawStyle(int(nLineStyle)); });
    if (x2 == -1) x2 = x1;
    if (y2 == -1) y2 = y1;
    x1 += p.offX;
    x2 += p.offX;
    y1 += p.offY;
    y2 += p.offY;
    step(proc, [&] {
        const PrintTarget::Shape shape = nLineFlag == -1 ? PrintTarget::Shape::Line
                                         : nFill != 0    ? PrintTarget::Shape::FilledBox
                                                         : PrintTarget::Shape::Box;
        if (nColor < 0 || nColor > 0xFFFFFF) throw AppError(380, QStringLiteral("Invalid property value"));
        target().Line(x1, y1, x2, y2, nColor, shape);
    });
}

void PrintPicture_abs(const QImage& pic, double x, double y, float fWidth, float fHeight)
{
    if (previewPastFirstPage()) return;
    const Pass& p = pass();
    target().PaintPicture(pic, p.offX + x, p.offY + y, fWidth, fHeight);
}

// ---- texts kept inside their cells -------------------------------------------------------

namespace {

constexpr double kFitSlack = 1e-6;

// The font size a layout prints at: the one asked for, else the current one.
double layoutSize(int nFontSize) { return nFontSize > 0 ? nFontSize : target().FontSize(); }

bool severalLines(const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); }

// The text cut into lines no wider than the width in the current font: its
// own lines (CR LF), each broken where the next character would pass the
// width; the blanks at a break are dropped.
QStringList wrapToWidth(const QString& text, double width)
{
    PrintTarget& t = target();
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& part : all.split(QLatin1Char('\n'))) {
        QString line;
        bool broken = false;
        for (const QChar ch : part) {
            if (broken && line.isEmpty() && ch == QLatin1Char(' ')) continue;
            if (!line.isEmpty() && t.TextWidth(line + ch) > width + kFitSlack) {
                while (line.endsWith(QLatin1Char(' '))) line.chop(1);
                lines << line;
                line.clear();
                broken = true;
                if (ch == QLatin1Char(' ')) continue;
            }
            line += ch;
        }
        lines << line;
    }
    return lines;
}

// The target's font size and bold kept over a measure, bold set as asked.
struct MeasureFont {
    explicit MeasureFont(bool bold) : t(target()), size(t.FontSize()), bold(t.FontBold()) { t.SetFontBold(bold); }
    ~MeasureFont()
    {
        t.SetFontSize(size);
        t.SetFontBold(bold);
    }
    MeasureFont(const MeasureFont&) = delete;
    MeasureFont& operator=(const MeasureFont&) = delete;
    PrintTarget& t;
    double size;
    bool bold;
};

// The largest size, from `from` down to `floor` in half points, at which the
// text fits one line of the width whose height the room holds; 0 for none.
double oneLineSize(const QString& text, double width, double room, double from, double floor)
{
    PrintTarget& t = target();
    for (double s = from; s >= floor - kFitSlack; s -= 0.5) {
        t.SetFontSize(s);
        if (t.TextWidth(text) <= width + kFitSlack && t.TextHeight(QString()) <= room) return s;
    }
    return 0;
}

// The last line a cell holds of a text it cannot hold whole, marked as cut:
// the cut mark at its end, its last characters given up until it fits the width.
QString markedCut(const QString& line, double width)
{
    PrintTarget& t = target();
    QString s = line;
    while (!s.isEmpty() && t.TextWidth(s + kCutMark) > width + kFitSlack) s.chop(1);
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s + kCutMark;
}

// A figure broken after its thousands separators into as few lines no wider
// than the width as the breaks allow (a piece wider than the width stays whole).
QStringList breakFigure(const QString& text, double width)
{
    PrintTarget& t = target();
    QStringList pieces;
    QString piece;
    for (const QChar ch : text) {
        piece += ch;
        if (ch == QLatin1Char(',')) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) pieces << piece;
    QStringList lines;
    QString line;
    for (const QString& p : pieces) {
        if (!line.isEmpty() && t.TextWidth(line + p) > width + kFitSlack) {
            lines << line;
            line.clear();
        }
        line += p;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// Where a layout puts a text: its top, and how far the second of two pieces
// stands below the first (both in the unit).
struct Placement {
    double top = 0;         // the text, or its single piece
    double twoTop = 0;      // the first of two pieces
    double twoStep = 0;     // from the first piece to the second
};

// How far a placed text may reach past a cell's inner edge: a hundredth of a
// point, the precision the painters keep positions to.
double placeSlack() { return target().FromPoints(0.01); }

// A cell's edges in the unit (offsets not yet added), each moved inwards by
// the clearance a text keeps from the cell's rule.
struct Inner {
    double left = 0, top = 0, right = 0, bottom = 0;
};
Inner inner(double left, double top, double right, double bottom)
{
    const double c = target().FromPoints(kRuleClearance);
    return {left + c, top + c, right - c, bottom - c};
}
// A cell of rows and columns, and one of the unit itself.
Inner innerRowCol(const CellEdges& cell) { return inner(cell.left / 15.0, cell.top / 6.0, cell.right / 15.0, cell.bottom / 6.0); }
Inner innerAbs(const CellEdges& cell) { return inner(cell.left, cell.top, cell.right, cell.bottom); }

// Whether the pieces a layout prints (the text, or its first two pieces of
// nBytes, nothing dropped) each fit the width in the current font, and their
// lines the cell's height (its inner edges): then how far down (up, when
// negative) they move from the layout's place to stand within that height,
// the least way (0 where they stand already); nullopt when the text is to be
// fitted.
std::optional<double> placedShift(const QString& text, int nBytes, double width, const Placement& at, double cellTop,
                                  double cellBottom)
{
    PrintTarget& t = target();
    // A text of several lines is always fitted.
    if (severalLines(text)) return std::nullopt;
    QStringList pieces;
    if (nBytes <= 0) pieces << text;
    else if (SplitByByte(text, nBytes, pieces) > 2) return std::nullopt;
    for (const QString& p : pieces)
        if (t.TextWidth(p) > width + kFitSlack) return std::nullopt;
    const double top = pieces.size() == 2 ? at.twoTop : at.top;
    const double bottom = top + (pieces.size() == 2 ? at.twoStep : 0) + t.TextHeight(QString());
    const double eps = placeSlack();
    if (bottom - top > cellBottom - cellTop + eps) return std::nullopt;
    if (top < cellTop - eps) return cellTop - top;
    if (bottom > cellBottom + eps) return cellBottom - bottom;
    return 0.0;
}

// The room a text has in a cell from x with the alignment (0 left at x, 1
// centred on x, 2 right at x).
double roomAt(double x, double left, double right, int align)
{
    switch (align) {
    case 1: return 2 * std::min(x - left, right - x);
    case 2: return x - left;
    default: return right - x;
    }
}

// Whether a figure's line box as its layout places it (left to right, top to
// bottom) fits the cell's inner edges across and its inner height: then how
// far down (up, when negative) it moves to stand within that height, the
// least way (0 where it stands already); nullopt when it is to be fitted.
std::optional<double> figureShift(const Inner& in, double left, double top, double right, double bottom)
{
    const double eps = placeSlack();
    if (left < in.left - eps || right > in.right + eps || bottom - top > in.bottom - in.top + eps) return std::nullopt;
    if (top < in.top - eps) return in.top - top;
    if (bottom > in.bottom + eps) return in.bottom - bottom;
    return 0.0;
}

// Prints fitted lines at x with the alignment, centred in the cell's height
// (top and bottom in the unit, offsets not yet added); the layout's size comes back.
void printFitted(const FittedText& f, double x, double top, double bottom, int align, bool bold, double size)
{
    PrintTarget& t = target();
    const Pass& p = pass();
    t.SetFontSize(f.size);
    setPassBold(bold);
    const double lineH = t.TextHeight(QString());
    double y = top + ((bottom - top) - lineH * f.lines.size()) / 2;
    for (const QString& line : f.lines) {
        const double w = t.TextWidth(line);
        const double left = align == 1 ? x - w / 2 : align == 2 ? x - w : x;
        t.SetCurrentX(p.offX + left);
        t.SetCurrentY(p.offY + y);
        t.Print(line);
        y += lineH;
    }
    t.SetFontSize(size);
}

// A fitted figure: one line stands on the layout's line (its foot where the
// layout's text would have its foot, inside the cell), so that it reads with
// the figures beside it; several lines stand centred in the cell.
void printFittedFigure(const FittedText& f, double right, double top, double bottom, double layoutTop, bool bold, double size)
{
    PrintTarget& t = target();
    if (f.lines.size() != 1) {
        printFitted(f, right, top, bottom, 2, bold, size);
        return;
    }
    const Pass& p = pass();
    const double layoutH = t.TextHeight(QString());
    t.SetFontSize(f.size);
    setPassBold(bold);
    const double h = t.TextHeight(QString());
    const double y = std::clamp(layoutTop + layoutH - h, top, std::max(top, bottom - h));
    t.SetCurrentX(p.offX + right - t.TextWidth(f.lines.first()));
    t.SetCurrentY(p.offY + y);
    t.Print(f.lines.first());
    t.SetFontSize(size);
}

} // namespace

int PrnBytesInWidth(const QString& sText, double fWidth)
{
    if (sText.isEmpty()) return 0;
    const double perByte = PrnTextWidth(sText) / double(LenByte(sText));
    return perByte > 0 ? int(std::floor(fWidth / perByte)) : 0;
}

FittedText FitTextToBox(const QString& sText, double fWidth, double fHeight, double fSize, bool bBold, double fMinOneLine)
{
    const MeasureFont kept(bBold);
    PrintTarget& t = kept.t;
    FittedText out;
    const double room = fHeight + kFitSlack;
    const double floorOneLine = std::max(fMinOneLine > 0 ? fMinOneLine : fSize, kMinFitSize);
    if (!severalLines(sText))
        if (const double s = oneLineSize(sText, fWidth, room, fSize, floorOneLine); s > 0) out = {s, {sText}};
    for (double s = fSize; s >= kMinFitSize - kFitSlack && out.lines.isEmpty(); s -= 0.5) {
        t.SetFontSize(s);
        const QStringList lines = wrapToWidth(sText, fWidth);
        if (lines.size() * t.TextHeight(QString()) <= room) out = {s, lines};
    }
    if (out.lines.isEmpty()) {
        // The smallest size: the lines the cell holds, the cut marked.
        t.SetFontSize(kMinFitSize);
        const QStringList lines = wrapToWidth(sText, fWidth);
        const int held = std::max(1, int(std::floor(room / t.TextHeight(QString()))));
        out = {kMinFitSize, lines.mid(0, held)};
        if (lines.size() > held) out.lines.last() = markedCut(out.lines.last(), fWidth);
    }
    return out;
}

FittedText FitFigureToBox(const QString& sText, double fWidth, double fHeight, double fSize, bool bBold)
{
    const MeasureFont kept(bBold);
    PrintTarget& t = kept.t;
    FittedText out;
    const double room = fHeight + kFitSlack;
    const double oneLine = oneLineSize(sText, fWidth, room, fSize, kMinFitSize);
    if (oneLine > 0) out = {oneLine, {sText}};
    // Broken lines only where the one line would lose more than a quarter of
    // the layout's size, and at a larger size than it.
    for (double s = fSize; oneLine < 0.75 * fSize && s >= kMinFitSize - kFitSlack && s > oneLine + kFitSlack; s -= 0.5) {
        t.SetFontSize(s);
        const QStringList lines = breakFigure(sText, fWidth);
        bool fits = lines.size() * t.TextHeight(QString()) <= room;
        for (const QString& l : lines) fits = fits && t.TextWidth(l) <= fWidth + kFitSlack;
        if (fits) {
            out = {s, lines};
            break;
        }
    }
    if (out.lines.isEmpty()) {
        // One line as small as it must be: the size scales the width.
        t.SetFontSize(kMinFitSize);
        const double w = t.TextWidth(sText);
        double s = w > 0 ? std::floor(kMinFitSize * fWidth / w * 100) / 100 : kMinFitSize;
        for (s = std::max(s, 0.5); s > 0.5; s -= 0.01) {
            t.SetFontSize(s);
            if (t.TextWidth(sText) <= fWidth + kFitSlack) break;
        }
        out = {s, {sText}};
    }
    return out;
}

void PrintTextInCell(const QString& sText, int nBytes, double fRow, double fCol, const CellEdges& cell, int nFontSize,
                     bool bBold, double fMinOneLine, bool bFitFromEdge)
{
    if (previewPastFirstPage()) return;
    PrintTarget& t = target();
    if (nFontSize != 0) PrnSetFont(nFontSize, -1);
    const double size = layoutSize(nFontSize);
    t.SetFontBold(pass().printer && bBold);
    const Inner in = innerRowCol(cell);
    const double room = in.right - fCol / 15.0;
    const Placement at = nBytes > 0 ? Placement{(fRow + 0.2) / 6.0, (fRow - 0.3) / 6.0, 1 / 6.0} : Placement{fRow / 6.0, 0, 0};
    const std::optional<double> shift = sText.isEmpty() ? 0.0 : placedShift(sText, nBytes, room, at, in.top, in.bottom);
    if (shift) {
        const double row = fRow + *shift * 6.0;
        if (nBytes > 0) PrintCellText(sText, nBytes, row, fCol);
        else PrintText(row, fCol, sText, 0, bBold);
        return;
    }
    const double x = bFitFromEdge ? in.left : fCol / 15.0;
    const FittedText f = FitTextToBox(sText, in.right - x, in.bottom - in.top, size, pass().printer && bBold, fMinOneLine);
    printFitted(f, x, in.top, in.bottom, 0, bBold, size);
}

void PrintTextInCell_abs(const QString& sText, int nBytes, double x, double y, const CellEdges& cell, int nFontSize,
                         bool bBold, int nAlign, double fMinOneLine)
{
    if (previewPastFirstPage()) return;
    PrintTarget& t = target();
    if (nFontSize > 0) t.SetFontSize(nFontSize);
    const double size = layoutSize(nFontSize);
    t.SetFontBold(pass().printer && bBold);
    const Inner in = innerAbs(cell);
    const double room = roomAt(x, in.left, in.right, nBytes > 0 ? 0 : nAlign);
    const Placement at{y, y - 0.2, 0.4};
    const std::optional<double> shift = sText.isEmpty() ? 0.0 : placedShift(sText, nBytes, room, at, in.top, in.bottom);
    if (shift) {
        if (nBytes > 0) PrintCellText_abs(sText, nBytes, y + *shift, x, bBold, nFontSize, 0);
        else PrintText_abs(x, y + *shift, sText, t.ForeColor(), nFontSize, bBold, QString(), nAlign);
        return;
    }
    const FittedText f = FitTextToBox(sText, room, in.bottom - in.top, size, pass().printer && bBold, fMinOneLine);
    printFitted(f, x, in.top, in.bottom, nBytes > 0 ? 0 : nAlign, bBold, size);
}

void PrintFigureInCell(const QString& sText, int nBytes, double fRow, double fCol, const CellEdges& cell, int nFontSize,
                       bool bBold)
{
    if (previewPastFirstPage()) return;
    PrintTarget& t = target();
    if (nFontSize != 0) PrnSetFont(nFontSize, -1);
    const double size = layoutSize(nFontSize);
    t.SetFontBold(pass().printer && bBold);
    const Inner in = innerRowCol(cell);
    // The layout's field: nBytes blanks wide from the column, the figure at its right end.
    const double width = t.TextWidth(sText);
    const double end = fCol / 15.0 + (nBytes > 0 ? t.TextWidth(QString(nBytes, QLatin1Char(' '))) : width);
    const double top = fRow / 6.0;
    const bool placed = nBytes <= 0 || LenByte(sText) <= nBytes;
    const std::optional<double> shift = sText.isEmpty() ? 0.0
                                        : placed         ? figureShift(in, end - width, top, end, top + t.TextHeight(QString()))
                                                         : std::nullopt;
    if (shift) {
        PrintText(fRow + *shift * 6.0, fCol, nBytes > 0 ? LPad(sText, nBytes) : sText, 0, bBold);
        return;
    }
    const double e = std::min(end, in.right);
    const FittedText f = FitFigureToBox(sText, e - in.left, in.bottom - in.top, size, pass().printer && bBold);
    printFittedFigure(f, e, in.top, in.bottom, top, bBold, size);
}

void PrintFigureInCell_abs(const QString& sText, double x, double y, const CellEdges& cell, int nFontSize, bool bBold,
                           int nAlign)
{
    if (previewPastFirstPage()) return;
    PrintTarget& t = target();
    if (nFontSize > 0) t.SetFontSize(nFontSize);
    const double size = layoutSize(nFontSize);
    t.SetFontBold(pass().printer && bBold);
    const Inner in = innerAbs(cell);
    const double width = t.TextWidth(sText);
    const double left = nAlign == 1 ? x - width / 2 : nAlign == 2 ? x - width : x;
    const std::optional<double> shift = sText.isEmpty() ? 0.0 : figureShift(in, left, y, left + width, y + t.TextHeight(QString()));
    if (shift) {
        PrintText_abs(x, y + *shift, sText, t.ForeColor(), nFontSize, bBold, QString(), nAlign);
        return;
    }
    const double e = nAlign == 2 ? std::min(x, in.right) : in.right;
    const FittedText f = FitFigureToBox(sText, e - in.left, in.bottom - in.top, size, pass().printer && bBold);
    printFittedFigure(f, e, in.top, in.bottom, y, bBold, size);
}

// ---- raw ----------------------------------------------------------------------------

void PrintText_raw(double x, double y, const QString& sText, long nColor, int nFontSize, bool bBold)
{
    if (previewPastFirstPage()) return;
    PrintTarget& t = target();
    t.SetForeColor(nColor);
    if (nFontSize > 0) t.SetFontSize(nFontSize);
    setPassBold(bBold);
    t.SetCurrentX(x);
    t.SetCurrentY(y);
    t.Print(sText);
}

void PrintLine_raw(double x1, double y1, double x2, double y2, int nWidth, long nColor, int nLineFlag, long nLineStyle)
{
    if (previewPastFirstPage()) return;
    PrintTarget& t = target();
    t.SetDrawWidth(pass().printer ? nWidth : PreviewLineWidth(nWidth));
    t.SetDrawStyle(int(nLineStyle));
    if (nColor < 0 || nColor > 0xFFFFFF) throw AppError(380, QStringLiteral("Invalid property value"));
    t.Line(x1, y1, x2, y2, nColor, nLineFlag == -1 ? PrintTarget::Shape::Line : PrintTarget::Shape::Box);
}

// ---- the extent of a printer pass ------------------------------------------------------

QRectF DrawnExtent(const DrawOp& op)
{
    const QRectF box = QRectF(QPointF(op.ptX1, op.ptY1), QPointF(op.ptX2, op.ptY2)).normalized();
    switch (op.kind) {
    case OpKind::Text: {
        // Blanks put nothing on the paper: a padded number reaches as far as its digits.
        qsizetype first = 0;
        while (first < op.text.size() && op.text.at(first) == QLatin1Char(' ')) ++first;
        if (first == op.text.size()) return {};
        qsizetype last = op.text.size() - 1;
        while (last > first && op.text.at(last) == QLatin1Char(' ')) --last;
        const QFontMetricsF fm(MakePrintFont(op.fontName, op.fontSize, op.bold));
        const double lead = fm.horizontalAdvance(op.text.left(first)) / kUnitsPerPoint;
        const double ink = fm.horizontalAdvance(op.text.mid(first, last - first + 1)) / kUnitsPerPoint;
        return QRectF(op.ptX1 + lead, op.ptY1, ink, op.ptY2 - op.ptY1);
    }
    case OpKind::Line:
    case OpKind::Box:
    case OpKind::FilledBox:
    case OpKind::Picture:
        // A rule has no area but still has its place.
        return box.adjusted(0, 0, box.width() > 0 ? 0 : 1e-9, box.height() > 0 ? 0 : 1e-9);
    default:
        return {};
    }
}

Overflow DrawingOverflow(const QList<DrawOp>& ops, const QRectF& areaPt)
{
    constexpr double kSlack = 0.5;
    Overflow o;
    for (const DrawOp& op : ops) {
        const QRectF r = DrawnExtent(op);
        if (!r.isValid()) continue;
        auto past = [](double v) { return v > kSlack ? v : 0.0; };
        o.left = std::max(o.left, past(areaPt.left() - r.left()));
        o.top = std::max(o.top, past(areaPt.top() - r.top()));
        o.right = std::max(o.right, past(r.right() - areaPt.right()));
        o.bottom = std::max(o.bottom, past(r.bottom() - areaPt.bottom()));
    }
    return o;
}

QString OverflowQuestion(const JobDescription& d, const Overflow& o)
{
    // Centimetres, rounded up to a millimetre, as the margin window takes them.
    auto cm = [](double pt) { return NumberText(std::ceil(pt / 72 * 2.54 * 10 - 1e-9) / 10); };
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines;
    lines << (d.paper.isEmpty() ? QStringLiteral("인쇄할 내용이 용지를 벗어납니다.")
                                : d.paper + QStringLiteral("의 인쇄할 내용이 용지를 벗어납니다."));
    lines << QStringLiteral("벗어난 부분은 인쇄되지 않습니다.") << QString();
    const bool named = !d.kind.isEmpty();
    auto edge = [&](double pt, const char* side, const char* setting, double now, const char* change) {
        if (pt <= 0) return;
        QString line = QStringLiteral(" - ") + QString::fromUtf8(side) + QLatin1Char(' ') + cm(pt) + QStringLiteral("cm");
        if (named)
            line += QStringLiteral(" : ") + QString::fromUtf8(setting) + QStringLiteral("(현재 ") + NumberText(now)
                    + QStringLiteral("cm)을 ") + cm(pt) + QStringLiteral("cm 이상 ") + QString::fromUtf8(change);
        lines << line;
    };
    edge(o.left, "왼쪽으로", "왼쪽여백", d.leftCm, "늘리세요.");
    edge(o.right, "오른쪽으로", "왼쪽여백", d.leftCm, "줄이세요.");
    edge(o.top, "위쪽으로", "위쪽여백", d.topCm, "늘리세요.");
    edge(o.bottom, "아래쪽으로", "위쪽여백", d.topCm, "줄이세요.");
    lines << QString();
    if (named) lines << QStringLiteral("여백은 [") + d.kind + QStringLiteral(" 여백설정]에서 바꿀 수 있습니다.");
    lines << QStringLiteral("그대로 인쇄하시겠습니까?");
    return lines.join(crlf);
}

// ---- recording ------------------------------------------------------------------------

PassRecorder::PassRecorder() { recorder() = this; }

PassRecorder::~PassRecorder()
{
    if (recorder() == this) recorder() = nullptr;
}

QList<RecordedPass> PassRecorder::printerPasses() const
{
    QList<RecordedPass> out;
    for (const RecordedPass& r : m_passes)
        if (r.printer) out.append(r);
    return out;
}

QList<RecordedPass> PassRecorder::previewPasses() const
{
    QList<RecordedPass> out;
    for (const RecordedPass& r : m_passes)
        if (!r.printer) out.append(r);
    return out;
}

} // namespace printing
