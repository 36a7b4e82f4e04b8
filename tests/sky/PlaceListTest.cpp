#include "sky/PlaceList.h"
#include "core/TextFile.h"

#include "support/TestSupport.h"

using testsupport::TempDir;

namespace {

const QByteArray kList = "Helsinki=60_9.7_N,24_57.3_E,-2\r\n"
                         "H\xE4meenlinna=60_59.8_N,24_27.9_E,-2\r\n"
                         "Santiago=-33_27_S,-70_40_W,4_talvella 3\r\n"
                         "Nowhere=12_30_S,70_5_W\r\n"
                         "broken line without separator\r\n"
                         "Bad=60_9.7,24_57.3_E,-2\n"
                         "Helsinki=1_1_S,1_1_W,9\r\n";

QStringList listLines() { return SplitLines(FromCp1252(kList)); }

TEST(PlaceList, NamesInFileOrderWithoutNamelessLines)
{
    EXPECT_EQ(PlaceNames(listLines()),
              (QStringList{QStringLiteral("Helsinki"), QStringLiteral("Hämeenlinna"), QStringLiteral("Santiago"),
                           QStringLiteral("Nowhere"), QStringLiteral("Bad"), QStringLiteral("Helsinki")}));
}

TEST(PlaceList, FindsTheFirstLineWithoutRegardToCase)
{
    const struct {
        const char16_t* name;
        const char* expected;
    } cases[] = {
        {u"HELSINKI", "60_9.7_N,24_57.3_E,-2"},     {u"helsinki", "60_9.7_N,24_57.3_E,-2"},
        {u"HÄMEENLINNA", "60_59.8_N,24_27.9_E,-2"}, {u"Helsink", ""},
        {u"broken line without separator", ""},     {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindPlaceText(listLines(), QString::fromUtf16(c.name)), QString::fromLatin1(c.expected))
            << QString::fromUtf16(c.name).toStdString();
}

TEST(PlaceList, CoordinatesOfALine)
{
    struct Case {
        const char* text;
        const char *latDeg, *latMin;
        bool north;
        const char *lonDeg, *lonMin;
        bool west, hasDifference;
        const char* difference;
    } const cases[] = {
        {"60_9.7_N,24_57.3_E,-2", "60", "9.7", true, "24", "57.3", false, true, "-2"},
        // Signs are dropped: the letters give the hemispheres.
        {"-12_30_S,-70_5_W", "12", "30", false, "70", "5", true, false, ""},
        {"-33_-27.25_S,-170_40.5_W,4_talvella 3", "33", "27.25", false, "170", "40.5", true, true, "4"},
        {"1_2_x,3_4_y,", "1", "2", false, "3", "4", false, true, ""},
    };
    for (const Case& c : cases) {
        const auto p = ParsePlaceText(QString::fromLatin1(c.text));
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->latDeg, QString::fromLatin1(c.latDeg)) << c.text;
        EXPECT_EQ(p->latMin, QString::fromLatin1(c.latMin)) << c.text;
        EXPECT_EQ(p->north, c.north) << c.text;
        EXPECT_EQ(p->lonDeg, QString::fromLatin1(c.lonDeg)) << c.text;
        EXPECT_EQ(p->lonMin, QString::fromLatin1(c.lonMin)) << c.text;
        EXPECT_EQ(p->west, c.west) << c.text;
        EXPECT_EQ(p->hasDifference, c.hasDifference) << c.text;
        EXPECT_EQ(p->difference, QString::fromLatin1(c.difference)) << c.text;
    }
    for (const char* bad : {"", "abc", "60_9.7,24_57.3_E,-2", "60_9.7_N", "60_9.7_N;24_57.3_E"})
        EXPECT_FALSE(ParsePlaceText(QString::fromLatin1(bad))) << bad;
}

class SavePlace : public ::testing::Test {
protected:
    SavePlace()
    {
        dir.write(QStringLiteral("Positiot.txt"), kList);
        place.place = QStringLiteral("Oulu");
        place.latDeg = QStringLiteral("65");
        place.latMin = QStringLiteral("1.0");
        place.lonDeg = QStringLiteral("25");
        place.lonMin = QStringLiteral("28.2");
        place.difference = QStringLiteral("-2");
    }
    QString path() const { return dir.file(QStringLiteral("Positiot.txt")); }
    TempDir dir;
    ObservingPlace place;
};

TEST_F(SavePlace, AppendsANewPlaceAsTyped)
{
    place.place = QStringLiteral("Äkäslompolo");
    place.north = false;
    place.west = true;
    EXPECT_EQ(SavePlaceToList(path(), place), SavePlaceResult::Saved);
    // The rewrite ends every line with CR LF, the lone LF of the list included.
    const QByteArray before = QByteArray(kList).replace("-2\n", "-2\r\n");
    EXPECT_EQ(dir.read(QStringLiteral("Positiot.txt")), before + "\xC4k\xE4slompolo=65_1.0_S,25_28.2_W,-2\r\n");
    EXPECT_EQ(SavePlaceMessage(SavePlaceResult::Saved), QStringLiteral("Positio tallennettu tiedostoon Positiot.txt"));
}

TEST_F(SavePlace, ListedOrIncompletePlacesWriteNothing)
{
    const auto variant = [this](auto change) {
        ObservingPlace p = place;
        change(p);
        return p;
    };
    const struct {
        ObservingPlace place;
        SavePlaceResult result;
    } cases[] = {
        {variant([](ObservingPlace& p) { p.place = QStringLiteral("HELSINKI"); }), SavePlaceResult::AlreadyListed},
        {variant([](ObservingPlace& p) { p.place.clear(); }), SavePlaceResult::MissingFields},
        {variant([](ObservingPlace& p) { p.latDeg.clear(); }), SavePlaceResult::MissingFields},
        {variant([](ObservingPlace& p) { p.lonDeg.clear(); }), SavePlaceResult::MissingFields},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SavePlaceToList(path(), c.place), c.result) << c.place.place.toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("Positiot.txt")), kList);
    }
    EXPECT_EQ(SavePlaceMessage(SavePlaceResult::AlreadyListed), QString());
    EXPECT_EQ(SavePlaceMessage(SavePlaceResult::MissingFields), QStringLiteral("Koordinaatit puuttuvat"));
}

