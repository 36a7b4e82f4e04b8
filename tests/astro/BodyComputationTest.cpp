/*
 * Checks ComputeBody from end to end through the texts and flags a user would see. Every test
 * starts from the same valid input for Helsinki, changes a few fields and compares the BodyOutput
 * that comes back, so altering that baseline shifts expected strings in many tests at once. The
 * failure tests also fix the order of work: the place is checked first, then the time, and only
 * then the astronomy, with the output keeping whatever was finished before the stop. Expected
 * labels and texts are compared literally, with their Finnish wording, padding and rounding.
 */
#include "astro/BodyComputation.h"
#include "astro/AngleFormat.h"
#include "astro/RiseSet.h"

#include <gtest/gtest.h>

using namespace astro;

namespace {

// Helsinki of the worked rising example, on the 2000 equinox at noon UT.
BodyInput Helsinki(const std::string& body)
{
    // The numeric place fields are texts, as typed, so that tests can spoil them. The difference
    // of "-2" puts local time two hours ahead of UT: the Sun transits near 10:27 UT here and is
    // expected at 12 h 27 m.
    BodyInput in;
    in.bodyName = body;
    in.latDeg = "60";
    in.latMin = "10";
    in.lonDeg = "24";
    in.lonMin = "57";
    in.east = true;
    in.height = "0";
    in.pressure = "1010";
    in.temperature = "10";
    in.day = 21;
    in.month = 3;
    in.year = 2000;
    in.timeUT = "12:00:00";
    in.difference = "-2";
    in.deltaT = "63.9";
    return in;
}

// Capping n at the report's size makes a short report show up as a vector mismatch instead of
// reading past its end.
std::vector<std::string> Head(const BodyReport& r, std::size_t n)
{
    return {r.labels().begin(), r.labels().begin() + static_cast<long>(std::min(n, r.size()))};
}

} // namespace

TEST(BodyComputation, SunShowsRisingTwilightAndTheReport)
{
    const BodyOutput out = ComputeBody(Helsinki(kBodySun));
    EXPECT_EQ(out.failure, BodyFailure::None);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.title, "AURINKO");
    // This is the Julian Day at 0h of the date, not at the noon given in the input, which would be
    // 2451625.0.
    EXPECT_EQ(out.julianDay, "2451624.5");
    EXPECT_EQ(out.deltaT, "63.9 sek");
    EXPECT_EQ(out.rising, " 6 h 18 m");
    EXPECT_EQ(out.transit, "12 h 27 m");
    EXPECT_EQ(out.setting, "18 h 38 m");
    EXPECT_EQ(out.civilBegins, " 5 h 37 m");
    EXPECT_EQ(out.civilEnds, "19 h 20 m");
    EXPECT_EQ(out.nauticalBegins, " 4 h 46 m");
    EXPECT_EQ(out.nauticalEnds, "20 h 10 m");
    EXPECT_EQ(out.astronomicalBegins, " 3 h 51 m");
    EXPECT_EQ(out.astronomicalEnds, "21 h 06 m");
    EXPECT_TRUE(out.twilightVisible);
    EXPECT_FALSE(out.phaseVisible);
    EXPECT_FALSE(out.magnitudeVisible);
    EXPECT_FALSE(out.satellitesVisible);
    EXPECT_TRUE(out.deltaTFieldText.empty()); // the field was typed in
    // At 12 UT the Sun has passed the meridian by 1.5 hours and stands 27 degrees high in
    // the south-west; the day after the equinox it is just north of the equator.
    EXPECT_EQ(out.altitude.substr(0, 5), "27° ") << out.altitude;
    // Azimuth counts from north through east, so 206 lies 26 degrees past south. Only the leading
    // whole degrees are compared, leaving the smaller units free.
    EXPECT_EQ(out.azimuth.substr(0, 3), "206") << out.azimuth;
    EXPECT_TRUE(out.refractionVisible);
    // The suffix "  P" marks a northern declination; taking the last three characters avoids
    // fixing the digits before it.
    EXPECT_EQ(out.declination.substr(out.declination.size() - 3), "  P") << out.declination;

    const BodyReport& r = out.report;
    const std::vector<std::string> head = {"Paikan latitudi:",     "Paikan longitudi:", "Päivämäärä:", "Aika Utc:", "",
                                           "Geom. keskilongitudi:"};
    EXPECT_EQ(Head(r, head.size()), head);
    EXPECT_EQ(r.values()[0], "60° 10' 0.00''");
    // The report counts west longitude as positive, so 24° 57' entered as east comes out negative.
    EXPECT_EQ(r.values()[1], "-24° 57' 0.00''");
    EXPECT_EQ(r.values()[2], "21.3.2000");
    EXPECT_EQ(r.values()[3], "12:00:00");
    const std::vector<std::string> tail = {"Näennäisdeklinaatio:", "Näennäinen tähtiaika:", "Korkeus", "Atsimuutti"};
    EXPECT_EQ(std::vector<std::string>(r.labels().end() - 4, r.labels().end()), tail);
}

