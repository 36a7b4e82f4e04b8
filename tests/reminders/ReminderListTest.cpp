#include "reminders/ReminderList.h"
#include "core/DateUtils.h"

#include <gtest/gtest.h>

namespace {

// A reminder line with the fields in file order.
QString line(const QDate& day, const QString& dayText, const QString& message, const QString& eventTime = {},
             const QString& year = {}, const QString& mail = {})
{
    return QStringList{QString::number(DayNumber(day)),
                       QStringLiteral("0900"),
                       dayText,
                       QStringLiteral("1"),
                       QStringLiteral("bird.wav"),
                       eventTime,
                       message,
                       year,
                       mail}
        .join(QLatin1Char('\t'));
}

TEST(ReminderList, LineShowsWeekdayDateTimeAndMessage)
{
    const QDate xmas(2024, 12, 24); // a Tuesday
    struct Case {
        QString line;
        int width;
        QString expected;
    } cases[] = {
        {line(xmas, QStringLiteral("24.12.2024"), QStringLiteral("Joulu")), 40, QStringLiteral("ti 24.12 Joulu")},
        {line(xmas, QStringLiteral("24.12.2024*"), QStringLiteral("Kauppa"), QStringLiteral("1730")), 40,
         QStringLiteral("ti 24.12 17:30 Kauppa")},
        {line(xmas, QStringLiteral("24.12.2024"), QStringLiteral("Kauppa"), QStringLiteral("17:30")), 40,
         QStringLiteral("ti 24.12 17:30 Kauppa")},
        {line(xmas, QStringLiteral("24.12.2024"), QStringLiteral("Kauppa"), QStringLiteral("5pm")), 40,
         QStringLiteral("ti 24.12 Kauppa")},
        // Month-first texts keep their order and separator.
        {line(xmas, QStringLiteral("2024-12-24"), QStringLiteral("X")), 40, QStringLiteral("ti 12-24 X")},
        {line(QDate(2024, 3, 5), QStringLiteral("05.03.2024"), QStringLiteral("Y")), 40, QStringLiteral("ti 5.3 Y")},
        // A category word goes when the list is narrow; the line is then cut.
        {line(xmas, QStringLiteral("24.12.2024"), QStringLiteral("Tapaaminen hammaslääkärin kanssa")), 19,
         QStringLiteral("ti 24.12 hammaslääk")},
        {line(xmas, QStringLiteral("24.12.2024"), QStringLiteral("Tapaaminen hammaslääkärin kanssa")), 40,
         QStringLiteral("ti 24.12 Tapaaminen hammaslääkärin kanss")},
        // An age: the message is cut to six characters before it.
        {line(xmas, QStringLiteral("24.12.2024"), QStringLiteral("Syntymäpäivä Matti Meikäläinen"), {},
              QStringLiteral("1990")),
         19, QStringLiteral("ti 24.12 Matti  34v")},
        {line(xmas, QStringLiteral("24.12.2024"), QStringLiteral("Syntymäpäivä Matti Meikäläinen"), {},
              QStringLiteral("1990")),
         40, QStringLiteral("ti 24.12 Syntym 34v")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatedListLine(c.line, c.width), c.expected) << c.line.toStdString();
}

TEST(ReminderList, OnlyComingDatedRemindersUpToTheLimit)
{
    const QDate today(2026, 12, 15);
    QStringList file;
    file << line(today.addDays(-1), QStringLiteral("14.12.2026*"), QStringLiteral("eilen"));
    file << line(today, QStringLiteral("Joka päivä"), QStringLiteral("toistuva"));
    for (int i = 0; i < 10; ++i)
        file << line(today.addDays(i), ShortDateText(today.addDays(i)), QStringLiteral("m%1").arg(i));
    file << QStringLiteral("roskaa\tilman\tpäivää") << QString();

    const QStringList three = FillReminderList(file, today, 40, 3);
    ASSERT_EQ(three.size(), 3);
    EXPECT_TRUE(three[0].endsWith(QStringLiteral(" m0")));
    EXPECT_TRUE(three[2].endsWith(QStringLiteral(" m2")));
    EXPECT_EQ(FillReminderList(file, today, 40, 100).size(), 10);
    // A limit of 0 ends the list at the first valid line not listed.
    EXPECT_TRUE(FillReminderList(file, today, 40, 0).isEmpty());
}

TEST(DayList, ListsOnceOnlyAndYearlyOfTheDate)
{
    const QDate d(2026, 12, 24);
    const QStringList file{
        line(d, QStringLiteral("24.12.2026*"), QStringLiteral("Kinkku uuniin"), QStringLiteral("0700")),
        line(d.addDays(1), QStringLiteral("25.12.2026"), QStringLiteral("Joulupäivä")),
        line(d, QStringLiteral("24.12.2026"), QStringLiteral("Syntymäpäivä Liisa"), QStringLiteral("18:00"),
             QStringLiteral("1960"), QStringLiteral("liisa@example.org"))};
    const QStringList entries = DayListEntries(file, QStringLiteral("24.12.2026"));
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0], QStringLiteral("  07:00  Kinkku uuniin"));
    EXPECT_EQ(entries[1], QString());
    EXPECT_EQ(entries[2], QStringLiteral("  18:00  Syntymäpäivä Liisa 66v  (1960)  liisa@example.org"));
    EXPECT_EQ(entries[3], QString());
    EXPECT_EQ(DayListHeader(QStringLiteral("24.12.2026"), QStringLiteral("torstai")),
              (QStringList{kStars51, QStringLiteral("24.12.2026  torstai"), QString()}));
}

TEST(WeekList, FollowsTheIsoWeekOfTheLabel)
{
    EXPECT_EQ(WeekFromLabel(QStringLiteral("tiistai  51.vk")), 51);
    EXPECT_EQ(WeekFromLabel(QStringLiteral("perjantai  1.vk")), 1);
    EXPECT_EQ(WeekdayLabelText(QDate(2026, 12, 15)), QStringLiteral("tiistai  51.vk"));
    // 2027 starts on a Friday: its week 1 begins on Monday 4 January.
    EXPECT_EQ(WeekListStart(2027, 1), QDate(2027, 1, 4));
    EXPECT_EQ(WeekListStart(2026, 53), QDate(2026, 12, 28));
    EXPECT_EQ(WeekListStart(2025, 1), QDate(2024, 12, 30));
    for (int year = 2000; year <= 2040; ++year)
        for (int week : {1, 20, 52}) {
            const QDate start = WeekListStart(year, week);
            EXPECT_EQ(start.dayOfWeek(), 1);
            EXPECT_EQ(start.weekNumber(), week) << year;
        }

    const QStringList file{line(QDate(2026, 12, 17), QStringLiteral("17.12.2026*"), QStringLiteral("Pikkujoulu"))};
    const QStringList week = WeekList(file, 2026, 51);
    EXPECT_EQ(week.first(), QStringLiteral("Viikko 51"));
    EXPECT_EQ(week[3], QStringLiteral("14.12.2026  maanantai"));
    EXPECT_TRUE(week.contains(QStringLiteral("  Pikkujoulu")));
    EXPECT_EQ(week.last(), kStars51);
}

} // namespace
