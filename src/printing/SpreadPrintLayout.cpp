/*
 * Turns a grid print job into pages on A4 paper: it parses the header and footer codes, measures
 * them to find the area left for cells, splits columns and rows into pages, and paints them with
 * QPainter. LayoutGridPages decides the page breaks and the scale and PaintGridPage follows them,
 * so both must get the same job. Layout is kept in points; K painter units make one point, so
 * positions are multiplied by K when drawn and font metrics divided by it. PrintGrid runs both
 * steps against a printer and reports success.
 */
#include "printing/SpreadPrintLayout.h"

#include "core/ui/Twips.h"
#include "grid/Spread.h"
#include "platform/Printers.h"
#include "printing/PrintFonts.h"
#include "printing/modSpreadPrint.h"
#include "printing/modVBPrint.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace printing {

namespace {

constexpr double K = kUnitsPerPoint;

QFont hfFont(const HFFont& f, double scale = 1)
{
    return MakePrintFont(f.name, f.size * scale, f.bold, FontUse::Grid, f.italic, f.underline, f.strike);
}

// Header and footer fonts are measured at their own size: the scale that shrinks the grid is not
// applied to them.
double fontHeightPt(const HFFont& f) { return QFontMetricsF(hfFont(f)).height() / K; }

// The tallest run of the three sections sets the height for the whole line, so a 9 point text on
// the left and an 18 point text on the right share the height of the larger.
double lineHeightPt(const HFLine& line)
{
    double h = 0;
    bool any = false;
    for (const auto& sec : line.sections)
        for (const HFRun& r : sec) {
            h = std::max(h, fontHeightPt(r.font));
            any = true;
        }
    return any ? h : fontHeightPt(line.font);
}

// No lines give 0, so a job without a header or footer gives up no room for it.
double blockHeightPt(const QList<HFLine>& lines)
{
    double h = 0;
    for (const HFLine& l : lines) h += lineHeightPt(l);
    return h;
}

// The page number is filled in only here, at painting time. Line heights depend on fonts alone,
// which lets the layout measure a header before any page has a number.
QString runText(const HFRun& r, int page) { return r.pageNumber ? QString::number(page) : r.text; }

double sectionWidthPt(const QList<HFRun>& runs, int page)
{
    double w = 0;
    for (const HFRun& r : runs) w += QFontMetricsF(hfFont(r.font)).horizontalAdvance(runText(r, page)) / K;
    return w;
}

// Draws header or footer lines from the top y (points) across [left, right].
void paintLines(QPainter& p, const QList<HFLine>& lines, double left, double right, double top, int page)
{
    double y = top;
    for (const HFLine& line : lines) {
        const double h = lineHeightPt(line);
        for (int s = 0; s < 3; ++s) {
            const QList<HFRun>& runs = line.sections[s];
            if (runs.isEmpty()) continue;
            const double w = sectionWidthPt(runs, page);
            // Each section is placed by its own width. With left 50, right 550 and a width of 100,
            // the centre section starts at 250 and the right one at 450.
            double x = s == 0 ? left : s == 1 ? (left + right - w) / 2 : right - w;
            for (const HFRun& r : runs) {
                const QFont f = hfFont(r.font);
                const QFontMetricsF fm(f);
                const QString t = runText(r, page);
                p.setFont(f);
                p.setPen(Qt::black);
                // Runs of a line share its baseline.
                p.drawText(QPointF(x * K, (y + h) * K - fm.descent()), t);
                x += fm.horizontalAdvance(t) / K;
            }
        }
        y += h;
    }
}

// Goes through screen pixels so that printed widths follow those on screen; 0.75 converts 96 per
// inch to 72, so 100 pixels become 75 points.
double colWidthPt(const spread::Spread& sp, int col) { return spread::colWidthToPx(sp.colWidth(col)) * 0.75; }

struct Geometry {
    double rowHeaderW = 0, colHeaderH = 0;
};

// Sizes before scaling, which the callers apply themselves. Every column header row takes the
// height of row 0, so 15 points and two header rows give 30; a header that is switched off stays
// 0. The job's grid must not be null.
Geometry geometryOf(const SpreadPrintJob& job)
{
    Geometry g;
    const spread::Spread& sp = *job.grid;
    if (job.rowHeaders) g.rowHeaderW = colWidthPt(sp, 0);
    if (job.colHeaders) g.colHeaderH = sp.rowHeight(0) * sp.colHeaderRows();
    return g;
}

QColor winOr(long c, const QColor& fallback) { return c == spread::kNoColor ? fallback : ColorFromWin(c); }

} // namespace