TEST(BodyComputation, VisibilityByBody)
{
    // Saturn is the one planet in the table with no magnitude, and only Jupiter shows satellites.
    struct Case {
        const char* body;
        bool phase, twilight, magnitude, satellites;
    } const cases[] = {
        {"AURINKO", false, true, false, false},   {"KUU", true, false, false, false},
        {"MERKURIUS", false, false, true, false}, {"VENUS", false, false, true, false},
        {"MARS", false, false, true, false},      {"JUPITER", false, false, true, true},
        {"SATURNUS", false, false, false, false}, {"URANUS", false, false, true, false},
        {"NEPTUNUS", false, false, true, false},
    };
    for (const auto& c : cases) {
        const BodyOutput out = ComputeBody(Helsinki(c.body));
        EXPECT_EQ(out.phaseVisible, c.phase) << c.body;
        EXPECT_EQ(out.twilightVisible, c.twilight) << c.body;
        EXPECT_EQ(out.magnitudeVisible, c.magnitude) << c.body;
        EXPECT_EQ(out.satellitesVisible, c.satellites) << c.body;
        // The text must agree with its flag: a hidden magnitude is left empty and a visible one is
        // filled. The next check asks the same of the illuminated percentage.
        EXPECT_EQ(!out.magnitude.empty(), c.magnitude) << c.body;
        EXPECT_EQ(!out.illuminatedPercent.empty(), c.phase) << c.body;
        // The Sun is skipped because its twilight texts are compared exactly in the first test.
        if (!c.twilight) {
            EXPECT_TRUE(out.civilBegins.empty() && out.astronomicalEnds.empty()) << c.body;
        }
    }
}

TEST(BodyComputation, MoonGivesPhaseAndSemidiameter)
{
    const BodyOutput out = ComputeBody(Helsinki(kBodyMoon));
    ASSERT_EQ(out.failure, BodyFailure::None);
    // An assertion that ends the test is needed here, since back() on an empty string is
    // undefined.
    ASSERT_FALSE(out.illuminatedPercent.empty());
    EXPECT_EQ(out.illuminatedPercent.back(), '%');
    EXPECT_FALSE(out.phaseText.empty());
    EXPECT_EQ(out.report.labels().back(), "Kuun säde:");
    // Index 5 is the first line after the place, date, time and blank lines, where the Sun's
    // report has its mean longitude instead.
    EXPECT_EQ(out.report.labels()[5], "Longitudinutaatio:");
    // The Moon rises, transits and sets on most days; each shows as a local time.
    for (const std::string* field : {&out.rising, &out.transit, &out.setting})
        EXPECT_NE(field->find(" h "), std::string::npos) << *field;
}

