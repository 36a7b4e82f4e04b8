#include "sky/PlaceList.h"

#include "core/TextFile.h"
#include "core/TextUtils.h"

#include <QFileInfo>

QString PlaceFileMissingMessage()
{
    return QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista") + kPlaceFileName;
}

QString PlaceFileNotFoundMessage() { return QStringLiteral("Tiedostoa ei löydy ") + kPlaceFileName; }

PlaceListFile ReadPlaceList(const QString& path)
{
    PlaceListFile list;
    if (!QFileInfo(path).isFile())
        return list;
    const TextFileContent content = ReadTextFile(path);
    list.exists = content.ok;
    list.lines = content.lines;
    return list;
}

namespace {
// The name of a line, or nothing when the line has no "=".
std::optional<QString> lineName(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq);
}

// A degrees or minutes part loses its sign: the hemisphere letter gives the direction.
QString unsigned_(const QString& part) { return part.startsWith(QLatin1Char('-')) ? part.mid(1) : part; }
} // namespace

QStringList PlaceNames(const QStringList& lines)
{
    QStringList names;
    for (const QString& line : lines) {
        const auto name = lineName(line);
        if (name && !name->isEmpty())
            names << *name;
    }
    return names;
}

QString FindPlaceText(const QStringList& lines, const QString& name)
{
    const QString wanted = LowerCaseFi(name);
    for (const QString& line : lines) {
        const auto lname = lineName(line);
        if (lname && LowerCaseFi(*lname) == wanted)
            return line.mid(lname->size() + 1);
    }
    return {};
}

std::optional<PlaceCoordinates> ParsePlaceText(const QString& text)
{
    const QString comma = QStringLiteral(",");
    const QString underscore = QStringLiteral("_");
    const QStringList parts = text.split(comma);
    if (parts.size() < 2)
        return std::nullopt;
    const QStringList lat = parts[0].split(underscore);
    const QStringList lon = parts[1].split(underscore);
    if (lat.size() != 3 || lon.size() != 3)
        return std::nullopt;
    PlaceCoordinates c;
    c.latDeg = unsigned_(lat[0]);
    c.latMin = unsigned_(lat[1]);
    c.north = lat[2] == QStringLiteral("N");
    c.lonDeg = unsigned_(lon[0]);
    c.lonMin = unsigned_(lon[1]);
    c.west = lon[2] == QStringLiteral("W");
    if (parts.size() >= 3) {
        c.hasDifference = true;
        c.difference = FieldAt(parts[2], underscore, 0);
    }
    return c;
}

QString PlaceLine(const ObservingPlace& p)
{
    return p.place + QLatin1Char('=') + p.latDeg + QLatin1Char('_') + p.latMin + QLatin1Char('_') +
           (p.north ? QLatin1Char('N') : QLatin1Char('S')) + QLatin1Char(',') + p.lonDeg + QLatin1Char('_') + p.lonMin +
           QLatin1Char('_') + (p.west ? QLatin1Char('W') : QLatin1Char('E')) + QLatin1Char(',') + p.difference;
}

SavePlaceResult SavePlaceToList(const QString& path, const ObservingPlace& place)
{
    if (place.latDeg.isEmpty() || place.lonDeg.isEmpty() || place.place.isEmpty())
        return SavePlaceResult::MissingFields;
    PlaceListFile list = ReadPlaceList(path);
    if (!list.exists)
        return SavePlaceResult::FileMissing;
    if (!FindPlaceText(list.lines, place.place).isEmpty())
        return SavePlaceResult::AlreadyListed;
    list.lines << PlaceLine(place);
    if (!WriteTextLines(path, list.lines).isEmpty())
        return SavePlaceResult::WriteFailed;
    return SavePlaceResult::Saved;
}

QString SavePlaceMessage(SavePlaceResult result)
{
    switch (result) {
    case SavePlaceResult::MissingFields:
        return QStringLiteral("Koordinaatit puuttuvat");
    case SavePlaceResult::AlreadyListed:
        return {};
    case SavePlaceResult::Saved:
        return QStringLiteral("Positio tallennettu tiedostoon ") + kPlaceFileName;
    case SavePlaceResult::FileMissing:
    case SavePlaceResult::WriteFailed:
        return PlaceFileMissingMessage();
    }
    return {};
}
