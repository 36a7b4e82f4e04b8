/*
 * Checks the texts and path rules of the copier one function at a time, mostly by tables of input
 * and expected result. They cover the summary, Finnish dates both written and read back, the
 * mirrored destination path, the refusals before a copy and the lines of the list. The path rules
 * get their mount points from a made-up table, so the outcome does not depend on the machine's
 * disks. Expected texts with Finnish letters are held as UTF-8 and converted before comparing.
 */
#include "tools/backupcopier/CopierTexts.h"

#include "support/TestSupport.h"

#include <QMap>
#include <QStorageInfo>

using testsupport::TempDir;

namespace {

TEST(CopierTexts, SummaryNamesFilesSizeFailuresAndTime)
{
    struct Row {
        int copied, failed;
        qint64 kb, ms;
        const char* counter;
        const char* elapsed;
    };
    // Below 1000 KB the size is a whole number, from 1000 on MB and from 1000000 on GB, with one
    // decimal. The unit is chosen before rounding, so 999999 KB shows as 1000.0 MB. The decimal is
    // rounded, with 1.25 giving 1.2 and 1.35 giving 1.4. GB is the largest unit and minutes the
    // largest part of the time: an hour is 60:00:000. For 65001 ms the parts are 1 minute, 5
    // seconds and 1 millisecond. The word for the failures changes between one and two; the word
    // for the files does not.
    const Row rows[] = {
        {0, 0, 0, 0, "0 tiedostoa kopioitu, kaikkiaan  0 KB", "Aika: 0:00:000"},
        {3, 0, 999, 42, "3 tiedostoa kopioitu, kaikkiaan  999 KB", "Aika: 0:00:042"},
        {4, 0, 1000, 5042, "4 tiedostoa kopioitu, kaikkiaan  1.0 MB", "Aika: 0:05:042"},
        {5, 1, 1250, 65001, "5 tiedostoa kopioitu, kaikkiaan  1.2 MB, 1 kopiointi epäonnistui", "Aika: 1:05:001"},
        {6, 2, 1350, 600000, "6 tiedostoa kopioitu, kaikkiaan  1.4 MB, 2 kopiointia epäonnistui", "Aika: 10:00:000"},
        {7, 0, 1249, 0, "7 tiedostoa kopioitu, kaikkiaan  1.2 MB", "Aika: 0:00:000"},
        {8, 0, 999999, 0, "8 tiedostoa kopioitu, kaikkiaan  1000.0 MB", "Aika: 0:00:000"},
        {9, 0, 1000000, 0, "9 tiedostoa kopioitu, kaikkiaan  1.0 GB", "Aika: 0:00:000"},
        {1, 0, 2350000, 3600000, "1 tiedostoa kopioitu, kaikkiaan  2.4 GB", "Aika: 60:00:000"},
        {1, 0, 4000000000LL, 0, "1 tiedostoa kopioitu, kaikkiaan  4000.0 GB", "Aika: 0:00:000"},
    };
    for (const Row& row : rows) {
        CopyTotals totals;
        totals.copied = row.copied;
        totals.failed = row.failed;
        totals.copiedKB = row.kb;
        const CopySummary s = ShowCopySummary(totals, row.ms);
        EXPECT_EQ(s.counter, QString::fromUtf8(row.counter));
        EXPECT_EQ(s.elapsed, QString::fromUtf8(row.elapsed));
    }
}

TEST(CopierTexts, FinnishWeekdayAndDateTimeText)
{
    struct Row {
        QDate date;
        const char* weekday;
    };
    // A full week from Sunday to Saturday, so a list of names shifted by a day fails, and one date
    // long before 1970.
    const Row rows[] = {
        {QDate(2024, 6, 2), "Sunnuntai"},   {QDate(2024, 6, 3), "Maanantai"},  {QDate(2024, 6, 4), "Tiistai"},
        {QDate(2024, 6, 5), "Keskiviikko"}, {QDate(2024, 6, 6), "Torstai"},    {QDate(2024, 6, 7), "Perjantai"},
        {QDate(2024, 6, 8), "Lauantai"},    {QDate(1899, 12, 30), "Lauantai"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FinnishWeekday(row.date), QString::fromUtf8(row.weekday)) << row.weekday;

    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 3));
    // Day and month are written without leading zeros, while the clock time has two digits in
    // every part.
    EXPECT_EQ(DateTimeText(when), QStringLiteral("5.3.2024 09:07:03"));
    EXPECT_EQ(ClockPartOf(DateTimeText(when)), QStringLiteral("09:07:03"));
    struct Parse {
        const char* text;
        QDateTime expected;
    };
    // Reading is more lenient than writing: leading zeros may be there or not, the seconds may be
    // missing, and a date alone means midnight. A day that does not exist, such as 31 February,
    // gives an invalid time and is not moved to March.
    const Parse parses[] = {
        {"5.3.2024 09:07:03", when},
        {"5.3.2024 9:07:03", when},
        {"05.03.2024 9:07", QDateTime(QDate(2024, 3, 5), QTime(9, 7))},
        {"5.3.2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"31.2.2024 10:00:00", QDateTime()},
        {"eilen", QDateTime()},
        {"", QDateTime()},
    };
    for (const Parse& p : parses)
        EXPECT_EQ(ParseDateTimeText(QLatin1String(p.text)), p.expected) << p.text;
}

TEST(CopierTexts, SamePathMirrorsTheSourceOnTheDestinationVolume)
{
    const QMap<QString, QString> mounts{{QStringLiteral("/media/user/USB"), QStringLiteral("/media/user/USB")},
                                        {QStringLiteral("/mnt/levy"), QStringLiteral("/mnt/levy")}};
    const MountPointLookup lookup = [&](const QString& path) {
        // The slash added to the mount point keeps a folder such as /mnt/levy2 from counting as
        // part of /mnt/levy. What matches neither entry belongs to the root volume.
        for (auto it = mounts.begin(); it != mounts.end(); ++it)
            if (path == it.key() || path.startsWith(it.key() + QLatin1Char('/')))
                return it.value();
        return QStringLiteral("/");
    };
    struct Row {
        const char* source;
        const char* destination;
        const char* result;
    };
    // The source's path is rebuilt on the destination's volume, with the home folder's part
    // dropped and the rest of the old destination ignored: /home/user/Docs/ to
    // /media/user/USB/Backup gives /media/user/USB/Docs/. /home/userx merely begins like the home
    // folder, so it is kept whole. On the root volume the destination's first folder takes the
    // place of the mount point, so /varmuus/2024/kesä gives /varmuus/Docs/. An empty or relative
    // destination gives a relative result.
    const Row rows[] = {
        {"/home/user/Docs/", "/media/user/USB/Backup", "/media/user/USB/Docs/"},
        {"/home/user/Docs/Kirjeet", "/media/user/USB", "/media/user/USB/Docs/Kirjeet/"},
        {"/home/user/", "/media/user/USB/x/y", "/media/user/USB/"},
        {"/srv/data/", "/mnt/levy/vanha/", "/mnt/levy/srv/data/"},
        {"/home/userx/Docs/", "/mnt/levy", "/mnt/levy/home/userx/Docs/"},
        {"/home/user/Docs/", "/varmuus/2024/kesä", "/varmuus/Docs/"},
        {"/home/user/Docs/", "/", "/Docs/"},
        {"/home/user/Docs/", "", "Docs/"},
        {"/home/user/my_docs/", "kopiot", "my_docs/"},
    };
    for (const Row& row : rows) {
        const SamePathResult r = SamePath(QString::fromUtf8(row.source), QString::fromUtf8(row.destination),
                                          QStringLiteral("/home/user"), lookup);
        EXPECT_TRUE(r.error.isEmpty());
        EXPECT_EQ(r.destination, QString::fromUtf8(row.result)) << row.source << " -> " << row.destination;
    }
    const SamePathResult empty = SamePath(QString(), QStringLiteral("/media/user/USB"), QStringLiteral("/home/user"));
    EXPECT_EQ(empty.error, QStringLiteral("Hakemistosta on tyhjä"));
}

TEST(CopierTexts, MountPointOfAFolderNotYetMadeIsItsParentsVolume)
{
    TempDir dir;
    const QString expected = QStorageInfo(dir.path()).rootPath();
    ASSERT_FALSE(expected.isEmpty());
    // Three levels of the path do not exist, so the answer has to come from the nearest folder
    // that does, the temporary one.
    EXPECT_EQ(VolumeMountPoint(dir.file(QStringLiteral("not/yet/made"))), expected);
}

TEST(CopierTexts, CopyIsRefusedWithAClearMessage)
{
    TempDir dir;
    dir.write(QStringLiteral("lähde/a.txt"), QByteArray("a"));
    const QString source = dir.file(QStringLiteral("lähde/"));
    const QString missing = dir.file(QStringLiteral("poissa/"));
    const QString dest = dir.file(QStringLiteral("kohde/uusi"));
    struct Row {
        QString source, destination, message;
    };
    // Spaces alone count as an empty field. A relative destination is refused as a volume and a
    // relative source as a missing folder. The last row is accepted with an empty message although
    // kohde/uusi does not exist yet: a destination need not exist, a source must.
    const Row rows[] = {
        {QString(), dest, QStringLiteral("HAKEMISTO tai LEVY on valitsematta")},
        {source, QStringLiteral("  "), QStringLiteral("HAKEMISTO tai LEVY on valitsematta")},
        {source, QStringLiteral("kohde"), QStringLiteral("Asemaa kohde ei ole tai se ei ole käytettävissä.")},
        {source, QStringLiteral("/media/ei-tikkua/varmuus"),
         QStringLiteral("Asemaa /media/ei-tikkua/varmuus ei ole tai se ei ole käytettävissä.")},
        {missing, dest, QStringLiteral("Hakemistoa ") + missing + QStringLiteral(" ei löydy.")},
        {QStringLiteral("suhteellinen/"), dest, QStringLiteral("Hakemistoa suhteellinen/ ei löydy.")},
        {source, dest, QString()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CheckCopyInputs(row.source, row.destination), row.message)
            << row.source.toStdString() << " -> " << row.destination.toStdString();
}

TEST(CopierTexts, ListLineShowsTheTimeAndAnyFailure)
{
    CopyLine line;
    line.path = QStringLiteral("/media/USB/Docs/a.txt");
    line.sourceTime = QDateTime(QDate(2024, 12, 24), QTime(18, 0, 2));
    // Neither `ok` nor `failure` has been set, so a new CopyLine stands for a copy that succeeded.
    EXPECT_EQ(CopyLineText(line), QStringLiteral("/media/USB/Docs/a.txt   24.12.2024 18:00:02"));
    line.ok = false;
    // The failure text brings its own "EI KOPIOITU: "; the list line adds just the three spaces in
    // front, the same gap as before the time.
    line.failure = QStringLiteral("EI KOPIOITU: kopiota ei voi kirjoittaa (levy on täynnä)");
    EXPECT_EQ(CopyLineText(line),
              QStringLiteral("/media/USB/Docs/a.txt   24.12.2024 18:00:02   EI KOPIOITU: kopiota ei voi kirjoittaa "
                             "(levy on täynnä)"));
}

} // namespace