TEST(BodyComputation, InvalidPlaceStopsBeforeTheReport)
{
    struct Case {
        const char* field;
        void (*spoil)(BodyInput&);
    } const cases[] = {
        {"empty latitude degrees", [](BodyInput& in) { in.latDeg = ""; }},
        {"empty longitude degrees", [](BodyInput& in) { in.lonDeg = " "; }},
        {"minutes not a number", [](BodyInput& in) { in.lonMin = "5x"; }},
        {"height with decimals", [](BodyInput& in) { in.height = "10.5"; }},
        {"pressure with a comma", [](BodyInput& in) { in.pressure = "1010,5"; }},
        {"temperature empty", [](BodyInput& in) { in.temperature = ""; }},
    };
    for (const auto& c : cases) {
        // A fresh valid input for each case leaves the spoiled field as the only possible cause of
        // the failure.
        BodyInput in = Helsinki(kBodySun);
        c.spoil(in);
        const BodyOutput out = ComputeBody(in);
        EXPECT_EQ(out.failure, BodyFailure::Place) << c.field;
        EXPECT_EQ(out.messages, std::vector<std::string>{kPlaceMessage}) << c.field;
        EXPECT_TRUE(out.raiseSkyWindow) << c.field;
        // A bad place leaves no report lines at all, whereas a bad time leaves three.
        EXPECT_EQ(out.report.size(), 0u) << c.field;
        EXPECT_TRUE(out.julianDay.empty() && out.rising.empty()) << c.field;
    }
    // Empty minutes count as 0.0.
    BodyInput in = Helsinki(kBodySun);
    // Empty minutes are accepted although empty degrees are refused.
    in.latMin = "";
    EXPECT_EQ(ComputeBody(in).report.values()[0], "60° 00' 0.00''");
}

TEST(BodyComputation, InvalidTime)
{
    // 25 hours, 61 minutes and 61 seconds each lie one above the largest accepted value, as the
    // second loop shows with 24 and 60.
    for (const char* text : {"25:00:00", "12:61:00", "12:00:61", "", "ab:00:00", "-1:00:00"}) {
        BodyInput in = Helsinki(kBodySun);
        in.timeUT = text;
        const BodyOutput out = ComputeBody(in);
        EXPECT_EQ(out.failure, BodyFailure::Time) << text;
        EXPECT_EQ(out.messages, std::vector<std::string>{kTimeMessage}) << text;
        EXPECT_EQ(out.report.size(), 3u) << text; // the place and date lines were written
        EXPECT_TRUE(out.julianDay.empty()) << text;
    }
    // Missing minutes and seconds count as 00; 24:00 and 60 seconds are accepted.
    for (const char* text : {"12", "12:30", "24:00:00", "12:60:60"}) {
        BodyInput in = Helsinki(kBodySun);
        in.timeUT = text;
        EXPECT_EQ(ComputeBody(in).failure, BodyFailure::None) << text;
    }
}

TEST(BodyComputation, DeltaTFieldRules)
{
    BodyInput in = Helsinki(kBodySun);
    in.year = 2013;
    // An empty field asks for a computed Delta T, and the value used is written back as the
    // field's text.
    in.deltaT = "";
    BodyOutput out = ComputeBody(in);
    EXPECT_EQ(out.deltaT, "0.0 sek");
    EXPECT_EQ(out.deltaTFieldText, "0.0");

    in.year = 2004;
    in.month = 7;
    EXPECT_EQ(ComputeBody(in).deltaT, "64.7 sek"); // 64.65 from the recent table

    // A decimal comma does not stop the computation: the part before it is used, so "65,5" gives
    // 65.0, and a message is added.
    in.deltaT = "65,5";
    out = ComputeBody(in);
    EXPECT_EQ(out.messages, std::vector<std::string>{kDecimalPointMessage});
    EXPECT_EQ(out.deltaT, "65.0 sek");
    EXPECT_TRUE(out.deltaTFieldText.empty());

    // A hidden field is neither read nor filled.
    in.deltaTFieldVisible = false;
    // The input still holds "65,5", so getting 64.7 with no message proves that the hidden field
    // was ignored.
    out = ComputeBody(in);
    EXPECT_EQ(out.deltaT, "64.7 sek");
    EXPECT_TRUE(out.messages.empty());
}

TEST(BodyComputation, YearsBeforeTheCommonEraUseTheLongTermDeltaT)
{
    BodyInput in = Helsinki("MARS");
    in.deltaT = "";
    // The year is given as a positive number and the era as a separate flag; the report prints
    // 3000 without a sign.
    in.year = 3000;
    in.beforeCommonEra = true;
    const BodyOutput out = ComputeBody(in);
    ASSERT_EQ(out.failure, BodyFailure::None);
    // About 20 hours of Delta T five thousand years ago, not the recent table's 0.
    EXPECT_GT(std::stod(out.deltaTFieldText), 50000.0) << out.deltaT;
    EXPECT_EQ(out.report.values()[2], "21.3.3000");
}

