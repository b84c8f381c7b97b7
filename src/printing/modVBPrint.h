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
#include <QString>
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
// device took it (false on a preview surface or when no job is open).
bool PrnEndDoc();

// The check every document makes before it prints: false, after the
// information box "시스템에 설치된 프린터를 찾을 수 없습니다.", when the printer
// list is empty.
bool PrinterInstalled();
QString NoPrinterText();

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
