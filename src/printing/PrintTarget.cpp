/*
 * Gives print code one drawing surface whether the output goes to a printer, an image or a record.
 * PrintTarget turns each drawing call into a DrawOp holding a snapshot of font, pen and page, with
 * coordinates in the caller's unit and in points, and passes it to the virtual apply.
 * PainterTarget draws it with QPainter, PrinterJob stores it until EndDoc and then replays the
 * list, and RecordingTarget logs it and can forward it. Later changes of state do not touch
 * operations already made.
 */
#include "printing/PrintTarget.h"

#include "core/AppError.h"
#include "core/ui/Twips.h"
#include "printing/PrintFonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>

namespace printing {

namespace {

AppError invalidProperty() { return AppError(380, QStringLiteral("Invalid property value")); }

QStringList linesOf(const QString& text)
{
    QString t = text;
    // CRLF goes first, otherwise the next step would turn one break into two. An empty text still
    // yields one empty line, which TextHeight and Print rely on.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

// ---- PrintTarget ------------------------------------------------------------

PrintTarget::PrintTarget(double dpi) : m_dpi(dpi) {}
PrintTarget::~PrintTarget() = default;

void PrintTarget::SetScaleMode(int mode)
{
    switch (mode) {
    case vbTwips: case vbPoints: case vbPixels: case vbInches: case vbMillimeters: case vbCentimeters:
        // Only the unit changes. m_x and m_y keep their numbers and are read in the new unit from
        // here on.
        m_scaleMode = mode;
        return;
    default:
        throw invalidProperty();
    }
}

void PrintTarget::SetFontName(const QString& name)
{
    if (name.trimmed().isEmpty()) throw invalidProperty();
    m_fontName = name;
}

void PrintTarget::SetFontSize(double points)
{
    // Written as a negated comparison so that NaN is refused as well, since any comparison with
    // NaN is false.
    if (!(points > 0) || points > 2160) throw invalidProperty();
    m_fontSize = points;
}

void PrintTarget::SetFontBold(bool bold) { m_bold = bold; }

void PrintTarget::SetForeColor(long color)
{
    if (color < 0 || color > 0xFFFFFF) throw invalidProperty();
    m_foreColor = color;
}

void PrintTarget::SetDrawWidth(int pixels)
{
    if (pixels < 1 || pixels > 32767) throw invalidProperty();
    m_drawWidth = pixels;
}

void PrintTarget::SetDrawStyle(int style)
{
    if (style < vbSolid || style > vbInsideSolid) throw invalidProperty();
    m_drawStyle = style;
}

// Points in one unit of the current scale. 1440 twips at 1/20 and 600 pixels at 600 dpi both come
// to 72 points; only the pixel mode depends on the resolution.
double PrintTarget::unitPoints() const
{
    switch (m_scaleMode) {
    case vbTwips: return 1.0 / 20.0;
    case vbPoints: return 1.0;
    case vbPixels: return 72.0 / m_dpi;
    case vbInches: return 72.0;
    case vbMillimeters: return 72.0 / 25.4;
    case vbCentimeters: return 72.0 / 2.54;
    default: return 1.0;
    }
}

double PrintTarget::ToPoints(double v) const { return v * unitPoints(); }
double PrintTarget::FromPoints(double pt) const { return pt / unitPoints(); }

double PrintTarget::TextWidth(const QString& text) const
{
    const QFontMetricsF fm(MakePrintFont(m_fontName, m_fontSize, m_bold));
    double w = 0;
    // Several lines give the width of the widest, not the sum. The font measures in hundredths of
    // a point, so 4250 means 42.5 points before conversion to the caller's unit.
    for (const QString& line : linesOf(text)) w = std::max(w, fm.horizontalAdvance(line));
    return FromPoints(w / kUnitsPerPoint);
}

double PrintTarget::TextHeight(const QString& text) const
{
    const QFontMetricsF fm(MakePrintFont(m_fontName, m_fontSize, m_bold));
    // fm.height is ascent plus descent without leading, so three lines take exactly three times
    // that height.
    return FromPoints(fm.height() * double(linesOf(text).size()) / kUnitsPerPoint);
}

// Coordinates are left for the caller to fill in. Line also replaces the colour with its own
// argument, for that one operation.
DrawOp PrintTarget::makeOp(OpKind kind) const
{
    DrawOp op;
    op.kind = kind;
    op.page = m_page;
    op.unit = m_scaleMode;
    op.fontName = m_fontName;
    op.fontSize = m_fontSize;
    op.bold = m_bold;
    op.color = m_foreColor;
    op.drawWidth = m_drawWidth;
    op.drawStyle = m_drawStyle;
    return op;
}

// Only the first line starts at the current x. Printing two lines from x 500 puts the first at 500
// and the second at 0, one line height lower.
void PrintTarget::Print(const QString& text)
{
    const double lineHeight = TextHeight(QString());
    for (const QString& line : linesOf(text)) {
        DrawOp op = makeOp(OpKind::Text);
        op.text = line;
        op.x1 = m_x;
        op.y1 = m_y;
        op.x2 = m_x + TextWidth(line);
        op.y2 = m_y + lineHeight;
        op.ptX1 = ToPoints(op.x1);
        op.ptY1 = ToPoints(op.y1);
        op.ptX2 = ToPoints(op.x2);
        op.ptY2 = ToPoints(op.y2);
        // An empty line draws nothing but still moves the position down, which is how blank lines
        // are made.
        if (!line.isEmpty()) apply(op);
        m_x = 0;
        m_y += lineHeight;
    }
}

void PrintTarget::Line(double x1, double y1, double x2, double y2, long color, Shape shape)
{
    DrawOp op = makeOp(shape == Shape::Line ? OpKind::Line : shape == Shape::Box ? OpKind::Box : OpKind::FilledBox);
    op.color = color;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.ptX1 = ToPoints(x1);
    op.ptY1 = ToPoints(y1);
    op.ptX2 = ToPoints(x2);
    op.ptY2 = ToPoints(y2);
    apply(op);
    // The position ends at the second point, so a following Print starts there. PaintPicture, in
    // contrast, leaves the position alone.
    m_x = x2;
    m_y = y2;
}

void PrintTarget::PaintPicture(const QImage& picture, double x, double y, double width, double height)
{
    DrawOp op = makeOp(OpKind::Picture);
    op.picture = picture;
    op.x1 = x;
    op.y1 = y;
    op.x2 = x + width;
    op.y2 = y + height;
    op.ptX1 = ToPoints(op.x1);
    op.ptY1 = ToPoints(op.y1);
    op.ptX2 = ToPoints(op.x2);
    op.ptY2 = ToPoints(op.y2);
    apply(op);
}

bool PrintTarget::NewPage()
{
    // The operation is made before the counter moves, so it carries the number of the page being
    // finished. Page and position advance whatever apply answers.
    const bool ok = apply(makeOp(OpKind::NewPage));
    ++m_page;
    m_x = 0;
    m_y = 0;
    return ok;
}

bool PrintTarget::EndDoc() { return apply(makeOp(OpKind::EndDoc)); }

// ---- PainterTarget ----------------------------------------------------------

PainterTarget::PainterTarget(double dpi) : PrintTarget(dpi) {}
PainterTarget::~PainterTarget() = default;

bool PainterTarget::beginPainting(QPaintDevice* device)
{
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(device)) {
        // Dropping the painter makes painting() false, so later drawing operations are refused
        // instead of reaching an inactive painter.
        m_painter.reset();
        return false;
    }
    m_painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // One logical unit is a hundredth of a point on every device.
    const double s = dpi() / kUnitsPerInch;
    // At 600 dpi s is 600/7200, or 1/12, so the 7200 units of an inch cover 600 device pixels.
    m_painter->scale(s, s);
    return true;
}

bool PainterTarget::endPainting()
{
    // A second call finds no painter and returns false, so ending twice is harmless.
    if (!m_painter) return false;
    const bool ok = m_painter->end();
    m_painter.reset();
    return ok;
}

bool PainterTarget::painting() const { return m_painter && m_painter->isActive(); }

bool PainterTarget::apply(const DrawOp& op)
{
    // Page breaks and the end go to their own methods, which subclasses can rely on; they need
    // neither colour nor coordinates.
    if (op.kind == OpKind::NewPage) return startNewPage();
    if (op.kind == OpKind::EndDoc) return endPainting();
    if (!painting()) return false;
    QPainter& p = *m_painter;
    const double k = kUnitsPerPoint;
    const QColor colour = ColorFromWin(op.color);
    switch (op.kind) {
    case OpKind::Text: {
        const QFont f = MakePrintFont(op.fontName, op.fontSize, op.bold);
        p.setFont(f);
        p.setPen(colour);
        const QFontMetricsF fm(f);
        // drawText expects the baseline, but the operation holds the top of the line, hence the
        // added ascent.
        p.drawText(QPointF(op.ptX1 * k, op.ptY1 * k + fm.ascent()), op.text);
        return true;
    }
    case OpKind::Line:
    case OpKind::Box: {
        QPen pen(colour);
        // drawWidth counts device pixels. A width of 2 at 600 dpi becomes 2 * 7200 / 600 = 24
        // units, which the painter's scale brings back to 2 pixels.
        pen.setWidthF(op.drawWidth * kUnitsPerInch / dpi());
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
        // The table is indexed by the draw style: 5 draws no outline and 6 draws a solid one. The
        // clamp keeps an operation with another number inside the table.
        pen.setStyle(styles[std::clamp(op.drawStyle, 0, 6)]);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPointF a(op.ptX1 * k, op.ptY1 * k), b(op.ptX2 * k, op.ptY2 * k);
        // A box whose corners share x or y is one straight rule.
        if (op.kind == OpKind::Line || a.x() == b.x() || a.y() == b.y())
            p.drawLine(a, b);
        else
            p.drawRect(QRectF(a, b).normalized());
        return true;
    }
    case OpKind::FilledBox:
        // The corners may come in any order; normalized gives the rectangle a positive width and
        // height.
        p.fillRect(QRectF(QPointF(op.ptX1 * k, op.ptY1 * k), QPointF(op.ptX2 * k, op.ptY2 * k)).normalized(), colour);
        return true;
    case OpKind::Picture:
        // A null picture is passed over and still counts as done.
        if (!op.picture.isNull())
            p.drawImage(QRectF(QPointF(op.ptX1 * k, op.ptY1 * k), QPointF(op.ptX2 * k, op.ptY2 * k)).normalized(),
                        op.picture);
        return true;
    default:
        return false;
    }
}

// ---- PrinterJob -------------------------------------------------------------

PrinterJob::PrinterJob(std::unique_ptr<QPrinter> printer, QString deviceName, int copies)
    : PainterTarget(printer ? printer->resolution() : 600), m_printer(std::move(printer)), m_device(std::move(deviceName))
{
    // Without a printer the object still measures at 600 dpi, but apply refuses its operations.
    // The base class is initialised before m_printer, so the resolution is read before the pointer
    // is moved away.
    if (!m_printer) return;
    // The paper's corner is the origin on every device.
    m_printer->setFullPage(true);
    // A count below 2 leaves the printer's own setting in place.
    if (copies >= 2) m_printer->setCopyCount(copies);
}

// A job never ended sends nothing.
PrinterJob::~PrinterJob() = default;

int PrinterJob::copies() const { return m_printer ? m_printer->copyCount() : 0; }

QString PrinterJob::outputFile() const
{
    return m_printer && m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
}

QRectF PrinterJob::paperRectPoints() const
{
    if (!m_printer) return {};
    // fullRectPoints gives whole points, for example 595 by 842 for upright A4.
    return QRectF(QPointF(0, 0), m_printer->pageLayout().fullRectPoints().size());
}

QRectF PrinterJob::printableRectPoints() const
{
    if (!m_printer) return {};
    const QPageLayout layout = m_printer->pageLayout();
    // The device's minimum margins, given in the layout's unit.
    double k = 1;
    // The factor turns the layout's unit into points: a margin of 5 mm times 72 / 25.4 is about
    // 14.17 points. A layout already in points keeps the factor 1.
    switch (layout.units()) {
    case QPageLayout::Millimeter: k = 72 / 25.4; break;
    case QPageLayout::Inch: k = 72; break;
    case QPageLayout::Pica: k = 12; break;
    case QPageLayout::Didot: k = 1.07; break;
    case QPageLayout::Cicero: k = 12.84; break;
    default: break;
    }
    const QMarginsF m = layout.minimumMargins() * k;
    return paperRectPoints().adjusted(m.left(), m.top(), -m.right(), -m.bottom());
}

bool PrinterJob::apply(const DrawOp& op)
{
    if (m_sending) return PainterTarget::apply(op);
    if (m_ended || !m_printer) return false;
    // Until EndDoc an operation is only stored, so true means kept, not printed. Device failures
    // show up in the answer to EndDoc.
    if (op.kind != OpKind::EndDoc) {
        m_kept.append(op);
        return true;
    }
    // Set before the steps that can fail, so a cancelled or failed job cannot be ended a second
    // time.
    m_ended = true;
    // The hook sees the complete list before the painter starts on the printer; if it answers
    // false, none of it is sent.
    if (m_beforeSend && !m_beforeSend(*this, m_kept)) {
        m_cancelled = true;
        return false;
    }
    if (!beginPainting(m_printer.get())) return false;
    m_sending = true;
    bool ok = true;
    // startNewPage stands to the left of the && so that pages keep turning after one has failed.
    // The results of drawing operations are not collected; page breaks and the final end decide
    // the answer.
    for (const DrawOp& kept : m_kept)
        if (kept.kind == OpKind::NewPage) ok = startNewPage() && ok;
        else PainterTarget::apply(kept);
    m_sending = false;
    m_kept.clear();
    // endPainting is called first so that the painter is closed even when a page break failed.
    return endPainting() && ok;
}

bool PrinterJob::startNewPage() { return m_printer && painting() && m_printer->newPage(); }

// ---- PicturePage ------------------------------------------------------------

PicturePage::PicturePage()
    : PainterTarget(kDpi),
      m_image(kWidthTwips * kDpi / 1440, kHeightTwips * kDpi / 1440, QImage::Format_RGB32)
{
    // The pixel size above is twips times kDpi over 1440, the twips in an inch. An inch is 0.0254
    // metres, so this records the same resolution in the image.
    m_image.setDotsPerMeterX(qRound(kDpi / 0.0254));
    m_image.setDotsPerMeterY(qRound(kDpi / 0.0254));
    // A new QImage has undefined pixels, so the page is made white before painting begins.
    m_image.fill(Qt::white);
    beginPainting(&m_image);
}

// The painter belongs to the base class and would outlive m_image, so it must be ended here while
// the image still exists.
PicturePage::~PicturePage() { endPainting(); }

// A deep copy, because the painter may go on drawing into m_image after the caller has taken its
// picture.
QImage PicturePage::image() const { return m_image.copy(); }

// ---- RecordingTarget --------------------------------------------------------

RecordingTarget::RecordingTarget(bool printer, double dpi) : PrintTarget(dpi), m_printer(printer) {}

// A null inner target gives a plain recorder at 600 dpi that does not count as a printer.
RecordingTarget::RecordingTarget(std::shared_ptr<PrintTarget> inner)
    : PrintTarget(inner ? inner->dpi() : 600), m_printer(inner && inner->isPrinter()), m_inner(std::move(inner))
{
}

bool RecordingTarget::apply(const DrawOp& op)
{
    // Recorded before it is forwarded, so the log also holds operations the inner target refuses.
    m_ops.append(op);
    return m_inner ? m_inner->apply(op) : true;
}

QList<DrawOp> RecordingTarget::ops(OpKind kind) const
{
    QList<DrawOp> out;
    for (const DrawOp& op : m_ops)
        if (op.kind == kind) out.append(op);
    return out;
}

// Print records one operation for each line, so a text with line breaks is not found as a whole.
// The pointer leads into m_ops and may become invalid once another operation is recorded.
const DrawOp* RecordingTarget::findText(const QString& text) const
{
    for (const DrawOp& op : m_ops)
        if (op.kind == OpKind::Text && op.text == text) return &op;
    return nullptr;
}

} // namespace printing
