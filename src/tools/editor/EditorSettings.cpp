/*
 * Reads and writes the editor's window position, font and font size in one INI file.
 * ReadEditorSettings starts from the defaults of EditorSettings and replaces what the file holds,
 * and SaveEditorSettings writes the same keys back in the same geometry layout.
 */
#include "tools/editor/EditorSettings.h"

#include "core/IniFile.h"

namespace {
const QString kMamSection = QStringLiteral("MamForm");
const QString kSection = QStringLiteral("EdiForm");
const QString kGeometryKey = QStringLiteral("fEdi");
const QString kFontKey = QStringLiteral("Font");
const QString kSizeKey = QStringLiteral("FontSize");

// A key stored with an empty value counts as missing, so the font and size boxes never start
// blank.
QString readOr(const IniFile& ini, const QString& key, const QString& fallback)
{
    const QString value = ini.readString(kSection, key, fallback);
    return value.isEmpty() ? fallback : value;
}
} // namespace

QString EditorSettingsPath(const QString& dataFolder) { return dataFolder + QStringLiteral("loc4.ini"); }

EditorSettings ReadEditorSettings(const QString& iniPath)
{
    const IniFile ini(iniPath);
    EditorSettings s;
    s.geometry = ParseGeometry(ini.readString(kMamSection, kGeometryKey, QStringLiteral("-1")),
                               GeometryLayout::ConstTopLeftHeightWidth);
    s.font = readOr(ini, kFontKey, s.font);
    s.fontSize = readOr(ini, kSizeKey, s.fontSize);
    return s;
}

bool SaveEditorSettings(const QString& iniPath, const EditorSettings& settings, bool normalState)
{
    const IniFile ini(iniPath);
    bool ok = true;
    if (normalState && settings.geometry)
        ok = ini.writeString(kMamSection, kGeometryKey,
                             FormatGeometry(*settings.geometry, GeometryLayout::ConstTopLeftHeightWidth));
    // The write stands before "&& ok", so an earlier failure does not stop it, yet still makes the
    // result false.
    ok = ini.writeString(kSection, kFontKey, settings.font) && ok;
    ok = ini.writeString(kSection, kSizeKey, settings.fontSize) && ok;
    return ok;
}
