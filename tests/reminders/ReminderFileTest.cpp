/*
 * Checks how reminder lines are read, rewritten and ordered, from single fields up to whole files.
 * The helper tests work on strings in memory, while the migration and yearly roll tests write
 * exact bytes into a fresh temporary directory, make one call and compare the bytes left behind.
 * Column order, line order, line ends and single-byte characters are thus all pinned together. The
 * last test checks the sort against Qt's own comparison, on chosen and on generated lines.
 */
#include "reminders/ReminderFile.h"

#include "ReminderTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>

using namespace remindertest;
using testsupport::TempDir;

namespace {

TEST(ReminderFile, Trimming)
{
    EXPECT_EQ(TrimTrailingSpaces(QStringLiteral(" 45000  ")), QStringLiteral(" 45000"));
    // Only the space after the tab goes. The tab stops the trimming, unlike in TrimLine, which
    // strips spaces, tabs and the carriage return from both ends and keeps the tabs between
    // fields.
    EXPECT_EQ(TrimTrailingSpaces(QStringLiteral("7.6.2025\t ")), QStringLiteral("7.6.2025\t"));
    EXPECT_EQ(TrimLine(QStringLiteral(" \t45000\tx\t\t\r")), QStringLiteral("45000\tx"));
    EXPECT_EQ(TrimLine(QStringLiteral(" \t ")), QString());
}

TEST(ReminderFile, FieldsFromCarryEverythingAfter)
{
    // Fields are counted from 1. With 13 of them, asking for field 14 gives an empty string rather
    // than a failure, and the tail from field 10 keeps its inner tabs.
    const QString l = QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13");
    EXPECT_EQ(ReminderField(l, 3), QStringLiteral("3"));
    EXPECT_EQ(ReminderField(l, 14), QString());
    EXPECT_EQ(ReminderFieldsFrom(l, 10), QStringLiteral("10\t11\t12\t13"));
}

TEST(ReminderFile, PathsNamedByMessages)
{
    // HOME belongs to the whole process, so the old value is put back at the end for the tests
    // that run later. The new one must be in place before the calls, since "~/" is expanded from
    // it.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", "/home/testi");
    EXPECT_EQ(ReminderTargetPath(QStringLiteral("/usr/bin/xclock")), QStringLiteral("/usr/bin/xclock"));
    EXPECT_EQ(ReminderTargetPath(QStringLiteral("~/muistio.odt")), QStringLiteral("/home/testi/muistio.odt"));
    EXPECT_EQ(ReminderTargetPath(QStringLiteral("C:\\Ohjelmat\\x.exe")), QStringLiteral("C:\\Ohjelmat\\x.exe"));
    // Free text gives an empty path even with a colon in it, and a tilde counts as the home
    // directory only when a slash follows.
    EXPECT_EQ(ReminderTargetPath(QStringLiteral("Kokous klo 10: tuo kahvia")), QString());
    EXPECT_EQ(ReminderTargetPath(QStringLiteral("~muistio")), QString());
    qputenv("HOME", oldHome);
}

TEST(ReminderFile, DatesAndRecurrenceWords)
{
    QDate d;
    EXPECT_TRUE(ParseReminderDate(QStringLiteral("24.12.2024"), &d));
    EXPECT_EQ(d, QDate(2024, 12, 24));
    // A two-digit year is read as 20xx here: 24 becomes 2024.
    EXPECT_TRUE(ParseReminderDate(QStringLiteral("24.12.24"), &d));
    EXPECT_EQ(d, QDate(2024, 12, 24));
    EXPECT_TRUE(ParseReminderDate(QStringLiteral("2024-02-29"), &d));
    EXPECT_EQ(d, QDate(2024, 2, 29));
    // Besides recurrence words, a date without a year, a day missing from the calendar (31 April)
    // and empty text must all be refused.
    for (const char16_t* word : {u"Joka päivä", u"Maanantai", u"Arkisin", u"24.12", u"31.4.2024", u""})
        EXPECT_FALSE(ParseReminderDate(QString::fromUtf16(word))) << QString::fromUtf16(word).toStdString();
    // 29 February moves to 1 March in a year without a leap day, not back to 28 February; 2028 has
    // one, so the day stays.
    EXPECT_EQ(SameDayInYear(QDate(2024, 2, 29), 2025), QDate(2025, 3, 1));
    EXPECT_EQ(SameDayInYear(QDate(2024, 2, 29), 2028), QDate(2028, 2, 29));
}

// The loop takes two expectations from the last member: when it is empty, converted must be false
// and the bytes must equal the input.
struct MigrationCase {
    const char* name;
    QByteArray before;
    QByteArray after; // empty: unchanged
};

TEST(ReminderFile, Migration)
{
    // The old layout has the date or recurrence in field 2 and the alarm time in field 3; the
    // current one has them the other way round. In the first case 0730 in field 2 of the first
    // line is enough to leave the second line alone, though that one is in the old order.
    // Conversion also drops blank lines and sorts, which puts "otsikko" after the lines starting
    // with digits.
    const MigrationCase cases[] = {
        {"current layout is never changed, whatever follows",
         "45000\t0730\tJoka p\xE4iv\xE4\t1\tbird.wav\t\tA\r\n45001\tMaanantai\t0800\t1\tbird.wav\t\tB\r\n",
         {}},
        {"old layout is converted and sorted",
         "45010\tMaanantai\t0800\t1\tbird.wav\t\tB\t\t\t11\t12\r\n\r\n45000\t24.12.2024\t0730\t2\tQtc."
         "wav\t\tA\r\n",
         "45000\t0730\t24.12.2024\t2\tQtc.wav\t\tA\r\n45010\t0800\tMaanantai\t1\tbird."
         "wav\t\tB\t\t\t11\t12\r\n"},
        {"old layout with empty alarm times", "45000\tJoka p\xE4iv\xE4\t\t1\tbird.wav\t\tA\r\n",
         "45000\t\tJoka p\xE4iv\xE4\t1\tbird.wav\t\tA\r\n"},
        {"lines that are not reminders are kept by the conversion",
         "otsikko\r\n45000\tArkisin\t0730\t1\tbird.wav\t\tA\r\n",
         "45000\t0730\tArkisin\t1\tbird.wav\t\tA\r\notsikko\r\n"},
        {"current file whose alarm times all have a colon is not swapped",
         "45000\t07:30\tJoka p\xE4iv\xE4\t1\tbird.wav\t\tA\r\n45001\t08:00\t1.3.2023\t1\tbird.wav\t\tB\r\n",
         {}},
        {"current file whose alarm times are all empty is not swapped",
         "45000\t\tJoka p\xE4iv\xE4\t1\tbird.wav\t\tA\r\n45001\t\t1.3.2023*\t1\tbird.wav\t\tB\r\n",
         {}},
        {"a file of garbage only is left alone", "roskaa\r\nlis\xE4\xE4 roskaa\r\n", {}},
    };
    for (const MigrationCase& c : cases) {
        TempDir dir;
        dir.write(QStringLiteral("Tiksuno3.txt"), c.before);
        const MigrationResult r = MigrateReminderFile(dir.file(QStringLiteral("Tiksuno3.txt")));
        EXPECT_TRUE(r.error.isEmpty()) << c.name;
        EXPECT_EQ(r.converted, !c.after.isEmpty()) << c.name;
        EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), c.after.isEmpty() ? c.before : c.after) << c.name;
    }
}

