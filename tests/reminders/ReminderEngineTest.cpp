/*
 * Drives the reminder engine with fixed clock times and compares the recorded effects and the
 * resulting lines with exact expectations. Most rules are tested through Simulation, which feeds
 * the lines, state and actions of one pass into the next, so that a reminder can be followed over
 * minutes, days or a year. The later tests run RunReminderPass on real files in a temporary
 * folder, where it also matters whether the file was written, left alone or could not be read.
 * Expected lines are spelled out to the space, since a fired yearly reminder and a missed one are
 * written differently.
 */
#include "reminders/ReminderEngine.h"
#include "reminders/ReminderFile.h"

#include "ReminderTestSupport.h"
#include "core/TextFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>

#include <stdexcept>

#include <sys/stat.h>

using namespace remindertest;
using testsupport::TempDir;

namespace {

// The three days have the numbers 45450, 45451 and 45453. Friday to Monday spans a weekend, which
// the working-day cases need.
const QDate kFri(2024, 6, 7);
const QDate kSat = kFri.addDays(1);
const QDate kMon = kFri.addDays(3);

// Runs the engine once a minute (or every `step` minutes) over lines in
// memory, as the clock window does while the program runs.
struct Simulation {
    QStringList lines;
    // Kept from pass to pass, as the engine uses it to remember which error it has already
    // reported.
    ReminderEngineState state;
    RecordingActions actions;
    // Each effect with the time of the pass that caused it; the actions themselves record no time.
    QList<QPair<QDateTime, QString>> log;

    // Runs one pass and replaces the lines with its result. A failed ASSERT_TRUE here only leaves
    // this function, so the calling test goes on.
    void pass(const QDateTime& now)
    {
        const auto ctx = ReminderPassContext::make(now);
        ASSERT_TRUE(ctx);
        // The recorded effects pile up over the passes, so those from this index on belong to this
        // one.
        const qsizetype before = actions.effects.size();
        const QStringList given = lines;
        bool changed = false;
        lines = RunReminderPassOnLines(lines, *ctx, state, actions, nullptr, &changed);
        // A pass over a file writes it back exactly when its lines changed.
        EXPECT_EQ(changed, lines != given) << qPrintable(now.toString());
        for (qsizetype i = before; i < actions.effects.size(); ++i)
            log.append({now, actions.effects[i]});
    }
    // Both ends are included when the steps hit them. With step 5 from 07:00 the pass at 08:00 is
    // met, but the last one before 23:59 is at 23:55.
    void run(const QDateTime& from, const QDateTime& to, int step = 1)
    {
        for (QDateTime t = from; t <= to; t = t.addSecs(60 * step))
            pass(t);
    }
    // Picks the times at which something was shown to the user; sounds, mail and started programs
    // are skipped, so an ordinary reminder counts once for each firing.
    QList<QDateTime> noticeTimes() const
    {
        QList<QDateTime> times;
        for (const auto& [when, effect] : log)
            if (effect.startsWith(QStringLiteral("notice ")))
                times << when;
        return times;
    }
};

struct RecurringCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char16_t* dayText;
    const char16_t* alarm;
    // The first pass, and its date is also the day number of the line, even where the day text
    // names another weekday.
    QDateTime start;
    QDateTime end;
    QList<QDateTime> expected;
};

class Recurring : public ::testing::TestWithParam<RecurringCase> {};

// Simulates every minute from start to end and compares the complete list of notices, so an extra
// firing fails the test just as a missing one does.
TEST_P(Recurring, FiresOnItsDaysOnly)
{
    const RecurringCase& c = GetParam();
    Simulation sim;
    sim.lines << line(num(c.start.date()), QString::fromUtf16(c.alarm), QString::fromUtf16(c.dayText),
                      QStringLiteral("Muista"));
    sim.run(c.start, c.end);
    EXPECT_EQ(sim.noticeTimes(), c.expected);
    // The reminder is never lost and never left behind in the past.
    ASSERT_EQ(sim.lines.size(), 1);
    // Field 1 is the day number. This also holds for the reminder with no alarm time, which never
    // fires but still has to move along with the days.
    EXPECT_GE(ReminderField(sim.lines[0], 1).toInt(), DayNumber(c.end.date()));
}

