// The body computation's inputs as a user may type them: the place, time,
// difference, Delta T and star fields, tab-separated in the input.
#include "astro/BodyComputation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Byte 0 picks the body, byte 1 holds four flags, and bytes 2 and 3 make the date; the rest is
// field text. The computed result is dropped, so only a crash or similar failure is noticed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    static const char* const kBodies[] = {"AURINKO", "KUU",      "MERKURIUS", "VENUS",    "MARS",
                                          "JUPITER", "SATURNUS", "URANUS",    "NEPTUNUS", "STAR"};
    astro::BodyInput in;
    in.bodyName = kBodies[data[0] % 10];
    in.south = data[1] & 1;
    in.east = data[1] & 2;
    in.beforeCommonEra = data[1] & 4;
    in.deltaTFieldVisible = data[1] & 8;
    // Bytes 16 and 39 make 10000, which wraps to year 2, with month 5 and day 12. Stopping at day
    // 28 keeps the date valid in every month.
    in.year = 1 + (data[2] | (data[3] << 8)) % 9999;
    in.month = 1 + data[2] % 12;
    in.day = 1 + data[3] % 28;

    std::vector<std::string> fields(1);
    for (size_t i = 4; i < size; ++i) {
        if (data[i] == '\t')
            fields.emplace_back();
        else
            fields.back() += char(data[i]);
    }
    // Missing fields become empty and surplus ones are cut, so the indexes 0 to 15 below exist.
    fields.resize(16);
    in.latDeg = fields[0];
    in.latMin = fields[1];
    in.lonDeg = fields[2];
    in.lonMin = fields[3];
    in.height = fields[4];
    in.pressure = fields[5];
    in.temperature = fields[6];
    in.timeUT = fields[7];
    in.difference = fields[8];
    in.deltaT = fields[9];
    in.star.name = fields[10];
    in.star.rightAscension = fields[11];
    in.star.declination = fields[12];
    in.star.properMotionRa = fields[13];
    in.star.properMotionDec = fields[14];
    in.star.magnitude = fields[15];
    astro::ComputeBody(in);
    return 0;
}
