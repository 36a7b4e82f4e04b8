#include "sky/StarCatalogue.h"

#include "astro/StarFields.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QSet>

using testsupport::TempDir;

namespace {

StarRecord Star(const QString& name, const QString& ra = QStringLiteral("06:45:08.871"),
                const QString& dec = QStringLiteral("-16:42:57.99"))
{
    return {name,
            ra,
            dec,
            QStringLiteral("-0.03847"),
            QStringLiteral("-1.2053"),
            QStringLiteral("151881"),
            QStringLiteral("-1.46")};
}

QByteArray Records(const QList<StarRecord>& stars)
{
    QByteArray bytes;
    for (const StarRecord& s : stars)
        bytes += EncodeStarRecord(s);
    return bytes;
}

QString Shipped() { return testsupport::sourceDataFolder() + QStringLiteral("/Mstars.dat"); }

} // namespace

TEST(StarCatalogue, TheShippedCatalogue)
{
    const StarCatalogueFile file = ReadStarCatalogue(Shipped());
    ASSERT_TRUE(file.readable);
    ASSERT_EQ(file.records.size(), 58);
    const StarList list = LoadStarList(Shipped());
    EXPECT_EQ(list.rows.size(), 58);
    EXPECT_EQ(list.countText, QStringLiteral("Tiedostossa tähtiä: 57"));

    QSet<QString> names, saoNumbers;
    double previousRa = -1;
    for (qsizetype i = 0; i < file.records.size(); ++i) {
        const StarRecord& s = file.records[i];
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_FALSE(s.name.isEmpty());
        names.insert(s.name);
        saoNumbers.insert(s.sao);
        bool ok = false;
        EXPECT_GT(s.sao.toInt(&ok), 0);
        EXPECT_TRUE(ok);
        const double ra = astro::StarRaHours(s.rightAscension.toStdString());
        const double dec = astro::StarDecDegrees(s.declination.toStdString());
        EXPECT_GE(ra, 0.0);
        EXPECT_LT(ra, 24.0);
        EXPECT_GE(dec, -90.0);
        EXPECT_LE(dec, 90.0);
        // Navigation stars are bright, and proper motions are per year, not per century.
        EXPECT_LE(s.magnitude.toDouble(&ok), 3.5);
        EXPECT_TRUE(ok);
        EXPECT_LT(std::abs(s.properMotionRa.toDouble(&ok)), 1.0);
        EXPECT_TRUE(ok);
        EXPECT_LT(std::abs(s.properMotionDec.toDouble(&ok)), 3.0);
        EXPECT_TRUE(ok);
        // In order of right ascension, Polaris last.
        if (i < file.records.size() - 1) {
            EXPECT_GE(ra, previousRa - 0.01);
            previousRa = ra;
        }
    }
    EXPECT_EQ(names.size(), 58);
    EXPECT_EQ(saoNumbers.size(), 58);
    EXPECT_EQ(file.records.last().name, QStringLiteral("Polaris"));
    EXPECT_GT(astro::StarDecDegrees(file.records.last().declination.toStdString()), 89.0);
    // A name of 15 characters fills the field and is shown whole.
    EXPECT_TRUE(names.contains(QStringLiteral("Rigil Kentaurus")));
}

TEST(StarCatalogue, RecordsOfTheBytes)
{
    const QByteArray two = Records({Star(QStringLiteral("Sirius")), Star(QStringLiteral("Vega"))});
    QByteArray longLength = two;
    longLength[0] = char(255); // the name claims 255 characters
    QByteArray zeroLength = two;
    zeroLength[16] = 0; // an empty right ascension
    QByteArray cp1252 = two;
    cp1252.replace(1, 6, QByteArray("\xC4ht\xE4ri"));

    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList names;
        QString firstRa;
    } const cases[] = {
        {"nothing", {}, {}, {}},
        {"less than one record", two.left(72), {}, {}},
        {"two records", two, {QStringLiteral("Sirius"), QStringLiteral("Vega")}, QStringLiteral("06:45:08.871")},
        {"a short last record is ignored",
         two + two.left(40),
         {QStringLiteral("Sirius"), QStringLiteral("Vega")},
         QStringLiteral("06:45:08.871")},
        {"a length byte beyond the field reads the field only",
         longLength,
         {QString::fromLatin1(QByteArray("Sirius").append(9, '\0')), QStringLiteral("Vega")},
         QStringLiteral("06:45:08.871")},
        {"a length of 0", zeroLength, {QStringLiteral("Sirius"), QStringLiteral("Vega")}, QString()},
        {"Windows-1252 characters",
         cp1252,
         {QStringLiteral("Ähtäri"), QStringLiteral("Vega")},
         QStringLiteral("06:45:08.871")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<StarRecord> records = ParseStarRecords(c.bytes);
        QStringList names;
        for (const StarRecord& r : records)
            names << r.name;
        EXPECT_EQ(names, c.names);
        if (!records.isEmpty()) {
            EXPECT_EQ(records[0].rightAscension, c.firstRa);
        }
    }
}