// The mark ¤ decides how late a reminder may fire. With it, an alarm of 0730 still fires when the
// program starts at 10:00. Without it the limit is 20 minutes: a start at 07:49 fires at once,
// while a start at 07:50 waits for the next morning. After a late firing the next one is back at
// the alarm time, as when 23:30 on Friday is followed by 23:00 a week later.
INSTANTIATE_TEST_SUITE_P(
    Days, Recurring,
    ::testing::Values(
        // Whole day: a late start still fires, then every morning.
        RecurringCase{"WholeDayLateStart",
                      u"Joka päivä¤",
                      u"0730",
                      at(kFri, 10, 0),
                      at(kFri.addDays(2), 23, 59),
                      {at(kFri, 10, 0), at(kSat, 7, 30), at(kSat.addDays(1), 7, 30)}},
        // Without the mark only from 07:30 to 07:49.
        RecurringCase{"NoMarkAt0749",
                      u"Joka päivä",
                      u"0730",
                      at(kFri, 7, 49),
                      at(kSat, 23, 59),
                      {at(kFri, 7, 49), at(kSat, 7, 30)}},
        RecurringCase{"NoMarkAt0750",
                      u"Joka päivä",
                      u"0730",
                      at(kFri, 7, 50),
                      at(kSat.addDays(1), 23, 59),
                      {at(kSat, 7, 30), at(kSat.addDays(1), 7, 30)}},
        RecurringCase{"ColonTime", u"Joka päivä", u"07:50", at(kFri, 7, 0), at(kFri, 23, 59), {at(kFri, 7, 50)}},
        // Working days over a weekend, with and without the whole-day mark.
        RecurringCase{"WorkingDaysWholeDay",
                      u"Arkisin¤",
                      u"0700",
                      at(kFri, 6, 0),
                      at(kMon, 23, 59),
                      {at(kFri, 7, 0), at(kMon, 7, 0)}},
        RecurringCase{"WorkingDaysNoMark",
                      u"Arkisin",
                      u"0700",
                      at(kFri, 6, 0),
                      at(kMon.addDays(1), 23, 59),
                      {at(kFri, 7, 0), at(kMon, 7, 0), at(kMon.addDays(1), 7, 0)}},
        // Weekday words, compared on two letters and case-blind.
        RecurringCase{"MondayWeekly",
                      u"Maanantai",
                      u"0800",
                      at(kMon, 0, 0),
                      at(kMon.addDays(8), 23, 59),
                      {at(kMon, 8, 0), at(kMon.addDays(7), 8, 0)}},
        RecurringCase{"MondayLowerCase", u"maanantai", u"0800", at(kFri, 0, 0), at(kMon, 23, 59), {at(kMon, 8, 0)}},
        RecurringCase{"FridayWholeDayLate",
                      u"Perjantai¤",
                      u"2300",
                      at(kFri, 23, 30),
                      at(kFri.addDays(7), 23, 59),
                      {at(kFri, 23, 30), at(kFri.addDays(7), 23, 0)}},
        // An empty alarm time is only listed.
        RecurringCase{"EmptyAlarm", u"Joka päivä¤", u"", at(kFri, 0, 0), at(kSat, 23, 59), {}}),
    [](const ::testing::TestParamInfo<RecurringCase>& param) { return std::string(param.param.name); });

TEST(Engine, DailyReminderMovesToTomorrowAfterFiring)
{
    Simulation sim;
    sim.lines << line(num(kFri), QStringLiteral("0730"), QStringLiteral("Joka päivä¤"), QStringLiteral("Aamu"));
    sim.pass(at(kFri, 7, 30));
    EXPECT_EQ(sim.actions.effects, (QStringList{QStringLiteral("notice Aamu"), QStringLiteral("sound bird.wav 1")}));
    // A fired daily line gets only a new day number; unlike a fired yearly one, it has no space
    // after the number and no padding.
    EXPECT_EQ(sim.lines, QStringList{num(kSat) + QStringLiteral("\t0730\tJoka päivä¤\t1\tbird.wav\t\tAamu")});
}

