#pragma once
// A drawing target of the print engine: the printer of a job, the page
// picture of the print preview, or a recording of the calls. Every target has
// the state a document draws with (scale unit, font, text colour, the current
// position, line width and style, the page) and the same operations: print a
// text, draw a line or a box, paint a picture, start a page, end the document.
//
// Coordinates are in the target's scale unit (inches, centimetres …) from its
// origin: the paper's corner on every printer (the PDF device too) and the
// page corner of the preview picture. A text position is the top of the
// text, not its baseline. Printing a text ends its line: afterwards the
// current position is at the left edge, one text line below.
//
// Each operation resolves into one `DrawOp` (position in the unit and in
// points, font, colour, width) handed to `apply`, which a target implements:
// a painter target draws it, a recording target keeps it (and may pass it on).
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace printing {

// Scale units as the windows number them.
enum ScaleMode : int { vbTwips = 1, vbPoints = 2, vbPixels = 3, vbInches = 5, vbMillimeters = 6, vbCentimeters = 7 };

// Line styles as the windows number them.
enum DrawStyle : int { vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4, vbInvisible = 5, vbInsideSolid = 6 };

enum class OpKind { Text, Line, Box, FilledBox, Picture, NewPage, EndDoc };

// One drawing call as it reaches a target.
struct DrawOp {
    OpKind kind = OpKind::Text;
    int page = 1;               // the target's page (1 for the first)
    int unit = vbInches;        // the scale unit of x1 … y2
    // Text: top-left corner (x1, y1) and bottom-right (x2, y2) of its line box.
    // Line: its two ends; boxes and pictures: two opposite corners.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The same in points from the origin.
    double ptX1 = 0, ptY1 = 0, ptX2 = 0, ptY2 = 0;
    QString text;
    QString fontName;           // as the document named it ("굴림체")
    double fontSize = 0;        // points
    bool bold = false;
    long color = 0;             // 0x00BBGGRR
    int drawWidth = 1;          // device pixels of the target
    int drawStyle = vbSolid;
    QImage picture;
};

class PrintTarget {
public:
    explicit PrintTarget(double dpi);
    virtual ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // True for a printer job, false for a preview surface.
    virtual bool isPrinter() const = 0;
    // Device pixels per inch: line widths and the pixel unit are counted in them.
    double dpi() const { return m_dpi; }

    // Properties. The setters throw AppError 380 ("Invalid property value") for
    // a value the target does not take.
    int ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& name);
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double points);
    bool FontBold() const { return m_bold; }
    void SetFontBold(bool bold);
    bool FontTransparent() const { return m_transparent; }
    void SetFontTransparent(bool transparent) { m_transparent = transparent; }
    long ForeColor() const { return m_foreColor; }
    void SetForeColor(long color);
    double CurrentX() const { return m_x; }
    double CurrentY() const { return m_y; }
    void SetCurrentX(double x) { m_x = x; }
    void SetCurrentY(double y) { m_y = y; }
    int DrawWidth() const { return m_drawWidth; }
    void SetDrawWidth(int pixels);
    int DrawStyle() const { return m_drawStyle; }
    void SetDrawStyle(int style);
    int Page() const { return m_page; }

    // Conversions between the scale unit and points.
    double ToPoints(double v) const;
    double FromPoints(double pt) const;

    // Measures in the current font and unit: the widest line, and the height
    // of all lines (one line for the empty text).
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Operations.
    void Print(const QString& text);
    enum class Shape { Line, Box, FilledBox };
    // With the current width and style; afterwards the current position is (x2, y2).
    void Line(double x1, double y1, double x2, double y2, long color, Shape shape);
    void PaintPicture(const QImage& picture, double x, double y, double width, double height);
    // Starts the next page (the current position goes to the corner); false when the device refused.
    bool NewPage();
    // Ends the document (a printer sends its job); false when it could not be written.
    bool EndDoc();

    // The primitive every operation ends in.
    virtual bool apply(const DrawOp& op) = 0;

protected:
    DrawOp makeOp(OpKind kind) const;

