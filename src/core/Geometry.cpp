#include "core/Geometry.h"

#include "core/TextUtils.h"

namespace {
int leadingFields(GeometryLayout layout)
{
    switch (layout) {
    case GeometryLayout::ConstTopLeft:
    case GeometryLayout::OrbistoTopLeft:
    case GeometryLayout::ConstTopLeftHeight:
    case GeometryLayout::ConstTopLeftHeightWidth:
        return 1;
    default:
        return 0;
    }
}

int valueFields(GeometryLayout layout)
{
    switch (layout) {
    case GeometryLayout::ConstTopLeft:
    case GeometryLayout::OrbistoTopLeft:
    case GeometryLayout::TopLeft:
        return 2;
    case GeometryLayout::ConstTopLeftHeight:
        return 3;
    default:
        return 4;
    }
}
} // namespace

std::optional<WindowGeometry> ParseGeometry(const QString& value, GeometryLayout layout)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == QStringLiteral("-1"))
        return std::nullopt;
    const QString comma = QStringLiteral(",");
    const int skip = leadingFields(layout);
    const int count = valueFields(layout);
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        if (!ToIntStrict(ExtractFields(v, comma, skip + i + 1, 1), numbers[i]))
            return std::nullopt;
    }
    WindowGeometry g;
    g.top = numbers[0];
    g.left = numbers[1];
    if (count >= 3)
        g.height = numbers[2];
    if (count >= 4)
        g.width = numbers[3];
    return g;
}

QString FormatGeometry(const WindowGeometry& g, GeometryLayout layout)
{
    QStringList parts;
    if (layout == GeometryLayout::OrbistoTopLeft)
        parts << QStringLiteral("1");
    else if (leadingFields(layout) == 1)
        parts << QStringLiteral("0");
    parts << QString::number(g.top) << QString::number(g.left);
    const int count = valueFields(layout);
    if (count >= 3)
        parts << QString::number(g.height.value_or(0));
    if (count >= 4)
        parts << QString::number(g.width.value_or(0));
    return parts.join(QLatin1Char(','));
}
