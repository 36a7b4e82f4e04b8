#pragma once

#include "astro/JupiterMoons.h"

#include <QImage>

// The Jupiter picture's canvas on a QImage: the disk and the moons' digits through QPainter,
// without antialiasing so that the picture's pixels are the drawing's own colours.
class QtJupiterCanvas : public astro::JupiterCanvas {
public:
    explicit QtJupiterCanvas(QImage& image) : m_image(image) {}

    void disk(astro::CanvasBox box, astro::CanvasColor fill, astro::CanvasColor outline, int outlineWidth) override;
    void text(astro::CanvasPoint at, const std::string& text, astro::CanvasColor color) override;

private:
    QImage& m_image;
};

// The moons beside the disk on the aqua background, and the texts the window shows with it.
struct JupiterPicture {
    QImage image;
    astro::JupiterMoonTexts texts;
};
JupiterPicture JupiterMoonsImage(const astro::JupiterMoonCoordinates& moons, bool telescope, QSize size);
