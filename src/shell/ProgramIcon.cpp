#include "shell/ProgramIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>

namespace shell {

namespace {

// One picture of the icon, drawn on a 64 × 64 grid scaled to `size` pixels;
// the smallest sizes keep fewer lines, so that they stay clear.
QPixmap drawIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The tile.
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x2F, 0x7D, 0xD1));
    tile.setColorAt(1, QColor(0x1B, 0x55, 0x9C));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 11, 11);

    // The sheet with its folded corner.
    p.setBrush(QColor(0xFB, 0xFC, 0xFE));
    p.drawPolygon(QPolygonF({QPointF(15, 9), QPointF(38, 9), QPointF(48, 19), QPointF(48, 55), QPointF(15, 55)}));
    p.setBrush(QColor(0xC9, 0xD6, 0xE6));
    p.drawPolygon(QPolygonF({QPointF(38, 9), QPointF(38, 19), QPointF(48, 19)}));

    // Its ruled lines: a statement's rows.
    p.setPen(QPen(QColor(0x7E, 0x9B, 0xBE), size < 24 ? 3.5 : 2.5, Qt::SolidLine, Qt::RoundCap));
    const int step = size < 24 ? 10 : 7;
    for (int y = 21; y <= 42; y += step) p.drawLine(QPointF(21, y), QPointF(y < 24 ? 33 : 42, y));

    // The seal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD4, 0x2E, 0x2A));
    p.drawEllipse(QPointF(44, 47), 10, 10);
    if (size >= 32) {
        p.setPen(QPen(QColor(0xFB, 0xE3, 0xE1), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(44, 47), 6.5, 6.5);
    }
    return pm;
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) icon.addPixmap(drawIcon(size));
    return icon;
}

void ApplyProgramIcon() { QApplication::setWindowIcon(ProgramIcon()); }

} // namespace shell
