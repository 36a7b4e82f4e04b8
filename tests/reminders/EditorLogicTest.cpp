#include "reminders/EditorLogic.h"
#include "core/DateUtils.h"
#include "core/TextFile.h"

#include "support/TestSupport.h"

#include <QDir>

using testsupport::TempDir;

namespace {

const QString kTab = QStringLiteral("\t");
const QString kWholeDay = QString(QChar(0x00A4));

QString line(const QStringList& fields) { return fields.join(kTab); }
QString dn(const QDate& d) { return QString::number(DayNumber(d)); }

GridRow row(int n, const QString& fileLine) { return GridRowFromLine(fileLine, n); }

// ---- composing ----

struct ComposeCase {
    const char* name;
    ComposeInput input;
    QString dayText;
    QDate dayDate;
    QString choicesPrefix;
    bool today;
};

TEST(EditorCompose, DayTextDayNumberAndChoices)
{
    const QDate today(2026, 3, 10);
    auto in = [](bool recurring, const QString& combo, bool wholeDay, QDate picker, bool everyYear) {
        ComposeInput i;
        i.recurring = recurring;
        i.comboText = combo;
        i.wholeDay = wholeDay;
        i.pickerDate = picker;
        i.everyYear = everyYear;
        i.alarmBox = QStringLiteral("18:00");
        i.repetitions = QStringLiteral("2");
        i.soundText = QStringLiteral("bird.wav");
        return i;
    };
    const QDate june5(2026, 6, 5);
    const ComposeCase cases[] = {
        {"today", in(true, QStringLiteral("Tänään"), true, june5, true), QStringLiteral("10.3.2026*"), today,
         QStringLiteral("9,"), true},
        {"yearly date", in(false, QStringLiteral("Maanantai"), true, june5, true), QStringLiteral("5.6.2026"), june5,
         QStringLiteral(","), false},
        {"once-only date", in(false, QStringLiteral("Maanantai"), true, june5, false), QStringLiteral("5.6.2026*"),
         june5, QStringLiteral("*,"), false},
        {"weekday all day", in(true, QStringLiteral("Maanantai"), true, june5, true),
         QStringLiteral("Maanantai") + kWholeDay, today, QStringLiteral("1") + kWholeDay + QStringLiteral(","), false},
        {"marker not doubled", in(true, QStringLiteral("Arkisin") + kWholeDay, true, june5, true),
         QStringLiteral("Arkisin") + kWholeDay, today, QStringLiteral("8") + kWholeDay + QStringLiteral(","), false},
        {"marker dropped", in(true, QStringLiteral("Joka päivä") + kWholeDay, false, june5, true),
         QStringLiteral("Joka päivä"), today, QStringLiteral("0,"), false},
        {"typed word", in(true, QStringLiteral("Joulu"), false, june5, true), QStringLiteral("Joulu"), today,
         QStringLiteral("-1,"), false},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ComposedLine out = ComposeReminderLine(c.input, today);
        EXPECT_EQ(out.dayText, c.dayText);
        EXPECT_EQ(out.today, c.today);
        EXPECT_EQ(out.line, line({dn(c.dayDate),
                                  QStringLiteral("18:00"),
                                  c.dayText,
                                  QStringLiteral("2"),
                                  QStringLiteral("bird.wav"),
                                  {},
                                  {},
                                  {},
                                  {}}));
        EXPECT_EQ(out.lastChoices, c.choicesPrefix + QStringLiteral("18:00,2,3"));
    }
}

TEST(EditorCompose, EmptyMasksAndAllFields)
{
    ComposeInput in;
    in.recurring = true;
    in.comboText = QStringLiteral("Perjantai");
    in.alarmBox = QStringLiteral(":");
    in.eventBox = QStringLiteral("  :  ");
    in.repetitions = QStringLiteral("1");
    in.soundText = QStringLiteral("own.wav");
    in.message = QStringLiteral("Syntymäpäivä Eeva");
    in.year = QStringLiteral("1990");
    in.email = QStringLiteral(" eeva@example.org ");
    const QDate today(2026, 1, 2);
    const ComposedLine out = ComposeReminderLine(in, today);
    EXPECT_EQ(out.line, line({dn(today),
                              {},
                              QStringLiteral("Perjantai"),
                              QStringLiteral("1"),
                              QStringLiteral("own.wav"),
                              {},
                              QStringLiteral("Syntymäpäivä Eeva"),
                              QStringLiteral("1990"),
                              QStringLiteral("eeva@example.org")}));
    EXPECT_EQ(out.lastChoices, QStringLiteral("5,,1,-1"));
}

TEST(EditorTimes, BoxesGridAndFile)
{
    const struct {
        const char* box;
        const char* masked;
    } masks[] = {{"", ""},        {":", ""},          {"  :  ", ""},   {"07:30", "07:30"},
                 {"7:", "07:00"}, {"7 :3 ", "07:03"}, {":45", "00:45"}};
    for (const auto& m : masks)
        EXPECT_EQ(MaskedTimeText(QLatin1String(m.box)), QLatin1String(m.masked)) << m.box;

    const struct {
        const char* file;
        const char* grid;
    } times[] = {{"0730", "07:30"}, {"07:30", "07:30"}, {"", ""}, {" 1800 ", "18:00"}};
    for (const auto& t : times) {
        EXPECT_EQ(GridTimeText(QLatin1String(t.file)), QLatin1String(t.grid)) << t.file;
        EXPECT_EQ(FileTimeText(QLatin1String(t.grid)), QString(QLatin1String(t.grid)).remove(QLatin1Char(':')));
    }
}

TEST(EditorTimes, AlarmOfferedBeforeTheEvent)
{
    const struct {
        const char* event;
        int lead;
        const char* alarm;
    } cases[] = {{"09:00", 15, "08:45"},  {"0930", 30, "09:00"}, {"00:10", 15, "23:55"},
                 {"12:00", -60, "13:00"}, {"klo", 15, "06:30"},  {"", 15, "06:30"}};
    for (const auto& c : cases)
        EXPECT_EQ(AlarmFromEvent(QLatin1String(c.event), c.lead, QStringLiteral("06:30")), QLatin1String(c.alarm))
            << c.event;

    EXPECT_EQ(LeadMinutesBetween(QStringLiteral("09:00"), QStringLiteral("08:45")), 15);
    EXPECT_EQ(LeadMinutesBetween(QStringLiteral("10:30"), QStringLiteral("08:00")), 150);
    EXPECT_EQ(LeadMinutesBetween(QStringLiteral("10:30"), QString()), 0);
    EXPECT_EQ(LeadMinutesBetween(QStringLiteral("x"), QStringLiteral("08:00")), 0);
}

TEST(EditorChoices, RememberedChoicesRead)
{
    using K = LastChoices::Kind;
    const struct {
        QString value;
        K kind;
        int index;
        bool wholeDay;
        const char* count;
        int sound;
    } cases[] = {
        {QStringLiteral("*,07:00,3,2"), K::DateOnce, -1, false, "3", 2},
        {QStringLiteral(",07:00,1,8"), K::DateYearly, -1, false, "1", 8},
        {QStringLiteral("1") + kWholeDay + QStringLiteral(",07:00,5,4"), K::Recurring, 1, true, "5", 4},
        {QStringLiteral("9,18:00,1,-1"), K::Recurring, 9, false, "1", -1},
        {QStringLiteral("-1"), K::Recurring, -1, false, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const LastChoices lc = ParseLastChoices(c.value);
        EXPECT_EQ(lc.kind, c.kind);
        EXPECT_EQ(lc.recurrenceIndex, c.index);
        EXPECT_EQ(lc.wholeDay, c.wholeDay);
        EXPECT_EQ(lc.count, QLatin1String(c.count));
        EXPECT_EQ(lc.soundIndex, c.sound);
    }
}

// ---- file and grid ----

TEST(EditorGrid, FileLinesBecomeRows)
{
    const QStringList file{
        line({QStringLiteral("46200 "),
              QStringLiteral("0730"),
              QStringLiteral("1.6.2026      "),
              QStringLiteral("1"),
              QStringLiteral("bird.wav"),
              QStringLiteral("0800"),
              QStringLiteral("Kokous hallitus"),
              {},
              {}}),
        QString(),
        QStringLiteral("otsikko ilman numeroa"),
        line({QStringLiteral("46100"),
              {},
              QStringLiteral("Joka päivä") + kWholeDay,
              QStringLiteral("3"),
              QStringLiteral("horn.wav"),
              {},
              QStringLiteral("Lääkkeet"),
              {},
              {}}),
    };
    const QList<GridRow> rows = GridRowsFromFile(file);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][kColNumber], QStringLiteral("1"));
    EXPECT_EQ(rows[0][kColDayText], QStringLiteral("Joka päivä") + kWholeDay);
    EXPECT_EQ(rows[0][kColAlarm], QString());
    EXPECT_EQ(rows[1][kColNumber], QStringLiteral("2"));
    EXPECT_EQ(rows[1][kColDayText], QStringLiteral("1.6.2026"));
    EXPECT_EQ(rows[1][kColAlarm], QStringLiteral("07:30"));
    EXPECT_EQ(rows[1][kColEvent], QStringLiteral("08:00"));
    EXPECT_EQ(rows[1][kColMessage], QStringLiteral("Kokous hallitus"));
    EXPECT_EQ(rows[1][kColDayNumber], QStringLiteral("46200"));
    // Back to the file: colons gone, number and day text trimmed, nine fields.
    EXPECT_EQ(LineFromGridRow(rows[1]), line({QStringLiteral("46200"),
                                              QStringLiteral("0730"),
                                              QStringLiteral("1.6.2026"),
                                              QStringLiteral("1"),
                                              QStringLiteral("bird.wav"),
                                              QStringLiteral("0800"),
                                              QStringLiteral("Kokous hallitus"),
                                              {},
                                              {}}));
}