TEST(Engine, OnceOnlyFiresAtFirstPassOfItsDayAndIsGone)
{
    // An early start waits for the alarm at 08:00. A start at 15:00 fires in its first pass, seven
    // hours late and with no ¤ mark, so the 20-minute limit does not apply to a date with an
    // asterisk.
    for (const QTime start : {QTime(7, 0), QTime(15, 0)}) {
        Simulation sim;
        // The line for Monday shows that only the fired reminder is removed.
        sim.lines << line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), QStringLiteral("Kokous"))
                  << line(num(kMon), QStringLiteral("0900"), QStringLiteral("10.6.2024*"), QStringLiteral("Muu"));
        sim.run(QDateTime(kFri, start), at(kFri, 23, 59), 5);
        const QTime expected = start < QTime(8, 0) ? QTime(8, 0) : start;
        EXPECT_EQ(sim.noticeTimes(), QList<QDateTime>{QDateTime(kFri, expected)});
        EXPECT_EQ(sim.lines.size(), 1);
        EXPECT_TRUE(sim.lines[0].contains(QStringLiteral("Muu")));
    }
}

// Fires the same yearly reminder in two successive years, the second time from the line the engine
// wrote itself.
TEST(Engine, YearlyFiresAndIsRewrittenForNextYear)
{
    Simulation sim;
    sim.lines << line(num(kFri), QStringLiteral("08:00"), QStringLiteral("7.6.1990"),
                      QStringLiteral("Syntymäpäivä Matti"), {}, QStringLiteral("1990"));
    sim.pass(at(kFri, 8, 5));
    // The age is the year of the pass minus the year field: 2024 - 1990 = 34. The year field stays
    // 1990 in the rewritten line.
    EXPECT_EQ(sim.actions.notices(), QStringList{QStringLiteral("notice Syntymäpäivä Matti 34 v")});
    // Next year's number with one space, the alarm as four digits, the date padded to 14.
    EXPECT_EQ(sim.lines,
              QStringList{QStringLiteral("45815 \t0800\t7.6.2025      \t1\tbird.wav\t\tSyntymäpäivä Matti\t1990")});
    // Next year the padded line is read as it was written and fires again.
    sim.pass(at(QDate(2025, 6, 7), 8, 0));
    EXPECT_EQ(sim.actions.notices().size(), 2);
    // 45815 + 365 = 46180, as no 29 February lies between the two dates.
    EXPECT_TRUE(sim.lines[0].startsWith(QStringLiteral("46180 \t0800\t7.6.2026      \t")));
}

// Three lines from past days meet a pass at 06:00, before any of their alarm times, so whatever
// happens is due to the missed date alone.
TEST(Engine, MissedDaysWhileTheProgramWasOff)
{
    Simulation sim;
    sim.lines << line(num(QDate(2020, 6, 1)), QStringLiteral("0800"), QStringLiteral("1.6.2020"),
                      QStringLiteral("Vuosittainen"), {}, {}, {}, QStringLiteral("3"))
              << line(num(QDate(2024, 6, 4)), QStringLiteral("0900"), QStringLiteral("4.6.2024*"),
                      QStringLiteral("Hammaslääkäri"), QStringLiteral("0930"))
              << line(num(QDate(2024, 6, 4)), QString(), QStringLiteral("4.6.2024*"), QStringLiteral("Muistiinpano"));
    sim.pass(at(kFri, 6, 0));
    // The yearly one moves on silently; the once-only one is raised late with its date.
    EXPECT_EQ(sim.actions.effects,
              (QStringList{QStringLiteral("notice 4.6.2024 09:30 Hammaslääkäri"), QStringLiteral("sound bird.wav 1")}));
    // The yearly line skips all the missed years at once: from 1.6.2020 to 1.6.2025, the first
    // such date after today. It is written without the padding of a fired line. The note without
    // an alarm time stays as it was, though its day has passed, and the raised reminder is gone.
    EXPECT_EQ(sim.lines,
              (QStringList{
                  line(num(QDate(2024, 6, 4)), QString(), QStringLiteral("4.6.2024*"), QStringLiteral("Muistiinpano")),
                  num(QDate(2025, 6, 1)) + QStringLiteral("\t0800\t1.6.2025\t3\tbird.wav\t\tVuosittainen")}));
}

