#pragma once
// The print engine every document draws through, first into the preview's page
// picture and then, when the user confirms, onto the printer, with the same
// calls. One drawing pass exists at a time (module state): `PrnInit` opens it
// on a target, the drawing calls follow (`PrnNewPage` between pages), a printer
// pass is ended by the caller with `PrnEndDoc`, and `PrnClose` puts back the
// printer that was current before the pass.
//
// Three coordinate systems share the target, all in the pass's unit (5 inch,
// 7 centimetre):
//   - rows and columns (`PrintText`, `PrintCellText`, `PrintTextLines`,
//     `PrintPicture`, `PrnSetPos`): a row is 1/6 and a column 1/15 of the
//     unit, plus the pass's offsets;
//   - absolute (`…_abs`): the unit itself plus the offsets;
//   - raw (`…_raw`): the unit itself, no offsets (the blank-form layouts).
// A position is the top of a text; every text ends its line (the next text
// at row 0 and column 0 goes one line below, at the left edge).
//
// A preview pass (a target that is not the printer) shows page 1 only: once
// `PrnNewPage` has run, nothing but `PrintPicture` draws. It never draws bold,
// and halves line widths (halves rounded to the even neighbour, at least 1).
//
// `PrnInit`, `PrintLine_abs` and `PrintText_abs` report a failing step with
// "Error n (…) in procedure X of Module modVBPrint" and go on with the next
// step; the other operations let an AppError reach their caller.
#include "printing/PrintTarget.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