// Scans once from the left, holding a current font and a current section. Each run stores a copy
// of the font, so a code affects only what follows it. Font and section both carry over a line
// break: in "/cA/nB" the B stands in the centre of the second line. Unknown codes are skipped with
// their letter.
QList<HFLine> ParseHeaderFooterCodes(const QString& s)
{
    QList<HFLine> lines;
    if (s.isEmpty()) return lines;
    HFFont cur;
    // Slots start with the default font, so recalling one that was not stored returns to that
    // default.
    HFFont fontSlots[10];
    int sec = 0;
    lines.append(HFLine{});
    const int n = int(s.size());
    int i = 0;
    auto quoted = [&](int from, QString& value) {
        // from points at the opening quote; answers the index behind the closing one, or -1.
        if (from >= n || s.at(from) != QLatin1Char('"')) return -1;
        const int end = int(s.indexOf(QLatin1Char('"'), from + 1));
        if (end < 0) return -1;
        value = s.mid(from + 1, end - from - 1);
        return end + 1;
    };
    while (i < n) {
        // Text, in which "//" stands for a slash.
        if (s.at(i) != QLatin1Char('/') || (i + 1 < n && s.at(i + 1) == QLatin1Char('/'))) {
            // HeaderCodeRun has to move j behind the text it took; j starts at i, and the scan
            // advances by nothing else here.
            int j = i;
            lines.last().sections[sec].append(HFRun{HeaderCodeRun(s, i, j), false, cur});
            i = j;
            continue;
        }
        // A single slash at the very end has no code letter and is dropped.
        if (i + 1 >= n) break;
        const QChar k = s.at(i + 1);
        if (k == QLatin1Char('n')) {
            // Remembered for a line without runs, which takes its height from this font.
            lines.last().font = cur;
            lines.append(HFLine{});
            i += 2;
        } else if (k == QLatin1Char('l') || k == QLatin1Char('c') || k == QLatin1Char('r')) {
            sec = k == QLatin1Char('l') ? 0 : k == QLatin1Char('c') ? 1 : 2;
            i += 2;
        } else if (k == QLatin1Char('p')) {
            lines.last().sections[sec].append(HFRun{QString(), true, cur});
            i += 2;
        } else if (k == QLatin1Char('f') && i + 2 < n) {
            const QChar t = s.at(i + 2);
            QString value;
            if (t == QLatin1Char('n') || t == QLatin1Char('z')) {
                const int next = quoted(i + 3, value);
                if (next < 0) break;   // no closing quote: the rest is no code
                if (t == QLatin1Char('n')) {
                    // An empty name keeps the current one, just as a size that is zero, negative
                    // or unreadable does below: /fz"12" sets 12 points, /fz"0" changes nothing.
                    if (!value.isEmpty()) cur.name = value;
                } else {
                    bool ok = false;
                    const double size = value.trimmed().toDouble(&ok);
                    if (ok && size > 0) cur.size = size;
                }
                i = next;
            } else if (t == QLatin1Char('b') || t == QLatin1Char('i') || t == QLatin1Char('u') || t == QLatin1Char('k')) {
                // Only "0" or a missing character switches the style off. The character after the
                // letter is consumed whatever it is, and i may pass the end, which simply stops
                // the loop.
                const bool on = i + 3 < n && s.at(i + 3) != QLatin1Char('0');
                bool& flag = t == QLatin1Char('b') ? cur.bold : t == QLatin1Char('i') ? cur.italic
                           : t == QLatin1Char('u') ? cur.underline : cur.strike;
                flag = on;
                i += 4;
            } else if (t == QLatin1Char('s')) {
                if (i + 3 < n && s.at(i + 3).isDigit()) fontSlots[s.at(i + 3).digitValue()] = cur;
                i += 4;
            } else {
                // "/fs3" stores the current font and "/f3" brings it back. Any other character
                // after "/f" is skipped without effect.
                if (t.isDigit() && t.digitValue() >= 1) cur = fontSlots[t.digitValue()];
                i += 3;
            }
        } else {
            i += 2;
        }
    }
    lines.last().font = cur;
    // A final line break ends the last line; it starts no empty one.
    const HFLine& last = lines.last();
    // "/n" alone therefore leaves one blank line, which still has a height. A text written "//n"
    // also ends in these two characters, but its run keeps the line from being removed.
    if (lines.size() > 1 && last.sections[0].isEmpty() && last.sections[1].isEmpty() && last.sections[2].isEmpty()
        && s.endsWith(QStringLiteral("/n")))
        lines.removeLast();
    return lines;
}

