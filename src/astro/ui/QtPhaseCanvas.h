#pragma once

#include "astro/MoonPhase.h"

#include <QImage>

// The phase picture's canvas on a QImage: shapes through QPainter without
// antialiasing (the flood fill needs exact colours), the fill done here.
class QtPhaseCanvas : public astro::PhaseCanvas {
public:
    explicit QtPhaseCanvas(QImage& image) : m_image(image) {}

    void ellipse(astro::CanvasBox box, astro::CanvasColor pen, astro::CanvasColor brush) override;
    void arc(astro::CanvasBox box, astro::CanvasPoint start, astro::CanvasPoint end, astro::CanvasColor pen) override;
    void line(astro::CanvasPoint from, astro::CanvasPoint to, astro::CanvasColor pen) override;
    void floodFill(astro::CanvasPoint seed, astro::CanvasColor fill, astro::CanvasColor border) override;

private:
    QImage& m_image;
};

// The picture of DrawMoonPhase on a background colour; a null image when
// the texts do not read as numbers.
QImage MoonPhaseImage(const QString& percentText, const QString& phaseText, QSize size, QColor background);
