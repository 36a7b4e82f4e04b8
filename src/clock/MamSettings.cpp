#include "clock/MamSettings.h"

#include "core/IniFile.h"

namespace {
const QString kSection = QStringLiteral("MamForm");
const QString kDefault = QStringLiteral("-1");

QString readOr(const IniFile& ini, const QString& key, const QString& fallback)
{
    const QString v = ini.readString(kSection, key, kDefault);
    return v == kDefault ? fallback : v;
}
} // namespace

int MamWindowWidth(const ScreenMetrics& screen) { return screen.highDpi() ? kMamWidth120 : kMamWidth96; }

int MamMinimumHeight(const ScreenMetrics& screen) { return screen.highDpi() ? 230 : 205; }

MamSettings ReadMamSettings(const QString& iniPath, const ScreenMetrics& screen)
{
    const IniFile ini(iniPath);
    MamSettings s;
    const int width = MamWindowWidth(screen);
    s.height = MamMinimumHeight(screen);
    s.left = screen.width - width;
    s.stored =
        ParseGeometry(ini.readString(kSection, QStringLiteral("fAm"), kDefault), GeometryLayout::ConstTopLeftHeight);
    if (s.stored) {
        s.top = s.stored->top;
        s.left = s.stored->left;
        s.storedHeight = s.stored->height.value_or(-1);
        s.height = s.storedHeight;
    }
    if (s.left > screen.width - width)
        s.left = screen.width - width;
    s.height = std::max(s.height, MamMinimumHeight(screen));

    bool ok = false;
    const int marks = readOr(ini, QStringLiteral("Marks"), QStringLiteral("19")).toInt(&ok);
    s.listLineWidth = ok && marks != 0 ? marks : 19;
    const int lines = readOr(ini, QStringLiteral("Lines"), QStringLiteral("0")).toInt(&ok);
    s.listLineLimit = ok ? lines : 0;
    if (s.listLineLimit == 0) {
        if (screen.logicalDpi == 120)
            s.listLineLimit = screen.height / 25;
        else if (screen.logicalDpi == 96)
            s.listLineLimit = screen.height / 20;
    }
    const int openHeight = ini.readInteger(kSection, QStringLiteral("Height"), -1);
    s.openHeightStored = openHeight > 0;
    s.openHeight = s.openHeightStored ? openHeight : screen.height - (screen.highDpi() ? 50 : 40);

    s.sound = readOr(ini, QStringLiteral("Sound"), QStringLiteral("lbSound"));
    s.maxCount = readOr(ini, QStringLiteral("Max"), QStringLiteral("5"));
    s.mcolor = readOr(ini, QStringLiteral("Mcolor"), QStringLiteral("clBtnFace"));
    s.tcolor = readOr(ini, QStringLiteral("Tcolor"), QStringLiteral("clBlack"));
    s.file = readOr(ini, QStringLiteral("File"), QStringLiteral("lbFile"));
    s.utc = ini.readFlag(kSection, QStringLiteral("Utc"));
    s.moonAz = ini.readFlag(kSection, QStringLiteral("MoonAz"));
    s.memoScr = ini.readFlag(kSection, QStringLiteral("MemoScr"));
    s.calScr = ini.readFlag(kSection, QStringLiteral("CalScr"));
    s.planet = ini.readFlag(kSection, QStringLiteral("Planet"));
    s.every = ini.readFlag(kSection, QStringLiteral("Every")) || s.planet;
    s.onTop = ini.readFlag(kSection, QStringLiteral("OnTop"));
    s.backup = readOr(ini, QStringLiteral("Backup"), QString());
    return s;
}

bool WriteMamSettings(const QString& iniPath, const ScreenMetrics& screen, const MamCloseState& state)
{
    const IniFile ini(iniPath);
    const int minimum = MamMinimumHeight(screen);
    WindowGeometry g;
    g.top = state.top;
    g.left = state.left;
    g.height = std::max(state.height, minimum);
    bool ok = ini.writeString(kSection, QStringLiteral("fAm"), FormatGeometry(g, GeometryLayout::ConstTopLeftHeight));
    ok = ini.writeString(kSection, QStringLiteral("Sound"), state.sound) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Max"), state.maxCount) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Mcolor"), state.mcolor) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Tcolor"), state.tcolor) && ok;
    ok = ini.writeString(kSection, QStringLiteral("File"), state.file) && ok;
    ok = ini.writeFlag(kSection, QStringLiteral("Utc"), state.utc) && ok;
    ok = ini.writeFlag(kSection, QStringLiteral("OnTop"), state.onTop) && ok;
    const int threshold = 230;
    if (state.height > threshold)
        ok = ini.writeInteger(kSection, QStringLiteral("Height"), state.height) && ok;
    else if (state.openHeight > threshold)
        ok = ini.writeInteger(kSection, QStringLiteral("Height"), state.openHeight) && ok;
    return ok;
}
