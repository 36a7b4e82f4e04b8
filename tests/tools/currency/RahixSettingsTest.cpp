/*
 * Checks how the rate settings are read from and written to an ini file. Loading depends on the
 * date: without one, the stored address and rates are not taken over, and the former currencies
 * still get their built-in rates. Saving updates the [ValKeyForm] section of a file that may hold
 * other text, which must survive. The last steps save and load the same values, so the two
 * directions are checked against each other as well as against fixed lines.
 */
#include "tools/currency/RahixSettings.h"
#include "core/NumberRule.h"
#include "tools/currency/CurrencyTable.h"

#include "core/TextFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

int idx(const char* code) { return CurrencyIndex(QLatin1String(code)); }

QString keyOf(const QString& line) { return line.section(QLatin1Char('='), 0, 0); }

TEST(RahixSettings, ShippedFileLoadsEveryStoredRateAndTheReferenceAddress)
{
    const RahixSettings s = LoadRahixSettings(testsupport::sourceDataFolder() + QStringLiteral("rahix.ini"));
    ASSERT_TRUE(s.dated);
    EXPECT_EQ(s.url, DefaultRatesUrl());
    EXPECT_TRUE(s.url.startsWith(QStringLiteral("https://")));
    ASSERT_EQ(s.rates.size(), kCurrencyCount);
    for (int i = 0; i < kCurrencyCount; ++i) {
        // A rate must read as a number from start to end, so one with stray characters after it
        // fails here. The loop covers the former currencies too, whose rates do not come from the
        // stored keys.
        const NumberRead rate = ReadNumber(s.rates[i]);
        EXPECT_TRUE(rate.full && rate.value > 0) << CurrencyCode(i).toStdString() << " " << s.rates[i].toStdString();
    }
    // Rates are kept as text, so the trailing zeros stay.
    EXPECT_EQ(s.rates[idx("EUR")], QStringLiteral("1.0000"));
    EXPECT_EQ(s.rates[idx("GDR")], QStringLiteral("340.750"));
    EXPECT_FALSE(s.place); // a first start lets the window place itself
}

TEST(RahixSettings, LoadingFollowsTheDateUrlFormAndIdrRules)
{
    // Without a date the address stays empty and is not replaced by the default; with a date, a
    // missing or empty Url gives the default. Date=x is enough, as the text need not be a real
    // date. Section and key names match in either case. An IDR value with a colon is dropped. Form
    // needs two numbers, so "12" and "a,3" give no place, while a negative number and a blank
    // after the comma are accepted.
    const struct {
        const char* name;
        const char* file;
        bool dated;
        const char* url; // nullptr: the default address
        const char* usd;
        const char* idr;
        std::optional<FormPlace> place;
    } rows[] = {
        {"no date", "[ValKeyForm]\r\nUrl=http://a/b\r\nUSD=1.1\r\n", false, "", "", "", std::nullopt},
        {"stored", "[ValKeyForm]\r\nDate=3.4.2024\r\nUrl=http://a/b\r\nUSD=1.1\r\nIDR=123.4567\r\nForm=120,340\r\n",
         true, "http://a/b", "1.1", "123.4567", FormPlace{120, 340}},
        {"idr colon", "[ValKeyForm]\r\nDate=3.4.2024\r\nIDR=10:30\r\n", true, nullptr, "", "", std::nullopt},
        {"empty url", "[valkeyform]\r\ndate=x\r\nurl=\r\nusd=2\r\nForm=12\r\n", true, nullptr, "2", "", std::nullopt},
        {"bad form", "[ValKeyForm]\r\nDate=d\r\nForm=a,3\r\n", true, nullptr, "", "", std::nullopt},
        {"negative form", "[ValKeyForm]\r\nDate=d\r\nForm=-8, 15\r\n", true, nullptr, "", "", FormPlace{-8, 15}},
    };
    for (const auto& row : rows) {
        TempDir dir;
        dir.write(QStringLiteral("rahix.ini"), QByteArray(row.file));
        const RahixSettings s = LoadRahixSettings(dir.file(QStringLiteral("rahix.ini")));
        EXPECT_EQ(s.dated, row.dated) << row.name;
        EXPECT_EQ(s.url, row.url ? QString::fromLatin1(row.url) : DefaultRatesUrl()) << row.name;
        // A currency missing from the file stays empty: the address is no rate.
        EXPECT_EQ(s.rates[idx("USD")], QLatin1String(row.usd)) << row.name;
        EXPECT_EQ(s.rates[idx("GBP")], QString()) << row.name;
        EXPECT_EQ(s.rates[idx("IDR")], QLatin1String(row.idr)) << row.name;
        EXPECT_EQ(s.rates[idx("FIM")], QStringLiteral("5.94573")) << row.name;
        EXPECT_EQ(s.place, row.place) << row.name;
    }
    // A missing file gives the same result as one without a date.
    const RahixSettings missing = LoadRahixSettings(QStringLiteral("/nonexistent/rahix.ini"));
    EXPECT_FALSE(missing.dated);
    EXPECT_TRUE(missing.url.isEmpty());
}

