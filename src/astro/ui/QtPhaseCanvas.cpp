#include "astro/ui/QtPhaseCanvas.h"

#include "astro/NumberText.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace {
QColor toQColor(astro::CanvasColor c) { return QColor(c.r, c.g, c.b); }
QRgb toRgb(astro::CanvasColor c) { return qRgb(c.r, c.g, c.b); }

// A box whose right and bottom are exclusive, as QPainter's outline covers them.
QRect outlineRect(astro::CanvasBox b) { return QRect(b.left, b.top, b.right - b.left - 1, b.bottom - b.top - 1); }

// The ellipse angle (degrees, counter-clockwise on the screen) where the ray from
// the centre through p meets the outline.
double ellipseAngle(const QRect& r, astro::CanvasPoint p)
{
    const double cx = r.left() + r.width() / 2.0;
    const double cy = r.top() + r.height() / 2.0;
    const double a = std::max(0.5, r.width() / 2.0);
    const double b = std::max(0.5, r.height() / 2.0);
    // Ray direction to the ellipse's own parameter: scale by the axes.
    const double t = std::atan2(-(p.y - cy) / b, (p.x - cx) / a);
    return t * 180.0 / 3.14159265358979323846;
}
} // namespace

void QtPhaseCanvas::ellipse(astro::CanvasBox box, astro::CanvasColor pen, astro::CanvasColor brush)
{
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(toQColor(pen), 1));
    p.setBrush(toQColor(brush));
    p.drawEllipse(outlineRect(box));
}

void QtPhaseCanvas::arc(astro::CanvasBox box, astro::CanvasPoint start, astro::CanvasPoint end, astro::CanvasColor pen)
{
    const QRect r = outlineRect(box);
    const double from = ellipseAngle(r, start);
    double span = ellipseAngle(r, end) - from;
    while (span <= 0)
        span += 360.0;
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(toQColor(pen), 1));
    p.drawArc(r, int(std::lround(from * 16)), int(std::lround(span * 16)));
}

void QtPhaseCanvas::line(astro::CanvasPoint from, astro::CanvasPoint to, astro::CanvasColor pen)
{
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(toQColor(pen), 1));
    p.drawLine(from.x, from.y, to.x, to.y);
}

void QtPhaseCanvas::floodFill(astro::CanvasPoint seed, astro::CanvasColor fill, astro::CanvasColor border)
{
    const QRgb fillRgb = toRgb(fill);
    const QRgb borderRgb = toRgb(border);
    const int w = m_image.width();
    const int h = m_image.height();
    const auto stops = [&](int x, int y) {
        const QRgb c = m_image.pixel(x, y) | 0xFF000000u;
        return c == (borderRgb | 0xFF000000u) || c == (fillRgb | 0xFF000000u);
    };
    std::vector<QPoint> todo{QPoint(seed.x, seed.y)};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h || stops(p.x(), p.y()))
            continue;
        // One run of the row at a time keeps the stack small.
        int left = p.x();
        while (left > 0 && !stops(left - 1, p.y()))
            --left;
        int right = p.x();
        while (right + 1 < w && !stops(right + 1, p.y()))
            ++right;
        for (int x = left; x <= right; ++x) {
            m_image.setPixel(x, p.y(), fillRgb);
            todo.emplace_back(x, p.y() - 1);
            todo.emplace_back(x, p.y() + 1);
        }
    }
}

QImage MoonPhaseImage(const QString& percentText, const QString& phaseText, QSize size, QColor background)
{
    if (!astro::ReadRealNumber(percentText.toStdString()) || !astro::ReadWholeNumber(phaseText.toStdString()))
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QtPhaseCanvas canvas(image);
    astro::DrawMoonPhase(percentText.toStdString(), phaseText.toStdString(), size.width(), canvas, size.height());
    return image;
}