TEST(ReminderFile, MigrationCreatesAMissingFileEmpty)
{
    TempDir dir;
    const MigrationResult r = MigrateReminderFile(dir.file(QStringLiteral("Tiksuno3.txt")));
    EXPECT_TRUE(r.created);
    ASSERT_TRUE(dir.exists(QStringLiteral("Tiksuno3.txt")));
    EXPECT_TRUE(dir.read(QStringLiteral("Tiksuno3.txt")).isEmpty());
}

TEST(ReminderFile, RollPastYearly)
{
    TempDir dir;
    // Two days after the leap day, so the 29.2.2024 line is already past while 1.5.2024 is still
    // to come.
    const QDate today(2024, 3, 2);
    const QByteArray before = "roskaa\r\n"
                              "\r\n" +
                              num(QDate(2022, 12, 24)).toLatin1() +
                              "\t 1800 \t24.12.2022\t1\tbell.wav\t\tJoulu\t\t\t10\t11\t12\r\n" +
                              num(QDate(2024, 2, 29)).toLatin1() + "\t1200\t29.2.2024\t1\tbird.wav\t\tKarkaus\r\n" +
                              num(QDate(2024, 1, 5)).toLatin1() + "\t0800\t5.1.2024*\t1\tbird.wav\t\tKerran\r\n" +
                              num(QDate(2024, 1, 5)).toLatin1() + "\t0800\tJoka p\xE4iv\xE4\t1\tbird.wav\t\tArki\r\n" +
                              num(QDate(2024, 5, 1)).toLatin1() + "\t0800\t1.5.2024\t1\tbird.wav\t\tTuleva\r\n";
    dir.write(QStringLiteral("Tiksuno3.txt"), before);
    const RollResult r = RollPastYearly(dir.file(QStringLiteral("Tiksuno3.txt")), today);
    // The blank line is not reported, only the one with text that is no reminder.
    EXPECT_EQ(r.report, QStringList{QStringLiteral("Virhe: sDT=roska roskaa")});
    EXPECT_EQ(r.rolled, 2);
    // Rolled lines go to the end in their order; everything else stays where it was.
    const QByteArray expected =
        "roskaa\r\n"
        "\r\n" +
        num(QDate(2024, 1, 5)).toLatin1() + "\t0800\t5.1.2024*\t1\tbird.wav\t\tKerran\r\n" +
        num(QDate(2024, 1, 5)).toLatin1() + "\t0800\tJoka p\xE4iv\xE4\t1\tbird.wav\t\tArki\r\n" +
        num(QDate(2024, 5, 1)).toLatin1() + "\t0800\t1.5.2024\t1\tbird.wav\t\tTuleva\r\n" +
        num(QDate(2023, 12, 24)).toLatin1() + " \t1800\t24.12.2023\t1\tbell.wav\t\tJoulu\t\t\t10\t11\t12\r\n" +
        num(QDate(2025, 3, 1)).toLatin1() + " \t1200\t1.3.2025\t1\tbird.wav\t\tKarkaus\r\n";
    // Only past lines with a full date and no star roll. Each moves by one year: 24.12.2022
    // becomes 24.12.2023, although that is still before today, and 29.2.2024 becomes 1.3.2025.
    // Rolled lines get a space after the date number, their alarm time is trimmed, and fields 10
    // to 12 survive.
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), expected);
}

