/*
 * Prints a picture of a window, scaled to the page; the picture is taken only after the printer
 * has been settled, and a refusal there skips the painting.
 */
#include "core/ui/WidgetPrint.h"

#include "core/ui/Dialogs.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace {
bool paintWindow(QWidget* window, QPrinter& printer)
{
    const QPixmap image = window->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The window's image, as large as the page allows without distortion.
    const QRect page = painter.viewport();
    QSize size = image.size();
    // An 800 by 600 image on a 4000 by 6000 page becomes 4000 by 3000, at the top left.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    painter.end();
    return true;
}
} // namespace

bool PrintWidgetImage(QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    return Dialogs::print(window, printer) && paintWindow(window, printer);
}

bool PrintWidgetImageAtOnce(QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    return Dialogs::printAtOnce(window, printer) && paintWindow(window, printer);
}
