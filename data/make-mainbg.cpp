// Draws the default logo of the main window's background (Image/mainbg.jpg):
// the program's name and maker on a light tile, with a few plain strokes of a
// document. Everything is drawn here; no outside artwork is used. Build and run
// with make-mainbg.sh.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Image/mainbg.jpg");
    QImage img(360, 240, QImage::Format_RGB32);
    img.fill(QColor(0xF1, 0xF1, 0xF1));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The drawing stands in the middle of the tile, so tiles repeat evenly.
    p.translate(4, 36);

    // A sheet with a folded corner and ruled lines: a trade document.
    const QColor stroke(0xD2, 0xDA, 0xE4);
    QPainterPath sheet;
    sheet.moveTo(40, 36);
    sheet.lineTo(96, 36);
    sheet.lineTo(116, 56);
    sheet.lineTo(116, 132);
    sheet.lineTo(40, 132);
    sheet.closeSubpath();
    p.setPen(QPen(stroke, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xF8, 0xF9, 0xFB));
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF({QPointF(96, 36), QPointF(96, 56), QPointF(116, 56)}));
    for (int y = 72; y <= 116; y += 14) p.drawLine(52, y, y == 116 ? 84 : 104, y);

    // The program's name and its maker.
    QFont name(QStringLiteral("NanumBarunGothic"));
    name.setPixelSize(30);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0xC4, 0xCE, 0xDA));
    p.drawText(QRect(130, 60, 220, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("타리계산서CS"));
    QFont maker(QStringLiteral("NanumBarunGothic"));
    maker.setPixelSize(16);
    p.setFont(maker);
    p.setPen(QColor(0xCC, 0xD4, 0xDE));
    p.drawText(QRect(132, 100, 220, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("벨란Soft"));
    p.end();
    return img.save(out, "JPG", 92) ? 0 : 1;
}
