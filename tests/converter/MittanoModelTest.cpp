/*
 * Checks the way from a family name and a typed text to the lines of the result list. FamilyTabs
 * gives the families, FamilyTypes the sorted types of one of them, and ResultLines reads the text,
 * converts it into each type in turn and writes the amounts in the given locale. The base type is
 * passed as a position in that same sorted list, so list and index have to come from one call. The
 * tests share the program's registry, to which the fixture adds the euro family for the length of
 * each test; the last test also builds a small registry of its own.
 */
#include "converter/MittanoModel.h"
#include "converter/EuroConversions.h"

#include <gtest/gtest.h>

namespace {

// The program registry with the euro family, as the converter program runs.
struct ProgramFixture : ::testing::Test {
    // Acquire and release are paired through constructor and destructor, so the family is given
    // back even when an ASSERT leaves the test early.
    ProgramFixture() { AcquireEuroFamily(); }
    ~ProgramFixture() override { ReleaseEuroFamily(); }

    // Bound before the constructor's body acquires the euro family. Being a reference, it still
    // shows that family afterwards; a copy taken here could miss it.
    const UnitRegistry& registry = ProgramRegistry();
    const QLocale us{QLocale::English, QLocale::UnitedStates};
    const QLocale fi{QLocale::Finnish, QLocale::Finland};

