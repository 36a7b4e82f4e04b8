#include "clock/MoonDisplay.h"
#include "sky/ObservingPlace.h"

#include <gtest/gtest.h>

namespace {

TEST(MoonDisplay, CompassWordsAndAltitudeTexts)
{
    EXPECT_EQ(CompassWord(22.50), QStringLiteral("N"));
    EXPECT_EQ(CompassWord(22.52), QStringLiteral("NE"));
    EXPECT_EQ(CompassWord(337.6), QStringLiteral("N"));
    EXPECT_EQ(CompassWord(180), QStringLiteral("S"));
    EXPECT_EQ(CompassWord(250), QStringLiteral("W"));
    EXPECT_EQ(MoonAltitudeText(-0.4), QStringLiteral(" 0°"));
    EXPECT_EQ(MoonAltitudeText(-3.6), QStringLiteral("-4°"));
    EXPECT_EQ(MoonAltitudeText(12.5), QStringLiteral(" 12°"));
    EXPECT_EQ(MoonAltitudeText(-1.0), QStringLiteral("-1°"));
}

TEST(MoonDisplay, AgreesWithTheBodyComputationForHelsinki)
{
    // 2026-12-15 12:00 UT at Helsinki: the body window gives altitude 10° 44.7'
    // and azimuth 133.4 for the Moon (the values `tiksu body KUU` prints).
    const MoonDisplay m =
        ComputeMoonDisplay(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC), DefaultPlace(), false, false);
    EXPECT_NEAR(m.altitude, 10 + 44.7 / 60, 0.05);
    EXPECT_NEAR(m.azimuth, 133.4, 0.1);
    EXPECT_EQ(m.altitudeText, QStringLiteral(" 11°"));
    EXPECT_EQ(m.directionText, QStringLiteral("SE"));
    EXPECT_EQ(m.percentText, "33.2");
    const MoonDisplay deg =
        ComputeMoonDisplay(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC), DefaultPlace(), false, true);
    EXPECT_EQ(deg.directionText, QStringLiteral("133°"));
    // Empty place fields count as zero: the Moon is then seen from 0° N 0° E.
    ObservingPlace empty = DefaultPlace();
    empty.latDeg.clear();
    empty.latMin.clear();
    empty.lonDeg.clear();
    empty.lonMin.clear();
    const MoonDisplay zero =
        ComputeMoonDisplay(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC), empty, false, false);
    EXPECT_NE(zero.altitudeText, m.altitudeText);
}

} // namespace
