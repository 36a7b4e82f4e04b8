#include "core/AppFolders.h"
#include "core/DateUtils.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/TextFile.h"
#include "core/ui/Dialogs.h"
#include "reminders/ui/Edi3Form.h"
#include "reminders/ui/Look1Form.h"
#include "reminders/ui/UniForm.h"

#include "support/EscapeKey.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

using testsupport::TempDir;

namespace {

const QString kTab = QStringLiteral("\t");
const QString kWholeDay = QString(QChar(0x00A4));
const QString kFile = QStringLiteral("Tiksuno3.txt");
const QString kCopy = QStringLiteral("Tiksuno3.~txt");

QString dn(const QDate& d) { return QString::number(DayNumber(d)); }

// A file line: day number of `day`, then the other eight fields.
QString reminder(const QDate& day, const QString& alarm, const QString& dayText, const QString& message,
                 const QString& event = {}, const QString& year = {}, const QString& email = {})
{
    return QStringList{dn(day), alarm, dayText, QStringLiteral("1"), QStringLiteral("bird.wav"), event,
                       message, year,  email}
        .join(kTab);
}

// What the editor writes for such a line: empty fields at the end trimmed.
QString saved(QString line)
{
    while (line.endsWith(kTab))
        line.chop(1);
    return line;
}

// Key presses for every character, the Finnish letters included.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        FolderSet f;
        f.dataFolder = data.path();
        SetFolders(f);
    }

    void writeFile(const QStringList& lines) { ASSERT_TRUE(WriteTextLines(data.file(kFile), lines).isEmpty()); }
    QStringList fileLines() const { return ReadTextLines(data.file(kFile)); }
    IniFile ini() const { return IniFile(data.file(QStringLiteral("settings.ini"))); }

    std::unique_ptr<TEdi3Form> openEditor()
    {
        auto e = std::make_unique<TEdi3Form>();
        e->setClock([this] { return now; });
        TEdi3Form::Hooks hooks;
        hooks.postNotice = [this](const QString& t) { notices << t; };
        hooks.showTestNotice = [this](const QString& t) { testNotices << t; };
        hooks.playSound = [this](const QString& file, int count) {
            played << file + QLatin1Char('x') + QString::number(count);
        };
        e->setHooks(hooks);
        e->showEditor();
        return e;
    }

    template <typename T> static T* child(const QObject* parent, const char* name)
    {
        T* w = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void trigger(const TEdi3Form& e, const char* action) { child<QAction>(&e, action)->trigger(); }
    static void click(const QObject* parent, const char* button)
    {
        QPushButton* b = child<QPushButton>(parent, button);
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void type(const TEdi3Form& e, const char* edit, const QString& text)
    {
        QLineEdit* w = child<QLineEdit>(&e, edit);
        w->clear();
        w->setCursorPosition(0);
        typeText(w, text);
    }
    static void clickRow(const TEdi3Form& e, int row)
    {
        QTableWidget* g = e.grid();
        QTableWidgetItem* item = g->item(row - 1, kColDayText);
        ASSERT_NE(item, nullptr);
        g->scrollToItem(item);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(item).center());
    }
    static QString text(const TEdi3Form& e, const char* edit) { return child<QLineEdit>(&e, edit)->text(); }
    static bool shown(const TEdi3Form& e, const char* name) { return !child<QWidget>(&e, name)->isHidden(); }

    TempDir data;
    QDateTime now{QDate(2026, 3, 10), QTime(12, 0)};
    RecordingMessagePort messages;
    QStringList notices, testNotices, played;
};

