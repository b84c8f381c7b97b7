#pragma once
// A printed paper read back figure by figure: the texts of a page as
// pdftotext -bbox gives them, split at their blanks into runs (the print
// font is fixed-pitch: a CP949 double-byte character is two advances wide),
// and the glyphs the print engine drew against the form's rules as it drew
// them. No rule passes through a glyph, no run overlaps another, and a
// figure read from its cell (its runs joined, the currency sign and the
// thousands separators dropped) is the stored value.
#include "InkOnPaper.h"
#include "PdfText.h"
#include "core/text/Decimal.h"
#include "printing/modVBPrint.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

// A stretch of a word between its blanks (or one character of it), with its box.
struct PrintedRun {
    QRectF box;
    QString text;
};

inline int advances(QChar c) { return c.unicode() < 0x80 ? 1 : 2; }

// The runs of a page: each word split at its blanks, and into its characters
// where its centre lies in one of the areas (digit boxes, where pdftotext
// joins the single digits of neighbouring boxes into one word).
inline QList<PrintedRun> RunsOf(const PdfText& pdf, int page, const QList<QRectF>& charAreas = {})
{
    QList<PrintedRun> out;
    for (const PdfWord& w : pdf.words) {
        if (w.page != page) continue;
        int total = 0;
        for (const QChar c : w.text) total += advances(c);
        if (total == 0) continue;
        const double unit = (w.xMax - w.xMin) / total;
        const QPointF centre((w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2);
        bool split = false;
        for (const QRectF& a : charAreas) split = split || a.contains(centre);
        int at = 0, start = -1;
        QString run;
        auto flush = [&](int end) {
            if (!run.isEmpty()) out << PrintedRun{QRectF(QPointF(w.xMin + unit * start, w.yMin), QPointF(w.xMin + unit * end, w.yMax)), run};
            run.clear();
            start = -1;
        };
        for (const QChar c : w.text) {
            if (c == QLatin1Char(' ')) {
                flush(at);
            } else {
                if (start < 0) start = at;
                run += c;
                if (split) {
                    at += advances(c);
                    flush(at);
                    continue;
                }
            }
            at += advances(c);
        }
        flush(at);
    }
    return out;
}

// No rule of the form passes through a glyph the printer pass drew on page
// 1: its glyphs' outlines against the strokes of the form's rules (formOps,
// drawn at that resolution; page 1), moved by (dx, dy) points to where the
// printer pass put its data. A line box reaching over a rule beside its
// glyphs is no fault.
inline ::testing::AssertionResult NoRuleThroughAGlyph(const printing::RecordedPass& printed, const QList<printing::DrawOp>& formOps,
                                                      double dpi, double dx = 0, double dy = 0)
{
    const QStringList faults = GlyphsOnRules(GlyphInk(printed.texts(), 1), RuleStrokes(formOps, dpi, 1, dx, dy));
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}
// The same against the rules the printer pass drew itself (a form on blank paper).
inline ::testing::AssertionResult NoRuleThroughAGlyph(const printing::RecordedPass& printed)
{
    return NoRuleThroughAGlyph(printed, printed.ops(), printed.recording->dpi());
}

// A stationery's form as a printer draws it (its rules at full width, 600
// dpi, from the page's corner): what the preview shows under the data, as
// the paper carries it. Opens a pass of its own.
inline QList<printing::DrawOp> FormOnPaper(const std::function<void()>& draw)
{
    auto rec = std::make_shared<printing::RecordingTarget>(true, 600);
    printing::PrnInit(rec, QString(), 0, 0, 1, printing::vbInches);
    draw();
    printing::PrnClose();
    return rec->ops();
}

// No two runs overlap by more than the slack across and vSlack down.
inline ::testing::AssertionResult NoTextOverlapsAnother(const QList<PrintedRun>& runs, double vSlack = 2.0)
{
    QStringList faults;
    for (int i = 0; i < runs.size(); ++i)
        for (int j = i + 1; j < runs.size(); ++j) {
            const QRectF o = runs[i].box.intersected(runs[j].box);
            if (o.width() > 0.5 && o.height() > vSlack)
                faults << runs[i].text + QStringLiteral(" over ") + runs[j].text;
        }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

// The value a figure's text reads: blanks, the currency signs and the
// thousands separators dropped; nullopt for a text that is no number.
inline std::optional<Decimal> FigureValue(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0xFFE6)).remove(QChar(0x20A9)).remove(QLatin1Char('\\')).remove(QLatin1Char(','));
    if (text.isEmpty()) return std::nullopt;
    return Decimal::parse(text);
}

