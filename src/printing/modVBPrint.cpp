#include "printing/modVBPrint.h"

#include "core/AppError.h"
#include "core/text/CKoreanString.h"
#include "core/ui/MsgBox.h"
#include "platform/Printers.h"

#include <QPrinter>
#include <QStringList>
#include <cfenv>
#include <cmath>
#include <functional>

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
        // A job of an earlier pass that was never ended is ended first.
        p.target.reset();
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
            if (!job->begun()) throw AppError(482, QStringLiteral("Printer error"));
        });
        if (job && job->begun()) {
            rec.deviceName = job->deviceName();
            rec.copies = job->copies();
            rec.outputFile = job->outputFile();
            p.target = job;
        } else {
            p.target = std::make_shared<DiscardTarget>();
        }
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

void PrnClose()
{
    Pass& p = pass();
    if (p.rememberedPrinter.isEmpty()) return;
    PrnSelectPrinter(p.rememberedPrinter);
    p.rememberedPrinter.clear();
    p.target.reset();
}

bool PrnEndDoc()
{
    Pass& p = pass();
    if (!p.printer || !p.target) return false;
    return p.target->EndDoc();
}

QString NoPrinterText() { return QStringLiteral("시스템에 설치된 프린터를 찾을 수 없습니다."); }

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
