
/*
 * Runs the command-line program with its units subcommand and checks exit code, standard output
 * and standard error. A conversion ends with 0 and prints one value, a tab and a unit per line; a
 * refused one ends with 2, prints no result and puts a message on standard error. Input such as
 * abc, which the converter itself counts as 0, is refused here.
 */
#include "support/CliRun.h"

#include <gtest/gtest.h>

namespace {

using testsupport::CliRun;
using testsupport::RunCli;

// TIKSU_CLI_PATH has to be a string literal from the build, or QStringLiteral would not compile.
// The arguments go as a list, so "sq inch" and "12,5 kg" are each one argument and need no
// quoting.
CliRun tiksu(const QStringList& args)
{
    return RunCli(QStringLiteral(TIKSU_CLI_PATH), QStringList{QStringLiteral("units")} + args);
}

TEST(UnitsCommand, PrintsTheWindowsLinesAsValueTabUnit)
{
    // For -40 Fahrenheit the sum is -72 x 0.556 = -40.03, printed as -40. Force 4.7 prints the
    // ranges of force 4 and the cut is not reported: standard error stays empty.
    const struct {
        QStringList args;
        const char16_t* out;
    } cases[] = {
        {{QStringLiteral("Speed"), QStringLiteral("knots"), QStringLiteral("10")},
         u"5.1\tm/s\n18.5\tkm/h\n3\tbeaufort\n"},
        {{QStringLiteral("Temperature"), QStringLiteral("Fahrenheit"), QStringLiteral("212")}, u"100\tCelsius\n"},
        {{QStringLiteral("Temperature"), QStringLiteral("Fahrenheit"), QStringLiteral("-40")}, u"-40\tCelsius\n"},
        {{QStringLiteral("Length"), QStringLiteral("inches"), QStringLiteral("40")},
         u"3.33\tfeet\n1.02\tm\n0.001\tNM\n"},
        {{QStringLiteral("Area"), QStringLiteral("sq inch"), QStringLiteral("10")}, u"0.070\tsq feet\n64.52\tsq cm\n"},
        {{QStringLiteral("Angle"), QStringLiteral("radians"), QStringLiteral("1")},
         u"57.30\tdegrees\n3437.75\tminutes\n206264.880\tseconds\n"},
        // The box is cut to its whole number, as in the window.
        {{QStringLiteral("Speed"), QStringLiteral("beaufort"), QStringLiteral("4.7")},
         u"11 - 15\tknots\n5.7 - 7.7\tm/s\n20.4 - 27.8\tkm/h\n"},
        {{QStringLiteral("Speed"), QStringLiteral("beaufort"), QStringLiteral("12")},
         u"≥ 64\tknots\n≥ 32.9\tm/s\n≥ 118.5\tkm/h\n"},
        // A decimal comma as a Finnish user writes it.
        {{QStringLiteral("Mass"), QStringLiteral("pounds"), QStringLiteral("12,5")},
         u"200.0\tounces\n5.670\tkilograms\n"},
        {{QStringLiteral("Speed"), QStringLiteral("beaufort"), QStringLiteral("4,7")},
         u"11 - 15\tknots\n5.7 - 7.7\tm/s\n20.4 - 27.8\tkm/h\n"},
        // Letter case is forgiven.
        {{QStringLiteral("pressure"), QStringLiteral("MB"), QStringLiteral("1013.25")}, u"759.94\tmmHg\n29.921\tIM\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = tiksu(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf16(c.out)) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.isEmpty());
    }
}

TEST(UnitsCommand, BadInputExitsWithTwoAndAMessage)
{
    // The whole text of the value must be a number: 12,5 is accepted in the test above, but 12,5
    // kg and 1,5,0 are not. grams is refused because it is a result unit and not one to convert
    // from. 13.5 is off the scale even when cut to 13.
    const struct {
        QStringList args;
        const char16_t* err; // the first line, or nullptr for any Finnish message
    } cases[] = {
        {{QStringLiteral("Speed"), QStringLiteral("beaufort"), QStringLiteral("13")}, u"Scale is '0-12'"},
        {{QStringLiteral("Speed"), QStringLiteral("beaufort"), QStringLiteral("-1")}, u"Scale is '0-12'"},
        {{QStringLiteral("Speed"), QStringLiteral("beaufort"), QStringLiteral("13.5")}, u"Scale is '0-12'"},
        {{}, nullptr},
        {{QStringLiteral("Speed"), QStringLiteral("knots")}, nullptr},
        {{QStringLiteral("Speed"), QStringLiteral("knots"), QStringLiteral("1"), QStringLiteral("2")}, nullptr},
        {{QStringLiteral("Weight"), QStringLiteral("pounds"), QStringLiteral("1")}, u"Tuntematon suure: Weight"},
        {{QStringLiteral("Mass"), QStringLiteral("grams"), QStringLiteral("1")}, u"Tuntematon yksikkö: grams"},
        {{QStringLiteral("Mass"), QStringLiteral("pounds"), QStringLiteral("abc")}, u"Arvo ei ole luku: abc"},
        {{QStringLiteral("Mass"), QStringLiteral("pounds"), QStringLiteral("12,5 kg")}, u"Arvo ei ole luku: 12,5 kg"},
        {{QStringLiteral("Mass"), QStringLiteral("pounds"), QStringLiteral("1,5,0")}, u"Arvo ei ole luku: 1,5,0"},
        // What the window cannot show, the command does not print either.
        {{QStringLiteral("Length"), QStringLiteral("feet"), QStringLiteral("1e308")}, u"Liian iso luku"},
        {{QStringLiteral("Temperature"), QStringLiteral("Celsius"), QStringLiteral("1e400")}, u"Liian iso luku"},
        {{QStringLiteral("Mass"), QStringLiteral("pounds"), QString()}, u"Arvo ei ole luku: "},
    };
    for (const auto& c : cases) {
        const CliRun r = tiksu(c.args);
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.exitCode, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_FALSE(r.err.trimmed().isEmpty()) << what;
        // Rows with too few or too many arguments carry nullptr, and for them a message that is
        // not blank is enough. The others compare just the start, so more text may follow the
        // message.
        if (c.err) {
            EXPECT_TRUE(r.err.startsWith(QString::fromUtf16(c.err))) << what << ": " << r.err.toStdString();
        }
    }
}

} // namespace