struct LeapCase {
    QDate day; // the line's day
    QDate now;
    bool fires;
    // Compared as a prefix that reaches past the date, so the space after the number and the
    // padding are checked too.
    QString expectedStart;
};

TEST(Engine, TwentyNinthOfFebruary)
{
    // In the second case 29.2.2024 has already gone by on 2 March, so the next date is 1.3.2025.
    // In the third that date is still two weeks ahead and is not skipped. The last case starts
    // from 1 March and stays on it in the leap year 2024; it does not turn into 29 February.
    const LeapCase cases[] = {
        // Fires on the day and moves to 1 March of a year without it.
        {QDate(2024, 2, 29), QDate(2024, 2, 29), true, QStringLiteral("45717 \t1200\t1.3.2025      \t")},
        // Missed: the next date after today, 1 March in a common year.
        {QDate(2020, 2, 29), QDate(2024, 3, 2), false, QStringLiteral("45717\t1200\t1.3.2025\t")},
        {QDate(2020, 2, 29), QDate(2025, 2, 15), false, QStringLiteral("45717\t1200\t1.3.2025\t")},
        {QDate(2023, 3, 1), QDate(2023, 3, 5), false, QStringLiteral("45352\t1200\t1.3.2024\t")},
    };
    for (const LeapCase& c : cases) {
        Simulation sim;
        sim.lines << line(num(c.day), QStringLiteral("1200"), ShortDateText(c.day), QStringLiteral("Karkauspäivä"));
        // The pass is at the alarm minute itself, so a missed line stays silent because of its
        // date and not because of the hour.
        sim.pass(at(c.now, 12, 0));
        EXPECT_EQ(!sim.actions.notices().isEmpty(), c.fires) << qPrintable(c.now.toString());
        ASSERT_EQ(sim.lines.size(), 1);
        EXPECT_TRUE(sim.lines[0].startsWith(c.expectedStart)) << qPrintable(sim.lines[0]);
    }
}

TEST(Engine, BadAlarmTimeStopsTheEngineWithOneMessagePerValue)
{
    Simulation sim;
    const QString bad =
        line(num(kFri), QStringLiteral("07.30"), QStringLiteral("Joka päivä¤"), QStringLiteral("Piste"));
    sim.lines << bad << line(num(kFri), QStringLiteral("0700"), QStringLiteral("Joka päivä¤"), QStringLiteral("Hyvä"));
    sim.pass(at(kFri, 8, 0));
    // The flag does not cut the pass short: the good reminder after the bad line still fires.
    // Later calls run as well, so acting on the flag is left to the caller.
    EXPECT_FALSE(sim.state.checkEnabled);
    EXPECT_EQ(sim.actions.effects, (QStringList{QStringLiteral("error Aikavirhe ") + num(kFri) +
                                                    QStringLiteral("\t07.30\tJoka päivä¤\t1\tbird.wav\t\tPiste"),
                                                QStringLiteral("notice Hyvä"), QStringLiteral("sound bird.wav 1")}));
    // The same bad value is not reported again; another one is.
    sim.pass(at(kFri, 8, 1));
    // The good reminder has moved to tomorrow and the error is remembered, so the second pass adds
    // nothing to the three effects.
    EXPECT_EQ(sim.actions.effects.size(), 3);
    sim.lines << line(num(kFri), QStringLiteral("7,45"), QStringLiteral("Joka päivä¤"), QStringLiteral("Pilkku"));
    sim.pass(at(kFri, 8, 2));
    // The old line with 07.30 is still there and is met again, but only the new value 7,45 is
    // reported.
    EXPECT_EQ(sim.actions.effects.filter(QStringLiteral("error Aikavirhe")).size(), 2);
    EXPECT_EQ(sim.state.lastTimeError, QStringLiteral("7,45"));
}