TEST_F(SavePlace, AMissingListIsNotCreated)
{
    const QString missing = dir.file(QStringLiteral("sub/Positiot.txt"));
    EXPECT_EQ(SavePlaceToList(missing, place), SavePlaceResult::FileMissing);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(SavePlaceMessage(SavePlaceResult::FileMissing),
              QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista") + QStringLiteral("Positiot.txt"));
    EXPECT_FALSE(ReadPlaceList(missing).exists);
}

} // namespace

namespace {
TEST(PlaceList, EveryShippedPlaceReads)
{
    const PlaceListFile list = ReadPlaceList(testsupport::sourceDataFolder() + QStringLiteral("Positiot.txt"));
    ASSERT_TRUE(list.exists);
    ASSERT_GT(list.lines.size(), 100);
    for (const QString& line : list.lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        ASSERT_GT(eq, 0) << line.toStdString();
        const auto c = ParsePlaceText(line.mid(eq + 1));
        ASSERT_TRUE(c) << line.toStdString();
        bool ok = false;
        EXPECT_LE(c->latDeg.toInt(&ok), 90) << line.toStdString();
        EXPECT_TRUE(ok) << line.toStdString();
        EXPECT_LE(c->lonDeg.toInt(&ok), 180) << line.toStdString();
        EXPECT_TRUE(ok) << line.toStdString();
        EXPECT_LT(c->latMin.toDouble(&ok), 60) << line.toStdString();
        EXPECT_TRUE(ok) << line.toStdString();
    }
}
} // namespace