TEST(ReminderFile, RollPastYearlyLeavesACurrentFileAlone)
{
    TempDir dir;
    // The bare LF matters: a needless rewrite with CR LF would show up in the byte comparison.
    const QByteArray before = num(QDate(2024, 5, 1)).toLatin1() + "\t0800\t1.5.2024\t1\tbird.wav\t\tTuleva\n";
    dir.write(QStringLiteral("Tiksuno3.txt"), before);
    const RollResult r = RollPastYearly(dir.file(QStringLiteral("Tiksuno3.txt")), QDate(2024, 3, 2));
    EXPECT_EQ(r.rolled, 0);
    EXPECT_FALSE(r.wrote);
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), before);
}

} // namespace

// The file's order is Qt's case-blind compare; the sort decides plain text
// itself, so every kind of pair is checked against Qt's answer.
TEST(ReminderFile, SortOrderIsQtsCaseBlindOrder)
{
    // "[" and "_" lie between the upper and lower case letters in ASCII, so their place shows
    // which way case is folded. The Kelvin sign U+212A folds to k, and U+10400 and U+10428 are a
    // case pair that takes two UTF-16 units each.
    QStringList words = {QStringLiteral("46001\t0800\tMa"),
                         QStringLiteral("46001\t0800\tma"),
                         QStringLiteral("46001\t0800\tMA x"),
                         QStringLiteral("46001\t0800\t[a"),
                         QStringLiteral("46001\t0800\t_a"),
                         QStringLiteral("46001\t0800\tä"),
                         QStringLiteral("46001\t0800\tÄ"),
                         QStringLiteral("46001\t0800\tz"),
                         QStringLiteral("46001\t0800\t\u212Aelvin"),
                         QStringLiteral("46001\t0800\tkelvin"),
                         QStringLiteral("46001\t0800\tLelvin"),
                         QStringLiteral("46001\t0800\t\U00010400x"),
                         QStringLiteral("46001\t0800\t\U00010428x"),
                         QStringLiteral("46001\t0800\t\U00010401"),
                         QStringLiteral("46001\t0800"),
                         QStringLiteral("46001\t0800\t"),
                         QString(),
                         QStringLiteral("46002"),
                         QStringLiteral("4600"),
                         QStringLiteral("ÖÖ"),
                         QStringLiteral("öö")};
    // A fixed seed gives the same words on every run, so a failure can be repeated.
    QRandomGenerator rng(77);
    // The last three units are surrogate halves, picked one at a time, so words may hold valid
    // pairs as well as lone halves.
    const char16_t alphabet[] = u"aAbB\t 0_[ä\u00C4\u212Ak\xD801\xDC00\xDC28";
    for (int i = 0; i < 300; ++i) {
        QString s;
        // The upper bound is excluded, giving 0 to 5 units. The index below leaves out the
        // terminating null in the same way: std::size is 17, so it runs from 0 to 15.
        for (int n = int(rng.bounded(0, 6)); n > 0; --n)
            s += QChar(alphabet[rng.bounded(int(std::size(alphabet)) - 1)]);
        words << s;
    }
    QStringList sorted = words;
    SortReminderLines(sorted);
    // Checking neighbours names the exact pair that is out of order, which the full comparison
    // below does not.
    for (qsizetype i = 1; i < sorted.size(); ++i)
        EXPECT_LE(QString::compare(sorted[i - 1], sorted[i], Qt::CaseInsensitive), 0)
            << qPrintable(sorted[i - 1]) << " / " << qPrintable(sorted[i]);
    QStringList expected = words;
    // Words that differ only in case compare equal and keep their input order here, so
    // SortReminderLines has to be stable as well to match.
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(sorted, expected);
}