TEST(Engine, DateThatCannotBeReadBackStopsTheEngineOnce)
{
    TempDir dir;
    // The file exists, though empty, so the pass does not simply end for want of a file.
    dir.write(QStringLiteral("Tiksuno3.txt"), QByteArray());
    ReminderEngineState state;
    RecordingActions actions;
    // A default QDateTime is invalid and plays the part of a clock whose date cannot be read.
    RunReminderPass(dir.file(QStringLiteral("Tiksuno3.txt")), QDateTime(), state, actions);
    RunReminderPass(dir.file(QStringLiteral("Tiksuno3.txt")), QDateTime(), state, actions);
    EXPECT_FALSE(state.checkEnabled);
    // For this error the remembered value is a plain 1 instead of an alarm time; it keeps the
    // second pass from repeating the message.
    EXPECT_EQ(state.lastTimeError, QStringLiteral("1"));
    // The beep is not held back: it sounds in both passes, while the message appears once.
    EXPECT_EQ(actions.beeps, 2);
    EXPECT_EQ(actions.effects,
              QStringList{QStringLiteral("error Windowsin päiväasetus virheellinen. UT aika pysäytetään.")});
}

TEST(Engine, EventTimesAndAges)
{
    // Event times are shown with a colon after the first two digits: 0815 and 08:15 both give
    // 08:15, a lone 8 gives "8:", and a lone colon shows no time. An age of 0 is shown, but a year
    // that is no number or too large for one leaves the age out.
    struct Case {
        const char16_t* eventTime;
        const char16_t* year;
        const char16_t* expected;
    } cases[] = {
        {u"0815", u"", u"notice 08:15 Kokous"}, {u"08:15", u"", u"notice 08:15 Kokous"},
        {u":", u"", u"notice Kokous"},          {u"8", u"", u"notice 8: Kokous"},
        {u"", u"1990", u"notice Kokous 34 v"},  {u"1000", u"2024", u"notice 10:00 Kokous 0 v"},
        {u"", u"19x0", u"notice Kokous"},       {u"", u"99999999999999999999999", u"notice Kokous"},
    };
    for (const Case& c : cases) {
        Simulation sim;
        sim.lines << line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), QStringLiteral("Kokous"),
                          QString::fromUtf16(c.eventTime), QString::fromUtf16(c.year));
        sim.pass(at(kFri, 8, 0));
        EXPECT_EQ(sim.actions.notices(), QStringList{QString::fromUtf16(c.expected)});
    }
}

// Checks how a message that is a path is handled: a program is run, a document or folder is
// opened, and the notice follows. A path that leads nowhere only gets "ei löydy" added to its
// notice.
TEST(Engine, ProgramsDocumentsAndMissingPaths)
{
    TempDir dir;
    dir.write(QStringLiteral("ohjelma.sh"), QByteArray("#!/bin/sh\n"));
    QFile::setPermissions(dir.file(QStringLiteral("ohjelma.sh")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir.write(QStringLiteral("muistio.txt"), QByteArray("x"));
    const QString exe = dir.file(QStringLiteral("ohjelma.sh"));
    const QString doc = dir.file(QStringLiteral("muistio.txt"));
    const QString missing = dir.file(QStringLiteral("poissa.sh"));
    // HOME belongs to the whole process, so the old value is kept and put back at the end for the
    // tests that follow.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.path().chopped(1)));

    // The path after ~ is expanded for opening, yet the notice shows it as typed. A Windows path
    // counts as a missing path, while text that merely contains a slash further on is an ordinary
    // message.
    struct Case {
        QString message;
        QString eventTime;
        QStringList expected;
    } cases[] = {
        {exe, {}, {QStringLiteral("run ") + exe, QStringLiteral("notice ") + exe}},
        {exe, QStringLiteral("0900"), {QStringLiteral("run ") + exe, QStringLiteral("notice 09:00 ") + exe}},
        {doc, {}, {QStringLiteral("open ") + doc, QStringLiteral("notice ") + doc}},
        {QStringLiteral("~/muistio.txt"), {}, {QStringLiteral("open ") + doc, QStringLiteral("notice ~/muistio.txt")}},
        {dir.path(), {}, {QStringLiteral("open ") + dir.path(), QStringLiteral("notice ") + dir.path()}},
        {missing, {}, {QStringLiteral("notice ") + missing + QStringLiteral(" ei löydy")}},
        {QStringLiteral("C:\\Ohjelmat\\laskin.exe"), {}, {QStringLiteral("notice C:\\Ohjelmat\\laskin.exe ei löydy")}},
        {QStringLiteral("Soita: /ei polku"), {}, {QStringLiteral("notice Soita: /ei polku")}},
    };
    for (const Case& c : cases) {
        Simulation sim;
        sim.lines << line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), c.message, c.eventTime, {},
                          {}, QStringLiteral("0"));
        sim.pass(at(kFri, 8, 0));
        // A count of 0 still reaches the actions as a sound effect; it is taken out here to keep
        // the expected lists short.
        sim.actions.effects.removeAll(QStringLiteral("sound bird.wav 0"));
        EXPECT_EQ(sim.actions.effects, c.expected) << qPrintable(c.message);
    }
    // The loop uses EXPECT and not ASSERT, so a failed case cannot leave the test before this
    // line.
    qputenv("HOME", oldHome);
}

