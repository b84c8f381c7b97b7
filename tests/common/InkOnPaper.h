#pragma once
// What a pass puts ink on, from the calls the print engine recorded: each
// glyph's outline (the print font's, at the size and weight it was drawn, in
// points from the page's corner) and each rule's stroke as wide as the pass
// draws it. A glyph that meets a stroke has a rule through it; a line box
// that merely reaches over a rule (the leading above or below the glyphs)
// does not count.
#include "printing/PrintFonts.h"
#include "printing/modVBPrint.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>

namespace testsupport {

struct Ink {
    QRectF rect;    // points
    int op = 0;     // the call that drew it, in the list given
    QString what;
};

// The glyphs of the text calls (of one page; 0: every page), moved by (dx, dy) points.
inline QList<Ink> GlyphInk(const QList<printing::DrawOp>& ops, int page = 0, double dx = 0, double dy = 0)
{
    QList<Ink> out;
    const double k = printing::kUnitsPerPoint;
    for (int i = 0; i < ops.size(); ++i) {
        const printing::DrawOp& op = ops[i];
        if (op.kind != printing::OpKind::Text || (page != 0 && op.page != page)) continue;
        const QFont f = printing::MakePrintFont(op.fontName, op.fontSize, op.bold);
        const QFontMetricsF fm(f);
        const double base = op.ptY1 + dy + fm.ascent() / k;
        for (int c = 0; c < op.text.size(); ++c) {
            if (op.text.at(c).isSpace()) continue;
            QPainterPath path;
            path.addText(0, 0, f, op.text.mid(c, 1));
            const QRectF r = path.boundingRect();
            if (r.isEmpty()) continue;
            const double x = op.ptX1 + dx + fm.horizontalAdvance(op.text.left(c)) / k;
            out.append({QRectF(x + r.left() / k, base + r.top() / k, r.width() / k, r.height() / k), i,
                        op.text.mid(c, 1) + QStringLiteral(" of \"") + op.text + QLatin1Char('"')});
        }
    }
    return out;
}

// The strokes of the rules and boxes (of one page; 0: every page) a pass of
// that resolution drew, moved by (dx, dy) points: a box is its four edges.
inline QList<Ink> RuleStrokes(const QList<printing::DrawOp>& ops, double dpi, int page = 0, double dx = 0, double dy = 0)
{
    QList<Ink> out;
    for (int i = 0; i < ops.size(); ++i) {
        const printing::DrawOp& op = ops[i];
        if ((op.kind != printing::OpKind::Box && op.kind != printing::OpKind::Line) || (page != 0 && op.page != page)) continue;
        const double w = op.drawWidth * 72.0 / dpi;
        const QPointF a(op.ptX1 + dx, op.ptY1 + dy), b(op.ptX2 + dx, op.ptY2 + dy);
        QList<QLineF> edges;
        if (op.kind == printing::OpKind::Line || a.x() == b.x() || a.y() == b.y())
            edges = {QLineF(a, b)};
        else
            edges = {QLineF(a.x(), a.y(), b.x(), a.y()), QLineF(b.x(), a.y(), b.x(), b.y()), QLineF(b.x(), b.y(), a.x(), b.y()),
                     QLineF(a.x(), b.y(), a.x(), a.y())};
        for (const QLineF& e : edges)
            out.append({QRectF(e.p1(), e.p2()).normalized().adjusted(-w / 2, -w / 2, w / 2, w / 2), i,
                        QStringLiteral("rule at (%1, %2)-(%3, %4) pt")
                            .arg(e.x1(), 0, 'f', 1)
                            .arg(e.y1(), 0, 'f', 1)
                            .arg(e.x2(), 0, 'f', 1)
                            .arg(e.y2(), 0, 'f', 1)});
    }
    return out;
}

// One line for each glyph that meets a stroke.
inline QStringList GlyphsOnRules(const QList<Ink>& glyphs, const QList<Ink>& strokes)
{
    QStringList out;
    for (const Ink& g : glyphs)
        for (const Ink& s : strokes)
            if (g.rect.intersects(s.rect))
                out << g.what
                           + QStringLiteral(" (%1, %2 – %3, %4) touches ")
                                 .arg(g.rect.left(), 0, 'f', 1)
                                 .arg(g.rect.top(), 0, 'f', 1)
                                 .arg(g.rect.right(), 0, 'f', 1)
                                 .arg(g.rect.bottom(), 0, 'f', 1)
                           + s.what;
    return out;
}

} // namespace testsupport