TEST(RahixSettings, SavingWritesTheKeysInOrderAndKeepsFormWhenNotNormal)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("rahix.ini"));
    dir.write(QStringLiteral("rahix.ini"),
              QByteArrayLiteral("; own note\r\n[Muu]\r\nA=1\r\n\r\n[ValKeyForm]\r\nForm=50,60\r\nUpdate=1\r\n"));

    RahixSave save;
    save.url = QStringLiteral("https://rates.example/daily.xml");
    save.date = QStringLiteral("5.6.2024");
    // Former currencies get 999, a value that must neither reach the file nor come back on
    // loading.
    for (const CurrencyRow& row : CurrencyRows())
        save.rates << (row.builtInRate ? QStringLiteral("999") : QLatin1String(row.code) + QStringLiteral(".5"));
    // Each line break character is written as a blank, so CR LF becomes the two blanks expected
    // below and no separate Evil key appears.
    save.rates[idx("USD")] = QStringLiteral("1.0867\r\nEvil=1");
    save.today = QDate(2024, 6, 7);
    save.update = false;
    ASSERT_TRUE(SaveRahixSettings(path, save)); // maximized: no position

    const TextFileContent file = ReadTextFile(path);
    ASSERT_TRUE(file.ok);
    ASSERT_TRUE(dir.read(QStringLiteral("rahix.ini")).contains("\r\n"));
    const qsizetype at = file.lines.indexOf(QStringLiteral("[ValKeyForm]"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(file.lines.mid(0, 3),
              (QStringList{QStringLiteral("; own note"), QStringLiteral("[Muu]"), QStringLiteral("A=1")}));
    QStringList keys;
    for (const QString& line : file.lines.mid(at + 1))
        if (!line.isEmpty())
            keys << keyOf(line);
    // Keys already in the section keep their places, so Form and Update stay first; the new ones
    // follow in the order they are written. Url and Date come before the currencies, and Show ends
    // the section.
    QStringList expected{QStringLiteral("Form"), QStringLiteral("Update"), QStringLiteral("Url"),
                         QStringLiteral("Date")};
    for (int i : SaveOrder())
        expected << CurrencyCode(i);
    expected << QStringLiteral("Show");
    EXPECT_EQ(keys, expected); // former currencies are never stored
    EXPECT_TRUE(file.lines.contains(QStringLiteral("Form=50,60")));
    EXPECT_TRUE(file.lines.contains(QStringLiteral("Update=0"))); // the box starts unchecked
    // Show takes the day of saving, without leading zeros, while Date keeps the date of the rates
    // as given.
    EXPECT_TRUE(file.lines.contains(QStringLiteral("Show=7.6.2024")));
    EXPECT_TRUE(file.lines.contains(QStringLiteral("USD=1.0867  Evil=1"))); // one line stays one line

    // Loaded back, the window gets what it saved.
    save.place = FormPlace{200, 30};
    // The line breaks are taken out again, because the cleaned text in the file would not equal
    // the value that was set.
    save.rates[idx("USD")] = QStringLiteral("1.0867");
    ASSERT_TRUE(SaveRahixSettings(path, save));
    const RahixSettings back = LoadRahixSettings(path);
    EXPECT_EQ(back.url, save.url);
    EXPECT_EQ(back.date, save.date);
    EXPECT_EQ(back.place, save.place);
    // Stored currencies come first in the table, so this range leaves out the former ones.
    for (int i = 0; i < kStoredCurrencyCount; ++i)
        EXPECT_EQ(back.rates[i], save.rates[i]) << i;
    EXPECT_EQ(back.rates[idx("FIM")], QStringLiteral("5.94573"));

    // A missing folder is not created; the save reports failure.
    EXPECT_FALSE(SaveRahixSettings(dir.file(QStringLiteral("no/such/folder/rahix.ini")), save));
}

} // namespace