TEST(EditorSave, KeepsOrdersAndReports)
{
    const QString a = line({QStringLiteral("46300"),
                            QStringLiteral("0900"),
                            QStringLiteral("Torstai"),
                            QStringLiteral("1"),
                            QStringLiteral("bird.wav"),
                            {},
                            QStringLiteral("Sauna"),
                            {},
                            {}});
    const QString b = line({QStringLiteral("46300"),
                            QStringLiteral("0700"),
                            QStringLiteral("Arkisin"),
                            QStringLiteral("1"),
                            QStringLiteral("bird.wav"),
                            {},
                            QStringLiteral("Töihin"),
                            QStringLiteral("19x0"),
                            {}});
    const QString c = line({QStringLiteral("46100"),
                            QStringLiteral("0700"),
                            QStringLiteral("5.3.2026"),
                            QStringLiteral("1"),
                            QStringLiteral("bird.wav"),
                            {},
                            QStringLiteral("Syntymäpäivä Aino"),
                            QStringLiteral("1950"),
                            QStringLiteral("aino@example.org")});
    const QString noMessage = line({QStringLiteral("46100"),
                                    QStringLiteral("0700"),
                                    QStringLiteral("Maanantai"),
                                    QStringLiteral("1"),
                                    QStringLiteral("bird.wav"),
                                    {},
                                    QStringLiteral("  "),
                                    {},
                                    {}});
    const QString noDayText = line({QStringLiteral("46100"),
                                    QStringLiteral("0700"),
                                    {},
                                    QStringLiteral("1"),
                                    QStringLiteral("bird.wav"),
                                    {},
                                    QStringLiteral("X"),
                                    {},
                                    {}});
    const QString shortDay = line({QStringLiteral("9999"),
                                   QStringLiteral("0700"),
                                   QStringLiteral("Maanantai"),
                                   QStringLiteral("1"),
                                   QStringLiteral("bird.wav"),
                                   {},
                                   QStringLiteral("X"),
                                   {},
                                   {}});
    GridRow empty;
    const QList<GridRow> rows{row(1, a), row(2, noMessage), row(3, b),       empty,
                              row(5, c), row(6, noDayText), row(7, shortDay)};

    const SavePlan plan = PlanReminderSave(rows, 0);
    auto trimmed = [](QString s) {
        while (s.endsWith(QLatin1Char('\t')))
            s.chop(1);
        return s;
    };
    // Same day: ordered by the day text; the letters in the year of the
    // second saved line are reported by its number.
    EXPECT_EQ(plan.lines, (QStringList{c, trimmed(b), trimmed(a)}));
    EXPECT_EQ(plan.badYearLines, QList<int>{2});
    EXPECT_EQ(BadYearMessage(plan.badYearLines), QStringLiteral("Rivissä 2 syntymävuosi ei ole numeroina!"));

    // The deleted row is left out.
    EXPECT_EQ(PlanReminderSave(rows, 3).lines, (QStringList{c, trimmed(a)}));
    EXPECT_EQ(PrintReminderLines({row(1, a), row(2, noMessage)}), (QStringList{noMessage, a}));
}