namespace printing {

// ---- opening, paging, closing -------------------------------------------------

// Opens a pass. With a target (the preview's page picture) the printer name and
// copies are ignored. Without one, a printer job is opened on the current
// printer, switched first to sPrinterName when it is not empty (the previous
// printer is remembered for PrnClose); copies of 2 or more become the job's
// copy count. Then the unit, "굴림체" 9 pt, black, not bold, transparent text;
// the page counter becomes 1.
void PrnInit(std::shared_ptr<PrintTarget> target, const QString& sPrinterName, double fOffsetX, double fOffsetY,
             int nCopies, int nScaleMode);
// Makes the printer of that exact device name current; another name keeps it.
bool PrnSelectPrinter(const QString& sDeviceName);
// On the printer, ends the page and starts the next; the counter grows on both targets.
void PrnNewPage();
// Puts back the printer remembered by PrnInit and drops the target; nothing
// when none was remembered. It does not end a printer's document.
void PrnClose();
// Ends the printer's document, which sends the job; answers whether the
// device took it (false on a preview surface or when no job is open). A job
// the PDF device wrote is told with the file's path (TellPdfSaved).
bool PrnEndDoc();

// What the question of a printer pass that would put data off the paper
// names: the paper, and the print kind whose margin window ("<kind>
// 여백설정") moves it, with its margins as that window shows them (cm).
struct JobDescription {
    QString paper;              // "거래명세표(A4 반장)"
    QString kind;               // "거래명세표"; "" names no setting
    double leftCm = 0, topCm = 0;
};
// Describes the next printer pass; PrnInit of a printer pass takes it, and
// a pass without one asks in general words.
void PrnDescribeJob(const JobDescription& d);
// True when the last PrnEndDoc sent nothing because the user chose not to
// print a job that would put data off the paper.
bool PrnCancelled();

// The check every document makes before it prints: false, after the
// information box "시스템에 설치된 프린터를 찾을 수 없습니다.", when the printer
// list is empty.
bool PrinterInstalled();
QString NoPrinterText();

// After a job went to the device `deviceName`: when that is the built-in PDF
// device (the current printer of a system without printers), the information
// box PdfSavedText tells where the file went; any other device, or no file,
// tells nothing.
void TellPdfSaved(const QString& deviceName, const QString& file);
// "인쇄한 내용을 PDF 파일로 저장했습니다.", an empty line and the file's path.
QString PdfSavedText(const QString& file);

// The pass's target, for the layouts that set its unit, font and colour
// directly (nullptr before the first PrnInit).
PrintTarget* PrnTarget();
bool PrnIsPrinter();
// The page counter of the pass.
int PrnPageNo();
double PrnOffsetX();
double PrnOffsetY();

// ---- measures, font, position ---------------------------------------------------

// In the current font and unit; 0 for the empty text.
float PrnTextWidth(const QString& sText);
float PrnTextHeight(const QString& sText);
// Bold code 0 off, 1 on, anything else unchanged.
void PrnSetFont(int nFontSize, int nBold);
// A row or column of exactly 0 keeps that coordinate of the current position.
void PrnSetPos(double fRow, double fCol);

// ---- rows and columns -------------------------------------------------------------

// Alignment 0 left at the column, 1 centred between column and end column,
// 2 right-aligned at the end column (text widths in columns × 14.284); row
// and column both 0 print at the current position.
void PrintText(double fRow, double fCol, const QString& sText, int nFontSize = 0, bool bBold = false, int nAlign = 0,
               double fEndCol = 0);
// At most two pieces of nBytes CP949 bytes: one at row + 0.2, two at
// row − 0.3 and row + 0.7; further pieces are dropped.
void PrintCellText(const QString& sText, int nBytes, double fRow, double fCol);
// Lines split at CR LF, 1.1 text lines apart; nMaxLines <= 0 prints them all.
void PrintTextLines(const QString& sText, double fRow, double fCol, int nMaxLines);
// Drawn also after page 1 of a preview.
void PrintPicture(const QImage& pic, double fRow, double fCol, float fWidth, float fHeight);

// ---- absolute ---------------------------------------------------------------------

// Alignment 0: left edge at x, 1: centred on x, 2: right edge at x.
void PrintText_abs(double x, double y, const QString& sText, long nColor = 0, int nFontSize = 0, bool bBold = false,
                   const QString& sFontName = QString(), int nAlign = 0);
// Lines split at CR LF, each wrapped at nBytesPerLine CP949 bytes (0: no
// wrapping), 1.1 text lines apart, at most nMaxLines lines (printed or blank;
// 0 or less: no limit), centred vertically on y when asked; fEndPos receives
// 6 × the vertical position after the last line.
void PrintTextBlock_abs(double x, double y, const QString& sText, int nMaxLines, int nBytesPerLine, long nColor,
                        double fFontSize, bool bBold, double& fEndPos, bool bCenterV = false);
// A cell of at most two lines (y − 0.2, y + 0.2); with a cell width the bytes
// per line are what fits of the text in that width.
void PrintCellText_abs(const QString& sText, int nBytes, double y, double x, bool bBold = false, int nFontSize = 0,
                       double fCellWidth = 0);
// x2 / y2 of exactly −1 take x1 / y1; line flag −1 draws the straight line,
// any other value the rectangle (filled with the colour when nFill is not 0).
void PrintLine_abs(double x1, double y1, double x2, double y2, int nWidth = 1, long nColor = 0, int nLineFlag = -1,
                   long nLineStyle = 0, int nFill = 0);
void PrintPicture_abs(const QImage& pic, double x, double y, float fWidth, float fHeight);

// ---- texts kept inside their cells ---------------------------------------------------
//
// A cell's edges are its rules. A text keeps kRuleClearance points from
// them: its line boxes (which hold its glyphs) stand within the cell's inner
// edges, so that no rule on the paper touches a glyph.
//
// A variable text (a name, an address, an item, a remark) is printed where its
// layout places it when it fits there: from its position to the cell's inner
// edge, in at most the two pieces of a cell text, its lines between the inner
// top and bottom; lines that would cross the top or the bottom there move the
// least way into the cell. A longer one is fitted into its cell: on one line at
// the largest size, from the layout's own down to fMinOneLine points, at which
// it fits; else wrapped to the cell's width in as many lines as the cell's
// height holds, at the largest size down to kMinFitSize; else at that size, the
// lines the cell holds, the last of them ending in the cut mark kCutMark ("…"),
// so that a part is never taken for the whole. Fitted lines keep the layout's
// horizontal position and alignment and stand centred in the cell's height, one
// line height apart. The font size afterwards is the layout's (nFontSize, or
// the current one for 0).

constexpr double kMinFitSize = 6;
// Points between a text's line box and its cell's rule: half the forms'
// thickest rule on paper (5 dots at 600 dpi) and some white beside it.
constexpr double kRuleClearance = 0.5;
inline constexpr QChar kCutMark = QChar(0x2026);

// A cell's edges: rows and columns for PrintTextInCell, the pass's unit for
// PrintTextInCell_abs, offsets added as to every position.
struct CellEdges {
    double left = 0, top = 0, right = 0, bottom = 0;
    // The same cell that many rows (or units) lower: a sheet's lower copy.
    CellEdges down(double by) const { return {left, top + by, right, bottom + by}; }
};

// As PrintText (nBytes 0, left-aligned at the column) or PrintCellText
// (pieces of nBytes) when the text fits. With bFitFromEdge its fitted lines
// start at the cell's inner left edge instead of the column, so that a text
// placed a little in from its rule has the cell's whole width when fitted.
void PrintTextInCell(const QString& sText, int nBytes, double fRow, double fCol, const CellEdges& cell, int nFontSize = 0,
                     bool bBold = false, double fMinOneLine = 0, bool bFitFromEdge = false);
// As PrintText_abs (nBytes 0; alignment 0 left at x, 1 centred on x, 2 right
// at x) or PrintCellText_abs (pieces of nBytes, left at x) when the text fits.
void PrintTextInCell_abs(const QString& sText, int nBytes, double x, double y, const CellEdges& cell, int nFontSize = 0,
                         bool bBold = false, int nAlign = 0, double fMinOneLine = 0);
// The CP949 bytes of the text that fit the width in the current font, as
// PrintCellText_abs counts them for a cell width (0 for the empty text).
int PrnBytesInWidth(const QString& sText, double fWidth);
// The lines and size a text is fitted in (fitted or not): width and height in
// the unit (the room inside the cell's clearance), sizes in points; the
// tests' and layouts' measure.
struct FittedText {
    double size = 0;
    QStringList lines;
};
FittedText FitTextToBox(const QString& sText, double fWidth, double fHeight, double fSize, bool bBold,
                        double fMinOneLine = 0);

// ---- figures kept whole inside their cells -----------------------------------------------
//
// A figure (an amount, a quantity, a price, a count) is never cut. It prints as
// its layout places it when its line box lies within its cell's inner edges
// there, across and down (moved the least way into the cell where it would
// cross the top or the bottom). Else it stands right-aligned at the layout's
// right end (no further right than the cell's inner edge) and is fitted between
// that end and the cell's inner left edge: on one line at the largest size from
// the layout's own down to kMinFitSize, unless that loses more than a quarter
// of the layout's size and the figure broken after its thousands separators
// into the lines the cell's height holds is larger; else on one line at the
// size that holds it, however small. A figure fitted on one line keeps the foot
// of the layout's line where that lies inside the cell (else it stands at the
// cell's nearer inner edge), several lines stand centred in the cell's height.
// The font size afterwards is the layout's.

// As PrintText of the figure right-aligned in nBytes CP949 bytes from the
// column (LPad's blanks before it), or left at the column for nBytes 0.
void PrintFigureInCell(const QString& sText, int nBytes, double fRow, double fCol, const CellEdges& cell,
                       int nFontSize = 0, bool bBold = false);
// As PrintText_abs at x with the alignment (0 left at x, 1 centred on x, 2
// right at x).
void PrintFigureInCell_abs(const QString& sText, double x, double y, const CellEdges& cell, int nFontSize = 0,
                           bool bBold = false, int nAlign = 2);
// The lines and size a figure is fitted in (width and height in the unit).
FittedText FitFigureToBox(const QString& sText, double fWidth, double fHeight, double fSize, bool bBold);

// ---- raw (no offsets) ---------------------------------------------------------------

void PrintText_raw(double x, double y, const QString& sText, long nColor = 0, int nFontSize = 0, bool bBold = false);
// Line flag −1: the straight line; anything else the rectangle's outline.
void PrintLine_raw(double x1, double y1, double x2, double y2, int nWidth = 1, long nColor = 0, int nLineFlag = -1,
                   long nLineStyle = 0);

// The nearest whole number, halves to the even neighbour.
int RoundHalfEven(double v);
// A line width as a preview surface draws it: half, halves to the even
// neighbour, at least 1.
int PreviewLineWidth(int nWidth);

// ---- the extent of a printer pass ------------------------------------------------------
//
// Before a printer pass goes to the device (PrnEndDoc), what it drew is
// measured against the part of the paper the device prints on (the whole
// page on the PDF device); when anything falls outside, the user is asked
// (OverflowQuestion, default No) whether to print anyway.

// How far a drawing reaches past an area, in points, per edge (0 inside).
struct Overflow {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};
// The extent of one call in points from the origin: a text's line box
// without its leading and trailing blanks, a line's ends, a box or picture;
// an invalid rectangle for a call that draws nothing.
QRectF DrawnExtent(const DrawOp& op);
// Overruns below half a point are not counted.
Overflow DrawingOverflow(const QList<DrawOp>& ops, const QRectF& areaPt);
QString OverflowQuestion(const JobDescription& d, const Overflow& o);

// ---- recording (tests) ----------------------------------------------------------------

// One recorded pass.
struct RecordedPass {
    bool printer = false;
    QString deviceName;         // the printer's device name ("" for a preview)
    int copies = 1;             // the job's copy count
    QString outputFile;         // the PDF written by a PDF device
    int unit = 0;
    double offsetX = 0, offsetY = 0;
    std::shared_ptr<RecordingTarget> recording;
    const QList<DrawOp>& ops() const { return recording->ops(); }
    QList<DrawOp> texts() const { return recording->texts(); }
};

// While one lives, every pass is recorded: its target is wrapped in a
// RecordingTarget that keeps each call and passes it on to the real target
// (the preview's picture, or the printer job).
class PassRecorder {
public:
    PassRecorder();
    ~PassRecorder();
    PassRecorder(const PassRecorder&) = delete;
    PassRecorder& operator=(const PassRecorder&) = delete;
    const QList<RecordedPass>& passes() const { return m_passes; }
    QList<RecordedPass> printerPasses() const;
    QList<RecordedPass> previewPasses() const;
    void append(RecordedPass pass) { m_passes.append(std::move(pass)); }

private:
    QList<RecordedPass> m_passes;
};

} // namespace printing