TEST(StarCatalogue, GarbageNeverReadsPastAField)
{
    // Every byte 0xFF: each field claims 255 characters and gets its own width only.
    const QList<StarRecord> full = ParseStarRecords(QByteArray(73 * 3 + 5, char(0xFF)));
    ASSERT_EQ(full.size(), 3);
    const QStringList fields = full[2].fields();
    for (int i = 0; i < kStarFieldCount; ++i)
        EXPECT_EQ(fields[i], QString(kStarFieldWidths[static_cast<std::size_t>(i)] - 1, QChar(0xFF))) << i;

    QRandomGenerator random(15);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(int(random.bounded(1000)), Qt::Uninitialized);
        for (char& b : bytes)
            b = char(random.bounded(256));
        const QList<StarRecord> records = ParseStarRecords(bytes);
        ASSERT_EQ(records.size(), bytes.size() / 73);
        for (const StarRecord& r : records) {
            const QStringList f = r.fields();
            for (int i = 0; i < kStarFieldCount; ++i)
                ASSERT_LT(f[i].size(), kStarFieldWidths[static_cast<std::size_t>(i)]);
        }
    }
}

TEST(StarCatalogue, WritingCutsTextsToTheirFields)
{
    const StarRecord tooLong{QStringLiteral("Abcdefghijklmnopq"),
                             QStringLiteral("12:34:56.7890123"),
                             QStringLiteral("-12:34:56.7890"),
                             QStringLiteral("-0.123456"),
                             QStringLiteral("12.345678"),
                             QStringLiteral("1234567"),
                             QStringLiteral("-1.234")};
    const QByteArray bytes = EncodeStarRecord(tooLong);
    ASSERT_EQ(bytes.size(), kStarRecordSize);
    const StarRecord back = ParseStarRecords(bytes).value(0);
    EXPECT_EQ(back.fields(),
              (QStringList{QStringLiteral("Abcdefghijklmno"), QStringLiteral("12:34:56.789"),
                           QStringLiteral("-12:34:56.78"), QStringLiteral("-0.12345"), QStringLiteral("12.34567"),
                           QStringLiteral("123456"), QStringLiteral("-1.23")}));
    const StarRecord fits = Star(QStringLiteral("Rigil Kentaurus"));
    EXPECT_EQ(ParseStarRecords(EncodeStarRecord(fits)).value(0), fits);
}