TEST_F(EditorWindow, CreationLaysOutTheGridAndAppliesRememberedChoices)
{
    ini().writeString(QStringLiteral("MamForm"), QStringLiteral("Set"), QStringLiteral("*,07:00,3,2"));
    ini().writeString(QStringLiteral("Edi3Form"), QStringLiteral("mDay"), QStringLiteral("06:45"));
    const QString later =
        reminder(QDate(2026, 5, 1), QStringLiteral("0800"), QStringLiteral("1.5.2026"), QStringLiteral("Vappu"));
    const QString earlier = reminder(QDate(2026, 4, 1), QString(), QStringLiteral("Keskiviikko"),
                                     QStringLiteral("Kerho"), QStringLiteral("1730"));
    writeFile({later, QStringLiteral("väliotsikko"), QString(), earlier});
    auto e = openEditor();

    EXPECT_EQ(e->windowTitle(), QStringLiteral("Muistutuseditori"));
    const QTableWidget* g = e->grid();
    const QStringList titles{QStringLiteral("Nro"),
                             QStringLiteral("Päivä"),
                             QStringLiteral("Hälytysaika "),
                             QStringLiteral("Kerrat"),
                             QStringLiteral("Ääni"),
                             QStringLiteral("Aika"),
                             QStringLiteral("Viesti tai ohjelma"),
                             QStringLiteral("Vuosi"),
                             QStringLiteral("Osoite"),
                             QString()};
    const int widths[] = {25, 85, 40, 35, 80, 40, -1, 40, 180, -1};
    for (int c = 0; c < kEditorColumns; ++c) {
        EXPECT_EQ(g->horizontalHeaderItem(c)->text(), titles[c]);
        if (widths[c] > 0) {
            EXPECT_EQ(g->columnWidth(c), widths[c]) << c;
        }
    }
    auto* message = child<QLineEdit>(e.get(), "edMessage");
    EXPECT_EQ(g->columnWidth(kColMessage), message->width() + 60);
    e->grid()->setColumnWidth(kColMessage, 30);
    QTest::mouseDClick(message, Qt::LeftButton);
    EXPECT_EQ(g->columnWidth(kColMessage), message->width() + 60);
    EXPECT_TRUE(g->isColumnHidden(kColDayNumber));
    EXPECT_FALSE(g->isColumnHidden(kColEmail));

    // Sorted by day; the line without a day number is not a row.
    EXPECT_EQ(e->cell(1, kColNumber), QStringLiteral("1"));
    EXPECT_EQ(e->cell(1, kColMessage), QStringLiteral("Kerho"));
    EXPECT_EQ(e->cell(1, kColAlarm), QString());
    EXPECT_EQ(e->cell(1, kColEvent), QStringLiteral("17:30"));
    EXPECT_EQ(e->cell(2, kColAlarm), QStringLiteral("08:00"));
    EXPECT_EQ(e->cell(2, kColDayNumber), dn(QDate(2026, 5, 1)));
    EXPECT_EQ(e->cell(3, kColDayText), QString());

    // "*,07:00,3,2": a once-only date, three plays of the third sound.
    EXPECT_TRUE(child<QCheckBox>(e.get(), "cbDate")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(e.get(), "cbEveryYear")->isChecked());
    EXPECT_TRUE(shown(*e, "cbEveryYear"));
    EXPECT_FALSE(child<QComboBox>(e.get(), "cbxDay")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(e.get(), "edRepeat")->value(), 3);
    EXPECT_EQ(child<QComboBox>(e.get(), "cbxSound")->currentText(), QStringLiteral("baby.wav"));
    EXPECT_EQ(child<QComboBox>(e.get(), "cbxSound")->count(), 9);
    EXPECT_EQ(text(*e, "edAlarm"), QStringLiteral("06:45"));
    EXPECT_FALSE(shown(*e, "edYear"));
    EXPECT_FALSE(shown(*e, "edEmail"));
    // The grid taking the focus is no click: nothing is loaded into the fields.
    QApplication::setActiveWindow(e.get());
    e->grid()->setFocus();
    EXPECT_EQ(text(*e, "edNro"), QString());
    for (const char* b : {"btToGrid", "btDelete", "btSaveGrid"})
        EXPECT_FALSE(child<QPushButton>(e.get(), b)->isEnabled()) << b;
    EXPECT_TRUE(child<QPushButton>(e.get(), "btNew")->isEnabled());
    // The text editor does not exist yet: its menu item waits for a hook.
    e->setHooks({});
    EXPECT_FALSE(child<QAction>(e.get(), "mnCheck")->isEnabled());
}

