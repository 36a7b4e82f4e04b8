// The reminders' coming alarms as a calendar: what the engine raises when it
// runs every minute, and what a real iCalendar reader finds in `tiksu remind ics`.
#include "reminders/IcsExport.h"
#include "ReminderTestSupport.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace remindertest;
using testsupport::CliRun;
using testsupport::RunCli;
using testsupport::TempDir;

namespace {

// An alarm as the engine raised it.
struct Raised {
    QString at; // "yyyy-MM-dd HH:mm", wall-clock time
    QString text;
    bool sounds = false;
    bool operator==(const Raised&) const = default;
    bool operator<(const Raised& o) const { return std::tie(at, text, sounds) < std::tie(o.at, o.text, o.sounds); }
};

void PrintTo(const Raised& r, std::ostream* os)
{
    *os << r.at.toStdString() << " '" << r.text.toStdString() << "'" << (r.sounds ? " sound" : "");
}

// One alarm is one notice, then perhaps its e-mail offer and its sound.
class StepActions : public RecordingActions {
public:
    void notice(const QString& text) override { raised.append({{}, text, false}); }
    void sound(const QString&, const QString& count) override
    {
        int times = 0;
        raised.last().sounds = ToIntStrict(count, times) && times > 0;
    }
    QList<Raised> raised;
};

// The engine as the clock window runs it: one pass every minute of the
// wall clock from `from` to the end of the `days`th day.
QList<Raised> EveryMinute(QStringList lines, const QDateTime& from, int days, QString* stop = nullptr)
{
    QList<Raised> all;
    ReminderEngineState state;
    StepActions actions;
    for (int d = 0; d < days; ++d) {
        const QDate day = from.date().addDays(d);
        for (int m = d == 0 ? from.time().hour() * 60 + from.time().minute() : 0; m < 24 * 60; ++m) {
            // The engine reads only the wall-clock date and time.
            const QDateTime at(day, QTime(m / 60, m % 60), Qt::UTC);
            actions.raised.clear();
            lines = RunReminderPassOnLines(lines, *ReminderPassContext::make(at), state, actions);
            for (Raised r : std::as_const(actions.raised)) {
                r.at = at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                all << r;
            }
            if (!state.checkEnabled) {
                if (stop)
                    *stop = at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                std::sort(all.begin(), all.end());
                return all;
            }
        }
    }
    std::sort(all.begin(), all.end());
    return all;
}

QList<Raised> Forecast(const QStringList& lines, const QDateTime& from, int days, QString* stop = nullptr)
{
    const OccurrenceForecast forecast = ForecastOccurrences(lines, from, days);
    if (stop && forecast.stoppedAt.isValid())
        *stop = forecast.stoppedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QList<Raised> all;
    for (const ReminderOccurrence& o : forecast.occurrences)
        if (!o.allDay)
            all.append({o.start.toString(QStringLiteral("yyyy-MM-dd HH:mm")), o.summary, o.sounds});
    std::sort(all.begin(), all.end());
    return all;
}

const QDate kMon(2024, 6, 3);

TEST(IcsForecast, RaisesWhatTheEngineRaisesEveryMinute)
{
    // Reminders of every kind the engine knows, each a row of its own. June has
    // no change of the clocks in any zone, so the local wall clock has every minute.
    const struct Row {
        const char* what;
        QStringList lines;
        QDateTime from;
        int days;
    } rows[] = {
        {"daily, judged within its 20 minutes",
         {line(num(kMon), QStringLiteral("0730"), QStringLiteral("Joka päivä"), QStringLiteral("Herätys"))},
         at(kMon, 6, 0),
         10},
        {"daily whole-day, started after its time",
         {line(num(kMon), QStringLiteral("07:30"), QStringLiteral("Joka päivä¤"), QStringLiteral("Lääkkeet"))},
         at(kMon, 10, 17),
         5},
        {"daily missed by a late start, then every day",
         {line(num(kMon), QStringLiteral("0730"), QStringLiteral("Joka päivä"), QStringLiteral("Lenkki"))},
         at(kMon, 7, 55),
         4},
        {"working days",
         {line(num(kMon), QStringLiteral("0800"), QStringLiteral("Arkisin¤"), QStringLiteral("Kokous"),
               QStringLiteral("0815"))},
         at(kMon, 0, 0),
         15},
        {"one weekday, lower-case and with its day number behind",
         {line(num(kMon.addDays(-20)), QStringLiteral("1815"), QStringLiteral("torstai"), QStringLiteral("Kuoro"))},
         at(kMon, 12, 0),
         30},
        {"yearly date with the age",
         {line(num(QDate(2024, 6, 20)), QStringLiteral("0900"), QStringLiteral("20.6.2024"),
               QStringLiteral("Syntymäpäivä Liisa"), {}, QStringLiteral("1950"), QStringLiteral("liisa@example.com"))},
         at(kMon, 0, 0),
         40},
        {"yearly date whose day passed moves on without sounding",
         {line(num(QDate(2024, 5, 1)), QStringLiteral("0900"), QStringLiteral("1.5.2024"), QStringLiteral("Vappu")),
          line(num(QDate(2024, 6, 10)), QStringLiteral("0900"), QStringLiteral("10.6.2024"),
               QStringLiteral("Vuosipäivä"))},
         at(kMon, 0, 0),
         40},
        {"once-only date, and its day number behind its date",
         {line(num(QDate(2024, 6, 12)), QStringLiteral("1400"), QStringLiteral("12.6.2024*"),
               QStringLiteral("Hammaslääkäri")),
          line(num(QDate(2024, 6, 1)), QStringLiteral("1600"), QStringLiteral("14.6.2024*"),
               QStringLiteral("Kampaaja"))},
         at(kMon, 0, 0),
         20},
        {"once-only date that passed unseen is raised at once",
         {line(num(QDate(2024, 5, 30)), QStringLiteral("1000"), QStringLiteral("30.5.2024*"), QStringLiteral("Lasku"))},
         at(kMon, 9, 3),
         3},
        {"no sound, and a sound count that is no number",
         {line(num(kMon), QStringLiteral("1200"), QStringLiteral("Joka päivä"), QStringLiteral("Hiljaa"), {}, {}, {},
               QStringLiteral("0")),
          line(num(kMon), QStringLiteral("1300"), QStringLiteral("Joka päivä"), QStringLiteral("Outo"), {}, {}, {},
               QStringLiteral("x"))},
         at(kMon, 0, 0),
         3},
        {"alarm times no clock shows: minutes past 59, before midnight, past the day",
         {line(num(kMon), QStringLiteral("0775"), QStringLiteral("Joka päivä¤"), QStringLiteral("Kellon ohi")),
          line(num(kMon), QStringLiteral("0775"), QStringLiteral("Joka päivä"), QStringLiteral("Ei koskaan")),
          line(num(kMon), QStringLiteral("-5"), QStringLiteral("Joka päivä"), QStringLiteral("Keskiyö")),
          line(num(kMon), QStringLiteral("2400"), QStringLiteral("Joka päivä"), QStringLiteral("Huomenna ei"))},
         at(kMon, 0, 0),
         3},
        {"identical reminders, and one of many lines",
         {line(num(kMon), QStringLiteral("0600"), QStringLiteral("Joka päivä"), QStringLiteral("Sama")),
          line(num(kMon), QStringLiteral("0600"), QStringLiteral("Joka päivä"), QStringLiteral("Sama")),
          line(num(kMon.addDays(2)), QStringLiteral("2359"), QStringLiteral("Keskiviikko¤"), QStringLiteral("Myöhään")),
          QString(), QStringLiteral("x\ty")},
         at(kMon, 0, 0),
         9},
        {"a bad alarm time stops the engine for every reminder",
         {line(num(kMon), QStringLiteral("0700"), QStringLiteral("Joka päivä"), QStringLiteral("Aamu")),
          line(num(kMon.addDays(3)), QStringLiteral("07.30"), QStringLiteral("Joka päivä"), QStringLiteral("Piste")),
          line(num(kMon), QStringLiteral("2000"), QStringLiteral("Joka päivä"), QStringLiteral("Ilta"))},
         at(kMon, 0, 0),
         8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QString engineStop, forecastStop;
        const QList<Raised> expected = EveryMinute(row.lines, row.from, row.days, &engineStop);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(Forecast(row.lines, row.from, row.days, &forecastStop), expected);
        EXPECT_EQ(forecastStop, engineStop);
    }
}

TEST(IcsForecast, ProgramsAndDocumentsAreNotNamed)
{
    TempDir dir;
    dir.write(QStringLiteral("varmuuskopio.sh"), "#!/bin/sh\n");
    QFile::setPermissions(dir.file(QStringLiteral("varmuuskopio.sh")), QFile::ReadOwner | QFile::ExeOwner);
    dir.write(QStringLiteral("muistio.txt"), "x");
    const struct {
        QString message;
        QString eventTime;
        QString summary;
    } cases[] = {
        {dir.file(QStringLiteral("varmuuskopio.sh")), {}, QStringLiteral("Ohjelman käynnistys")},
        {dir.file(QStringLiteral("muistio.txt")), QStringLiteral("0915"), QStringLiteral("09:15 Tiedoston avaus")},
        {dir.file(QStringLiteral("poissa.sh")), {}, QStringLiteral("Ohjelmaa tai tiedostoa ei löydy")},
        {QStringLiteral("C:\\Ohjelmat\\varmistus.exe"), {}, QStringLiteral("Ohjelmaa tai tiedostoa ei löydy")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const QStringList lines{
            line(num(kMon), QStringLiteral("0900"), QStringLiteral("Joka päivä"), c.message, c.eventTime)};
        const OccurrenceForecast forecast = ForecastOccurrences(lines, at(kMon, 8, 0), 2);
        ASSERT_EQ(forecast.occurrences.size(), 2);
        EXPECT_EQ(forecast.occurrences[0].summary, c.summary);
        const QByteArray calendar = IcsCalendar(forecast.occurrences, at(kMon, 8, 0));
        EXPECT_FALSE(calendar.contains(c.message.toUtf8()));
        EXPECT_FALSE(calendar.contains(QFileInfo(c.message).fileName().toUtf8()));
    }
}

TEST(IcsForecast, AReminderWithoutAlarmTimeIsListedOnItsDays)
{
    const QStringList lines{
        line(num(QDate(2024, 6, 20)), {}, QStringLiteral("20.6.2024"), QStringLiteral("Nimipäivä Juhani"), {},
             QStringLiteral("1980")),
        line(num(kMon), {}, QStringLiteral("Perjantai"), QStringLiteral("Roskat")),
        line(num(QDate(2024, 6, 1)), {}, QStringLiteral("1.6.2024*"), QStringLiteral("Mennyt")),
    };
    const OccurrenceForecast forecast = ForecastOccurrences(lines, at(kMon, 12, 0), 18);
    QStringList listed;
    for (const ReminderOccurrence& o : forecast.occurrences) {
        EXPECT_TRUE(o.allDay);
        EXPECT_FALSE(o.sounds);
        listed << o.start.date().toString(Qt::ISODate) + QLatin1Char(' ') + o.summary;
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("2024-06-07 Roskat"), QStringLiteral("2024-06-14 Roskat"),
                                   QStringLiteral("2024-06-20 Nimipäivä Juhani 44 v")}));
}

TEST(IcsForecast, UidsStayFromOneExportToTheNext)
{
    const QStringList lines{
        line(num(kMon), QStringLiteral("0730"), QStringLiteral("Joka päivä"), QStringLiteral("Sama")),
        line(num(kMon), QStringLiteral("0730"), QStringLiteral("Joka päivä"), QStringLiteral("Sama")),
        line(num(QDate(2024, 6, 5)), QStringLiteral("0900"), QStringLiteral("5.6.2024"), QStringLiteral("Vuosipäivä")),
    };
    // The same file exported on Monday, and on Tuesday after the engine has
    // moved everything that fired on Monday.
    const OccurrenceForecast monday = ForecastOccurrences(lines, at(kMon, 0, 0), 5);
    ReminderEngineState state;
    RecordingActions actions;
    QStringList moved = lines;
    for (int m = 0; m < 24 * 60; ++m)
        moved = RunReminderPassOnLines(moved, *ReminderPassContext::make(at(kMon, m / 60, m % 60)), state, actions);
    const OccurrenceForecast tuesday = ForecastOccurrences(moved, at(kMon.addDays(1), 0, 0), 4);

    QSet<QString> mondayUids;
    for (const ReminderOccurrence& o : monday.occurrences)
        mondayUids << o.uid;
    EXPECT_EQ(mondayUids.size(), monday.occurrences.size()) << "every occurrence has a UID of its own";
    ASSERT_EQ(tuesday.occurrences.size(), monday.occurrences.size() - 2);
    for (const ReminderOccurrence& o : tuesday.occurrences)
        EXPECT_TRUE(mondayUids.contains(o.uid)) << o.uid.toStdString();
}

TEST(IcsCalendarText, ContentLinesAreFoldedEscapedAndEndInCrLf)
{
    const QString summary = QStringLiteral("Kokous; asialista, liitteet \\ ja muistiinpanot: ") +
                            QString(40, QChar(u'ä')) + QStringLiteral("\x01loppu");
    const ReminderOccurrence o{0, at(kMon, 9, 0), false, true, summary, QStringLiteral("u1@tiksuno3")};
    const QByteArray calendar = IcsCalendar({o}, at(kMon, 8, 0));
    ASSERT_TRUE(calendar.endsWith("END:VCALENDAR\r\n"));
    const QList<QByteArray> lines = calendar.chopped(1).split('\n');
    QByteArray unfolded;
    for (const QByteArray& raw : lines) {
        ASSERT_TRUE(raw.endsWith('\r')) << raw.toStdString();
        const QByteArray content = raw.chopped(1);
        EXPECT_LE(content.size(), 75) << content.toStdString();
        // Every folded piece is whole UTF-8.
        EXPECT_EQ(QString::fromUtf8(content).toUtf8(), content);
        for (const char c : content)
            EXPECT_TRUE(uchar(c) >= 0x20 || c == '\t') << int(c);
        unfolded += content.startsWith(' ') ? content.mid(1) : "\n" + content;
    }
    const QString summaryLine = QStringLiteral("SUMMARY:Kokous\\; asialista\\, liitteet \\\\ ja muistiinpanot: ") +
                                QString(40, QChar(u'ä')) + QStringLiteral(" loppu");
    EXPECT_TRUE(QString::fromUtf8(unfolded).split(QLatin1Char('\n')).contains(summaryLine)) << unfolded.toStdString();
}

// The same through the command and a real iCalendar reader, in a zone whose
// clocks go back during the fortnight.
const QString kZone = QStringLiteral("EET-2EEST,M3.5.0/3,M10.5.0/4");

CliRun RunWithZone(const QString& program, const QStringList& args, const QString& home)
{
    QProcessEnvironment env = testsupport::HomeEnvironment(home);
    env.insert(QStringLiteral("TZ"), kZone);
    return RunCli(program, args, env, 60000);
}

struct ReadEvent {
    QString uid;
    Raised raised;
    bool allDay = false;
};

QList<ReadEvent> ReadCalendar(const QString& file, const QString& home)
{
    const CliRun r = RunWithZone(QStringLiteral(TIKSU_PYTHON3), {QStringLiteral(ICS_READER), file}, home);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QList<ReadEvent> events;
    for (const QString& l : r.lines) {
        const QStringList f = l.split(QLatin1Char('\t'));
        if (f.size() != 5) {
            ADD_FAILURE() << l.toStdString();
            continue;
        }
        events.append({f[0], {f[1], f[2], f[3] == QStringLiteral("alarm")}, f[4] == QStringLiteral("all-day")});
    }
    return events;
}

TEST(RemindIcsCli, ACalendarReaderFindsWhatTheEngineRaises)
{
    TempDir dir;
    const QDate sat(2024, 10, 19);
    const QStringList lines{
        line(num(sat), QStringLiteral("0730"), QStringLiteral("Joka päivä"), QStringLiteral("Herätys")),
        line(num(sat), QStringLiteral("2330"), QStringLiteral("Arkisin¤"),
             QStringLiteral("Kokous, huone 3; tuo "
                            "muistiinpanot"),
             QStringLiteral("2345")),
        line(num(sat.addDays(8)), QStringLiteral("1200"), QStringLiteral("27.10.1990"),
             QStringLiteral("Syntymäpäivä Aino"), {}, QStringLiteral("1990"), {}, QStringLiteral("0")),
        line(num(sat), QStringLiteral("0015"), QStringLiteral("Sunnuntai¤"),
             QStringLiteral("Pitkä viesti, jossa on ääkkösiä ja joka ei mahdu yhdelle iCalendarin riville lainkaan")),
        line(num(QDate(2024, 10, 25)), QStringLiteral("1000"), QStringLiteral("25.10.2024*"), QStringLiteral("Kerran")),
    };
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    ASSERT_TRUE(WriteTextLines(file, lines).isEmpty());
    const QByteArray before = dir.read(QStringLiteral("Tiksuno3.txt"));
    const QString calendar = dir.file(QStringLiteral("muistutukset.ics"));
    const CliRun r = RunWithZone(QStringLiteral(TIKSU_CLI),
                                 {QStringLiteral("remind"), QStringLiteral("ics"), QStringLiteral("--file"), file,
                                  QStringLiteral("--days"), QStringLiteral("14"), QStringLiteral("--now"),
                                  QStringLiteral("2024-10-19 09:00"), QStringLiteral("--out"), calendar},
                                 dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")), before) << "the export changes nothing";

    QList<Raised> read;
    QSet<QString> uids;
    for (const ReadEvent& e : ReadCalendar(calendar, dir.path())) {
        EXPECT_FALSE(e.allDay);
        read << e.raised;
        uids << e.uid;
    }
    std::sort(read.begin(), read.end());
    const QList<Raised> expected = EveryMinute(lines, QDateTime(sat, QTime(9, 0), Qt::UTC), 14);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(uids.size(), expected.size());
}

TEST(RemindIcsCli, ListedRemindersAreAllDayEventsWithoutAlarm)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    ASSERT_TRUE(WriteTextLines(file, {line(num(QDate(2024, 10, 24)), {}, QStringLiteral("24.10.2024"),
                                           QStringLiteral("YK:n päivä"))})
                    .isEmpty());
    const CliRun r = RunWithZone(QStringLiteral(TIKSU_CLI),
                                 {QStringLiteral("remind"), QStringLiteral("ics"), QStringLiteral("--file"), file,
                                  QStringLiteral("--now"), QStringLiteral("2024-10-19 09:00")},
                                 dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    dir.write(QStringLiteral("out.ics"), r.out.toUtf8());
    const QList<ReadEvent> events = ReadCalendar(dir.file(QStringLiteral("out.ics")), dir.path());
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].allDay);
    EXPECT_EQ(events[0].raised, (Raised{QStringLiteral("2024-10-24"), QStringLiteral("YK:n päivä"), false}));
}

