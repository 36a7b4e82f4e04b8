#include "core/ui/AppIcon.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
QPixmap clockFace(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 64.0;
    p.scale(s, s);
    // Rim and face.
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 4));
    p.setBrush(QColor(0xFD, 0xF8, 0xE8));
    p.drawEllipse(QPointF(32, 32), 28, 28);
    // Hour marks.
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 3, Qt::SolidLine, Qt::RoundCap));
    for (int h = 0; h < 12; h += 3) {
        const double a = h * M_PI / 6;
        p.drawLine(QPointF(32 + 21 * std::sin(a), 32 - 21 * std::cos(a)),
                   QPointF(32 + 25 * std::sin(a), 32 - 25 * std::cos(a)));
    }
    // Hands at ten past ten.
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(32 + 13 * std::sin(-M_PI / 3), 32 - 13 * std::cos(-M_PI / 3)));
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(32 + 20 * std::sin(M_PI / 3), 32 - 20 * std::cos(M_PI / 3)));
    // A small yellow moon in the corner: the clock also tells the sky.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xC1, 0x2E));
    p.drawEllipse(QPointF(47, 44), 6, 6);
    p.setBrush(QColor(0xFD, 0xF8, 0xE8));
    p.drawEllipse(QPointF(50, 42), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawEllipse(QPointF(32, 32), 2.5, 2.5);
    return pm;
}
} // namespace

QIcon AppIcon()
{
    static QIcon icon;
    if (icon.isNull()) {
        // Title bars, task bars and the tray; launchers and docks take the
        // installed scalable icon, and every size here is kept all day.
        for (int size : {16, 22, 24, 32, 48, 64})
            icon.addPixmap(clockFace(size));
    }
    return icon;
}