TEST(Engine, EmailIsOfferedAfterTheNoticeAndHiddenWhenAnotherAlarmComes)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    // The spaces around the address are there on purpose; the mail effect is expected without
    // them.
    ASSERT_TRUE(WriteTextLines(file, {line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.1980"),
                                           QStringLiteral("Hääpäivä Liisa ja Pekka"), {}, QStringLiteral("1980"),
                                           QStringLiteral(" liisa@example.com "))})
                    .isEmpty());
    ReminderEngineState state;
    RecordingActions actions;
    RunReminderPass(file, at(kFri, 7, 59), state, actions);
    // A pass in which nothing fires leaves an earlier mail offer visible; only a firing reminder
    // hides it.
    EXPECT_EQ(actions.hideMailCalls, 0);
    EXPECT_TRUE(actions.effects.isEmpty());
    RunReminderPass(file, at(kFri, 8, 0), state, actions);
    EXPECT_EQ(actions.hideMailCalls, 1);
    EXPECT_EQ(actions.effects,
              (QStringList{QStringLiteral("notice Hääpäivä Liisa ja Pekka 44 v"),
                           QStringLiteral("mail liisa@example.com"), QStringLiteral("sound bird.wav 1")}));
}

TEST(Engine, TimeCheckReminder)
{
    struct Case {
        // Stands in for the clock correction, which can succeed, fail or throw. The exception must
        // end in the same notice as a plain failure and not escape from the pass.
        std::function<bool()> result;
        QStringList expected;
    } cases[] = {
        {[] { return true; },
         {QStringLiteral("notice Ajan tarkistus"), QStringLiteral("timecheck"), QStringLiteral("notice Aika korjattu"),
          QStringLiteral("sound Qtc.wav 2"), QStringLiteral("notice Kokous"), QStringLiteral("sound bird.wav 1")}},
        // A failed correction silences its own reminder; the next one still sounds.
        {[] { return false; },
         {QStringLiteral("notice Ajan tarkistus"), QStringLiteral("timecheck"),
          QStringLiteral("notice Yhteyttä ei saatu"), QStringLiteral("notice Kokous"),
          QStringLiteral("sound bird.wav 1")}},
        {[]() -> bool { throw std::runtime_error("verkko"); },
         {QStringLiteral("notice Ajan tarkistus"), QStringLiteral("timecheck"),
          QStringLiteral("notice Yhteyttä ei saatu"), QStringLiteral("notice Kokous"),
          QStringLiteral("sound bird.wav 1")}},
    };
    for (const Case& c : cases) {
        Simulation sim;
        sim.actions.timeCheckResult = c.result;
        // The two reminders have different sounds and counts, so the list shows which of them
        // sounded.
        sim.lines << line(num(kFri), QStringLiteral("0600"), QStringLiteral("Joka päivä¤"),
                          QStringLiteral("Ajan tarkistus"), {}, {}, {}, QStringLiteral("2"), QStringLiteral("Qtc.wav"))
                  << line(num(kFri), QStringLiteral("0600"), QStringLiteral("Joka päivä¤"), QStringLiteral("Kokous"));
        sim.pass(at(kFri, 6, 0));
        EXPECT_EQ(sim.actions.effects, c.expected);
        // Both daily lines remain, whether or not the correction worked.
        EXPECT_EQ(sim.lines.size(), 2);
    }
}

