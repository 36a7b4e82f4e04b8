/*
 * Turns the typed place and date of the sky commands into separate fields, and finds the star
 * catalogue. Both readers return nullopt for text of the wrong shape and leave the message to the
 * caller. Coordinate parts stay unchecked text, while dates are checked down to the length of the
 * month.
 */
#include "cli/CliSkyArgs.h"

#include "core/AppFolders.h"
#include "sky/StarCatalogue.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<CliCoordinate> ReadCliCoordinate(const QString& text, QChar positive, QChar negative)
{
    if (text.isEmpty())
        return std::nullopt;
    const QChar letter = text.back().toUpper();
    if (letter != positive && letter != negative)
        return std::nullopt;
    const QString numbers = text.chopped(1);
    const qsizetype colon = numbers.indexOf(QLatin1Char(':'));
    CliCoordinate c;
    c.degrees = colon < 0 ? numbers : numbers.left(colon);
    c.minutes = colon < 0 ? QString() : numbers.mid(colon + 1);
    // The flag depends on the caller's letter order: "24:57.3E" read with W as positive and E as
    // negative gives "24", "57.3" and true.
    c.negativeHemisphere = letter == negative;
    return c;
}

std::optional<CliDate> ReadCliDate(const QString& text, bool beforeCommonEra)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const CliDate d{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1)
        return std::nullopt;
    // 1 BCE becomes 0 and so counts as a leap year.
    const int astronomicalYear = beforeCommonEra ? 1 - d.year : d.year;
    const bool gregorian = !beforeCommonEra && QDate(d.year, d.month, d.day) >= QDate(1582, 10, 15);
    const bool leap = gregorian ? QDate::isLeapYear(d.year) : astronomicalYear % 4 == 0;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = d.month == 2 && leap ? 29 : kDays[d.month - 1];
    if (d.day > length)
        return std::nullopt;
    return d;
}

QString CliStarCataloguePath()
{
    const QString inDataFolder = InitFolders().dataFolder + kStarFileName;
    if (QFileInfo::exists(inDataFolder))
        return inDataFolder;
    const QString shipped = FindDataFile(kStarFileName);
    // With neither copy present, the data folder path is returned, so a result does not prove that
    // the file exists.
    return shipped.isEmpty() ? inDataFolder : shipped;
}
