/*
 * Checks the settings window: what it shows on opening, what OK stores and passes on, and that
 * Escape does neither. Each test opens the window through the fixture, which gives it folders
 * inside the test's own directory and hooks that record what would reach the clock window. OK
 * works in three directions at once, to settings.ini, to the live sky window and to the hooks, so
 * the tests look at all three. A closed window is destroyed by a deferred delete, which the tests
 * carry out themselves before checking for it or opening the next one. Switching between the
 * normal and the portable type moves the settings folder at once, before any OK.
 */
#include "SkyUiSupport.h"

#include "core/IniFile.h"
#include "core/ui/Dialogs.h"
#include "sky/SkyFolders.h"
#include "sky/ui/SetForm.h"

#include "support/EscapeKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using skytest::SkyWindows;

namespace {

// What the settings window told the clock window.
struct ClockRecord {
    // The one value that flows the other way: the window asks for it and shows it in its height
    // box.
    int expandedHeight = 500;
    // The optionals tell a hook that was never called from one that was called with false or zero.
    std::optional<int> newHeight;
    std::optional<bool> utc;
    std::optional<std::pair<bool, bool>> scrollBars;
    std::optional<bool> settingsView;
    std::optional<bool> desktopNotify;
};

// Provides the folders, the sky window and the recorded hooks, and owns at most one settings
// window at a time.
class SettingsWindow : public SkyWindows {
protected:
    // The old value is taken in the initialiser, before the body replaces the variable; the
    // destructor puts it back for the tests that follow.
    SettingsWindow() : m_oldConfigHome(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(program());
        orbisto = makeOrbisto();
        // Autostart entries go to the test's folder, never the user's.
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
    }
    ~SettingsWindow() override
    {
        // The pointer is null when the window has already destroyed itself, and deleting null does
        // nothing. Otherwise the window must go here, while the members its hooks write to still
        // exist.
        delete form;
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    }
    // These paths are joined without a separator, so dir.path() has to end in a slash, and the
    // folders named here end in one as well.
    QString config() const { return dir.path() + QStringLiteral("config/"); }
    QString autostartEntry() const { return config() + QStringLiteral("autostart/tiksuno3.desktop"); }
    QString program() const { return dir.path() + QStringLiteral("prog/"); }
    QString normal() const { return dir.path() + QStringLiteral("home/Pirkom/Tiksuno3/"); }
    // Replaces the remembered window. One that is still waiting for its deferred delete should be
    // flushed first, or the destructor no longer knows of it.
    TSetForm* open()
    {
        form = new TSetForm(&context);
        // The hooks go in before the window is shown: opening with stored keys already reports the
        // settings view to the clock, and the test reads that as soon as this function returns.
        SetFormHooks hooks;
        hooks.expandedHeight = [this] { return clock.expandedHeight; };
        hooks.setExpandedHeight = [this](int h) { clock.newHeight = h; };
        hooks.setUtc = [this](bool on) { clock.utc = on; };
        hooks.setScrollBars = [this](bool memo, bool calendar) { clock.scrollBars = std::pair{memo, calendar}; };
        hooks.setSettingsView = [this](bool on) { clock.settingsView = on; };
        hooks.notice = [this](const QString& text) { notices << text; };
        hooks.setDesktopNotifications = [this](bool on) { clock.desktopNotify = on; };
        form->setHooks(std::move(hooks));
        form->setAutostartProgram(program() + QStringLiteral("Tiksuno3"));
        form->setProgramFolder(program());
        form->setNormalFolder(normal());
        form->show();
        return form;
    }
    QString key(const QString& folder, const char* section, const char* name) const
    {
        // The file is opened anew at each call, so what is read is what was stored. A result of
        // "-1" means the key is missing, and the tests use it to show that nothing was written.
        return IniFile(folder + QStringLiteral("settings.ini"))
            .readString(QString::fromLatin1(section), QString::fromLatin1(name), QStringLiteral("-1"));
    }

