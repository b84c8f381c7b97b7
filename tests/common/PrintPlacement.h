#pragma once
// A printed paper against its preview: every text the printer pass drew is a
// word of the PDF (pdftotext -bbox) on the paper, and on page 1 within 1 mm
// of where the preview pass drew the same text; every word of every page lies
// on the paper. The print fonts' blanks extract as part of their word, so a
// text the engine drew is one word of the PDF.
#include "PdfText.h"
#include "printing/modVBPrint.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>

namespace testsupport {

constexpr double kMillimetre = 72 / 25.4;   // points

// The nearest of the candidates to (x, y), or nullptr.
template <typename T, typename Pos>
const T* nearestTo(const QList<T>& candidates, double x, double y, Pos pos)
{
    const T* best = nullptr;
    double bestD = std::numeric_limits<double>::max();
    for (const T& c : candidates) {
        const auto [cx, cy] = pos(c);
        const double d = std::hypot(cx - x, cy - y);
        if (d < bestD) {
            bestD = d;
            best = &c;
        }
    }
    return best;
}

// expected: texts that must be among the printed ones (each the text of one
// call, or part of one).
inline ::testing::AssertionResult PrintedWhereThePreviewShows(const printing::RecordedPass& preview,
                                                              const printing::RecordedPass& printer, const PdfText& pdf,
                                                              const QStringList& expected = {})
{
    QStringList faults;
    if (pdf.pages == 0) return ::testing::AssertionFailure() << "no PDF";
    const double W = pdf.pageWidth, H = pdf.pageHeight;
    for (const PdfWord& w : pdf.words)
        if (w.xMin < -0.5 || w.yMin < -0.5 || w.xMax > W + 0.5 || w.yMax > H + 0.5)
            faults << QStringLiteral("off the paper on page %1: %2 (%3, %4 – %5, %6)")
                          .arg(w.page)
                          .arg(w.text)
                          .arg(w.xMin)
                          .arg(w.yMin)
                          .arg(w.xMax)
                          .arg(w.yMax);
    QList<printing::DrawOp> previewTexts;
    for (const printing::DrawOp& op : preview.texts())
        if (op.page == 1) previewTexts << op;
    QStringList drawn;
    int compared = 0;
    for (const printing::DrawOp& op : printer.texts()) {
        drawn << op.text;
        if (op.page != 1 || op.text.trimmed().isEmpty()) continue;
        QList<printing::DrawOp> same;
        for (const printing::DrawOp& p : previewTexts)
            if (p.text == op.text) same << p;
        const auto opPos = [](const printing::DrawOp& o) { return std::pair{o.ptX1, o.ptY1}; };
        const printing::DrawOp* shown = nearestTo(same, op.ptX1, op.ptY1, opPos);
        if (!shown) {
            faults << QStringLiteral("not in the preview: ") + op.text;
            continue;
        }
        QList<PdfWord> words;
        for (const PdfWord& w : pdf.words)
            if (w.page == 1 && w.text == op.text) words << w;
        const PdfWord* word =
            nearestTo(words, shown->ptX1, shown->ptY1, [](const PdfWord& w) { return std::pair{w.xMin, w.yMin}; });
        if (!word) {
            faults << QStringLiteral("not in the PDF: ") + op.text;
            continue;
        }
        ++compared;
        const double dx = word->xMin - shown->ptX1, dy = word->yMin - shown->ptY1;
        if (std::abs(dx) > kMillimetre || std::abs(dy) > kMillimetre)
            faults << QStringLiteral("%1: %2 mm right, %3 mm down of the preview's place")
                          .arg(op.text)
                          .arg(dx / kMillimetre, 0, 'f', 2)
                          .arg(dy / kMillimetre, 0, 'f', 2);
    }
    for (const QString& e : expected) {
        bool found = false;
        for (const QString& d : drawn) found = found || d.contains(e);
        if (!found) faults << QStringLiteral("not printed: ") + e;
    }
    if (compared == 0) faults << QStringLiteral("nothing compared");
    if (faults.isEmpty()) return ::testing::AssertionSuccess() << compared << " texts in place";
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace testsupport

namespace testsupport {

// A variable text of a paper at the longest its column allows, made of one
// character met nowhere else on the page, and the cell (points) it must stay
// in; chars: how many of its characters print (all, unless the cell cannot
// hold them), or -1 when only some do.
struct TextInCell {
    const char* field;
    QChar ch;
    int chars;
    QRectF cell;
};

// A cell in the rows and columns of an inch pass without offsets.
inline TextInCell RowColCell(const char* field, ushort ch, int chars, double r1, double r2, double c1, double c2)
{
    return {field, QChar(ch), chars, QRectF(QPointF(c1 / 15 * 72, r1 / 6 * 72), QPointF(c2 / 15 * 72, r2 / 6 * 72))};
}
// A cell in centimetres of a pass whose offsets are offX and offY.
inline TextInCell CmCell(const char* field, ushort ch, int chars, double x1, double y1, double x2, double y2, double offX,
                         double offY)
{
    const double k = 72 / 2.54;
    return {field, QChar(ch), chars, QRectF(QPointF((x1 + offX) * k, (y1 + offY) * k), QPointF((x2 + offX) * k, (y2 + offY) * k))};
}

// Each text's words (those of its character, centred in the cell, on page 1)
// lie in the cell, half a point of slack, and hold as many characters as asked.
inline void ExpectTextsInTheirCells(const PdfText& pdf, const QList<TextInCell>& texts)
{
    for (const TextInCell& t : texts) {
        SCOPED_TRACE(t.field);
        QList<PdfWord> words;
        for (const PdfWord& w : WordsIn(pdf, 1, t.cell))
            if (w.text.contains(t.ch)) words << w;
        ASSERT_FALSE(words.isEmpty());
        const QRectF box = BoxOf(words);
        EXPECT_TRUE(t.cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
            << "at " << box.left() << ", " << box.top() << " – " << box.right() << ", " << box.bottom() << " of "
            << t.cell.left() << ", " << t.cell.top() << " – " << t.cell.right() << ", " << t.cell.bottom();
        if (t.chars >= 0) EXPECT_EQ(int(Joined(words).count(t.ch)), t.chars);
    }
}

} // namespace testsupport
