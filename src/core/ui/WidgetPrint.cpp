#include "core/ui/WidgetPrint.h"

#include "core/ui/Dialogs.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

bool PrintWidgetImage(QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!Dialogs::print(window, printer))
        return false;
    const QPixmap image = window->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The window's image, as large as the page allows without distortion.
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    painter.end();
    return true;
}