    std::unique_ptr<TOrbistoForm> orbisto;
    // Turns null by itself when the window is destroyed, which is how the tests see that closing
    // also deletes it.
    QPointer<TSetForm> form;
    ClockRecord clock;
    QStringList notices;

private:
    QByteArray m_oldConfigHome;
};

// With no place stored the window shows the sky window's place, so that an
// OK cannot store an empty place over it.
TEST_F(SettingsWindow, FreshSettingsShowTheSkyWindowsPlaceWithOnlyMemoTicked)
{
    TSetForm* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Asetukset"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("60"));
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("9.7"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("24"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("57.3"));
    EXPECT_EQ(f->Edit5->text(), orbisto->Edit5->text());
    EXPECT_EQ(f->edtPressure->text(), QStringLiteral("1010"));
    EXPECT_TRUE(f->RadioButton1->isChecked());
    EXPECT_TRUE(f->RadioButton4->isChecked());
    EXPECT_EQ(f->edBackup->text(), QString());
    EXPECT_TRUE(f->cbMemo->isChecked());
    for (QCheckBox* c : {f->cbUtc, f->cbAlma, f->cbMoonAz, f->cbCalendar})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(f->lbProgram->text(), QStringLiteral("Normal"));
    EXPECT_EQ(f->edPath->text(), dir.path());
    // The height comes from the hook, not from the settings file.
    EXPECT_EQ(f->ediHeight->text(), QStringLiteral("500"));
    EXPECT_EQ(f->cbxPlace->count(), 3);
    // Asks whether the hook was called at all; a recorded false would fail here too.
    EXPECT_FALSE(clock.settingsView);
    // The sky window meanwhile shows Helsinki.
    EXPECT_EQ(orbisto->Edit1->text(), QStringLiteral("60"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SettingsWindow, StoredKeysFillTheWindow)
{
    // Written before the window is opened, since opening is what reads the keys. "Every" belongs
    // to the box cbAlma, a pairing the names do not reveal; the OK test shows the same pair in the
    // other direction.
    dir.write(QStringLiteral("settings.ini"),
              "[OrbistoForm]\r\nLatDeg=65\r\nLatMin=1.0\r\nLatPos=N\r\nLonDeg=25\r\nLonMin=28.2\r\nLonPos=E\r\n"
              "Place=Oulu\r\nDif=-2\r\nTemp=5\r\n"
              "[MamForm]\r\nUtc=1\r\nMemoScr=0\r\nCalScr=1\r\nMoonAz=1\r\nEvery=1\r\nPlanet=1\r\n");
    TSetForm* f = open();
    EXPECT_EQ(f->cbxPlace->currentText(), QStringLiteral("Oulu"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("65"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("28.2"));
    EXPECT_TRUE(f->RadioButton1->isChecked());
    EXPECT_TRUE(f->RadioButton4->isChecked());
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("-2"));
    EXPECT_EQ(f->edtTemperature->text(), QStringLiteral("5"));
    // A missing "Height" shows its "-1", missing "Pressure" stays empty.
    EXPECT_EQ(f->edtHeight->text(), QStringLiteral("-1"));
    EXPECT_EQ(f->edtPressure->text(), QString());
    EXPECT_TRUE(f->cbUtc->isChecked());
    EXPECT_FALSE(f->cbMemo->isChecked());
    EXPECT_TRUE(f->cbCalendar->isChecked());
    EXPECT_TRUE(f->cbMoonAz->isChecked());
    EXPECT_TRUE(f->cbAlma->isChecked());
    EXPECT_EQ(f->edBackup->text(), QStringLiteral("-1"));
    EXPECT_EQ(clock.settingsView, std::optional<bool>(true));
}

TEST_F(SettingsWindow, ChoosingAPlaceFillsTheFields)
{
    TSetForm* f = open();
    // A value that differs from the one in the place list, so that the -2 below must have come
    // from the list.
    f->Edit5->setText(QStringLiteral("+7"));
    // The signal is emitted directly, and the place is looked up by the text it carries.
    emit f->cbxPlace->textActivated(QStringLiteral("Helsinki"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("60"));
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("9.7"));
    EXPECT_TRUE(f->RadioButton1->isChecked());
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("24"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("57.3"));
    EXPECT_TRUE(f->RadioButton4->isChecked());
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("-2"));

    // Without a difference on its line the field keeps what it had.
    emit f->cbxPlace->textActivated(QStringLiteral("Nowhere"));
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("12"));
    EXPECT_TRUE(f->RadioButton2->isChecked());
    EXPECT_TRUE(f->RadioButton3->isChecked());
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("-2"));

    // Typed: the text before a comma, blanks trimmed.
    f->cbxPlace->lineEdit()->setText(QStringLiteral(" Santiago , Chile"));
    // Setting a line edit's text from code does not emit textEdited, which Qt reserves for the
    // user's typing, so the test emits it.
    emit f->cbxPlace->lineEdit()->textEdited(f->cbxPlace->lineEdit()->text());
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("33"));
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("4"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Changes the fields, presses OK and follows the values to the file, the sky window and the clock.
// Four of the boxes are turned from their opening state, so a stored opening value would be
// noticed.
TEST_F(SettingsWindow, OkStoresAppliesAndCloses)
{
    TSetForm* f = open();
    f->cbxPlace->setCurrentText(QStringLiteral("Tampere"));
    f->Edit1->setText(QStringLiteral("61"));
    f->Edit2->setText(QStringLiteral("29.9"));
    f->RadioButton1->setChecked(true);
    f->Edit3->setText(QStringLiteral("23"));
    f->Edit4->setText(QStringLiteral("45.6"));
    f->RadioButton3->setChecked(true);
    // The difference is stored and passed on as typed, without a check that it is a number. The
    // height box further down is treated differently: its "abc" becomes 30.
    f->Edit5->setText(QStringLiteral("abc"));
    f->edtHeight->setText(QStringLiteral("110"));
    f->edtPressure->setText(QStringLiteral("1000"));
    f->edtTemperature->setText(QStringLiteral("-3"));
    f->cbUtc->setChecked(true);
    f->cbMemo->setChecked(false);
    f->cbCalendar->setChecked(true);
    f->cbMoonAz->setChecked(true);
    f->cbAlma->setChecked(false);
    f->edBackup->setText(QStringLiteral("/media/usb/"));
    f->ediHeight->setText(QStringLiteral("abc"));
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    // Deletion on close is only posted, and this carries it out. From here on f points to a
    // destroyed window, so the checks use the files, the sky window and the record.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form) << "the window is destroyed when closed";

    // The radio buttons are stored as letters: RadioButton1 gives N and RadioButton3 gives W. The
    // last row expects "-1" because the settings folder did not change, and in that case no path
    // is written.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } stored[] = {
        {"OrbistoForm", "Place", "Tampere"}, {"OrbistoForm", "LatDeg", "61"},      {"OrbistoForm", "LatMin", "29.9"},
        {"OrbistoForm", "LonDeg", "23"},     {"OrbistoForm", "LonMin", "45.6"},    {"OrbistoForm", "LatPos", "N"},
        {"OrbistoForm", "LonPos", "W"},      {"OrbistoForm", "Dif", "abc"},        {"OrbistoForm", "Height", "110"},
        {"OrbistoForm", "Pressure", "1000"}, {"OrbistoForm", "Temp", "-3"},        {"MamForm", "Utc", "1"},
        {"MamForm", "MemoScr", "0"},         {"MamForm", "CalScr", "1"},           {"MamForm", "MoonAz", "1"},
        {"MamForm", "Every", "0"},           {"MamForm", "Backup", "/media/usb/"}, {"MamForm", "DataPath", "-1"},
    };
    for (const auto& s : stored)
        EXPECT_EQ(key(dir.path(), s.section, s.key), QString::fromUtf8(s.value)) << s.key;

    // The sky window that is already open must take the new place over without being reopened.
    const ObservingPlace p = orbisto->place();
    EXPECT_EQ(p.place, QStringLiteral("Tampere"));
    EXPECT_EQ(p.latMin, QStringLiteral("29.9"));
    EXPECT_TRUE(orbisto->RadioButton3->isChecked());
    EXPECT_EQ(p.difference, QStringLiteral("abc"));
    EXPECT_EQ(p.temperature, QStringLiteral("-3"));

    EXPECT_EQ(clock.utc, std::optional<bool>(true));
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(clock.scrollBars, (std::optional<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(clock.newHeight, std::optional<int>(30));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SettingsWindow, EscapeClosesStoringNothing)
{
    TSetForm* f = open();
    f->Edit1->setText(QStringLiteral("61"));
    f->cbUtc->setChecked(true);
    // Escape is pressed with the cursor in a field, as it would be in the middle of typing.
    f->Edit1->setFocus();
    testsupport::PressEscape(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form) << "closed and destroyed";
    // None of the three directions may be touched: no key in the file, the old place in the sky
    // window, and a hook that was never called.
    EXPECT_EQ(key(dir.path(), "MamForm", "Utc"), QStringLiteral("-1"));
    EXPECT_EQ(orbisto->Edit1->text(), QStringLiteral("60"));
    EXPECT_FALSE(clock.utc.has_value());
}

TEST_F(SettingsWindow, ExpandedHeightFromTheBox)
{
    const struct {
        // Only a text that reads as an integer is used. An empty box, letters and "12.5" all give
        // 30.
        const char* text;
        int height;
    } cases[] = {{"", 30}, {"abc", 30}, {"450", 450}, {"12.5", 30}};
    for (const auto& c : cases) {
        TSetForm* f = open();
        f->ediHeight->setText(QString::fromLatin1(c.text));
        f->btnOkClick();
        EXPECT_EQ(clock.newHeight, std::optional<int>(c.height)) << c.text;
        // Needed in each round, so that the closed window is gone before the next one takes its
        // place in the fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsWindow, SwitchToPortableKeepsTheProgramsFileAndOkTellsThePathChanged)
{
    // The two folders hold different texts under the same name, so the content shows which file
    // survives the switch.
    dir.write(QStringLiteral("Tiksuno3.txt"), "datan\r\n");
    dir.write(QStringLiteral("prog/Tiksuno3.txt"), "ohjelman\r\n");
    TSetForm* f = open();
    QTest::mouseClick(f->ChangeType1, Qt::LeftButton);
    EXPECT_EQ(f->lbProgram->text(), QStringLiteral("Portable"));
    EXPECT_EQ(f->edPath->text(), program());
    // The folder that the rest of the program asks for changes with the click itself, and
    // portable.ini appears in the program folder as the mark of the portable type.
    EXPECT_EQ(SkySettingsFolder(), program());
    EXPECT_EQ(dir.read(QStringLiteral("prog/portable.ini")), QByteArray(" \r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("prog/Tiksuno3.txt")), QByteArray("ohjelman\r\n"));
    EXPECT_EQ(notices, (QStringList{QStringLiteral("Tehty ohjelma ´portable.ini´"),
                                    QStringLiteral("Tiksuno3.txt kopioitu hakemistoon ") + program()}));

    // OK now writes to the new folder. The path is stored there, the old folder's settings get no
    // such key, and the message tells the user that the remaining files have to be copied.
    f->btnOkClick();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Asetustiedostojen polku vaihdettu\n"
                                                           "ja aputiedostot kopioitava vanhasta uuteen paikkaan")});
    EXPECT_EQ(key(program(), "MamForm", "DataPath"), program());
    EXPECT_EQ(key(program(), "OrbistoForm", "LatDeg"), QStringLiteral("60")); // the place shown, not an empty one
    EXPECT_EQ(key(dir.path(), "MamForm", "DataPath"), QStringLiteral("-1"));
}

TEST_F(SettingsWindow, SwitchBackToNormal)
{
    // The marker is in place before the window opens, and that alone makes it start as portable.
    dir.write(QStringLiteral("prog/portable.ini"), " \r\n");
    dir.write(QStringLiteral("prog/Tiksuno3.txt"), "ohjelman\r\n");
    TSetForm* f = open();
    EXPECT_EQ(f->lbProgram->text(), QStringLiteral("Portable"));
    EXPECT_EQ(SkySettingsFolder(), program());
    EXPECT_EQ(f->typeAtOpening(), QStringLiteral("Portable"));

    // The way back deletes the marker, copies the text file to the normal folder and makes that
    // folder the current one.
    QTest::mouseClick(f->ChangeType1, Qt::LeftButton);
    EXPECT_EQ(f->lbProgram->text(), QStringLiteral("Normal"));
    EXPECT_FALSE(dir.exists(QStringLiteral("prog/portable.ini")));
    EXPECT_EQ(dir.read(QStringLiteral("home/Pirkom/Tiksuno3/Tiksuno3.txt")), QByteArray("ohjelman\r\n"));
    EXPECT_EQ(f->edPath->text(), normal());
    EXPECT_EQ(notices,
              (QStringList{QStringLiteral("´portable.ini´  poistettu Tiksuno3.txt kopioitu hakemistoon "), normal()}));
    // Portable again: the type before this latest switch is remembered.
    QTest::mouseClick(f->ChangeType1, Qt::LeftButton);
    EXPECT_EQ(f->lbProgram->text(), QStringLiteral("Portable"));
    EXPECT_EQ(f->typeAtOpening(), QStringLiteral("Normal"));
}

TEST_F(SettingsWindow, PortableWithoutItsMarker)
{
    dir.write(QStringLiteral("prog/portable.ini"), " \r\n");
    TSetForm* f = open();
    // Removed while the window is open and still believes in it. The switch is then given up: a
    // message, the type unchanged and no notice sent.
    QFile::remove(program() + QStringLiteral("portable.ini"));
    QTest::mouseClick(f->ChangeType1, Qt::LeftButton);
    // Asking an empty list for its last element is not allowed, so the test stops here if no
    // message came.
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().back(), QStringLiteral("´portable.ini´  ei löydy"));
    EXPECT_EQ(f->lbProgram->text(), QStringLiteral("Portable"));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SettingsWindow, MissingPlaceList)
{
    // The sky window was made while the list still existed, so the single message comes from the
    // settings window. It opens all the same, with no places to choose from.
    QFile::remove(dir.file(QStringLiteral("Positiot.txt")));
    TSetForm* f = open();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Tiedostoa ei löydy Positiot.txt")});
    EXPECT_EQ(f->cbxPlace->count(), 0);
}

TEST_F(SettingsWindow, BackupFolderFromTheChooser)
{
    TSetForm* f = open();
    // The chooser's answer is set before the click. The window adds the closing slash that the
    // other folder settings have too.
    Dialogs::setNextFolder(QStringLiteral("/media/usb/varmuus"));
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    EXPECT_EQ(f->edBackup->text(), QStringLiteral("/media/usb/varmuus/"));
    // An empty answer, as when no folder is chosen, leaves the earlier folder in the box.
    Dialogs::setNextFolder(QString());
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    EXPECT_EQ(f->edBackup->text(), QStringLiteral("/media/usb/varmuus/"));
}

} // namespace

namespace {
// The button belongs to the settings window but saves what the sky window holds. The two get
// different names, and the settings window also other degrees, so the stored line shows its
// source.
TEST_F(SettingsWindow, SaveButtonSavesTheSkyWindowsPlace)
{
    TSetForm* f = open();
    f->cbxPlace->setCurrentText(QStringLiteral("Asetuksista"));
    f->Edit1->setText(QStringLiteral("1"));
    f->Edit3->setText(QStringLiteral("2"));
    orbisto->cbxPlace->setCurrentText(QStringLiteral("Taivaalta"));
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Positio tallennettu tiedostoon Positiot.txt")});
    // The new place follows the existing ones as name=degrees_minutes_letter for latitude, the
    // same for longitude, then the time difference.
    EXPECT_EQ(dir.read(QStringLiteral("Positiot.txt")), skytest::kPlaces + "Taivaalta=60_9.7_N,24_57.3_E,-2\r\n");
}
} // namespace

namespace {
// The box mirrors a file: ticked when the entry exists at opening, with the file written or
// removed at OK. The steps run through writing, removing and an entry that came from elsewhere.
TEST_F(SettingsWindow, StartAtLoginWritesAndRemovesTheAutostartEntry)
{
    TSetForm* f = open();
    EXPECT_EQ(f->cbAutostart->text(), QStringLiteral("&Käynnistä kirjauduttaessa"));
    EXPECT_FALSE(f->cbAutostart->isChecked());
    f->cbAutostart->setChecked(true);
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFileInfo::exists(autostartEntry()));
    QFile entry(autostartEntry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The newlines on both sides make this a match of the whole Exec line, not of a part of it.
    EXPECT_TRUE(entry.readAll().contains("\nExec=" + program().toUtf8() + "Tiksuno3\n"));

    // The box shows the entry when the window opens again; clearing it removes the entry.
    f = open();
    // A new window has no memory of the last one, so the tick can only come from the file.
    EXPECT_TRUE(f->cbAutostart->isChecked());
    f->cbAutostart->setChecked(false);
    f->btnOkClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(autostartEntry()));
    f = open();
    EXPECT_FALSE(f->cbAutostart->isChecked());
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An entry made elsewhere shows, and an OK that leaves the box alone keeps it as it is.
    QDir().mkpath(config() + QStringLiteral("autostart"));
    dir.write(QStringLiteral("config/autostart/tiksuno3.desktop"), "[Desktop Entry]\nType=Application\nExec=oma\n");
    f = open();
    EXPECT_TRUE(f->cbAutostart->isChecked());
    // With the box unchanged the entry is not rewritten; otherwise the foreign "Exec=oma" would be
    // replaced by the program's own path.
    f->btnOkClick();
    EXPECT_EQ(dir.read(QStringLiteral("config/autostart/tiksuno3.desktop")),
              QByteArray("[Desktop Entry]\nType=Application\nExec=oma\n"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SettingsWindow, StartAtLoginThatCannotBeWrittenIsToldInFinnish)
{
    QDir().mkpath(config());
    // A file with the folder's name makes it impossible to create the folder, which brings out the
    // error without depending on access rights.
    dir.write(QStringLiteral("config/autostart"), "a file in the folder's place");
    TSetForm* f = open();
    f->cbAutostart->setChecked(true);
    f->btnOkClick();
    ASSERT_EQ(messages.texts().size(), 1);
    // Only the beginning is compared, as the rest of the message follows the folder used in the
    // run.
    EXPECT_TRUE(messages.texts().at(0).startsWith(QStringLiteral("Kansiota ei voitu luoda: ")))
        << qPrintable(messages.texts().at(0));
}

TEST_F(SettingsWindow, DesktopNotificationsAreOnUntilSwitchedOff)
{
    TSetForm* f = open();
    // No key is stored yet, so this is the default. It becomes an explicit "0" or "1" at the first
    // OK.
    EXPECT_TRUE(f->cbDesktopNotify->isChecked());
    f->cbDesktopNotify->setChecked(false);
    f->btnOkClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(key(dir.path(), "MamForm", "DesktopNotify"), QStringLiteral("0"));
    EXPECT_EQ(clock.desktopNotify, std::optional<bool>(false));

    // The second window has to take the "0" from the file, which proves that a stored value wins
    // over the default.
    f = open();
    EXPECT_FALSE(f->cbDesktopNotify->isChecked());
    f->cbDesktopNotify->setChecked(true);
    f->btnOkClick();
    EXPECT_EQ(key(dir.path(), "MamForm", "DesktopNotify"), QStringLiteral("1"));
    EXPECT_EQ(clock.desktopNotify, std::optional<bool>(true));
}
} // namespace