QVector<int> GridLayout::pageStartRows() const
{
    QVector<int> out;
    // A page without rows answers -1. Start rows repeat for each column band: row pages starting
    // at 1 and 41 in two bands give 1, 41, 1, 41.
    for (const GridPage& p : pages) out.append(p.rows.isEmpty() ? -1 : p.rows.first());
    return out;
}

// Only 2 means landscape; any other value is portrait. PrintGrid makes the same test for the
// device, and the two must agree or the layout would not fit the sheet.
QSizeF GridPaperSize(int orientation)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    return orientation == 2 ? QSizeF(a4.height(), a4.width()) : a4;
}

// With a grid there is at least one page, even when no row or column can be printed, so the header
// and footer still appear. Without a grid the result has the paper and area but no pages.
GridLayout LayoutGridPages(const SpreadPrintJob& job, bool cellRangeOnly)
{
    GridLayout L;
    L.paper = GridPaperSize(job.orientation);
    L.headerHeight = blockHeightPt(ParseHeaderFooterCodes(job.header));
    L.footerHeight = blockHeightPt(ParseHeaderFooterCodes(job.footer));
    // Margins are in twips, 20 to a point: 1440 becomes 72 points. The header lies inside the top
    // margin and the footer inside the bottom one, so their heights come off the cell area as
    // well.
    const double left = job.marginLeft / 20.0, right = L.paper.width() - job.marginRight / 20.0;
    const double top = job.marginTop / 20.0 + L.headerHeight;
    const double bottom = L.paper.height() - job.marginBottom / 20.0 - L.footerHeight;
    L.area = QRectF(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    if (!job.grid) return L;
    const spread::Spread& sp = *job.grid;

    // Starting at 1 keeps the header row and column 0 out of the data. A cell range is limited by
    // maxRows and not by dataRowCnt, so it may reach past the rows a full print would take.
    int c1 = 1, c2 = sp.maxCols(), r1 = 1, r2 = sp.dataRowCnt();
    if (cellRangeOnly && job.cellRange.isValid()) {
        c1 = std::max(1, job.cellRange.left());
        c2 = std::min(sp.maxCols(), job.cellRange.right());
        r1 = std::max(1, job.cellRange.top());
        r2 = std::min(sp.maxRows(), job.cellRange.bottom());
    }
    QVector<int> cols, rows;
    // Hidden and zero-sized columns and rows are dropped before paging, so they use no room and
    // the page lists hold only what is drawn.
    for (int c = c1; c <= c2; ++c)
        if (!sp.colHidden(c) && colWidthPt(sp, c) > 0) cols.append(c);
    for (int r = r1; r <= r2; ++r)
        if (!sp.rowHidden(r) && sp.rowHeight(r) > 0) rows.append(r);

    const Geometry g = geometryOf(job);
    // Fits the width by shrinking, never enlarging: 750 points of columns and row header in an
    // area of 500 give a scale of 2/3. Row heights and cell type shrink by the same factor, so
    // more rows fit on a page.
    if (job.scalingMethod == 1) {
        double total = g.rowHeaderW;
        for (int c : cols) total += colWidthPt(sp, c);
        if (total > L.area.width() && total > 0) L.scale = L.area.width() / total;
    }
    const double s = L.scale;
    // Columns fitted to the width fill the room exactly, and without this tolerance a rounding
    // error in the sum could push the last one onto a page of its own.
    constexpr double eps = 1e-6;

    // Column bands across, each as wide as the room allows (one column at least).
    QVector<QVector<int>> bands;
    const double roomW = L.area.width() - g.rowHeaderW * s;
    for (int c : cols) {
        const double w = colWidthPt(sp, c) * s;
        if (bands.isEmpty()) bands.append(QVector<int>());
        double used = 0;
        for (int x : bands.last()) used += colWidthPt(sp, x) * s;
        // A column wider than the room still gets a band, alone. In a room of 500, widths 200,
        // 200, 200, 600 and 100 split into 200+200, 200, 600 and 100.
        if (!bands.last().isEmpty() && used + w > roomW + eps) bands.append(QVector<int>());
        bands.last().append(c);
    }
    if (bands.isEmpty()) bands.append(QVector<int>());

    // Row pages down, each as tall as the room allows; a page break starts a page.
    QVector<QVector<int>> rowPages;
    // Column headers are repeated on every page, so their height is taken from each page's room.
    const double roomH = L.area.height() - g.colHeaderH * s;
    double used = 0;
    for (int r : rows) {
        const double h = sp.rowHeight(r) * s;
        // A break on a row makes it the first of the next page. The test for an empty page keeps a
        // break on the very first row from producing a blank page ahead of it.
        if (rowPages.isEmpty() || (!rowPages.last().isEmpty() && (used + h > roomH + eps || sp.rowPageBreak(r)))) {
            rowPages.append(QVector<int>());
            used = 0;
        }
        rowPages.last().append(r);
        used += h;
    }
    if (rowPages.isEmpty()) rowPages.append(QVector<int>());

    int number = 0;
    // Pages run down first, then across: with two bands and three row pages, 1 to 3 hold the first
    // band and 4 to 6 the second.
    for (const QVector<int>& band : bands)
        for (const QVector<int>& rp : rowPages) L.pages.append(GridPage{++number, rp, band});
    return L;
}

// The index counts from 0, and one out of range paints nothing. The printed number is the page's
// own in the whole layout, so printing just page 3 still shows 3. Scale, area and footer height
// come from L but the margins from the job. The painter's state is restored at the end.
void PaintGridPage(QPainter& p, const SpreadPrintJob& job, const GridLayout& L, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= L.pages.size()) return;
    const GridPage& page = L.pages.at(pageIndex);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const double left = job.marginLeft / 20.0, right = L.paper.width() - job.marginRight / 20.0;
    paintLines(p, ParseHeaderFooterCodes(job.header), left, right, job.marginTop / 20.0, page.number);
    paintLines(p, ParseHeaderFooterCodes(job.footer), left, right,
               L.paper.height() - job.marginBottom / 20.0 - L.footerHeight, page.number);
    if (!job.grid) {
        p.restore();
        return;
    }
    const spread::Spread& sp = *job.grid;
    const spread::Spread::Look& look = sp.look();
    const double s = L.scale;
    const Geometry g = geometryOf(job);
    const double x0 = L.area.left(), y0 = L.area.top();

    // cx and cw run parallel to page.cols, ry and rh to page.rows, so they are indexed by position
    // on the page and not by grid number. After the two loops x and y stand at the right and
    // bottom edge of the last cell, which closes the sheet rectangle.
    QVector<double> cx, cw, ry, rh;
    double x = x0 + g.rowHeaderW * s;
    for (int c : page.cols) {
        cx.append(x);
        cw.append(colWidthPt(sp, c) * s);
        x += cw.last();
    }
    double y = y0 + g.colHeaderH * s;
    for (int r : page.rows) {
        ry.append(y);
        rh.append(sp.rowHeight(r) * s);
        y += rh.last();
    }
    const QRectF sheet(x0, y0, x - x0, y - y0);
    const QColor lineColor = job.color ? winOr(look.gridColor, QColor(192, 192, 192)) : QColor(Qt::black);
    const double pad = 2 * s;

    auto rectK = [](const QRectF& r) { return QRectF(r.left() * K, r.top() * K, r.width() * K, r.height() * K); };
    auto drawCellText = [&](const QRectF& r, const QString& text, const spread::CellStyle& st, QColor colour,
                            int hDefault, bool figure = false) {
        if (text.isEmpty()) return;
        double size = (st.fontSize > 0 ? st.fontSize : job.fontSize) * s;
        QFont font = MakePrintFont(QStringLiteral("굴림체"), size, st.bold, FontUse::Grid);
        if (figure) {
            // A figure is never clipped (a sign or leading digits lost): smaller type where it is wider than its cell.
            const double room = std::max(0.0, r.width() - 2 * pad) * K;
            // Width does not shrink exactly in step with type size, so the text is measured again
            // after each change. The factor is capped at 0.99 to make every pass gain something,
            // and 0.5 points is the floor that ends the loop. A text twice as wide as its room
            // goes from 10 to 5 points at first.
            for (double w = QFontMetricsF(font).horizontalAdvance(text); w > room && size > 0.5;
                 w = QFontMetricsF(font).horizontalAdvance(text)) {
                size = std::max(0.5, size * std::min(0.99, room / w));
                font = MakePrintFont(QStringLiteral("굴림체"), size, st.bold, FontUse::Grid);
            }
        }
        p.setFont(font);
        p.setPen(colour);
        // A negative alignment means the cell sets none, and the caller's default for its kind
        // applies.
        int h = st.hAlign < 0 ? hDefault : st.hAlign;
        Qt::Alignment a = h == spread::HAlignRight ? Qt::AlignRight : h == spread::HAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        a |= st.vAlign == spread::VAlignTop ? Qt::AlignTop : st.vAlign == spread::VAlignBottom ? Qt::AlignBottom : Qt::AlignVCenter;
        const QRectF inner = rectK(r.adjusted(pad, 0, -pad, 0));
        p.save();
        // The clip must end with the text: an outline is centred on the cell's edge, and half its
        // width would be cut away.
        p.setClipRect(rectK(r));
        p.drawText(inner, int(a), text);
        p.restore();
    };
    auto outline = [&](const QRectF& r) {
        QPen pen(lineColor);
        pen.setWidthF(0.5 * K);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rectK(r));
    };
    auto headerFill = [&](const QRectF& r, const spread::CellStyle& st) {
        if (!job.shadow) return;
        QColor fill = QColor(224, 224, 224);
        // The cell's own colour comes first, then the grid's shadow colour, then light grey; a job
        // without colour keeps the grey.
        if (job.color) fill = winOr(st.backColor != spread::kNoColor ? st.backColor : look.shadowColor, QColor(224, 224, 224));
        p.fillRect(rectK(r), fill);
    };
    auto headerText = [&](const spread::CellStyle& st) {
        return job.color ? winOr(st.foreColor != spread::kNoColor ? st.foreColor : look.shadowText, Qt::black)
                         : QColor(Qt::black);
    };

    // Column headers, row headers and their corner.
    if (job.colHeaders) {
        if (job.rowHeaders) {
            const QRectF corner(x0, y0, g.rowHeaderW * s, g.colHeaderH * s);
            const spread::CellStyle st = sp.cellStyle(0, 0);
            headerFill(corner, st);
            drawCellText(corner, sp.text(0, 0), st, headerText(st), spread::HAlignCenter);
            outline(corner);
        }
        const int headerRows = sp.colHeaderRows();
        const double band = g.colHeaderH * s / headerRows;
        for (int i = 0; i < page.cols.size(); ++i) {
            spread::CellStyle st = sp.cellStyle(page.cols[i], 0);
            st.hAlign = spread::HAlignCenter;
            if (headerRows == 1) {
                const QRectF r(cx[i], y0, cw[i], g.colHeaderH * s);
                headerFill(r, st);
                drawCellText(r, sp.colHeaderText(page.cols[i]), st, headerText(st), spread::HAlignCenter);
                outline(r);
                continue;
            }
            // A header block is drawn once, from its first column on this page,
            // over the columns of the block that the page prints.
            for (int hr = 0; hr < headerRows; ++hr) {
                const spread::Spread::Span blk = sp.colHeaderSpan(page.cols[i], hr);
                // The first test passes over the lower rows of a block several rows high, the
                // second its later columns. If a block covers columns 3 to 5 and the page begins
                // at 4, column 4 draws it with the widths of 4 and 5.
                if (blk.row != hr || (i > 0 && page.cols[i - 1] >= blk.col)) continue;
                double w = 0;
                for (int k = i; k < page.cols.size() && page.cols[k] < blk.col + blk.numCols; ++k) w += cw[k];
                const QRectF r(cx[i], y0 + band * hr, w, band * blk.numRows);
                headerFill(r, st);
                drawCellText(r, sp.colHeaderText(blk.col, blk.row), st, headerText(st), spread::HAlignCenter);
                outline(r);
            }
        }
    }
    if (job.rowHeaders) {
        for (int j = 0; j < page.rows.size(); ++j) {
            const QRectF r(x0, ry[j], g.rowHeaderW * s, rh[j]);
            spread::CellStyle st = sp.cellStyle(0, page.rows[j]);
            headerFill(r, st);
            st.hAlign = spread::HAlignCenter;
            drawCellText(r, sp.rowHeaderText(page.rows[j]), st, headerText(st), spread::HAlignCenter);
            outline(r);
        }
    }

    // Data cells: a merged column's run of equal texts is one block (cut at the
    // page's first row, where it shows its text again); a span is one block.
    for (int i = 0; i < page.cols.size(); ++i) {
        const int col = page.cols[i];
        for (int j = 0; j < page.rows.size(); ++j) {
            const int row = page.rows[j];
            QRectF r(cx[i], ry[j], cw[i], rh[j]);
            if (const spread::Spread::Span* span = sp.spanAt(col, row)) {
                // The span is drawn once, from its first cell on this page.
                const bool first = (i == 0 || page.cols[i - 1] < span->col) && (j == 0 || page.rows[j - 1] < span->row);
                // The neighbours compared are those on this page, so a span still appears when its
                // first cell is hidden or on an earlier page. A span over rows 10 to 12 on a page
                // beginning at row 11 is drawn from row 11, two rows high.
                if (!first) continue;
                double w = 0, h = 0;
                for (int k = i; k < page.cols.size() && page.cols[k] < span->col + span->numCols; ++k) w += cw[k];
                for (int k = j; k < page.rows.size() && page.rows[k] < span->row + span->numRows; ++k) h += rh[k];
                r.setSize(QSizeF(w, h));
            }
            if (sp.colMerge(col)) {
                const QString t = sp.text(col, row);
                // Compares with the previous row on the page, so a hidden row between equal texts
                // does not split the block. Texts "A", "A", "B" give one block of two rows and one
                // of a single row; neighbouring empty cells join in the same way.
                if (j > 0 && sp.text(col, page.rows[j - 1]) == t) continue;   // drawn with the block above
                int k = j + 1;
                while (k < page.rows.size() && sp.text(col, page.rows[k]) == t) ++k;
                // k is one past the last equal row, so the block ends at the bottom of row k - 1.
                r.setHeight(ry[k - 1] + rh[k - 1] - ry[j]);
            }
            // Style, text and value of a span belong to its first cell, which may not be on this
            // page at all.
            const int ac = sp.spanAt(col, row) ? sp.spanAt(col, row)->col : col;
            const int ar = sp.spanAt(col, row) ? sp.spanAt(col, row)->row : row;
            const spread::CellStyle st = sp.cellStyle(ac, ar);
            if (job.color) {
                // The cell's own colour wins over the odd and even stripes. Stripes follow the
                // grid's row number and not the place on the page, so a row keeps its stripe
                // wherever the pages break. White is left unpainted.
                QColor back = Qt::white;
                if (st.backColor != spread::kNoColor) back = ColorFromWin(st.backColor);
                else if (look.oddEven) back = winOr(ar % 2 ? look.oddBack : look.evenBack, Qt::white);
                if (back != QColor(Qt::white)) p.fillRect(rectK(r), back);
            }
            QColor fore = Qt::black;
            if (job.color) {
                // Red for a negative number takes precedence over the cell's own text colour.
                if (st.type.kind == spread::CellTypeNumber && st.type.negRed && sp.value(ac, ar) < 0) fore = Qt::red;
                else if (st.foreColor != spread::kNoColor) fore = ColorFromWin(st.foreColor);
            }
            if (st.type.kind == spread::CellTypeCheckBox) {
                // The box is half the shorter side of the cell: 7.5 points in a cell 60 wide and
                // 15 high.
                const double b = std::min(r.height(), r.width()) * 0.5;
                const QRectF box(r.center().x() - b / 2, r.center().y() - b / 2, b, b);
                QPen pen(Qt::black);
                pen.setWidthF(0.5 * K);
                p.setPen(pen);
                p.drawRect(rectK(box));
                if (sp.text(ac, ar) == QLatin1String("1")) {
                    p.drawLine(QPointF(box.left() * K, box.center().y() * K), QPointF(box.center().x() * K, box.bottom() * K));
                    p.drawLine(QPointF(box.center().x() * K, box.bottom() * K), QPointF(box.right() * K, box.top() * K));
                }
            } else {
                const QString text = st.type.kind == spread::CellTypeButton ? st.type.text : sp.displayText(ac, ar);
                const bool number = st.type.kind == spread::CellTypeNumber;
                // Only number cells pass the flag that shrinks the type; other texts are clipped
                // at the cell's edge.
                drawCellText(r, text, st, fore, number ? spread::HAlignRight : spread::HAlignLeft, number);
            }
            if (job.gridLines) outline(r);
        }
    }
    // Drawn last so that it lies over the grid lines. The sheet includes the headers, and it has
    // no width or height when a page has neither headers nor cells.
    if (job.border && sheet.width() > 0 && sheet.height() > 0) {
        QPen pen(Qt::black);
        pen.setWidthF(1.0 * K);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rectK(sheet));
    }
    p.restore();
}

