#pragma once

#include <QList>
#include <QString>

#include <optional>

// Window positions in keys beginning with "f": comma-separated pixel numbers.
enum class GeometryLayout {
    ConstTopLeft,            // 0,top,left
    OrbistoTopLeft,          // 1,top,left
    ConstTopLeftHeight,      // 0,top,left,height
    ConstTopLeftHeightWidth, // 0,top,left,height,width
    TopLeftHeightWidth,      // top,left,height,width
    TopLeft,                 // top,left
};

struct WindowGeometry {
    int top = 0;
    int left = 0;
    std::optional<int> height;
    std::optional<int> width;
};

// The stored fields, or nothing when the value is absent, "-1" or malformed
// (a malformed value keeps the window's designed position).
std::optional<WindowGeometry> ParseGeometry(const QString& value, GeometryLayout layout);
QString FormatGeometry(const WindowGeometry& geometry, GeometryLayout layout);
