#pragma once
// Reads back a printed PDF: the words with their boxes (pdftotext -bbox, in
// points from the page's top-left corner) and the page count, and renders a
// page to a PNG (pdftoppm) to look at. The fixed-pitch print font's blank
// extracts as U+0001: it is read as a blank, so a padded text stays one word.
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace testsupport {

struct PdfWord {
    int page = 1;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfText {
    QList<PdfWord> words;
    int pages = 0;
    double pageWidth = 0, pageHeight = 0;   // of the first page, points

    QList<PdfWord> onPage(int page) const
    {
        QList<PdfWord> out;
        for (const PdfWord& w : words)
            if (w.page == page) out.append(w);
        return out;
    }
    // The first word equal to the text (on the page, 0 = any); nullptr when none.
    const PdfWord* find(const QString& text, int page = 0) const
    {
        for (const PdfWord& w : words)
            if (w.text == text && (page == 0 || w.page == page)) return &w;
        return nullptr;
    }
    // Every word containing the text.
    QList<PdfWord> containing(const QString& text) const
    {
        QList<PdfWord> out;
        for (const PdfWord& w : words)
            if (w.text.contains(text)) out.append(w);
        return out;
    }
    QStringList texts(int page = 0) const
    {
        QStringList out;
        for (const PdfWord& w : words)
            if (page == 0 || w.page == page) out.append(w.text);
        return out;
    }
};

// The words of a page whose centre lies in the box (points), line by line
// from the top, each line from the left: the lines of a fitted text.
inline QList<PdfWord> WordsIn(const PdfText& pdf, int page, const QRectF& box)
{
    QList<PdfWord> out;
    for (const PdfWord& w : pdf.words)
        if (w.page == page && box.contains(QPointF((w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2))) out.append(w);
    std::sort(out.begin(), out.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.yMin - b.yMin) > 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    return out;
}
// Their texts joined without separators.
inline QString Joined(const QList<PdfWord>& words)
{
    QString out;
    for (const PdfWord& w : words) out += w.text;
    return out;
}
// The smallest box holding the words.
inline QRectF BoxOf(const QList<PdfWord>& words)
{
    QRectF r;
    for (const PdfWord& w : words) r |= QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax));
    return r;
}

inline PdfText ReadPdfText(const QString& file)
{
    PdfText out;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return out;
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.\\-]+)\" yMin=\"([0-9.\\-]+)\" xMax=\"([0-9.\\-]+)\" yMax=\"([0-9.\\-]+)\">(.*)</word>"));
    for (const QString& line : xml.split(QLatin1Char('\n'))) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            if (++out.pages == 1) {
                out.pageWidth = m.captured(1).toDouble();
                out.pageHeight = m.captured(2).toDouble();
            }
            continue;
        }
        const auto m = wordRe.match(line);
        if (!m.hasMatch()) continue;
        PdfWord w;
        w.page = out.pages;
        w.xMin = m.captured(1).toDouble();
        w.yMin = m.captured(2).toDouble();
        w.xMax = m.captured(3).toDouble();
        w.yMax = m.captured(4).toDouble();
        QString t = m.captured(5);
        t.replace(QChar(0x0001), QLatin1Char(' '));
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        t.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        t.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        w.text = t;
        out.words.append(w);
    }
    return out;
}

// Renders one page (from 1) to <outBase>.png at the resolution; answers the PNG's path.
inline QString RenderPdfPage(const QString& file, int page, const QString& outBase, int dpi = 60)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), file, outBase});
    p.waitForFinished(30000);
    const QString png = outBase + QStringLiteral(".png");
    return QFile::exists(png) ? png : QString();
}

} // namespace testsupport
