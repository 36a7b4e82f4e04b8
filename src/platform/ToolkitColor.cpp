#include "platform/ToolkitColor.h"

#include <QHash>

namespace {
// Named colours and the usual system colours of the desktop the files come from.
const QHash<QString, unsigned>& table()
{
    static const QHash<QString, unsigned> t{
        {QStringLiteral("clblack"), 0x000000},
        {QStringLiteral("clmaroon"), 0x800000},
        {QStringLiteral("clgreen"), 0x008000},
        {QStringLiteral("clolive"), 0x808000},
        {QStringLiteral("clnavy"), 0x000080},
        {QStringLiteral("clpurple"), 0x800080},
        {QStringLiteral("clteal"), 0x008080},
        {QStringLiteral("clgray"), 0x808080},
        {QStringLiteral("clsilver"), 0xC0C0C0},
        {QStringLiteral("clred"), 0xFF0000},
        {QStringLiteral("cllime"), 0x00FF00},
        {QStringLiteral("clyellow"), 0xFFFF00},
        {QStringLiteral("clblue"), 0x0000FF},
        {QStringLiteral("clfuchsia"), 0xFF00FF},
        {QStringLiteral("claqua"), 0x00FFFF},
        {QStringLiteral("clltgray"), 0xC0C0C0},
        {QStringLiteral("cldkgray"), 0x808080},
        {QStringLiteral("clwhite"), 0xFFFFFF},
        {QStringLiteral("clmoneygreen"), 0xC0DCC0},
        {QStringLiteral("clskyblue"), 0xA6CAF0},
        {QStringLiteral("clcream"), 0xFFFBF0},
        {QStringLiteral("clmedgray"), 0xA0A0A4},
        {QStringLiteral("clbtnface"), 0xF0F0F0},
        {QStringLiteral("clbtnshadow"), 0xA0A0A0},
        {QStringLiteral("clbtnhighlight"), 0xFFFFFF},
        {QStringLiteral("clbtntext"), 0x000000},
        {QStringLiteral("clwindow"), 0xFFFFFF},
        {QStringLiteral("clwindowtext"), 0x000000},
        {QStringLiteral("clwindowframe"), 0x646464},
        {QStringLiteral("clmenu"), 0xF0F0F0},
        {QStringLiteral("clmenutext"), 0x000000},
        {QStringLiteral("clhighlight"), 0x0078D7},
        {QStringLiteral("clhighlighttext"), 0xFFFFFF},
        {QStringLiteral("clinfobk"), 0xFFFFE1},
        {QStringLiteral("clinfotext"), 0x000000},
        {QStringLiteral("clactivecaption"), 0x99B4D1},
        {QStringLiteral("clinactivecaption"), 0xBFCDDB},
        {QStringLiteral("clcaptiontext"), 0x000000},
        {QStringLiteral("clgraytext"), 0x6D6D6D},
        {QStringLiteral("clbackground"), 0x000000},
        {QStringLiteral("clappworkspace"), 0xABABAB},
        {QStringLiteral("clscrollbar"), 0xC8C8C8},
        {QStringLiteral("cl3ddkshadow"), 0x696969},
        {QStringLiteral("cl3dlight"), 0xE3E3E3},
        {QStringLiteral("clnone"), 0x1FFFFFFF & 0xFFFFFF},
        {QStringLiteral("cldefault"), 0xF0F0F0},
    };
    return t;
}

// The toolkit keeps colours as $00BBGGRR.
unsigned fromBgr(unsigned long long v) { return unsigned(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF)); }
} // namespace

std::optional<unsigned> ToolkitColorRgb(const QString& name)
{
    const QString n = name.trimmed();
    const auto it = table().constFind(n.toLower());
    if (it != table().constEnd())
        return *it;
    bool ok = false;
    if (n.startsWith(QLatin1Char('$'))) {
        const unsigned long long v = n.mid(1).toULongLong(&ok, 16);
        if (ok && v <= 0xFFFFFFFFull)
            return fromBgr(v);
        return std::nullopt;
    }
    const long long v = n.toLongLong(&ok, 10);
    if (ok && v >= 0 && v <= 0xFFFFFF)
        return fromBgr((unsigned long long)v);
    return std::nullopt;
}