    // Finds the tab by its exact description, then asks for the types by the tab's id. An unknown
    // family marks the test as failed and gives an empty list, with which the caller carries on.
    QList<NamedId> typesOf(const QString& family) const
    {
        for (const NamedId& tab : FamilyTabs(registry))
            if (tab.description == family)
                return FamilyTypes(registry, tab.id);
        // ASSERT and FAIL return without a value and so cannot stand in a function that returns a
        // list; ADD_FAILURE can.
        ADD_FAILURE() << "no tab " << family.toStdString();
        return {};
    }
    // Gives -1 when nothing matches. ResultLines answers that with "No base type", so a misspelt
    // name in a test shows up as that line and not as results for some other unit.
    static int indexOf(const QList<NamedId>& types, const QString& description)
    {
        for (int i = 0; i < types.size(); ++i)
            if (types[i].description == description)
                return i;
        return -1;
    }
    QStringList results(const QString& family, const QString& base, const QString& value, const QLocale& locale) const
    {
        // One list serves for both the lookup and the conversion, because the index means nothing
        // in a list of another order.
        const QList<NamedId> types = typesOf(family);
        return ResultLines(registry, types, indexOf(types, base), value, locale);
    }
};

// Drops the ids, which are handed out at run time, and keeps the order, so a list can be compared
// with plain names.
QStringList descriptions(const QList<NamedId>& list)
{
    QStringList names;
    for (const auto& item : list)
        names << item.description;
    return names;
}

TEST_F(ProgramFixture, TabsAndTypeListsAreSorted)
{
    // The whole list is compared, so a family that another test leaves behind in the program's
    // registry fails here as well.
    EXPECT_EQ(
        descriptions(FamilyTabs(registry)),
        QStringList({QStringLiteral("Area"), QStringLiteral("Distance"), QStringLiteral("Euro"), QStringLiteral("Mass"),
                     QStringLiteral("Temperature"), QStringLiteral("Time"), QStringLiteral("Volume")}));
    // Case-blind: "MilliSeconds" sorts among the "Mil..." words as a list box sorts it.
    EXPECT_EQ(descriptions(typesOf(QStringLiteral("Time"))),
              QStringList({QStringLiteral("Centuries"), QStringLiteral("DateTime"), QStringLiteral("Days"),
                           QStringLiteral("Decades"), QStringLiteral("Fortnights"), QStringLiteral("Hours"),
                           QStringLiteral("JulianDate"), QStringLiteral("Millennia"), QStringLiteral("MilliSeconds"),
                           QStringLiteral("Minutes"), QStringLiteral("ModifiedJulianDate"), QStringLiteral("Months"),
                           QStringLiteral("Seconds"), QStringLiteral("Weeks"), QStringLiteral("Years")}));
    // The comparison is strictly less, so two names that differ just in case fail too, and not
    // only a wrong order.
    for (const NamedId& tab : FamilyTabs(registry)) {
        const QStringList names = descriptions(FamilyTypes(registry, tab.id));
        for (int i = 1; i < names.size(); ++i)
            EXPECT_LT(QString::compare(names[i - 1], names[i], Qt::CaseInsensitive), 0) << names[i].toStdString();
    }
}

TEST_F(ProgramFixture, OneEuroInEveryCurrency)
{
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
    // The command's test expects the same lines for the same input in en_US, so a change to a rate
    // or to the rounding has to be made in both places.
    EXPECT_EQ(results(QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("1"), us), expected);
}

TEST_F(ProgramFixture, LinesPickedFromTheLists)
{
    // The value is the text as typed, blanks included. One mile is 1609.344 metres and shows as
    // 1,609.34. At 1.95583 marks to the euro, -1.5 euros are -2.933745 marks; adding 0.005 and
    // then cutting toward zero gives the expected -2.92, while plain rounding to two places would
    // give -2.93 and fail that row.
    const struct {
        const char16_t* family;
        const char16_t* base;
        const char16_t* value;
        const char16_t* line;
    } cases[] = {
        {u"Euro", u"GermanMarks", u"100", u"335.39 FrenchFrancs"},
        {u"Euro", u"GermanMarks", u"100", u"51.13 EUEuro"},
        {u"Euro", u"GermanMarks", u"100", u"100.00 GermanMarks"},
        {u"Euro", u"USDollars", u"1", u"0.69 BritishPounds"},
        {u"Euro", u"EUEuro", u"-1.5", u"-2.92 GermanMarks"}, // truncated toward zero
        {u"Distance", u"Miles", u"1", u"1,609.34 Meters"},
        {u"Distance", u"Meters", u"1,000", u"1.00 Kilometers"}, // a grouped thousand is read
        {u"Temperature", u"Celsius", u"100", u"212.00 Fahrenheit"},
        {u"Time", u"Days", u"1", u"86,400.00 Seconds"},
        {u"Volume", u"FluidGallons", u" 2 ", u"7.57 Liters"},
    };
    for (const auto& c : cases) {
        const QStringList lines =
            results(QString::fromUtf16(c.family), QString::fromUtf16(c.base), QString::fromUtf16(c.value), us);
        EXPECT_TRUE(lines.contains(QString::fromUtf16(c.line)))
            << QString::fromUtf16(c.line).toStdString() << " not in "
            << lines.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(ProgramFixture, TheLocaleDecidesSeparators)
{
    const QString nbsp(QChar(0x00A0));
    // At 1936.27 lire to the euro, 1000.5 euros are 1937238.135 lire. The expected line ends in
    // 238,00 because lire come out as whole amounts, just as one euro gives 1,936.00.
    const QStringList lines = results(QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("1000,5"), fi);
    EXPECT_TRUE(lines.contains(QStringLiteral("1") + nbsp + QStringLiteral("937") + nbsp +
                               QStringLiteral("238,00 ItalianLire")))
        << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("1") + nbsp + QStringLiteral("000,50 EUEuro")));
    // A point is no decimal separator in Finnish, but a typed number may have one.
    EXPECT_TRUE(results(QStringLiteral("Euro"), QStringLiteral("EUEuro"), QStringLiteral("1.5"), fi)
                    .contains(QStringLiteral("1,50 EUEuro")));
}

// What the locale reads keeps its meaning; what it cannot read is a typed
// number with a decimal comma or point.
TEST_F(ProgramFixture, TheValueBoxTakesTheLocalesFormOrATypedDecimalMark)
{
    // German uses the two marks the other way round from English, so "1.000" has to be tried as a
    // grouped thousand before the point may count as a typed decimal mark, which would make it 1.
    const QLocale de{QLocale::German, QLocale::Germany};
    const QString nbsp(QChar(0x00A0));
    // In en_US the comma of "12,5" is not followed by a group of three digits, so the locale's
    // reading fails and the comma counts as a decimal mark: 12.5. "1,5,0" has two commas and fits
    // neither reading.
    const struct {
        const QLocale* locale;
        QString text;
        std::optional<double> value;
    } cases[] = {
        {&us, QStringLiteral("12,5"), 12.5},
        {&us, QStringLiteral("-0,25"), -0.25},
        {&us, QStringLiteral("1.5"), 1.5},
        {&us, QStringLiteral("1,000"), 1000.0}, // a grouped thousand as before
        {&us, QStringLiteral("1,000,000.5"), 1000000.5},
        {&us, QStringLiteral(" 2 "), 2.0},
        {&us, QStringLiteral("2,5e3"), 2500.0},
        {&fi, QStringLiteral("12,5"), 12.5},
        {&fi, QStringLiteral("1.5"), 1.5},
        {&fi, QStringLiteral("1") + nbsp + QStringLiteral("000,5"), 1000.5},
        {&de, QStringLiteral("1.000"), 1000.0}, // the locale's grouping comes first
        {&de, QStringLiteral("1,5"), 1.5},
        {&us, QStringLiteral("1,5,0"), std::nullopt},
        {&us, QStringLiteral("12abc"), std::nullopt},
        {&fi, QStringLiteral("1.5.0"), std::nullopt},
        {&us, QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> read = ReadValue(c.text, *c.locale);
        // These are optionals, so a refused text and a text that reads as 0 stay apart. Exact
        // comparison works because the expected values all have an exact binary form.
        EXPECT_EQ(read, c.value) << c.text.toStdString() << " in " << c.locale->name().toStdString();
        // ReadValueText folds a refusal into 0.0, so its result alone cannot tell "0" from
        // "12abc".
        EXPECT_EQ(ReadValueText(c.text, *c.locale), c.value.value_or(0.0)) << c.text.toStdString();
    }
    EXPECT_TRUE(results(QStringLiteral("Distance"), QStringLiteral("Kilometers"), QStringLiteral("1,5"), us)
                    .contains(QStringLiteral("1,500.00 Meters")));
}

// The list writes every digit before the point; where a double no longer
// holds them the line says so instead of showing made-up digits.
TEST_F(ProgramFixture, AnAmountTooLargeToShowSaysSo)
{
    // The limit lies between 9e16, which is still written out, and 1e17, which is not, and it
    // holds for negative amounts too. It applies to each line by itself: one light year is about
    // 9.46e15 metres and is shown, but the same length is about 9.46e18 millimetres and is not.
    const struct {
        const char16_t* family;
        const char16_t* base;
        const char16_t* value;
        const char16_t* line;
    } cases[] = {
        {u"Distance", u"LightYears", u"1", u"9,460,730,472,580,800.00 Meters"},
        {u"Distance", u"LightYears", u"1", u"Liian iso luku Millimeters"},
        {u"Distance", u"Meters", u"9e16", u"90,000,000,000,000,000.00 Meters"},
        {u"Distance", u"Meters", u"1e17", u"Liian iso luku Meters"},
        {u"Distance", u"Meters", u"-1e17", u"Liian iso luku Meters"},
        {u"Distance", u"Kilometers", u"1e200", u"Liian iso luku Meters"},
        {u"Euro", u"EUEuro", u"1e16", u"Liian iso luku ItalianLire"},
    };
    for (const auto& c : cases) {
        const QStringList lines =
            results(QString::fromUtf16(c.family), QString::fromUtf16(c.base), QString::fromUtf16(c.value), us);
        EXPECT_TRUE(lines.contains(QString::fromUtf16(c.line)))
            << QString::fromUtf16(c.line).toStdString() << " not in "
            << lines.join(QStringLiteral(" | ")).toStdString();
        // Every type keeps its line: a large amount is no failing conversion.
        EXPECT_EQ(lines.size(), typesOf(QString::fromUtf16(c.family)).size());
        EXPECT_FALSE(lines.contains(kCannotParseText));
    }
}

TEST_F(ProgramFixture, TextThatIsNoNumberConvertsAsZero)
{
    for (const char16_t* text : {u"abc", u"", u"1,5,0", u"12abc"}) {
        const QStringList euro =
            results(QStringLiteral("Euro"), QStringLiteral("FinnishMarks"), QString::fromUtf16(text), us);
        // An empty list would let the loop below pass without checking anything, so the count
        // comes first.
        ASSERT_EQ(euro.size(), 16);
        for (const QString& line : euro)
            EXPECT_TRUE(line.startsWith(QStringLiteral("0.00 "))) << line.toStdString();
    }
    // Zero degrees Celsius is not zero in the other scales.
    EXPECT_TRUE(results(QStringLiteral("Temperature"), QStringLiteral("Celsius"), QStringLiteral("abc"), us)
                    .contains(QStringLiteral("273.15 Kelvin")));
}

TEST_F(ProgramFixture, NoBaseTypeAndFailingConversions)
{
    const QList<NamedId> time = typesOf(QStringLiteral("Time"));
    EXPECT_EQ(ResultLines(registry, time, -1, QStringLiteral("1"), us), QStringList{QStringLiteral("No base type")});
    // Index 0 is just as invalid as -1 when the list is empty, and both give the single message
    // line.
    EXPECT_EQ(ResultLines(registry, {}, 0, QStringLiteral("1"), us), QStringList{QStringLiteral("No base type")});

    // 1e295 millennia overflow in milliseconds: the lines before it stay.
    const QStringList lines =
        ResultLines(registry, time, indexOf(time, QStringLiteral("Millennia")), QStringLiteral("1e295"), us);
    // MilliSeconds has index 8, so eight converted lines and the message in its place make nine;
    // the types after it get no line. A millennium of 365.2425-day years is about 3.16e13
    // milliseconds, which takes 1e295 of them to 3.16e308, past the largest double of about
    // 1.80e308.
    ASSERT_EQ(lines.size(), indexOf(time, QStringLiteral("MilliSeconds")) + 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Centuries")));
    EXPECT_EQ(lines.last(), QStringLiteral("Cannot parse value"));
    // The locale reads "nan" and "inf" as numbers; no unit converts them.
    for (const char16_t* text : {u"nan", u"inf"})
        EXPECT_EQ(ResultLines(registry, time, 0, QString::fromUtf16(text), us),
                  QStringList{QStringLiteral("Cannot parse value")});

    // A type unregistered under the list.
    UnitRegistry own;
    const FamilyId family = own.registerFamily("Length");
    own.registerType(family, "Metre", 1.0);
    own.registerType(family, "Foot", 0.3048);
    // The list comes back sorted, so index 0 is Foot although Metre was registered first. One foot
    // is 0.3048 metres, shown as 0.30.
    QList<NamedId> stale = FamilyTypes(own, family);
    // Appended after the sorting, so the unknown id is met last and the two valid lines stay in
    // front of the message.
    stale.append({QStringLiteral("Gone"), 999});
    EXPECT_EQ(
        ResultLines(own, stale, 0, QStringLiteral("1"), us),
        QStringList({QStringLiteral("1.00 Foot"), QStringLiteral("0.30 Metre"), QStringLiteral("Cannot parse value")}));
}

} // namespace
