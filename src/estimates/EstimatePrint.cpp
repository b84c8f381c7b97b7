/*
 * Turns grid widths, row counts and stored texts into the positions and strings of a printed
 * estimate; nothing is kept between calls. Both date functions parse the same yyyy-MM-dd form and
 * take the mode number that EstimateDateMode reads, but they part on a text that is no date: the
 * estimate date becomes empty, the delivery date passes through as typed.
 */
#include "estimates/EstimatePrint.h"

#include "core/text/CKoreanString.h"
#include "core/text/LeadingNumber.h"

#include <QDate>

namespace estimates {

namespace {

constexpr double kTableLeft = 0.6;
constexpr double kTableRight = 18.0;
constexpr double kTableWidth = 17.4;
constexpr double kMinGridWidth = 4;
constexpr int kLinesPerPage = 20;

QDate dateOf(const QString& text) { return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); }

} // namespace

PrintColumns LayoutPrintColumns(const std::array<double, kPrintColumns>& gridWidths)
{
    PrintColumns c;
    double sum = 0;
    for (double w : gridWidths)
        if (w >= kMinGridWidth) sum += w;
    c.left[0] = kTableLeft;
    c.left[kPrintColumns] = kTableRight;
    int last = -1;
    for (int i = 0; i < kPrintColumns; ++i) {
        const double w = gridWidths[i];
        if (w < kMinGridWidth || sum <= 0) {
            c.width[i] = 0;
            if (i + 1 < kPrintColumns) c.left[i + 1] = c.left[i];
            continue;
        }
        // Widths 10, 30, 3, 20, 20, 20 give a sum of 100, the 3 being left out: the first column
        // is 1.74 wide, the second starts at 2.34, and the third and fourth both start at 7.56.
        c.width[i] = w * kTableWidth / sum;
        if (i + 1 < kPrintColumns) c.left[i + 1] = c.left[i] + c.width[i];
        last = i;
    }
    // Taking the last printed width from the right edge absorbs the rounding of the additions
    // above.
    if (last >= 0) c.width[last] = kTableRight - c.left[last];
    return c;
}

// 21 rows are 20 lines and give 19 / 20 + 1 = 1 page; 22 rows give 2. Division truncates toward
// zero, so 0 or 1 row still gives one page.
int EstimatePageCount(int maxRows) { return (maxRows - 2) / kLinesPerPage + 1; }

int EstimateDateMode(const QString& setting)
{
    // Compared before the cast, so a value of 2.5 gives mode 0 and not 2.
    const double v = LeadingNumber(setting);
    return v == 1 || v == 2 || v == 3 ? int(v) : 0;
}

QString EstimateDateText(const QString& date, int mode)
{
    const QDate d = dateOf(date);
    if (!d.isValid()) return QString();
    switch (mode) {
    case 1: return d.toString(QStringLiteral("yyyy년 MM월"));
    case 2: return d.toString(QStringLiteral("yyyy년"));
    case 3: return QString();
    default: return d.toString(QStringLiteral("yyyy년 MM월 dd일"));
    }
}

QString DeliveryDateText(const QString& date, int mode)
{
    const QDate d = dateOf(date);
    if (!d.isValid()) return date;
    switch (mode) {
    case 1: return d.toString(QStringLiteral("yyyy-MM"));
    case 2: return d.toString(QStringLiteral("yyyy년"));
    case 3: return QString();
    default: return date;
    }
}

QString EstimateNoText(const QString& code)
{
    // The placeholders take the code's characters from the right; missing ones are blanks.
    const QString c = code.right(12).rightJustified(12, QLatin1Char(' '));
    return QStringLiteral("No. ") + c.left(6) + QLatin1Char('-') + c.mid(6, 4) + QLatin1Char('-') + c.mid(10, 2);
}

int MemoLineCount(const QString& memo, int bytesPerLine)
{
    if (memo.isEmpty()) return 0;
    int n = 0;
    for (const QString& part : memo.split(QStringLiteral("\r\n"))) {
        QString rest = part;
        for (;;) {
            QString piece = LeftByte(rest, bytesPerLine, false);
            while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
            ++n;
            // Nothing was cut although text remains, as when a piece is all blanks; going on would
            // repeat the same cut forever.
            if (piece.isEmpty() && !rest.trimmed().isEmpty()) return n;
            // Advancing by the trimmed length leaves the cut blanks to lead the next piece: "ab
            // cd" at 4 bytes counts "ab", then "  cd".
            rest = rest.mid(piece.size());
            if (rest.trimmed().isEmpty()) break;
        }
    }
    return n;
}

} // namespace estimates