private:
    double unitPoints() const;   // points per unit

    double m_dpi;
    int m_scaleMode = vbTwips;
    QString m_fontName = QStringLiteral("굴림체");
    double m_fontSize = 9;
    bool m_bold = false;
    bool m_transparent = true;
    long m_foreColor = 0;
    double m_x = 0, m_y = 0;
    int m_drawWidth = 1;
    int m_drawStyle = vbSolid;
    int m_page = 1;
};

// A target that draws with a QPainter in hundredths of a point.
class PainterTarget : public PrintTarget {
public:
    ~PainterTarget() override;
    bool apply(const DrawOp& op) override;

protected:
    explicit PainterTarget(double dpi);
    bool beginPainting(QPaintDevice* device);
    bool endPainting();
    bool painting() const;
    virtual bool startNewPage() { return true; }

private:
    std::unique_ptr<QPainter> m_painter;
};

// The job of a printer pass on a QPrinter (a real printer or a PDF file).
// Positions are taken from the paper's corner on every device (full-page
// mode), so a real printer puts a position where the PDF device does; what
// falls into its unprintable border is lost there.
//
// The job keeps every call until EndDoc: only then, and only when the check
// set with setBeforeSend agrees, is the device opened and the page drawn, so
// a job that is cancelled sends nothing at all.
class PrinterJob : public PainterTarget {
public:
    // Sets the copy count (one job; the device makes the copies); opens nothing yet.
    PrinterJob(std::unique_ptr<QPrinter> printer, QString deviceName, int copies);
    ~PrinterJob() override;
    bool isPrinter() const override { return true; }
    // False when no printer could be prepared for the job.
    bool valid() const { return m_printer != nullptr; }
    const QString& deviceName() const { return m_device; }
    int copies() const;
    // The file written by a PDF device ("" for a printer).
    QString outputFile() const;
    // The paper and the part of it the device can print on, in points from
    // the paper's corner (the whole paper on the PDF device).
    QRectF paperRectPoints() const;
    QRectF printableRectPoints() const;
    // Asked at EndDoc with every call of the job before anything is sent;
    // false cancels the job.
    using BeforeSend = std::function<bool(const PrinterJob& job, const QList<DrawOp>& ops)>;
    void setBeforeSend(BeforeSend check) { m_beforeSend = std::move(check); }
    // True once EndDoc was refused by the check.
    bool cancelled() const { return m_cancelled; }
    bool apply(const DrawOp& op) override;

protected:
    bool startNewPage() override;

private:
    std::unique_ptr<QPrinter> m_printer;
    QString m_device;
    QList<DrawOp> m_kept;
    BeforeSend m_beforeSend;
    bool m_sending = false;
    bool m_ended = false;
    bool m_cancelled = false;
};

// The retained page picture of the print preview: 8.25 × 12 inches at
// 96 pixels per inch (792 × 1152), white, keeping whatever is drawn on it.
class PicturePage : public PainterTarget {
public:
    PicturePage();
    ~PicturePage() override;
    bool isPrinter() const override { return false; }
    // A copy of the picture as drawn so far.
    QImage image() const;
    // The picture itself, for painting it on screen.
    const QImage& picture() const { return m_image; }
    static constexpr int kDpi = 96;
    static constexpr int kWidthTwips = 11880;
    static constexpr int kHeightTwips = 17280;

private:
    QImage m_image;
};

// Keeps every call (and passes it on to another target when given one): the
// tests' oracle of what a document drew, where, and how.
class RecordingTarget : public PrintTarget {
public:
    // A recording alone: a preview surface, or a printer with printer set.
    explicit RecordingTarget(bool printer = false, double dpi = 600);
    // Records and passes every call on to the inner target (kept alive here).
    explicit RecordingTarget(std::shared_ptr<PrintTarget> inner);
    bool isPrinter() const override { return m_printer; }
    bool apply(const DrawOp& op) override;

    const QList<DrawOp>& ops() const { return m_ops; }
    QList<DrawOp> ops(OpKind kind) const;
    // The text calls, in order.
    QList<DrawOp> texts() const { return ops(OpKind::Text); }
    // The first text call whose text equals the given one; nullptr when none.
    const DrawOp* findText(const QString& text) const;
    PrintTarget* inner() const { return m_inner.get(); }
    void clear() { m_ops.clear(); }

private:
    bool m_printer;
    std::shared_ptr<PrintTarget> m_inner;
    QList<DrawOp> m_ops;
};

} // namespace printing