TEST(Engine, LastAlarmSoundAndCountFollowTheFiredReminder)
{
    Simulation sim;
    // The count and the sound name are padded with spaces to show that both are trimmed before
    // they are stored in the state and played.
    sim.lines << line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), QStringLiteral("A"), {}, {}, {},
                      QStringLiteral(" 3 "), QStringLiteral(" siren.wav "));
    sim.pass(at(kFri, 8, 0));
    EXPECT_EQ(sim.state.lastAlarmSound, QStringLiteral("siren.wav"));
    EXPECT_EQ(sim.state.lastAlarmCount, QStringLiteral("3"));
    EXPECT_EQ(sim.actions.effects.last(), QStringLiteral("sound siren.wav 3"));
}

TEST(Engine, ARemovedLineDoesNotHideTheNextOne)
{
    Simulation sim;
    // All three lines fire and are removed in the same pass. A loop that stepped on after a
    // removal would pass over "Toka". The names are not in alphabetical order, so the notices also
    // show that the file order is kept.
    for (const char* m : {"Eka", "Toka", "Kolmas"})
        sim.lines << line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), QString::fromLatin1(m));
    sim.pass(at(kFri, 8, 0));
    EXPECT_EQ(sim.actions.notices(), (QStringList{QStringLiteral("notice Eka"), QStringLiteral("notice Toka"),
                                                  QStringLiteral("notice Kolmas")}));
    EXPECT_TRUE(sim.lines.isEmpty());
}

// Garbage of every kind passes through a real file untouched.
TEST(Engine, BadLinesSurviveAPassUnchanged)
{
    TempDir dir;
    // Every byte but NUL, which makes a file no text (it is then left alone whole).
    QByteArray everyByte;
    // Line breaks are left out because they would split the line. The tab stays in and gives it
    // extra fields, and the bytes that Windows-1252 leaves undefined must also survive being read
    // and written.
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r')
            everyByte.append(char(b));
    // This line makes the pass write the file; without a change the garbage would never go through
    // the writer. It is a once-only reminder, so it disappears and just the bad lines are left to
    // compare.
    const QByteArray firing =
        ToCp1252(line(num(kFri), QStringLiteral("0800"), QStringLiteral("7.6.2024*"), QStringLiteral("Lähtee")));
    // Among these are day numbers with a letter in them, and nan, inf and 1e999, which a
    // floating-point parser could accept or overflow on.
    const QList<QByteArray> kept{
        "roskaa ilman sarkaimia",
        "abcde\t0800\tJoka p\xE4iv\xE4\t1\tbird.wav\t\tKirjaimia\t\t",
        "45x50\t0800\tJoka p\xE4iv\xE4\xA4\t1\tbird.wav\t\tSekaisin",
        "nan\t0800\tJoka p\xE4iv\xE4\xA4",
        "inf\t0800\tJoka p\xE4iv\xE4\xA4",
        "1e999\t0800\tJoka p\xE4iv\xE4\xA4",
        "\t\t\t\t\t\t\t\t\t\t\t\t\t",
        everyByte,
        "   ",
    };
    QByteArray file = firing + "\r\n";
    for (const QByteArray& k : kept)
        file += k + "\r\n";
    dir.write(QStringLiteral("Tiksuno3.txt"), file);

    ReminderEngineState state;
    RecordingActions actions;
    const PassResult r = RunReminderPass(dir.file(QStringLiteral("Tiksuno3.txt")), at(kFri, 8, 0), state, actions);
    EXPECT_TRUE(r.wrote);
    EXPECT_EQ(actions.notices(), QStringList{QStringLiteral("notice Lähtee")});
    QList<QByteArray> after = dir.read(QStringLiteral("Tiksuno3.txt")).split('\n');
    // The text ends with a line break, so the last piece of the split is empty.
    ASSERT_EQ(after.takeLast(), QByteArray());
    for (QByteArray& l : after)
        l.chop(1); // CR
    QList<QByteArray> expected = kept;
    // Both lists are sorted, as the test is about the bytes of each line and not about where the
    // pass puts it.
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, expected);
}