TEST(RemindIcsCli, BadInputEndsWithAMessageAndLeavesTheCalendar)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    ASSERT_TRUE(WriteTextLines(file, {line(num(QDate(2024, 10, 24)), QStringLiteral("0800"),
                                           QStringLiteral("Joka päivä"), QStringLiteral("Aamu"))})
                    .isEmpty());
    dir.write(QStringLiteral("vanha.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    dir.write(QStringLiteral("binaari.txt"), QByteArray("45000\t0800\0\tJoka", 16));
    const QString old = dir.file(QStringLiteral("vanha.ics"));
    const QStringList cases[] = {
        {QStringLiteral("--file"), file, QStringLiteral("--days"), QStringLiteral("0")},
        {QStringLiteral("--file"), file, QStringLiteral("--days"), QStringLiteral("3661")},
        {QStringLiteral("--file"), file, QStringLiteral("--days"), QStringLiteral("viikko")},
        {QStringLiteral("--file"), file, QStringLiteral("--now"), QStringLiteral("24.10.2024 08:00")},
        {QStringLiteral("--file"), dir.file(QStringLiteral("puuttuu.txt"))},
        {QStringLiteral("--file"), dir.file(QStringLiteral("binaari.txt"))},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = RunWithZone(QStringLiteral(TIKSU_CLI),
                                     QStringList{QStringLiteral("remind"), QStringLiteral("ics")} + args +
                                         QStringList{QStringLiteral("--out"), old},
                                     dir.path());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_FALSE(r.err.contains(QStringLiteral("Invalid")));
        EXPECT_EQ(dir.read(QStringLiteral("vanha.ics")), QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
    }
}

} // namespace
