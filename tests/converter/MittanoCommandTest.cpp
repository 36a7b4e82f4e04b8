/*
 * Runs the command-line program with its mittano subcommand and checks the exit code, the output
 * lines and the error text. The tests go through one helper that puts a chosen locale into the
 * program's environment, so a case needs just its arguments and the text it expects. Exit code 0
 * goes with a full list, 1 with a conversion that fails after some lines are out, and 2 with
 * arguments that are refused before any output.
 */
#include "support/CliRun.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::RunCli;

// The front end in the given locale, as the environment names it.
CliRun mittano(const QStringList& args, const QString& locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An LC_NUMERIC inherited from the shell that runs the tests must not pick the separators, so
    // it is removed, and both LC_ALL and LANG name the case's locale.
    env.remove(QStringLiteral("LC_NUMERIC"));
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    // The subcommand goes in front of the caller's arguments, so an empty list still runs it with
    // nothing after it; the bad-input table relies on this.
    return RunCli(QStringLiteral(TIKSU_CLI_PATH), QStringList{QStringLiteral("mittano")} + args, env);
}

// The comma means opposite things in these two: it groups thousands in en_US and marks decimals in
// fi_FI, so a number read or written in the wrong locale shows in the text.
const QString kUs = QStringLiteral("en_US.UTF-8");
const QString kFi = QStringLiteral("fi_FI.UTF-8");

TEST(MittanoCommand, EveryTypeOfTheFamilyInTheListsOrder)
{
    const CliRun r = mittano({QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("1")}, kUs);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList expected = {
        QStringLiteral("13.76 AustrianSchillings"),
        QStringLiteral("40.00 BelgianFrancs"),
        QStringLiteral("0.61 BritishPounds"),
        QStringLiteral("2.20 DutchGuilders"),
        QStringLiteral("1.00 EUEuro"),
        QStringLiteral("6.00 FinnishMarks"),
        QStringLiteral("6.56 FrenchFrancs"),
        QStringLiteral("1.96 GermanMarks"),
        QStringLiteral("341.00 GreekDrachmas"),
        QStringLiteral("0.79 IrishPounds"),
        QStringLiteral("1,936.00 ItalianLire"),
        QStringLiteral("98.04 JapaneseYens"),
        QStringLiteral("40.34 LuxembourgFrancs"),
        QStringLiteral("200.48 PortugueseEscudos"),
        QStringLiteral("166.00 SpanishPesetas"),
        QStringLiteral("0.88 USDollars"),
    };
    // Comparing whole lists also catches a missing, extra or misplaced line. The base type EUEuro
    // keeps its alphabetical place and does not lead the list.
    EXPECT_EQ(r.lines, expected);
}

TEST(MittanoCommand, TheEnvironmentsLocaleReadsAndWritesTheNumbers)
{
    // Finnish groups thousands with the no-break space U+00A0, so an ordinary space in the
    // expected text would not match.
    const QString nbsp(QChar(0x00A0));
    // Each row has the arguments, the locale and one line that must be among the results. The
    // second row spells family and type in lower case and must still find them, while the output
    // keeps the listed spelling.
    const struct {
        QStringList args;
        QString locale;
        QString line;
    } cases[] = {
        {{QStringLiteral("Euro"), QStringLiteral("GermanMarks"), QStringLiteral("100")},
         kFi,
         QStringLiteral("335,39 FrenchFrancs")},
        {{QStringLiteral("euro"), QStringLiteral("usdollars"), QStringLiteral("1")},
         kFi,
         QStringLiteral("0,69 BritishPounds")},
        {{QStringLiteral("Distance"), QStringLiteral("Kilometers"), QStringLiteral("1,5")},
         kFi,
         QStringLiteral("1") + nbsp + QStringLiteral("500,00 Meters")},
        {{QStringLiteral("Distance"), QStringLiteral("Kilometers"), QStringLiteral("1.5")},
         kUs,
         QStringLiteral("1,500.00 Meters")},
        {{QStringLiteral("Temperature"), QStringLiteral("Fahrenheit"), QStringLiteral("-40")},
         kUs,
         QStringLiteral("-40.00 Celsius")},
        // A typed decimal mark that is not the locale's.
        {{QStringLiteral("Distance"), QStringLiteral("Kilometers"), QStringLiteral("1,5")},
         kUs,
         QStringLiteral("1,500.00 Meters")},
        {{QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("1.5")}, kFi, QStringLiteral("1,50 EUEuro")},
        // A grouped thousand keeps the locale's meaning.
        {{QStringLiteral("Distance"), QStringLiteral("Kilometers"), QStringLiteral("1,000")},
         kUs,
         QStringLiteral("1,000,000.00 Meters")},
        // What the program cannot show truthfully, it says; the rest is shown.
        {{QStringLiteral("Distance"), QStringLiteral("LightYears"), QStringLiteral("1")},
         kUs,
         QStringLiteral("Liian iso luku Millimeters")},
        {{QStringLiteral("Distance"), QStringLiteral("LightYears"), QStringLiteral("1")},
         kUs,
         QStringLiteral("9,460,730,472,580,800.00 Meters")},
    };
    for (const auto& c : cases) {
        const CliRun r = mittano(c.args, c.locale);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.lines.contains(c.line))
            << c.line.toStdString() << " not in " << r.lines.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(MittanoCommand, FailuresAndBadInput)
{
    // An overflowing conversion: the lines before it, the program's message, exit 1.
    const CliRun overflow =
        mittano({QStringLiteral("Time"), QStringLiteral("Millennia"), QStringLiteral("1e295")}, kUs);
    EXPECT_EQ(overflow.exitCode, 1);
    // first() and last() need a non-empty list, so an empty one ends the test here.
    ASSERT_FALSE(overflow.lines.isEmpty());
    // Centuries sorts before MilliSeconds, the type where the value overflows, so its line is
    // already out. Just the type name is compared, not the text in front of it.
    EXPECT_TRUE(overflow.lines.first().endsWith(QStringLiteral(" Centuries")));
    EXPECT_EQ(overflow.lines.last(), QStringLiteral("Cannot parse value"));

    const struct {
        QStringList args;
        QString locale;
        // Start of the expected error text; nullptr where any non-empty message will do.
        const char16_t* err;
    } cases[] = {
        {{}, kUs, nullptr},
        {{QStringLiteral("Euro"), QStringLiteral("EUEuro")}, kUs, nullptr},
        {{QStringLiteral("Money"), QStringLiteral("EUEuro"), QStringLiteral("1")}, kUs, u"Tuntematon perhe: Money"},
        {{QStringLiteral("Euro"), QStringLiteral("Kroner"), QStringLiteral("1")},
         kUs,
         u"Tuntematon perustyyppi: Kroner"},
        {{QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("abc")}, kUs, u"Arvo ei ole luku"},
        // Neither the locale's number nor a typed one.
        {{QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("1.5.0")}, kFi, u"Arvo ei ole luku"},
        {{QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("1,5,0")}, kUs, u"Arvo ei ole luku"},
    };
    for (const auto& c : cases) {
        const CliRun r = mittano(c.args, c.locale);
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        // Text that is no number is refused here, whereas ResultLines in the model converts the
        // same text as zero.
        EXPECT_EQ(r.exitCode, 2) << what;
        EXPECT_TRUE(r.lines.isEmpty()) << what;
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << what;
        if (c.err) {
            EXPECT_TRUE(r.err.startsWith(QString::fromUtf16(c.err))) << what << ": " << r.err.toStdString();
        }
    }
}

} // namespace