TEST_F(EditorWindow, TodaysReminderIsSavedWithTodaysDateOnce)
{
    const QString old = reminder(QDate(2026, 1, 1), QStringLiteral("0900"), QStringLiteral("Maanantai"),
                                 QStringLiteral("Viikkopalaveri"));
    writeFile({old});
    const QByteArray before = data.read(kFile);
    auto e = openEditor();
    child<QCheckBox>(e.get(), "cbRecurring")->click();
    child<QComboBox>(e.get(), "cbxDay")->setCurrentText(QStringLiteral("Tänään"));
    click(e.get(), "btNew");
    EXPECT_EQ(text(*e, "edNro"), QStringLiteral("2"));
    type(*e, "edAlarm", QStringLiteral("1800"));
    type(*e, "edMessage", QStringLiteral("Soita äidille"));
    click(e.get(), "btToGrid");
    EXPECT_EQ(e->cell(2, kColDayText), QStringLiteral("10.3.2026*"));
    EXPECT_EQ(e->grid()->currentRow(), 1);
    click(e.get(), "btSaveGrid");

    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(fileLines(), (QStringList{saved(old), QStringList{dn(now.date()),
                                                                QStringLiteral("1800"),
                                                                QStringLiteral("10.3.2026*"),
                                                                QStringLiteral("1"),
                                                                QStringLiteral("bird.wav"),
                                                                {},
                                                                QStringLiteral("Soita äidille")}
                                                        .join(kTab)}));
    EXPECT_EQ(data.read(kCopy), before);
    EXPECT_EQ(ini().readString(QStringLiteral("MamForm"), QStringLiteral("Set"), {}), QStringLiteral("9,18:00,1,3"));
    EXPECT_EQ(ini().readString(QStringLiteral("Edi3Form"), QStringLiteral("mDay"), {}), QStringLiteral("18:00"));
    EXPECT_FALSE(ini().readString(QStringLiteral("MamForm"), QStringLiteral("fEdi"), {}).isEmpty());
}

TEST_F(EditorWindow, BirthdayYearlyOrOnce)
{
    for (const bool everyYear : {true, false}) {
        SCOPED_TRACE(everyYear);
        writeFile({});
        auto e = openEditor();
        child<QCheckBox>(e.get(), "cbDate")->click();
        child<QDateEdit>(e.get(), "DateTimePicker1")->setDate(QDate(2026, 6, 5));
        EXPECT_EQ(child<QLabel>(e.get(), "lbWeekday")->text(), QStringLiteral("perjantai"));
        child<QCheckBox>(e.get(), "cbEveryYear")->setChecked(everyYear);
        trigger(*e, "mnBirthday");
        EXPECT_EQ(text(*e, "edMessage"), QStringLiteral("Syntymäpäivä "));
        EXPECT_EQ(text(*e, "edAlarm"), QStringLiteral("07:00"));
        EXPECT_TRUE(shown(*e, "edYear"));
        EXPECT_TRUE(shown(*e, "edEmail"));
        typeText(child<QLineEdit>(e.get(), "edMessage"), QStringLiteral("Eeva"));
        type(*e, "edYear", QStringLiteral("1990"));
        type(*e, "edEmail", QStringLiteral("eeva@example.org"));
        click(e.get(), "btToGrid");
        trigger(*e, "mnSave");
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Tiksuno3.txt tallennettu"));
        EXPECT_TRUE(e->isVisible());
        const QString dayText = everyYear ? QStringLiteral("5.6.2026") : QStringLiteral("5.6.2026*");
        const QString expected = QStringList{dn(QDate(2026, 6, 5)),
                                             QStringLiteral("0700"),
                                             dayText,
                                             QStringLiteral("1"),
                                             QStringLiteral("bird.wav"),
                                             {},
                                             QStringLiteral("Syntymäpäivä Eeva"),
                                             QStringLiteral("1990"),
                                             QStringLiteral("eeva@example.org")}
                                     .join(kTab);
        EXPECT_EQ(fileLines(), QStringList{expected});
        e->close();
        EXPECT_EQ(ini().readString(QStringLiteral("MamForm"), QStringLiteral("Set"), {}),
                  (everyYear ? QString() : QStringLiteral("*")) + QStringLiteral(",07:00,1,3"));
    }
}

