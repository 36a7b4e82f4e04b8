#include "astro/ui/QtJupiterCanvas.h"

#include <QPainter>

namespace {
QColor toQColor(astro::CanvasColor c) { return QColor(c.r, c.g, c.b); }
} // namespace

void QtJupiterCanvas::disk(astro::CanvasBox box, astro::CanvasColor fill, astro::CanvasColor outline, int outlineWidth)
{
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(toQColor(fill));
    if (outlineWidth > 0) {
        // The pen is centred on the path: inset by half its width so the outline stays in the box.
        QPen pen(toQColor(outline), outlineWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        const double inset = outlineWidth / 2.0;
        p.drawEllipse(QRectF(box.left + inset, box.top + inset, box.right - box.left - outlineWidth,
                             box.bottom - box.top - outlineWidth));
    } else {
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
    }
}

void QtJupiterCanvas::text(astro::CanvasPoint at, const std::string& text, astro::CanvasColor color)
{
    QPainter p(&m_image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font = p.font();
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(toQColor(color));
    // The point is the text's top-left corner, as a toolkit's TextOut takes it.
    const QString t = QString::fromStdString(text);
    p.drawText(QRect(at.x, at.y, m_image.width(), m_image.height()), Qt::AlignLeft | Qt::AlignTop, t);
}

JupiterPicture JupiterMoonsImage(const astro::JupiterMoonCoordinates& moons, bool telescope, QSize size)
{
    JupiterPicture picture;
    picture.image = QImage(size, QImage::Format_RGB32);
    picture.image.fill(toQColor(astro::kJupiterBackground));
    QtJupiterCanvas canvas(picture.image);
    picture.texts = astro::DrawJupiterMoons(moons, telescope, size.width(), canvas);
    return picture;
}