TEST(Engine, HugeFileOfRandomBytesCompletes)
{
    TempDir dir;
    // The fixed seed gives the same 4 MiB on every run, so a failure can be repeated.
    QRandomGenerator rng(20240607);
    QByteArray bytes(4 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(rng.bounded(1, 256)); // text of any kind; NUL bytes would make it no text
    dir.write(QStringLiteral("Tiksuno3.txt"), bytes);
    const QStringList before = ReadTextLines(dir.file(QStringLiteral("Tiksuno3.txt")));
    ReminderEngineState state;
    RecordingActions actions;
    const PassResult r = RunReminderPass(dir.file(QStringLiteral("Tiksuno3.txt")), at(kFri, 8, 0), state, actions);
    EXPECT_TRUE(r.wrote) << qPrintable(r.error);
    QStringList after = ReadTextLines(dir.file(QStringLiteral("Tiksuno3.txt")));
    QStringList sortedBefore = before;
    // Apart from the sorting the pass may not change anything, so the lines read before it, put in
    // the engine's own order, must equal those read after it.
    SortReminderLines(sortedBefore);
    EXPECT_EQ(after, sortedBefore);
}

TEST(Engine, UnreadableFileIsNeverOverwritten)
{
    TempDir dir;
    // Writing a file below this name makes Tiksuno3.txt a folder, which cannot be read as a file
    // even by root, as a file without read permission could be.
    dir.write(QStringLiteral("Tiksuno3.txt/inside"), QByteArray("x"));
    ReminderEngineState state;
    RecordingActions actions;
    const PassResult r = RunReminderPass(dir.file(QStringLiteral("Tiksuno3.txt")), at(kFri, 8, 0), state, actions);
    EXPECT_FALSE(r.ran);
    // A file that is there but cannot be read gives an error text; a missing one, in the next
    // test, does not.
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt/inside")), QByteArray("x"));
}

TEST(Engine, MissingFileEndsThePassQuietly)
{
    TempDir dir;
    ReminderEngineState state;
    RecordingActions actions;
    const PassResult r = RunReminderPass(dir.file(QStringLiteral("Tiksuno3.txt")), at(kFri, 8, 0), state, actions);
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.error.isEmpty());
    // The pass does not create the missing file either.
    EXPECT_FALSE(dir.exists(QStringLiteral("Tiksuno3.txt")));
}

TEST(Engine, QuietPassLeavesTheFileAlone)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("Tiksuno3.txt"));
    // The only line is for Saturday and the pass is on Friday, so nothing fires, nothing is
    // overdue and there is nothing to sort.
    dir.write(QStringLiteral("Tiksuno3.txt"), QByteArray("45451\t0800\tLauantai\t1\tbird.wav\t\tA\r\n"));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    ReminderEngineState state;
    RecordingActions actions;
    const PassResult r = RunReminderPass(file, at(kFri, 12, 0), state, actions);
    EXPECT_TRUE(r.ran);
    EXPECT_FALSE(r.wrote);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino); // a rewrite renames a new file into place
}

TEST(Engine, PassSortsAndWritesWindowsText)
{
    TempDir dir;
    // Neither line is due on Friday, but 45460 stands before 45451, so the order alone makes the
    // pass write. The expected bytes keep ä as the single byte E4 and the line ends as CR LF.
    dir.write(QStringLiteral("Tiksuno3.txt"), QByteArray("45460\t0800\tMaanantai\t1\tbird.wav\t\tB\r\n"
                                                         "45451\t0800\tLauantai\t1\tbird.wav\t\tP\xE4iv\xE4\r\n"));
    ReminderEngineState state;
    RecordingActions actions;
    RunReminderPass(dir.file(QStringLiteral("Tiksuno3.txt")), at(kFri, 12, 0), state, actions);
    EXPECT_EQ(dir.read(QStringLiteral("Tiksuno3.txt")),
              QByteArray("45451\t0800\tLauantai\t1\tbird.wav\t\tP\xE4iv\xE4\r\n"
                         "45460\t0800\tMaanantai\t1\tbird.wav\t\tB\r\n"));
}

} // namespace
