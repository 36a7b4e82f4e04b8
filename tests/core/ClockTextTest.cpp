#include "core/ClockText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ClockText, SecondsRoundTrip)
{
    EXPECT_EQ(SecondsToClock(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(ClockToSeconds(QStringLiteral("01:02:05")), 3725);
    // Absurd typed numbers stay in range instead of overflowing.
    EXPECT_EQ(ClockToSeconds(QStringLiteral("3333333")), std::numeric_limits<int>::max());
    EXPECT_EQ(ClockToSeconds(QStringLiteral("0:318030299")), std::numeric_limits<int>::max());
    EXPECT_EQ(ClockToSeconds(QStringLiteral("-3333333")), std::numeric_limits<int>::min());
    EXPECT_EQ(SecondsToClock(100 * 3600), QStringLiteral("100:00:00"));
}

TEST(ClockText, ShiftsWithinTheDay)
{
    struct Case {
        const char* text;
        double hours;
        bool add;
        const char* expected;
    } cases[] = {
        {"22:30:00", 3, true, "01:30:00"},
        {"01:00:00", 2, false, "23:00:00"},
        {"12:15:7", 0.5, true, "12:45:07"},
        {"10:00", 2, true, "12:00:00"},
        {"10:59:00", 0.01, true, "11:00:00"}, // a rounded-up minute carries into the
                                              // hour
        {"23:00:00", 1, true, "24:00:00"},    // only a value past 24 wraps
    };
    for (const auto& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(c.add ? AddHoursToClock(t, c.hours) : SubtractHoursFromClock(t, c.hours),
                  QString::fromLatin1(c.expected))
            << c.text;
    }
}

TEST(ClockText, ParseSetsOkOnlyToFalse)
{
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"12:30:45", true}, {"12", true},     {"24:00:00", true},    {"25:00:00", false},
                 {"12:61", false},   {"1x:00", false}, {"12:30:60.5", false}, {"12:30:59.5", true}};
    for (const auto& c : cases) {
        ClockRec rec;
        bool ok = true;
        ParseClockTime(QString::fromLatin1(c.text), rec, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    ClockRec rec;
    bool ok = false;
    ParseClockTime(QStringLiteral("10:00"), rec, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec.hours, 10);
}

TEST(ClockText, HoursFromText)
{
    EXPECT_DOUBLE_EQ(HmsToHours(QStringLiteral("12:30:36")), 12.51);
    EXPECT_DOUBLE_EQ(HmsToHours(QStringLiteral("12:-5")), 12.0);
    EXPECT_DOUBLE_EQ(HmsToHours(QStringLiteral("7")), 7.0);
}

TEST(ClockText, UtcOffsetAcrossMidnight)
{
    const QDateTime ut(QDate(2024, 6, 1), QTime(23, 10, 5), Qt::UTC);
    const QDateTime local(QDate(2024, 6, 2), QTime(2, 10, 5));
    const UtcOffset r = UtcOffsetText(ut, local);
    EXPECT_EQ(r.universal, QStringLiteral("23:10:05"));
    EXPECT_EQ(r.local, QStringLiteral("02:10:05"));
    EXPECT_EQ(r.difference, QStringLiteral("-3"));
    const UtcOffset west =
        UtcOffsetText(QDateTime(QDate(2024, 6, 2), QTime(1, 0), Qt::UTC), QDateTime(QDate(2024, 6, 1), QTime(21, 0)));
    EXPECT_EQ(west.difference, QStringLiteral("+4"));
    EXPECT_EQ(UtcOffsetText(ut, QDateTime(QDate(2024, 6, 1), QTime(23, 10))).difference, QStringLiteral("0"));
}

} // namespace
