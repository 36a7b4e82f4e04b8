#include "core/TextUtils.h"

#include <gtest/gtest.h>

namespace {

struct ExtractCase {
    const char16_t* text;
    const char16_t* sep;
    int first;
    int count;
    const char16_t* expected;
};

TEST(ExtractFields, SplitsAsTheRecordsNeed)
{
    const ExtractCase cases[] = {
        {u"a\tb\tc", u"\t", 2, 1, u"b"},
        {u"a\tb\tc", u"\t", 2, 5, u"b\tc"},
        {u"a\tb\tc", u"\t", 4, 1, u""},
        {u"a\t\tc", u"\t", 2, 1, u""},
        {u"a\tb\tc", u"\t", 1, 1, u"a"},
        {u"a\tb\tc", u"\t", 3, 1, u"c"},
        {u"Viikko  12", u"  ", 2, 1, u"12"},
        {u"1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12", u"\t", 4, 9, u"4\t5\t6\t7\t8\t9\t10\t11\t12"},
        {u"a\tb\t", u"\t", 2, 5, u"b"}, // one trailing separator goes
        {u"", u"\t", 1, 1, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFields(QString::fromUtf16(c.text), QString::fromUtf16(c.sep), c.first, c.count),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString() << " from " << c.first << " count " << c.count;
    }
}

TEST(FieldAtAndSpan, ClockTexts)
{
    const QString colon = QStringLiteral(":");
    EXPECT_EQ(FieldSpan(QStringLiteral("12:30:45"), colon, 1, 2), QStringLiteral("30:45"));
    EXPECT_EQ(FieldAt(QStringLiteral("12:30"), colon, 2), QString());
    EXPECT_EQ(FieldAt(QStringLiteral("12:30"), colon, 0), QStringLiteral("12"));
    EXPECT_EQ(FieldAt(QStringLiteral("12:30"), colon, 1), QStringLiteral("30"));
    EXPECT_EQ(FieldSpan(QStringLiteral("12:30:45"), colon, 0, 0), QStringLiteral("12"));
    EXPECT_EQ(FieldSpan(QStringLiteral("12:30:45"), colon, 0, 2), QStringLiteral("12:30:45"));
}

TEST(TrimBlanks, TrailingTabsAndSpaces)
{
    EXPECT_EQ(TrimBlanks(QStringLiteral(" a \t\t")), QStringLiteral("a "));
    EXPECT_EQ(TrimBlanks(QStringLiteral("    ")), QString());
    EXPECT_EQ(TrimBlanks(QStringLiteral("\tx")), QStringLiteral("\tx"));
}

TEST(LowerCaseFi, NordicLetters)
{
    EXPECT_EQ(LowerCaseFi(QStringLiteral("ÄÖÅ Ab")), QStringLiteral("äöå ab"));
    EXPECT_EQ(LowerCaseFi(QStringLiteral("ÜBER")), QStringLiteral("über"));
}

TEST(Digits, NulIsNotADigit)
{
    EXPECT_FALSE(IsDigitChar(QChar(0)));
    EXPECT_TRUE(IsDigitChar(QLatin1Char('7')));
    EXPECT_FALSE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("1975")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("19 5")));
}

} // namespace