// True only when the painter opened, every page change worked and the output was closed. A failure
// at a later page ends the painter but does not take back the pages already painted.
bool PrintGrid(const SpreadPrintJob& job)
{
    // A cell range is laid out by itself, so its pages are numbered from 1 and differ from those
    // of the whole grid.
    const GridLayout L = LayoutGridPages(job, job.printType == PrintCellRange);
    QVector<int> pages;
    switch (job.printType) {
    case PrintCurrentPage:
        if (job.currentPage >= 1 && job.currentPage <= L.pageCount()) pages.append(job.currentPage - 1);
        break;
    case PrintPageRange:
        // The job counts pages from 1, the layout's list from 0: pages 2 to 9 of a four-page
        // layout become the indexes 1, 2 and 3.
        for (int n = std::max(1, job.pageFrom); n <= std::min(job.pageTo, L.pageCount()); ++n) pages.append(n - 1);
        break;
    default:
        for (int n = 0; n < L.pageCount(); ++n) pages.append(n);
    }
    const QString device = job.printer.isEmpty() ? printers::CurrentPrinterName() : job.printer;
    if (device.isEmpty() || !printers::PrinterNames().contains(device)) return false;
    std::unique_ptr<QPrinter> printer = printers::source().makePrinter(device);
    if (!printer) return false;
    // Full-page mode and zero margins put the painter's origin at the paper's corner, where the
    // layout measures from; otherwise the device's margins would be added to those of the job.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                       job.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter p;
    if (!p.begin(printer.get())) return false;
    // Maps painter units to device pixels, so the same layout comes out at the same size at any
    // resolution.
    const double k = printer->resolution() / kUnitsPerInch;
    p.scale(k, k);
    for (int i = 0; i < pages.size(); ++i) {
        // Opening the painter already starts the first page, so a new one is asked for only
        // between pages: twice for three.
        if (i > 0 && !printer->newPage()) {
            p.end();
            return false;
        }
        PaintGridPage(p, job, L, pages.at(i));
    }
    // The painter has to be closed before the message, as a PDF file is complete only then.
    if (!p.end()) return false;
    TellPdfSaved(device, printer->outputFileName());
    return true;
}

} // namespace printing