TEST_F(EditorWindow, CategoriesOfferTheirAlarms)
{
    writeFile({});
    auto e = openEditor();
    type(*e, "edEvent", QStringLiteral("0900"));
    trigger(*e, "mnMeeting");
    EXPECT_EQ(text(*e, "edMessage"), QStringLiteral("Kokous "));
    EXPECT_EQ(text(*e, "edAlarm"), QStringLiteral("08:45"));
    EXPECT_FALSE(shown(*e, "edYear"));
    EXPECT_FALSE(shown(*e, "edEmail"));

    // Putting it in with a longer lead teaches the next offer.
    type(*e, "edAlarm", QStringLiteral("0830"));
    click(e.get(), "btToGrid");
    EXPECT_EQ(e->leadMinutes(), 30);
    EXPECT_EQ(e->defaultAlarm(), QStringLiteral("07:00"));
    type(*e, "edEvent", QStringLiteral("1400"));
    trigger(*e, "mnTask");
    EXPECT_EQ(text(*e, "edMessage"), QStringLiteral("Tehtävä "));
    EXPECT_EQ(text(*e, "edAlarm"), QStringLiteral("13:30"));

    trigger(*e, "mnNameDay");
    EXPECT_EQ(text(*e, "edAlarm"), QStringLiteral("07:00"));
    EXPECT_FALSE(shown(*e, "edYear"));
    EXPECT_TRUE(shown(*e, "edEmail"));

    trigger(*e, "mnTimeCheck");
    EXPECT_EQ(text(*e, "edMessage"), QStringLiteral("Ajan tarkistus"));
    EXPECT_EQ(child<QSpinBox>(e.get(), "edRepeat")->value(), 1);
    EXPECT_EQ(text(*e, "edEvent"), QStringLiteral(":"));
    EXPECT_FALSE(shown(*e, "edEmail"));

    e->close();
    EXPECT_EQ(ini().readInteger(QStringLiteral("Edi3Form"), QStringLiteral("iMeet"), 0), 30);
}

TEST_F(EditorWindow, ClickingARowFillsTheFieldsAndPutsTheChangeBack)
{
    const QString daily = reminder(QDate(2026, 3, 1), QStringLiteral("0730"), QStringLiteral("Joka päivä") + kWholeDay,
                                   QStringLiteral("Lääkkeet"));
    const QString birthday =
        reminder(QDate(2026, 8, 4), QStringLiteral("0700"), QStringLiteral("4.8.2026*"),
                 QStringLiteral("Syntymäpäivä Aino"), {}, QStringLiteral("19x0"), QStringLiteral("aino@example.org"));
    writeFile({daily, birthday});
    auto e = openEditor();

    clickRow(*e, 2);
    EXPECT_EQ(text(*e, "edNro"), QStringLiteral("2"));
    EXPECT_TRUE(child<QCheckBox>(e.get(), "cbDate")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(e.get(), "cbEveryYear")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(e.get(), "cbWholeDay")->isChecked());
    EXPECT_EQ(child<QDateEdit>(e.get(), "DateTimePicker1")->date(), QDate(2026, 8, 4));
    EXPECT_EQ(text(*e, "edAlarm"), QStringLiteral("07:00"));
    EXPECT_EQ(text(*e, "edMessage"), QStringLiteral("Syntymäpäivä Aino"));
    EXPECT_EQ(text(*e, "edYear"), QString()); // not digits: not offered
    EXPECT_EQ(text(*e, "edEmail"), QStringLiteral("aino@example.org"));
    EXPECT_TRUE(shown(*e, "edYear"));
    EXPECT_TRUE(shown(*e, "edEmail"));
    EXPECT_TRUE(child<QPushButton>(e.get(), "btToGrid")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(e.get(), "btDelete")->isEnabled());

    clickRow(*e, 1);
    EXPECT_TRUE(child<QCheckBox>(e.get(), "cbRecurring")->isChecked());
    EXPECT_EQ(child<QComboBox>(e.get(), "cbxDay")->currentText(), QStringLiteral("Joka päivä") + kWholeDay);
    EXPECT_TRUE(child<QCheckBox>(e.get(), "cbWholeDay")->isChecked());
    EXPECT_FALSE(shown(*e, "edYear"));
    EXPECT_FALSE(shown(*e, "edEmail"));

    // Changed and put back into its own row; the whole-day marker goes.
    child<QCheckBox>(e.get(), "cbWholeDay")->setChecked(false);
    type(*e, "edMessage", QStringLiteral("Lääkkeet ja vitamiinit"));
    click(e.get(), "btToGrid");
    EXPECT_FALSE(child<QPushButton>(e.get(), "btToGrid")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(e.get(), "btSaveGrid")->isEnabled());
    click(e.get(), "btSaveGrid");
    EXPECT_EQ(fileLines(), (QStringList{QStringList{dn(now.date()),
                                                    QStringLiteral("0730"),
                                                    QStringLiteral("Joka päivä"),
                                                    QStringLiteral("1"),
                                                    QStringLiteral("bird.wav"),
                                                    {},
                                                    QStringLiteral("Lääkkeet ja vitamiinit")}
                                            .join(kTab),
                                        birthday}));
    // The letters in the year are kept and reported by the saved line's number.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Rivissä 2 syntymävuosi ei ole numeroina!")});
}

