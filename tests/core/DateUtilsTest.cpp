#include "core/DateUtils.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* text;
    bool ok;
    const char* day;
    const char* month;
    const char* year;
};

TEST(ParseDateText, AcceptsAndRejects)
{
    const DateCase cases[] = {
        {"29.2.2000", true, "29", "02", "2000"},
        {"29.2.1900", false, "", "", ""},
        {"31.4.2024", false, "", "", ""},
        {"1.1.99", true, "01", "01", "2099"},
        {"1.1.1899", false, "", "", ""},
        {"5.6.0800", true, "05", "06", "0800"},
        {"5.6.800", false, "", "", ""}, // dotted dates need a four-digit year
        {"2024/3/5", true, "05", "03", "2024"},
        {"3/5/2024", true, "03", "05", "2024"}, // the Finnish order is day/month/year
        {"2024-12-24", true, "24", "12", "2024"},
        {"24-12-2024", true, "24", "12", "2024"},
        {"", false, "", "", ""},
        {"x.1.2024", false, "", "", ""},
        {"1.13.2024", false, "", "", ""},
        {"0.1.2024", false, "", "", ""},
        {"29.2.2024", true, "29", "02", "2024"},
        {"29.2.2023", false, "", "", ""},
        {"1.1.2101", false, "", "", ""},
    };
    for (const auto& c : cases) {
        QString d, m, y;
        const bool ok = ParseDateText(QString::fromLatin1(c.text), d, m, y);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok && ok) {
            EXPECT_EQ(d, QLatin1String(c.day)) << c.text;
            EXPECT_EQ(m, QLatin1String(c.month)) << c.text;
            EXPECT_EQ(y, QLatin1String(c.year)) << c.text;
        }
    }
}

TEST(Dates, DayNumbersAndNames)
{
    EXPECT_EQ(DayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(DayNumber(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(ValueToDate(36526.75), QDate(2000, 1, 1));
    EXPECT_EQ(WeekdayName(QDate(2026, 12, 14)), QStringLiteral("maanantai"));
    EXPECT_EQ(WeekdayName(QDate(2026, 12, 20)), QStringLiteral("sunnuntai"));
    EXPECT_EQ(ShortDateText(QDate(2024, 6, 5)), QStringLiteral("5.6.2024"));
    EXPECT_EQ(IsoWeekNumber(QDate(2021, 1, 1)), 53);
    EXPECT_EQ(IsoWeekNumber(QDate(2026, 12, 31)), 53);
    EXPECT_EQ(IsoWeekNumber(QDate(2027, 1, 4)), 1);
    EXPECT_EQ(DecodeDateRec(QDate(2024, 12, 24)).text, QStringLiteral("24.12.2024"));
}

TEST(Dates, SundayBeforeIsStrictlyEarlier)
{
    EXPECT_EQ(SundayBefore(QDate(2024, 3, 31)), QDate(2024, 3, 24)); // 31.3.2024 is itself a Sunday
    EXPECT_EQ(SundayBefore(QDate(2025, 3, 31)), QDate(2025, 3, 30));
}

TEST(Dates, SummerTimePeriod)
{
    // 2025: 30 March to 26 October.
    EXPECT_FALSE(IsSummerTime(QDate(2025, 3, 29)));
    EXPECT_TRUE(IsSummerTime(QDate(2025, 3, 30)));
    EXPECT_TRUE(IsSummerTime(QDate(2025, 10, 25)));
    EXPECT_FALSE(IsSummerTime(QDate(2025, 10, 26)));
    // 2024: 31 March is a Sunday, so the period starts a week earlier.
    EXPECT_TRUE(IsSummerTime(QDate(2024, 3, 24)));
    EXPECT_FALSE(IsSummerTime(QDate(2024, 3, 23)));
}

} // namespace
