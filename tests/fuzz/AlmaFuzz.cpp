// The daily sky view's settings file of any content: its keys, its own place and the three
// filter fields go through the view's labels, the planet checks and the filters, now and then
// the view's two days (in the clock's zone when the difference is stored as the clock's); the
// first line is also a year field for the almanac, whose rows come apart for printing.
#include "FuzzSupport.h"

#include "core/IniFile.h"
#include "sky/Almanac.h"
#include "sky/DailySky.h"

#include "sky/AlmanacPrint.h"

#include <QTimeZone>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString path = fuzz::WriteScratch("alma.ini", bytes.mid(2));
    const AlmaSettings s = ReadAlmaSettings(IniFile(path));
    QFile::remove(path);

    const QDate today = QDate(1900, 1, 1).addDays((data[0] | (data[1] << 8)) % 73000);
    DailyComputationDue(s, today);
    DailyViewRequest view;
    view.today = today;
    view.place = s.place;
    view.latLetter = s.latPos;
    view.lonLetter = s.lonPos;
    DailyViewLabels(view);
    ReadPlaceNumbers(s.place, !s.place.north, !s.place.west);

    PlanetCheckRequest check;
    check.place = s.place;
    check.south = !s.place.north;
    check.east = !s.place.west;
    check.today = today;
    check.trans = s.trans;
    check.az = s.az;
    check.hc = s.hc;
    for (const QString& name : kDailyBodies) {
        check.name = name;
        const PlanetCheck c = CheckPlanetVisibility(check);
        if (!c.line.isEmpty() && !c.message.isEmpty())
            fuzz::Fail("a planet line and a message at once");
    }
    for (const QString& field : {s.trans, s.az, s.hc})
        for (double value : {0.0, 359.5, -1.0, std::nan("")})
            PassesRangeFilter(field, value);

    const QString firstLine = QString::fromUtf8(bytes.mid(2).split('\n').value(0));
    const int year = YearFieldNumber(firstLine);
    if (year < 0 || year > 10 * kAlmanacMaxYear)
        fuzz::Fail("the year field's number out of its bounds");
    const QTimeZone zone = s.pcTime ? QTimeZone("Europe/Helsinki") : QTimeZone();
    if (year <= kAlmanacMaxYear && (data[0] & 1)) {
        AlmanacRequest r;
        r.year = year;
        r.beforeCommonEra = data[0] & 2;
        r.difference = FieldNumber(s.place.difference);
        r.zone = data[0] & 4 ? zone : QTimeZone();
        r.place = s.place;
        for (const QString& row : ShowEvents(BuildAlmanac(r))) {
            const AlmanacRowParts parts = SplitAlmanacRow(row);
            if (parts.date.isEmpty() || (parts.text.isEmpty() && parts.date != row))
                fuzz::Fail("a row that does not come apart");
        }
    }
    if ((data[1] & 0x0f) == 0) {
        // The whole view once in a while: a year of events and its pairs for two days.
        view.zone = zone;
        const DailyView v = RefreshDailyView(view);
        if (v.hasSomething() && v.placeMessage == kDifferenceMessage)
            fuzz::Fail("lines listed with an unusable difference");
    }
    return 0;
}