TEST_F(EditorWindow, LongFileRowNumbersPastNinetyNine)
{
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << reminder(QDate(2026, 1, 1).addDays(i), QStringLiteral("0800"), QStringLiteral("Maanantai"),
                          QStringLiteral("Rivi %1").arg(i + 1));
    writeFile(lines);
    auto e = openEditor();
    clickRow(*e, 105);
    EXPECT_EQ(text(*e, "edNro"), QStringLiteral("105"));
    type(*e, "edMessage", QStringLiteral("Muutettu"));
    click(e.get(), "btToGrid");
    EXPECT_EQ(e->cell(105, kColMessage), QStringLiteral("Muutettu"));
    EXPECT_EQ(e->cell(10, kColMessage), QStringLiteral("Rivi 10"));
}

TEST_F(EditorWindow, DeleteSavesWithoutTheRowAndUndoBringsItBack)
{
    const QStringList lines{
        reminder(QDate(2026, 4, 1), QStringLiteral("0800"), QStringLiteral("1.4.2026*"), QStringLiteral("Yksi")),
        reminder(QDate(2026, 4, 2), QStringLiteral("0800"), QStringLiteral("2.4.2026*"), QStringLiteral("Kaksi")),
        reminder(QDate(2026, 4, 3), QStringLiteral("0800"), QStringLiteral("3.4.2026*"), QStringLiteral("Kolme"))};
    writeFile(lines);
    const QByteArray original = data.read(kFile);
    auto e = openEditor();
    clickRow(*e, 2);
    click(e.get(), "btDelete");
    EXPECT_EQ(fileLines(), (QStringList{saved(lines[0]), saved(lines[2])}));
    EXPECT_EQ(data.read(kCopy), original);
    EXPECT_EQ(e->cell(2, kColMessage), QStringLiteral("Kolme"));
    EXPECT_EQ(e->cell(3, kColMessage), QString());
    // The row number no longer names a row: nothing can be put over "Kolme".
    EXPECT_EQ(text(*e, "edNro"), QString());
    EXPECT_FALSE(child<QPushButton>(e.get(), "btToGrid")->isEnabled());

    trigger(*e, "mnUndo");
    EXPECT_EQ(data.read(kFile), original);
    EXPECT_FALSE(data.exists(kCopy));
    EXPECT_EQ(e->cell(2, kColMessage), QStringLiteral("Kaksi"));
    EXPECT_EQ(messages.texts(), QStringList{data.file(kCopy) + QStringLiteral(" palautettu tiedostoksi Tiksuno3.txt")});
    trigger(*e, "mnUndo"); // no copy left: nothing happens
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(data.read(kFile), original);
}

TEST_F(EditorWindow, CopyCutAndPasteCells)
{
    const QString a =
        reminder(QDate(2026, 4, 1), QStringLiteral("0800"), QStringLiteral("Maanantai"), QStringLiteral("Kuntosali"));
    const QString b =
        reminder(QDate(2026, 4, 2), QStringLiteral("0900"), QStringLiteral("Tiistai"), QStringLiteral("Uinti"));
    writeFile({a, b});
    auto e = openEditor();
    e->grid()->setCurrentCell(0, kColMessage);
    trigger(*e, "mnCopy");
    e->grid()->setCurrentCell(1, kColYear);
    trigger(*e, "mnPaste");
    EXPECT_EQ(e->cell(2, kColYear), QStringLiteral("Kuntosali"));
    e->grid()->setCurrentCell(1, kColMessage);
    trigger(*e, "mnCut");
    EXPECT_EQ(e->cell(2, kColMessage), QString());
    e->grid()->setCurrentCell(0, kColSound);
    trigger(*e, "mnPaste");
    EXPECT_EQ(e->cell(1, kColSound), QStringLiteral("Uinti"));
    click(e.get(), "btSaveGrid");
    // The row without a message is dropped when saving.
    QStringList fields = a.split(kTab);
    fields[4] = QStringLiteral("Uinti");
    EXPECT_EQ(fileLines(), QStringList{saved(fields.join(kTab))});
}