TEST(StarCatalogue, ListOfMissingEmptyTruncatedAndGarbageFiles)
{
    TempDir dir;
    QFile source(Shipped());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray catalogue = source.readAll();
    dir.write(QStringLiteral("empty.dat"), {});
    dir.write(QStringLiteral("cut.dat"), catalogue.left(catalogue.size() - 10));
    dir.write(QStringLiteral("garbage.dat"), QByteArray(1000, 'x'));
    dir.write(QStringLiteral("folder/inside.dat"), {});

    struct Case {
        const char* file;
        bool loaded;
        qsizetype rows;
        const char* count;
    } const cases[] = {
        {"missing.dat", false, 0, ""},
        {"folder", false, 0, ""},
        {"empty.dat", true, 0, "Tiedostossa tähtiä: 0"},
        {"cut.dat", true, 57, "Tiedostossa tähtiä: 56"},
        {"garbage.dat", true, 13, "Tiedostossa tähtiä: 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.file(QString::fromLatin1(c.file));
        const StarList list = LoadStarList(path);
        EXPECT_EQ(list.loaded, c.loaded);
        EXPECT_EQ(list.rows.size(), c.rows);
        EXPECT_EQ(list.countText, QString::fromUtf8(c.count));
        EXPECT_EQ(list.message,
                  c.loaded ? QString() : QStringLiteral(" Tiedosto puuttuu tai sitä ei voi aukaista ") + path);
        for (const QStringList& row : list.rows)
            EXPECT_EQ(row.size(), kStarFieldCount);
    }
}

TEST(StarCatalogue, ChosenStarFieldsAreCut)
{
    struct Case {
        QStringList cells;
        QStringList fields;
    } const cases[] = {
        {Star(QStringLiteral("Sirius")).fields(),
         {QStringLiteral("Sirius"), QStringLiteral("06:45:08.871"), QStringLiteral("-16:42:57.99"),
          QStringLiteral("-0.03847"), QStringLiteral("-1.2053"), QStringLiteral("151881"), QStringLiteral("-1.4")}},
        {{QStringLiteral("Abcdefghijklmnopq"), QStringLiteral("1234567890123"), QStringLiteral("1234567890123"),
          QStringLiteral("123456789"), QStringLiteral("123456789"), QStringLiteral("1234567"), QStringLiteral("12345")},
         {QStringLiteral("Abcdefghijklmno"), QStringLiteral("123456789012"), QStringLiteral("123456789012"),
          QStringLiteral("12345678"), QStringLiteral("12345678"), QStringLiteral("123456"), QStringLiteral("1234")}},
        {{QStringLiteral("Vega")}, {QStringLiteral("Vega"), {}, {}, {}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        const auto fields = ChosenStarFields(c.cells);
        EXPECT_EQ(QStringList(fields.begin(), fields.end()), c.fields);
    }
}

TEST(StarCatalogue, PrintedListPages)
{
    QList<QStringList> rows;
    for (int i = 1; i <= 100; ++i)
        rows << Star(QStringLiteral("S%1").arg(i)).fields();
    rows[9][1].clear(); // a row without right ascension does not move down
    const QList<PrintedText> out = StarListPrintout(rows, QStringLiteral("Tiedostossa tähtiä: 99"), 6000);

    EXPECT_EQ(out.first(), (PrintedText{1, 860, 50, 16, QStringLiteral("Luettelo navigaatiotähdistä")}));
    EXPECT_EQ(out.last(),
              (PrintedText{3, 300, 120 + 4 * 110 + 110 + 100, 10, QStringLiteral("Tiedostossa tähtiä: 99")}));
    const auto nameOf = [&](const QString& name) -> PrintedText {
        for (const PrintedText& t : out)
            if (t.text == name && t.x == 300)
                return t;
        return {};
    };
    struct Case {
        const char* name;
        int page, y;
    } const cases[] = {
        {"S1", 1, 200},
        {"S2", 1, 310},
        {"S10", 1, 1190},
        {"S11", 1, 1190}, // S10 has no right ascension
        {"S47", 1, 200 + 45 * 110},
        {"S48", 2, 120},
        {"S95", 2, 120 + 47 * 110},
        {"S96", 3, 120},
        {"S100", 3, 560},
    };
    for (const Case& c : cases) {
        const PrintedText t = nameOf(QString::fromLatin1(c.name));
        EXPECT_EQ(t.page, c.page) << c.name;
        EXPECT_EQ(t.y, c.y) << c.name;
        EXPECT_EQ(t.pointSize, 10) << c.name;
    }
    // Columns 310 apart from 300; later pages carry their number at the top right.
    int cells = 0, pageNumbers = 0;
    for (const PrintedText& t : out) {
        if (t.x == 1200 && t.y == 50) {
            ++pageNumbers;
            EXPECT_EQ(t.text, QString::number(t.page));
        } else if (t.y != 50 && t.text != QStringLiteral("Tiedostossa tähtiä: 99")) {
            ++cells;
            EXPECT_EQ((t.x - 300) % 310, 0);
        }
    }
    EXPECT_EQ(pageNumbers, 2);
    EXPECT_EQ(cells, 100 * 7);
}
