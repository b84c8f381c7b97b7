#pragma once
// A printed paper read back figure by figure: the texts of a page as
// pdftotext -bbox gives them, split at their blanks into runs (the print
// font is fixed-pitch: a CP949 double-byte character is two advances wide),
// against the form's rules as the print engine recorded them. Every run lies
// inside one cell (no rule passes through it), no run overlaps another, and a
// figure read from its cell (its runs joined, the currency sign and the
// thousands separators dropped) is the stored value.
#include "PdfText.h"
#include "core/text/Decimal.h"
#include "printing/modVBPrint.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace testsupport {

// One rule of a form in points: a line, or one edge of a box.
struct RuleSeg {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool vertical() const { return std::abs(x1 - x2) < 1e-6; }
};

// The rules a pass drew on a page (lines and the edges of boxes), in points,
// moved by (dx, dy) points: the preview's form where the printer pass put its
// data when the two passes' offsets differ.
inline QList<RuleSeg> RulesOf(const printing::RecordedPass& pass, int page = 1, double dx = 0, double dy = 0)
{
    QList<RuleSeg> out;
    for (const printing::DrawOp& op : pass.ops()) {
        if (op.page != page) continue;
        const double x1 = op.ptX1 + dx, y1 = op.ptY1 + dy, x2 = op.ptX2 + dx, y2 = op.ptY2 + dy;
        if (op.kind == printing::OpKind::Line) {
            if (std::abs(x1 - x2) < 1e-6 || std::abs(y1 - y2) < 1e-6) out << RuleSeg{x1, y1, x2, y2};
        } else if (op.kind == printing::OpKind::Box) {
            out << RuleSeg{x1, y1, x2, y1} << RuleSeg{x1, y2, x2, y2} << RuleSeg{x1, y1, x1, y2} << RuleSeg{x2, y1, x2, y2};
        }
    }
    return out;
}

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

// No rule passes through a run: half a point of slack across, and rules
// touching a run's top or bottom by up to vSlack points (a line box is
// taller than its ink) are not counted.
inline ::testing::AssertionResult NoRuleCrossesAText(const QList<PrintedRun>& runs, const QList<RuleSeg>& rules,
                                                     double vSlack = 2.0)
{
    QStringList faults;
    for (const PrintedRun& r : runs) {
        const QRectF in = r.box.adjusted(0.5, vSlack, -0.5, -vSlack);
        if (in.width() <= 0 || in.height() <= 0) continue;
        for (const RuleSeg& s : rules) {
            bool through = false;
            if (s.vertical()) {
                const double top = std::min(s.y1, s.y2), bottom = std::max(s.y1, s.y2);
                through = s.x1 > in.left() && s.x1 < in.right() && bottom > in.top() && top < in.bottom();
            } else {
                const double left = std::min(s.x1, s.x2), right = std::max(s.x1, s.x2);
                through = s.y1 > in.top() && s.y1 < in.bottom() && right > in.left() && left < in.right();
            }
            if (through) {
                faults << QStringLiteral("%1 (%2, %3 – %4, %5) crossed by the rule (%6, %7 – %8, %9)")
                              .arg(r.text)
                              .arg(r.box.left(), 0, 'f', 1)
                              .arg(r.box.top(), 0, 'f', 1)
                              .arg(r.box.right(), 0, 'f', 1)
                              .arg(r.box.bottom(), 0, 'f', 1)
                              .arg(s.x1, 0, 'f', 1)
                              .arg(s.y1, 0, 'f', 1)
                              .arg(s.x2, 0, 'f', 1)
                              .arg(s.y2, 0, 'f', 1);
                break;
            }
        }
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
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
