#pragma once
// Our own paginator and renderer of grid prints. A job (modSpreadPrint.h) is
// laid out on A4 paper in its orientation: the header (its code string) starts
// at the top margin, the footer ends at the bottom margin, the grid fills the
// room between them and the side margins.
//
// Paging: hidden rows and columns are left out; rows keep their heights and
// columns their widths (fit to page scales the visible columns to the
// printable width, and everything with them; rows then flow onto further
// pages); a row page break starts a new page before its row; columns that do
// not fit go on further pages (down, then across). The column and row headers
// are repeated on every page. A merged column's block that crosses a page
// start shows its text again at the top of the next page.
//
// Header and footer code strings: "/l", "/c", "/r" sections, "/n" line
// breaks, "/p" the page number, "/fn\"name\"", "/fz\"size\"", "/fb", "/fi",
// "/fu", "/fk" font codes, "/fs" + digit to keep the current font in a slot
// and "/f" + digit to take it back; everything else is text, of any length,
// up to the end of the string.
#include <QList>
#include <QSizeF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace printing {

struct SpreadPrintJob;

struct HFFont {
    QString name = QStringLiteral("굴림체");
    double size = 9;
    bool bold = false, italic = false, underline = false, strike = false;
    bool operator==(const HFFont& o) const = default;
};

struct HFRun {
    QString text;
    bool pageNumber = false;
    HFFont font;
};

struct HFLine {
    QList<HFRun> sections[3];   // left, centre, right
    HFFont font;                // the font in effect at the line's end
};

QList<HFLine> ParseHeaderFooterCodes(const QString& codes);

struct GridPage {
    int number = 1;
    QVector<int> rows;   // the grid rows printed, in order
    QVector<int> cols;   // the grid columns printed, in order
};

struct GridLayout {
    QSizeF paper;                // points
    QRectF area;                 // the grid's room on the page, points
    double headerHeight = 0, footerHeight = 0;
    double scale = 1;            // fit to page
    QVector<GridPage> pages;
    int pageCount() const { return int(pages.size()); }
    // The rows that begin printed pages, in page order.
    QVector<int> pageStartRows() const;
};

// The layout of every page of the job; with cellRangeOnly the job's cell range alone.
GridLayout LayoutGridPages(const SpreadPrintJob& job, bool cellRangeOnly = false);

// Paints page pageIndex (from 0) with the painter in hundredths of a point
// from the paper's corner.
void PaintGridPage(QPainter& p, const SpreadPrintJob& job, const GridLayout& layout, int pageIndex);

// Prints the job's print type (all, cell range, current page, page range) on
// its printer (or the current one); false when the device could not begin or
// end the job, or there is no such printer. A job the PDF device wrote is
// told with the file's path (TellPdfSaved).
bool PrintGrid(const SpreadPrintJob& job);

// The page size of the job's orientation (A4), points.
QSizeF GridPaperSize(int orientation);

} // namespace printing
