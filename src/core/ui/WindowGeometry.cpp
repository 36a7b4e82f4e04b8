#include "core/ui/WindowGeometry.h"

#include "core/IniFile.h"

#include <QWidget>

std::optional<WindowGeometry> RestoreWindowGeometry(QWidget* window, const IniFile& ini, const QString& section,
                                                    const QString& key, GeometryLayout layout)
{
    const auto g = ParseGeometry(ini.readString(section, key, QStringLiteral("-1")), layout);
    if (!g)
        return g;
    window->move(g->left, g->top);
    if (g->height || g->width)
        window->resize(g->width.value_or(window->width()), g->height.value_or(window->height()));
    return g;
}

bool SaveWindowGeometry(const QWidget* window, const IniFile& ini, const QString& section, const QString& key,
                        GeometryLayout layout, bool normalOnly)
{
    if (normalOnly && (window->isMinimized() || window->isMaximized()))
        return true;
    WindowGeometry g;
    g.top = window->y();
    g.left = window->x();
    g.height = window->height();
    g.width = window->width();
    return ini.writeString(section, key, FormatGeometry(g, layout));
}
