#include "sky/ObservingPlace.h"

#include "core/IniFile.h"

ObservingPlace DefaultPlace()
{
    ObservingPlace p;
    p.place = QStringLiteral("Helsinki");
    p.latDeg = QStringLiteral("60");
    p.latMin = QStringLiteral("9.7");
    p.north = true;
    p.lonDeg = QStringLiteral("24");
    p.lonMin = QStringLiteral("57.3");
    p.west = false;
    p.height = QStringLiteral("0");
    p.pressure = QStringLiteral("1010");
    p.temperature = QStringLiteral("10");
    return p;
}

StoredPlaceKeys ReadPlaceKeys(const IniFile& ini)
{
    const QString missing = QStringLiteral("-1");
    const auto read = [&](const char* key) {
        return ini.readString(kOrbistoSection, QString::fromLatin1(key), missing);
    };
    StoredPlaceKeys k;
    k.latDeg = read("LatDeg");
    k.latMin = read("LatMin");
    k.lonDeg = read("LonDeg");
    k.lonMin = read("LonMin");
    k.latPos = read("LatPos");
    k.lonPos = read("LonPos");
    k.height = read("Height");
    k.place = read("Place");
    k.temp = read("Temp");
    k.pressure = read("Pressure");
    k.dif = read("Dif");
    k.delta = read("Delta");
    k.pcTime = read("PcTime");
    return k;
}

bool WritePlaceKeys(const IniFile& ini, const ObservingPlace& p)
{
    const std::pair<const char*, QString> values[] = {
        {"LatDeg", p.latDeg},
        {"LatMin", p.latMin},
        {"LonDeg", p.lonDeg},
        {"LonMin", p.lonMin},
        {"Dif", p.difference},
        {"Height", p.height},
        {"Place", p.place},
        {"Temp", p.temperature},
        {"Pressure", p.pressure},
        {"LatPos", p.north ? QStringLiteral("N") : QStringLiteral("S")},
        {"LonPos", p.west ? QStringLiteral("W") : QStringLiteral("E")},
    };
    bool ok = true;
    for (const auto& [key, value] : values)
        ok = ini.writeString(kOrbistoSection, QString::fromLatin1(key), value) && ok;
    return ok;
}

int ScreenKind(double logicalDpi, int screenWidth)
{
    if (logicalDpi >= 101)
        return 2;
    return screenWidth > 1000 ? 1 : 0;
}

namespace {
struct LayoutDefault {
    const char* key;
    const char* large; // screen kind 2
    const char* other; // screen kinds 0 and 1
};
constexpr LayoutDefault kLayoutDefaults[] = {
    {"ResFonts", "2", "1"},
    {"fOrbisto", "1,0,2", "1,-1,3"},
    {"fPlanet", "0,-1,424", "0,-1,349"},
    {"fJupiter", "0,-2,426", "0,2,394"},
    {"fAlmanac", "0,-1,424", "0,-2,348"},
    {"fStarf", "0,-1,254", "0,43,4"},
    {"fIdentify", "1,21,1", "1,21,1"},
};
} // namespace

bool WriteLayoutDefaults(const IniFile& ini, int kind)
{
    bool ok = true;
    for (const LayoutDefault& d : kLayoutDefaults)
        ok = ini.writeString(kOrbistoSection, QString::fromLatin1(d.key),
                             QString::fromLatin1(kind == 2 ? d.large : d.other)) &&
             ok;
    return ok;
}

QStringList LayoutDefaults(const QString& key)
{
    for (const LayoutDefault& d : kLayoutDefaults)
        if (key.compare(QLatin1String(d.key), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(d.large), QString::fromLatin1(d.other)};
    return {};
}

void CheckScreenLayout(const IniFile& ini, int kind)
{
    const QString missing = QStringLiteral("-1");
    const QString stored = ini.readString(kOrbistoSection, QStringLiteral("ResFonts"), missing);
    if (stored == missing || stored != QString::number(kind)) {
        WriteLayoutDefaults(ini, kind);
    } else if (ini.readString(kOrbistoSection, QStringLiteral("NewSet"), missing) == missing) {
        WriteLayoutDefaults(ini, kind);
        ini.writeString(kOrbistoSection, QStringLiteral("NewSet"), QStringLiteral("1"));
    }
}