class EditorFiles : public ::testing::Test {
protected:
    QString fileText() const { return QString::fromLatin1(data.read(QStringLiteral("Tiksuno3.txt"))); }
    QString copyText() const { return QString::fromLatin1(data.read(QStringLiteral("Tiksuno3.~txt"))); }
    TempDir data;
};

TEST_F(EditorFiles, SaveKeepsOnePreviousCopyAndUndoUsesItOnce)
{
    const QString v1 = line({QStringLiteral("46100"),
                             QStringLiteral("0700"),
                             QStringLiteral("Maanantai"),
                             QStringLiteral("1"),
                             QStringLiteral("bird.wav"),
                             {},
                             QStringLiteral("Yksi")});
    const QString v2 = line({QStringLiteral("46100"),
                             QStringLiteral("0700"),
                             QStringLiteral("Maanantai"),
                             QStringLiteral("1"),
                             QStringLiteral("bird.wav"),
                             {},
                             QStringLiteral("Kaksi")});
    const QString v3 = line({QStringLiteral("46100"),
                             QStringLiteral("0700"),
                             QStringLiteral("Maanantai"),
                             QStringLiteral("1"),
                             QStringLiteral("bird.wav"),
                             {},
                             QStringLiteral("Kolme")});

    // No file yet: nothing to keep.
    EXPECT_TRUE(SaveReminderGrid(data.path(), {row(1, v1)}, 0).ok);
    EXPECT_FALSE(data.exists(QStringLiteral("Tiksuno3.~txt")));
    EXPECT_EQ(fileText(), v1 + QStringLiteral("\r\n"));

    EXPECT_TRUE(SaveReminderGrid(data.path(), {row(1, v2)}, 0).ok);
    EXPECT_TRUE(SaveReminderGrid(data.path(), {row(1, v3)}, 0).ok);
    EXPECT_EQ(fileText(), v3 + QStringLiteral("\r\n"));
    EXPECT_EQ(copyText(), v2 + QStringLiteral("\r\n"));

    const UndoOutcome undo = UndoReminderSave(data.path());
    EXPECT_TRUE(undo.hadCopy);
    EXPECT_TRUE(undo.ok);
    EXPECT_EQ(undo.copyPath, data.file(QStringLiteral("Tiksuno3.~txt")));
    EXPECT_EQ(fileText(), v2 + QStringLiteral("\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("Tiksuno3.~txt")));
    EXPECT_FALSE(UndoReminderSave(data.path()).hadCopy);
    EXPECT_EQ(fileText(), v2 + QStringLiteral("\r\n"));
}

TEST_F(EditorFiles, NoCopyNoOverwrite)
{
    const QByteArray old("46100\t0700\tMaanantai\t1\tbird.wav\t\tVanha\r\n");
    data.write(QStringLiteral("Tiksuno3.txt"), old);
    // A folder where the copy should go: the copy fails, so the file must stay.
    ASSERT_TRUE(QDir().mkpath(data.file(QStringLiteral("Tiksuno3.~txt/x"))));
    const SaveOutcome out = SaveReminderGrid(data.path(), {}, 0);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(data.read(QStringLiteral("Tiksuno3.txt")), old);
}

TEST_F(EditorFiles, NonLatinTextSurvives)
{
    // A message the code page cannot hold is not lost on save.
    const QString l = line({QStringLiteral("46100"),
                            QStringLiteral("0700"),
                            QStringLiteral("Maanantai"),
                            QStringLiteral("1"),
                            QStringLiteral("bird.wav"),
                            {},
                            QStringLiteral("Kahvi ☕ Łódź")});
    ASSERT_TRUE(SaveReminderGrid(data.path(), {row(1, l)}, 0).ok);
    EXPECT_EQ(ReadTextLines(data.file(QStringLiteral("Tiksuno3.txt"))), QStringList{l});
}

TEST(EditorShow, TabsAndEmptyLinesMarked)
{
    EXPECT_EQ(TabShownLines({QStringLiteral("b\tc"), QString(), QStringLiteral("A\t\tx")}),
              (QStringList{QStringLiteral("<cr>"), QStringLiteral("A->\t->\tx"), QStringLiteral("b->\tc")}));
}

TEST(EditorSearch, FoldedCaseAndRowOrder)
{
    const QStringList messages{QStringLiteral("Äidin syntymäpäivä"), QStringLiteral("Kokous"),
                               QStringLiteral("HÄÄPÄIVÄ"), QStringLiteral("sauna")};
    EXPECT_EQ(FindMessageRow(messages, -1, QStringLiteral("ä")), 1);
    EXPECT_EQ(FindMessageRow(messages, 1, QStringLiteral("ä")), 3);
    EXPECT_EQ(FindMessageRow(messages, 3, QStringLiteral("ä")), -1);
    EXPECT_EQ(FindMessageRow(messages, -1, QStringLiteral("SAUNA")), 4);
    EXPECT_EQ(FindMessageRow(messages, -1, QStringLiteral("xyz")), -1);
    EXPECT_EQ(FindMessageRow(messages, -1, QString()), -1);
}

} // namespace