TEST(BodyComputation, ZeroDegreePlacesKeepTheirHemisphere)
{
    BodyInput in = Helsinki(kBodySun);
    in.latDeg = "0";
    in.latMin = "30";
    in.lonDeg = "0";
    in.lonMin = "7.5";
    in.east = false;
    const BodyOutput out = ComputeBody(in);
    EXPECT_EQ(out.report.values()[0], "0° 30' 0.00''");  // north
    EXPECT_EQ(out.report.values()[1], "0° 07' 30.00''"); // west is positive
    // Zero degrees cannot carry a sign as a whole number, so the minus has to come from the
    // hemisphere flag and still appear before the 0.
    in.south = true;
    EXPECT_EQ(ComputeBody(in).report.values()[0], "-0° 30' 0.00''");
}

TEST(BodyComputation, BodyBelowTheHorizonHidesTheRefractionPanel)
{
    BodyInput in = Helsinki(kBodySun);
    // 23:00 UT is one in the morning local time, when the Sun is far below the horizon at this
    // latitude in March.
    in.timeUT = "23:00:00";
    const BodyOutput out = ComputeBody(in);
    EXPECT_FALSE(out.refractionVisible);
    EXPECT_TRUE(out.refractionAltitude.empty());
    EXPECT_EQ(out.altitude.front(), '-');
}

TEST(BodyComputation, PolarNightShowsTheTextAndNoTimes)
{
    BodyInput in = Helsinki(kBodySun);
    // The minutes stay at 10, so the latitude is 70° 10'. At the December solstice the noon Sun
    // stands near 90 - 70.2 - 23.4 = -3.6 degrees, too low for refraction to lift it into view.
    in.latDeg = "70";
    in.month = 12;
    const BodyOutput out = ComputeBody(in);
    EXPECT_EQ(out.rising, kNeverRises);
    EXPECT_TRUE(out.transit.empty() && out.setting.empty());
    // No twilight is shown either, although the Sun does reach -6 degrees there.
    EXPECT_TRUE(out.civilBegins.empty() && out.civilEnds.empty());
}

TEST(BodyComputation, CatalogueStar)
{
    BodyInput in = Helsinki(kBodyStar);
    in.day = 1;
    in.month = 1;
    in.timeUT = "12:00:00";
    // The declination has "-00" degrees on purpose: its sign must survive into the report as "-0°
    // 30'".
    in.star = {"Testitähti", "06:45:08.9", "-00:30:00", "0", "0", "-1.46"};
    const BodyOutput out = ComputeBody(in);
    ASSERT_EQ(out.failure, BodyFailure::None);
    EXPECT_EQ(out.title, "Testitähti");
    EXPECT_EQ(out.magnitude, "-1.46");
    EXPECT_TRUE(out.magnitudeVisible);
    ASSERT_NE(out.report.find("Keskideklinaatio:"), nullptr);
    EXPECT_EQ(*out.report.find("Keskideklinaatio:"), "-0° 30' 0.00''");
    // Seconds are rounded to whole ones, 8.9 becoming 09.
    EXPECT_EQ(*out.report.find("Keskirektaskensio:"), "6 h 45 m 09 s");
}

TEST(BodyComputation, AbsurdDeltaTIsReportedNotThrown)
{
    // 1e308 s once drove the Moon's phase number through a NaN conversion.
    for (const auto& [body, deltaT] : {std::pair{"MARS", "1e300"}, std::pair{"KUU", "1e300"}, std::pair{"KUU", "1e308"},
                                       std::pair{"AURINKO", "1e300"}}) {
        BodyInput in = Helsinki(body);
        in.deltaT = deltaT;
        BodyOutput out;
        ASSERT_NO_THROW(out = ComputeBody(in)) << body;
        // Both outcomes are allowed, a finished result or a reported Computation failure; what may
        // not happen is an exception leaving ComputeBody.
        if (out.failure != BodyFailure::None) {
            EXPECT_EQ(out.failure, BodyFailure::Computation) << body;
            EXPECT_EQ(out.messages.back(), "Invalid argument to tan function") << body;
        }
        EXPECT_FALSE(out.rightAscension.empty()) << body; // the place itself was shown
    }
}
