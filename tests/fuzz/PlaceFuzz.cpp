// The place list "Positiot.txt" and the degree texts of the place fields.
#include "FuzzSupport.h"

#include "astro/AngleFormat.h"
#include "astro/PlaceAngle.h"
#include "core/TextFile.h"
#include "sky/PlaceList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QStringList lines = SplitLines(DecodeText(bytes));
    const QStringList names = PlaceNames(lines);
    for (const QString& name : names.mid(0, 8))
        ParsePlaceText(FindPlaceText(lines, name));
    for (const QString& line : lines.mid(0, 8))
        ParsePlaceText(line);

    // The degree and minute fields, split where the input has a tab.
    const QString text = QString::fromUtf8(bytes);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    const std::string deg = (tab < 0 ? text : text.left(tab)).toStdString();
    const std::string min = tab < 0 ? std::string() : text.mid(tab + 1).toStdString();
    astro::ParseDegMin(deg, min);
    astro::ParsePlaceAngle(deg, min, astro::kLatitudeLimit);
    std::string message;
    astro::CheckMinutes(deg, min, 90, message);
    return 0;
}
