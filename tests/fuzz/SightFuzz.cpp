// The identification window's typed inputs and the sky context's fields, tab-separated in
// the input: the reduction, the observed place and the planets' candidates.
#include "FuzzSupport.h"

#include "sky/StarIdentify.h"

#include <QDate>

// The first three bytes give the flags and the date, and the rest is split into thirteen texts for
// the sight, the place and the time. PrepareSight takes them all, and only a converted result goes
// on to FindCandidates and CompleteSight. Missing fields become empty strings and surplus ones are
// ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    QStringList f =
        QString::fromLatin1(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3)).split(QLatin1Char('\t'));
    while (f.size() < 13)
        f << QString();
    const SightInput sight{f[0], f[1], f[2], f[3]};
    SkyContextValues values;
    values.place.latDeg = f[4];
    values.place.latMin = f[5];
    values.place.lonDeg = f[6];
    values.place.lonMin = f[7];
    values.place.height = f[8];
    values.place.pressure = f[9];
    values.place.temperature = f[10];
    values.place.difference = f[11];
    values.timeUT = f[12];
    values.place.north = data[0] & 1;
    values.place.west = data[0] & 2;
    values.beforeCommonEra = data[0] & 4;
    // Day stops at 28, so it exists in every month. Bytes 255, 255 give year 1 + 65535 % 9999 =
    // 5542, month 4 and day 4.
    values.date = QDate(1 + (data[1] | (data[2] << 8)) % 9999, 1 + data[1] % 12, 1 + data[2] % 28);

    IdentifyResult r = PrepareSight(sight, values);
    if (r.converted) {
        StarCatalogueFile none;
        CompleteSight(r, FindCandidates(r.sky, r.target, none));
        if (!r.search.shown[0])
            fuzz::Fail("the first panel always shows");
    }
    return 0;
}