TEST_F(EditorWindow, PrintingGoesThroughThePrinterDialog)
{
    TempDir out;
    writeFile({});
    {
        auto e = openEditor();
        trigger(*e, "mnPrint");
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ei tulostettavaa tekstiä")});
    }
    const QStringList lines{
        reminder(QDate(2026, 4, 1), QStringLiteral("0800"), QStringLiteral("Maanantai"), QStringLiteral("Kuntosali"))};
    writeFile(lines);
    const QByteArray before = data.read(kFile);
    auto e = openEditor();
    Dialogs::setNextPrint(false);
    trigger(*e, "mnPrint");
    Dialogs::setNextPrint(true, out.file(QStringLiteral("print.pdf")));
    trigger(*e, "mnPrint");
    EXPECT_GT(QFileInfo(out.file(QStringLiteral("print.pdf"))).size(), 0);
    EXPECT_EQ(data.read(kFile), before);
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(EditorWindow, SoundProgramAndTestButtons)
{
    TempDir elsewhere;
    elsewhere.write(QStringLiteral("gong.wav"), QByteArray("RIFF"));
    data.write(QStringLiteral("kello.wav"), QByteArray("RIFF"));
    writeFile({});
    auto e = openEditor();
    auto* sound = child<QComboBox>(e.get(), "cbxSound");

    Dialogs::setNextFileName(elsewhere.file(QStringLiteral("gong.wav")));
    click(e.get(), "btSoundFile");
    EXPECT_EQ(sound->currentText(), QStringLiteral("gong.wav"));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Jos käytät tätä, siirrä se Tiksuno -kansioon")});

    Dialogs::setNextFileName(data.file(QStringLiteral("kello.wav")));
    click(e.get(), "btSoundFile");
    EXPECT_EQ(sound->currentText(), QStringLiteral("kello.wav"));
    EXPECT_EQ(notices.size(), 1);

    Dialogs::setNextFileName(elsewhere.file(QStringLiteral("puuttuu.wav")));
    click(e.get(), "btSoundFile");
    EXPECT_EQ(notices.last(), QStringLiteral("Tiedostoa ei löydy "));
    EXPECT_EQ(sound->currentText(), QStringLiteral("kello.wav"));

    Dialogs::setNextFileName(QString()); // cancelled
    click(e.get(), "btSoundFile");
    EXPECT_EQ(sound->currentText(), QStringLiteral("kello.wav"));

    Dialogs::setNextFileName(elsewhere.file(QStringLiteral("gong.wav")));
    click(e.get(), "btProgram");
    EXPECT_EQ(text(*e, "edMessage"), elsewhere.file(QStringLiteral("gong.wav")));

    type(*e, "edMessage", QStringLiteral("Herätys"));
    click(e.get(), "btTest");
    EXPECT_EQ(testNotices, QStringList{QStringLiteral("Herätys")});
    EXPECT_EQ(played, QStringList{QStringLiteral("kello.wavx1")});
}

TEST_F(EditorWindow, ShowTabsAppendsTheFileToTheScratchWindow)
{
    writeFile({QStringLiteral("46200\t0800\tMaanantai"), QString(), QStringLiteral("46100\t\tTiistai")});
    auto e = openEditor();
    // The scratch window keeps what it held: the file's lines come after.
    trigger(*e, "mnShowTabs");
    TUniForm& uni = *e->scratchWindow();
    uni.setLines({QStringLiteral("vanha rivi")});
    trigger(*e, "mnShowTabs");
    EXPECT_TRUE(uni.isVisible());
    EXPECT_EQ(uni.lines(),
              (QStringList{QStringLiteral("vanha rivi"), QStringLiteral("<cr>"), QStringLiteral("46100->\t->\tTiistai"),
                           QStringLiteral("46200->\t0800->\tMaanantai")}));
}

TEST_F(EditorWindow, ClearingFieldsAndTheWholeEditor)
{
    const QString a =
        reminder(QDate(2026, 4, 1), QStringLiteral("0800"), QStringLiteral("1.4.2026"), QStringLiteral("Hääpäivä"),
                 QStringLiteral("1000"), QStringLiteral("2001"), QStringLiteral("pari@example.org"));
    writeFile({a});
    auto e = openEditor();
    clickRow(*e, 1);
    click(e.get(), "btClear");
    for (const char* f : {"edEvent", "edMessage", "edYear", "edEmail"})
        EXPECT_EQ(MaskedTimeText(text(*e, f)), QString()) << f;
    EXPECT_EQ(text(*e, "edAlarm"), QStringLiteral("08:00"));

    child<QDateEdit>(e.get(), "DateTimePicker1")->setDate(QDate(2030, 1, 1));
    trigger(*e, "mnClearAll");
    EXPECT_EQ(child<QDateEdit>(e.get(), "DateTimePicker1")->date(), now.date());
    EXPECT_FALSE(child<QCheckBox>(e.get(), "cbEveryYear")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(e.get(), "cbWholeDay")->isChecked());
    EXPECT_EQ(child<QComboBox>(e.get(), "cbxDay")->currentText(), QString());
    EXPECT_EQ(child<QComboBox>(e.get(), "cbxSound")->currentText(), QString());
    EXPECT_EQ(MaskedTimeText(text(*e, "edAlarm")), QString());
    EXPECT_EQ(child<QSpinBox>(e.get(), "edRepeat")->text().trimmed(), QString());
    for (int c = kColDayText; c <= kColEmail; ++c)
        EXPECT_EQ(e->cell(1, c), QString()) << c;
    EXPECT_EQ(e->cell(1, kColDayNumber), dn(QDate(2026, 4, 1)));
}

TEST_F(EditorWindow, ListBoxesAndCloseWriteTheSettings)
{
    writeFile({});
    auto e = openEditor();
    e->setListLineWidth(25);
    e->setListLineLimit(40);
    EXPECT_EQ(text(*e, "edWidth"), QStringLiteral("25"));
    QSignalSpy widths(e.get(), &TEdi3Form::listLineWidthChanged);
    QSignalSpy limits(e.get(), &TEdi3Form::listLineLimitChanged);
    type(*e, "edWidth", QStringLiteral("x"));
    EXPECT_EQ(widths.last().first().toInt(), 32);
    type(*e, "edWidth", QStringLiteral("28"));
    EXPECT_EQ(e->listLineWidth(), 28);
    type(*e, "edLines", QStringLiteral("abc"));
    EXPECT_EQ(limits.last().first().toInt(), 19);
    type(*e, "edLines", QStringLiteral("12"));
    EXPECT_EQ(e->listLineLimit(), 12);
    // Alt+S is "&Sulje".
    QApplication::setActiveWindow(e.get());
    QTest::keyClick(e.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(e->isVisible());
    const IniFile i = ini();
    EXPECT_EQ(i.readString(QStringLiteral("MamForm"), QStringLiteral("Marks"), {}), QStringLiteral("28"));
    EXPECT_EQ(i.readString(QStringLiteral("MamForm"), QStringLiteral("Lines"), {}), QStringLiteral("12"));
    EXPECT_EQ(i.readString(QStringLiteral("MamForm"), QStringLiteral("Set"), {}), QStringLiteral("-1"));
    EXPECT_EQ(i.readInteger(QStringLiteral("Edi3Form"), QStringLiteral("iMeet"), 0), 15);
    EXPECT_EQ(i.readString(QStringLiteral("Edi3Form"), QStringLiteral("mDay"), {}), QStringLiteral("07:00"));
}

TEST_F(EditorWindow, SearchWindowFindsContinuesAndIsDestroyedOnClose)
{
    writeFile({reminder(QDate(2026, 4, 1), {}, QStringLiteral("Maanantai"), QStringLiteral("ÄIDIN syntymäpäivä")),
               reminder(QDate(2026, 4, 2), {}, QStringLiteral("Maanantai"), QStringLiteral("Kokous")),
               reminder(QDate(2026, 4, 3), {}, QStringLiteral("Maanantai"), QStringLiteral("Sauna")),
               reminder(QDate(2026, 4, 4), {}, QStringLiteral("Maanantai"), QStringLiteral("Hääpäivä"))});
    auto e = openEditor();
    trigger(*e, "mnFind");
    QPointer<TLook1Form> look = e->searchWindow();
    ASSERT_FALSE(look.isNull());
    EXPECT_TRUE(look->isVisible());
    EXPECT_EQ(look->windowTitle(), QStringLiteral("Etsi"));
    auto* status = child<QLabel>(look.data(), "lbStatus");
    auto* search = child<QLineEdit>(look.data(), "edSearch");

    typeText(search, QStringLiteral("ä"));
    EXPECT_EQ(status->text(), QString());
    click(look.data(), "btFind");
    EXPECT_EQ(status->text(), QStringLiteral("Haku Viesti -sarakkeesta"));
    EXPECT_EQ(e->grid()->currentRow(), 0);
    EXPECT_EQ(e->grid()->currentColumn(), kColMessage);
    click(look.data(), "btNext");
    EXPECT_EQ(e->grid()->currentRow(), 3); // the last row
    EXPECT_EQ(look->currentRow(), 4);
    click(look.data(), "btNext");
    EXPECT_EQ(status->text(), QStringLiteral("Haku päättyi"));

    search->clear();
    typeText(search, QStringLiteral("uinti"));
    EXPECT_EQ(status->text(), QString());
    EXPECT_EQ(e->grid()->currentRow(), -1);
    click(look.data(), "btFind");
    EXPECT_EQ(status->text(), QStringLiteral("Merkkijonoa ei löydy"));
    EXPECT_EQ(look->currentRow(), -1);

    // Searching does not touch the edit fields.
    EXPECT_EQ(text(*e, "edMessage"), QString());

    click(look.data(), "btClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(look.isNull());
    trigger(*e, "mnFind"); // a new one on the next use
    EXPECT_NE(e->searchWindow(), nullptr);
}

// A date typed into the date field, with or without the dots, from a click
// anywhere in it; the weekday follows.
TEST_F(EditorWindow, DateFieldTakesTypedDates)
{
    writeFile({});
    auto e = openEditor();
    child<QCheckBox>(e.get(), "cbDate")->click();
    auto* field = child<QDateEdit>(e.get(), "DateTimePicker1");
    ASSERT_TRUE(field->isEnabled());
    auto* text = field->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"17.12.2026", {2026, 12, 17}}, {"17122026", {2026, 12, 17}}, {"1.2.2027", {2027, 2, 1}},
        {"01022027", {2027, 2, 1}},     {"29.2.2028", {2028, 2, 29}}, {"31.1.2027", {2027, 1, 31}},
        {"5.6.2026", {2026, 6, 5}},
    };
    for (const auto& c : cases) {
        field->setDate(QDate(2026, 4, 10)); // a month of 30 days
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 12, text->height() / 2)); // the year
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(field->date(), c.date) << c.typed;
        EXPECT_EQ(child<QLabel>(e.get(), "lbWeekday")->text(), WeekdayName(c.date)) << c.typed;
    }
}

