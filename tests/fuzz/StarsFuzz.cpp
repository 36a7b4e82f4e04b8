// The star catalogue "Mstars.dat": its records, their texts as numbers, the star window's
// rows and printout, and one identification test of the first records.
#include "FuzzSupport.h"

#include "astro/StarFields.h"
#include "sky/StarCatalogue.h"
#include "sky/StarIdentify.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QList<StarRecord> records = ParseStarRecords(bytes);
    if (records.size() != bytes.size() / kStarRecordSize)
        fuzz::Fail("one record for every whole 73 bytes");
    for (const StarRecord& r : records) {
        // A field never holds more than its width allows, whatever its length byte says.
        const QStringList fields = r.fields();
        for (int i = 0; i < kStarFieldCount; ++i)
            if (fields[i].size() > kStarFieldWidths[std::size_t(i)] - 1)
                fuzz::Fail("field longer than its width");
        if (EncodeStarRecord(r).size() != kStarRecordSize)
            fuzz::Fail("a record written back is not 73 bytes");
        ChosenStarFields(fields);
    }

    const StarList list = StarListOf(records);
    StarListPrintout(list.rows, list.countText, 7000);

    SkyReading sky;
    sky.placeOk = sky.dateOk = sky.timeOk = true;
    sky.latitude = 60.16;
    sky.longitude = -24.95;
    sky.pressure = 1010;
    sky.temperature = 10;
    sky.day = 15;
    sky.year = 2024;
    sky.hoursUT = 18;
    CandidateSlots best;
    for (const StarRecord& r : records.mid(0, 4)) {
        astro::StarRaHours(r.rightAscension.toStdString());
        astro::StarDecDegrees(r.declination.toStdString());
        try {
            TestBody(best, sky, SightTarget{20, 300, 8}, r);
        } catch (const std::domain_error&) {
            // Numbers off every scale: the search leaves such a record out.
        }
    }
    for (const CandidateSlot& slot : best)
        CandidateTexts(slot);
    return 0;
}