// The runs whose centre lies in the cell (points), top line first, each line
// from the left: the figure's text as printed, its lines joined.
inline QList<PrintedRun> RunsIn(const QList<PrintedRun>& runs, const QRectF& cell)
{
    QList<PrintedRun> out;
    for (const PrintedRun& r : runs)
        if (cell.contains(r.box.center())) out << r;
    std::sort(out.begin(), out.end(), [](const PrintedRun& a, const PrintedRun& b) {
        return std::abs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    return out;
}

// A figure of a paper: where it must stand (points) and the stored value
// (nullopt: the cell stays empty).
struct FigureCell {
    QString field;
    QRectF cell;
    std::optional<Decimal> stored;
};

// Each figure read back from its cell is its stored value, and its runs lie
// inside the cell (half a point of slack).
inline void ExpectFiguresInCells(const QList<PrintedRun>& runs, const QList<FigureCell>& figures)
{
    for (const FigureCell& f : figures) {
        SCOPED_TRACE(f.field.toStdString());
        const QList<PrintedRun> in = RunsIn(runs, f.cell);
        QString text;
        QRectF box;
        for (const PrintedRun& r : in) {
            text += r.text;
            box |= r.box;
        }
        if (!f.stored) {
            EXPECT_TRUE(in.isEmpty()) << "printed: " << text.toStdString();
            continue;
        }
        const std::optional<Decimal> read = FigureValue(text);
        ASSERT_TRUE(read.has_value()) << "read \"" << text.toStdString() << "\"";
        EXPECT_EQ(read->toString().toStdString(), f.stored->toString().toStdString()) << "read \"" << text.toStdString() << "\"";
        EXPECT_TRUE(f.cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
            << text.toStdString() << " at " << box.left() << ", " << box.top() << " – " << box.right() << ", " << box.bottom()
            << " of " << f.cell.left() << ", " << f.cell.top() << " – " << f.cell.right() << ", " << f.cell.bottom();
    }
}

// The statements that give office 1 and a customer every party field at its
// column's longest (name 100 bytes, representative 20, address 60 and 40,
// type and item 40), each of a syllable met nowhere else on the papers.
inline QStringList LongestPartiesSql(const QString& customer)
{
    const auto fill = [](ushort ch, int bytes) { return QString(bytes / 2, QChar(ch)); };
    const QString set = QStringLiteral("compname = '%1', ceoname = '%2', addr1 = '%3', addr2 = '%4', status = '%5', item = '%6'");
    return {QStringLiteral("UPDATE office SET ") + set.arg(fill(0xBDC1, 100), fill(0xB620, 20), fill(0xD58F, 60), fill(0xB647, 40),
                                                           fill(0xC00D, 40), fill(0xAD6F, 40))
                + QStringLiteral(" WHERE code = 1"),
            QStringLiteral("UPDATE customer SET ") + set.arg(fill(0xC1B0, 100), fill(0xCAE1, 20), fill(0xD6D5, 60), fill(0xBB2C, 40),
                                                             fill(0xAFFF, 40), fill(0xC4F9, 40))
                + QStringLiteral(" WHERE code = '") + customer + QLatin1Char('\'')};
}

// A cell in the rows and columns of an inch pass (offsets in inches), in points.
inline QRectF RowColRect(double r1, double r2, double c1, double c2, double offX = 0, double offY = 0)
{
    return QRectF(QPointF((c1 / 15 + offX) * 72, (r1 / 6 + offY) * 72), QPointF((c2 / 15 + offX) * 72, (r2 / 6 + offY) * 72));
}
// A cell in centimetres of a pass whose offsets are offX and offY (cm), in points.
inline QRectF CmRect(double x1, double y1, double x2, double y2, double offX, double offY)
{
    const double k = 72 / 2.54;
    return QRectF(QPointF((x1 + offX) * k, (y1 + offY) * k), QPointF((x2 + offX) * k, (y2 + offY) * k));
}

} // namespace testsupport