TEST_F(EditorWindow, EscapeClosesTheSearchWindow)
{
    writeFile({reminder(QDate(2026, 4, 1), {}, QStringLiteral("Maanantai"), QStringLiteral("Sauna"))});
    auto e = openEditor();
    trigger(*e, "mnFind");
    QPointer<TLook1Form> look = e->searchWindow();
    ASSERT_FALSE(look.isNull());
    child<QLineEdit>(look.data(), "edSearch")->setFocus();
    testsupport::PressEscape(look.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(look.isNull()) << "closed as by Sulje";
    EXPECT_TRUE(e->isVisible());
}

} // namespace

#include "reminders/ReminderEngine.h"
#include "reminders/ReminderTestSupport.h"

namespace {

// What the editor saves is what the engine fires: the birthday saved above
// sounds on its day at its alarm time, with the age and the e-mail offer.
using remindertest::RecordingActions;

TEST_F(EditorWindow, SavedReminderIsFiredByTheEngineAtItsTime)
{
    writeFile({});
    {
        auto e = openEditor();
        child<QCheckBox>(e.get(), "cbDate")->click();
        child<QDateEdit>(e.get(), "DateTimePicker1")->setDate(QDate(2026, 6, 5));
        trigger(*e, "mnBirthday");
        typeText(child<QLineEdit>(e.get(), "edMessage"), QStringLiteral("Eeva"));
        type(*e, "edYear", QStringLiteral("1990"));
        type(*e, "edEmail", QStringLiteral("eeva@example.org"));
        click(e.get(), "btToGrid");
        trigger(*e, "mnSave");
    }
    ReminderEngineState state;
    RecordingActions early;
    RunReminderPass(data.file(kFile), QDateTime(QDate(2026, 6, 5), QTime(6, 59)), state, early);
    EXPECT_TRUE(early.notices().isEmpty());
    RecordingActions due;
    RunReminderPass(data.file(kFile), QDateTime(QDate(2026, 6, 5), QTime(7, 0)), state, due);
    ASSERT_EQ(due.notices().size(), 1);
    EXPECT_TRUE(due.notices().first().contains(QStringLiteral("Syntymäpäivä Eeva")))
        << due.notices().first().toStdString();
    EXPECT_TRUE(due.notices().first().contains(QStringLiteral("36"))) << due.notices().first().toStdString();
    EXPECT_TRUE(due.effects.contains(QStringLiteral("sound bird.wav 1")));
    EXPECT_TRUE(due.effects.contains(QStringLiteral("mail eeva@example.org")));
    // A yearly reminder moves on to next year once it has sounded.
    EXPECT_TRUE(fileLines().first().startsWith(dn(QDate(2027, 6, 5))));
}

} // namespace
