/*
 * Drives a real TEdiForm through its named menu actions and compares what ends up in the memo, the
 * file name box, the status label and the files on disk. The fixture gives the program a temporary
 * data folder and a temporary documents folder, and a recording port collects the messages.
 * Dialogs are answered beforehand: a test sets the next file name or print answer, triggers the
 * action, then reads back what the dialog was asked for. Stored settings therefore have to be
 * written before the form is opened, and a dialog's answer before its command runs.
 */
#include "tools/editor/ui/EdiForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/MessagePort.h"
#include "core/ui/Dialogs.h"
#include "core/ui/MsgForm.h"
#include "tools/editor/ui/FindDialog.h"

#include "support/EscapeKey.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>

using testsupport::TempDir;

namespace {

// A typewriter font is told by what it draws: some monospaced fonts do not
// carry the fixed-pitch flag that QFontInfo reports.
bool Typewriter(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // In a proportional font "i" is narrower than "M"; where each character has the same advance
    // the two widths are equal.
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('M'));
}

// The folders are global to the program, so they are set before a form exists and emptied after it
// is gone. Both temporary folders are members and outlive the form, which TearDown() deletes
// first.
class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        FolderSet f;
        f.dataFolder = data.path();
        f.documentsFolder = documents.path();
        SetFolders(f);
    }
    void TearDown() override
    {
        // A form that was closed in the test has already cleared this pointer, and deleting null
        // does nothing; a form still open is destroyed here while its folders are still set.
        delete form.data();
        SetFolders({});
    }

    TEdiForm* open()
    {
        // The QPointer watches the form without owning it. A second call in one test would lose
        // track of the first form, and TearDown() would delete just the later one.
        form = new TEdiForm;
        form->show();
        return form;
    }
    void trigger(const char* action) const
    {
        QAction* a = form->action(QString::fromLatin1(action));
        // A failed ASSERT leaves this helper but not the test that called it. The enabled check
        // matters because QAction ignores a trigger while disabled, which would otherwise look
        // like a command that did nothing.
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    QString timedMessage() const
    {
        const TMsgForm* msg = form->findChild<TMsgForm*>();
        // A message that has timed out and been hidden counts as none, so an empty string means
        // that nothing is on show now.
        return msg && msg->isVisible() ? msg->text() : QString();
    }
    void closeForm()
    {
        form->close();
        // A deferred delete normally waits for an event loop, and these tests do not run one.
        // Sending those events by hand destroys the closed form at once, so a test can check the
        // pointer and the written settings on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Built from the file name on each call, so the test does not share an ini object with the
    // form.
    IniFile loc4() const { return IniFile(data.file(QStringLiteral("loc4.ini"))); }

    TempDir data;
    TempDir documents;
    RecordingMessagePort messages;
    QPointer<TEdiForm> form;
};

// A separator has no text of its own; the "-" keeps its position visible when a menu is compared
// as one joined string.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(EditorWindow, OpensWithItsMenusAndStoredFontAndClosesWritingThem)
{
    // After its first number fEdi holds top, left, height and width, in that order:
    // 0,40,50,300,500 opens the window at x 50, y 40, 500 wide and 300 high.
    data.write(QStringLiteral("loc4.ini"), "[MamForm]\r\nfEdi=0,40,50,300,500\r\n[EdiForm]\r\nFont=Courier New\r\n"
                                           "FontSize=12\r\n");
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Editori"));
    EXPECT_EQ(form->pos(), QPoint(50, 40));
    EXPECT_EQ(form->size(), QSize(500, 300));

    EXPECT_EQ(captions(form->menuBar()->actions()).join(QLatin1Char('|')),
              QStringLiteral("&Sulje|Tie&dosto|&Muuta|&Tallenna|&Peruuta|T&ulosta|&Etsi"));
    EXPECT_EQ(captions(form->findChild<QMenu*>(QStringLiteral("File1"))->actions()).join(QLatin1Char('|')),
              QStringLiteral("Avaa &ini -tiedosto...|Avaa &tekstitiedosto...|Avaa &bat -tiedosto...|"
                             "Tee &äänitiedosto|&Tee ini -koodirivit..."));
    EXPECT_EQ(captions(form->findChild<QMenu*>(QStringLiteral("Edit1"))->actions()).join(QLatin1Char('|')),
              QStringLiteral("&Kopioi|&Leikkaa|L&iitä|-|&Tyhjennä|&Näytä <tab> ja <cr>|Näytä i&lman|-|"
                             "&Tavalliseksi|Takaisin &Viralliseksi"));
    EXPECT_FALSE(form->action(QStringLiteral("Normal1"))->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("Official1"))->isEnabled());

    auto* font = form->findChild<QComboBox*>(QStringLiteral("cbFont"));
    auto* size = form->findChild<QComboBox*>(QStringLiteral("cbSize"));
    QStringList fonts, sizes;
    for (int i = 0; i < font->count(); ++i)
        fonts << font->itemText(i);
    for (int i = 0; i < size->count(); ++i)
        sizes << size->itemText(i);
    EXPECT_EQ(fonts.join(QLatin1Char('|')),
              QStringLiteral("Courier|Courier New|Arial|MS Sans Serif|Times New Roman|Verdana"));
    EXPECT_EQ(sizes.join(QLatin1Char('|')), QStringLiteral("8|9|10|11|12"));
    EXPECT_EQ(font->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(form->memo()->font().pointSize(), 12);
    EXPECT_TRUE(Typewriter(form->memo()->font()));
    EXPECT_EQ(form->memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(form->memo()->toPlainText().isEmpty());
    EXPECT_FALSE(form->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isVisible());

    // The boxes apply at once; a size typed half-way keeps the one shown.
    font->setCurrentText(QStringLiteral("Times New Roman"));
    size->setCurrentText(QStringLiteral("8"));
    EXPECT_EQ(form->memo()->font().pointSize(), 8);
    EXPECT_FALSE(Typewriter(form->memo()->font()));
    size->setCurrentText(QStringLiteral("x"));
    EXPECT_EQ(form->memo()->font().pointSize(), 8);
    // A whole number goes back into the box before the close, so the FontSize checked below does
    // not depend on how a half-typed entry is stored.
    size->setCurrentText(QStringLiteral("8"));

    // The new place differs from the stored one in all four numbers: x 70, y 60, width 520 and
    // height 310 have to come back as 0,60,70,310,520.
    form->move(70, 60);
    form->resize(520, 310);
    closeForm();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(loc4().readString(QStringLiteral("MamForm"), QStringLiteral("fEdi"), {}),
              QStringLiteral("0,60,70,310,520"));
    EXPECT_EQ(loc4().readString(QStringLiteral("EdiForm"), QStringLiteral("Font"), {}),
              QStringLiteral("Times New Roman"));
    EXPECT_EQ(loc4().readString(QStringLiteral("EdiForm"), QStringLiteral("FontSize"), {}), QStringLiteral("8"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EditorWindow, FontNamesOfTheBoxFindAnInstalledFontOfTheirKind)
{
    open();
    // No loc4.ini was written for this test, so these are the defaults for a missing font name and
    // size.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cbFont"))->currentText(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cbSize"))->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form->memo()->font().pointSize(), 10);
    // The check is on the drawn widths and not on the family name, so it holds on a machine where
    // another font of the same kind stands in for the one asked for.
    for (const QString& name : {QStringLiteral("Courier"), QStringLiteral("Courier New")})
        EXPECT_TRUE(Typewriter(TEdiForm::EditorFont(name, 10))) << name.toStdString();
    for (const QString& name : {QStringLiteral("Arial"), QStringLiteral("MS Sans Serif"), QStringLiteral("Verdana"),
                                QStringLiteral("Times New Roman")})
        EXPECT_FALSE(Typewriter(TEdiForm::EditorFont(name, 10))) << name.toStdString();
    // A maximised window keeps its stored place.
    loc4().writeString(QStringLiteral("MamForm"), QStringLiteral("fEdi"), QStringLiteral("0,1,2,3,4"));
    // The stored value was written after the form had opened. If closing a maximised form wrote
    // its place, 0,1,2,3,4 would be replaced and the last check would show it.
    form->showMaximized();
    closeForm();
    EXPECT_EQ(loc4().readString(QStringLiteral("MamForm"), QStringLiteral("fEdi"), {}), QStringLiteral("0,1,2,3,4"));
}

TEST_F(EditorWindow, OpenCommandsAskWithTheirTitlesFiltersAndFolders)
{
    data.write(QStringLiteral("settings.ini"), "[MamForm]\r\nfAm=0,1,2,3\r\n");
    // The byte E4 is "ä" in Windows-1252. The file mixes it with CR LF line ends, an empty line
    // and a tab to show what loading changes: line ends become a single LF, the last one is
    // dropped, and the rest is kept.
    data.write(QStringLiteral("Lueminut.txt"), "Rivi \xE4\r\n\r\n\tsisennys\r\n");
    documents.write(QStringLiteral("beep.sh"), "#!/bin/sh\necho\n");
    // The folder is what the dialog is asked to start from. For the ini command that is the full
    // path of settings.ini, so a file is proposed, while the other two commands pass a bare
    // folder.
    struct Case {
        const char* action;
        QString title, folder, filter, file, text;
    } cases[] = {
        {"IniFile1", QStringLiteral("Valitse ini -tiedosto "), data.file(QStringLiteral("settings.ini")),
         QStringLiteral("Ini file (*.ini *.INI)"), data.file(QStringLiteral("settings.ini")),
         QStringLiteral("[MamForm]\nfAm=0,1,2,3")},
        {"TextFile1", QStringLiteral("Valitse tekstitiedosto "), data.path(),
         QStringLiteral("Text files (*.txt *.TXT)"), data.file(QStringLiteral("Lueminut.txt")),
         QStringLiteral("Rivi ä\n\n\tsisennys")},
        {"BatFile1", QStringLiteral("Valitse bat-tiedosto "), documents.path(),
         QStringLiteral("Bat File (*.bat *.BAT *.sh)"), documents.file(QStringLiteral("beep.sh")),
         QStringLiteral("#!/bin/sh\necho")},
    };
    open();
    // One form serves the three cases, so each load has to replace the text and name of the one
    // before. The last case leaves beep.sh in the form, which the failure and cancel checks below
    // rely on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Dialogs::setNextFileName(c.file);
        trigger(c.action);
        const Dialogs::FileRequest asked = Dialogs::lastFileRequest();
        EXPECT_EQ(asked.caption, c.title);
        EXPECT_EQ(asked.folder, c.folder);
        EXPECT_EQ(asked.filter, c.filter);
        EXPECT_EQ(form->fileNameBox()->text(), c.file);
        EXPECT_EQ(form->memo()->toPlainText(), c.text);
    }

    // A file that cannot be read is reported, and the memo and its name stay.
    Dialogs::setNextFileName(data.file(QStringLiteral("gone.ini")));
    trigger("IniFile1");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Tiedostoa ei löydy ")});
    EXPECT_EQ(form->fileNameBox()->text(), documents.file(QStringLiteral("beep.sh")));
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("#!/bin/sh\necho"));
    // A cancelled dialog changes nothing.
    Dialogs::setNextFileName(QString());
    trigger("TextFile1");
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("#!/bin/sh\necho"));
}

TEST_F(EditorWindow, SavingTwiceKeepsTheFirstVersionAndUndoBringsItBack)
{
    const QString path = documents.file(QStringLiteral("x.ini"));
    // The backup sits beside the file, with "~" put in front of the extension: x.ini becomes
    // x.~ini.
    const QString backup = documents.file(QStringLiteral("x.~ini"));
    open();
    // An empty memo saves nothing and asks for no name: the answer waits for the next save.
    Dialogs::setNextFileName(path);
    trigger("Save1");
    EXPECT_FALSE(documents.exists(QStringLiteral("x.ini")));

    form->memo()->setPlainText(QStringLiteral("[A]\nfOne=1"));
    trigger("Save1");
    // With no name in the box the dialog starts in the documents folder and offers three filters.
    // After the save the box holds the full path, and the next save proposes that path with the
    // filter of its extension alone.
    EXPECT_EQ(Dialogs::lastFileRequest().folder, documents.path());
    EXPECT_EQ(Dialogs::lastFileRequest().filter,
              QStringLiteral("Text file (*.txt *.TXT);;Bat file (*.bat *.BAT *.sh);;Ini file (*.ini *.INI)"));
    // Saving turns each LF into CR LF and ends the last line too, the reverse of what loading
    // does.
    EXPECT_EQ(documents.read(QStringLiteral("x.ini")), QByteArray("[A]\r\nfOne=1\r\n"));
    EXPECT_EQ(form->fileNameBox()->text(), path);
    EXPECT_EQ(timedMessage(), QStringLiteral("Tallennettu tiedostoon ") + path);

    // The second version holds a no-break space, which the memo must not turn into a blank.
    form->memo()->setPlainText(QStringLiteral("[A]\nfOne=2\xA0kg"));
    Dialogs::setNextFileName(path);
    trigger("Save1");
    EXPECT_EQ(Dialogs::lastFileRequest().folder, path);
    EXPECT_EQ(Dialogs::lastFileRequest().filter, QStringLiteral("Ini file (*.ini *.INI)"));
    EXPECT_EQ(documents.read(QStringLiteral("x.~ini")), QByteArray("[A]\r\nfOne=1\r\n"));
    // QPlainTextEdit::toPlainText() returns a no-break space as an ordinary blank, so the byte A0
    // reaches the file only if the save takes the memo's text another way.
    EXPECT_EQ(documents.read(QStringLiteral("x.ini")), QByteArray("[A]\r\nfOne=2\xA0kg\r\n"));

    // This text matches neither saved version, so what the memo shows after the undo must have
    // been loaded from the restored file. The backup is used up by it: x.~ini is gone afterwards.
    form->memo()->setPlainText(QStringLiteral("not saved"));
    trigger("Undo1");
    EXPECT_EQ(documents.read(QStringLiteral("x.ini")), QByteArray("[A]\r\nfOne=1\r\n"));
    EXPECT_FALSE(documents.exists(QStringLiteral("x.~ini")));
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("[A]\nfOne=1"));
    EXPECT_EQ(timedMessage(), backup + QStringLiteral(" palautettu tiedostoksi ") + path);

    // Once only: without a backup nothing happens.
    form->memo()->setPlainText(QStringLiteral("typed after the undo"));
    trigger("Undo1");
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("typed after the undo"));
    EXPECT_EQ(documents.read(QStringLiteral("x.ini")), QByteArray("[A]\r\nfOne=1\r\n"));

    // A bare name in the box stands for the documents folder.
    form->fileNameBox()->setText(QStringLiteral("y.txt"));
    Dialogs::setNextFileName(documents.file(QStringLiteral("y.txt")));
    // The extension of the bare name picks the filter as well. There is no y.txt yet, so this
    // first save has nothing to back up; the memo still holds the text typed after the undo.
    trigger("Save1");
    EXPECT_EQ(Dialogs::lastFileRequest().folder, documents.file(QStringLiteral("y.txt")));
    EXPECT_EQ(Dialogs::lastFileRequest().filter, QStringLiteral("Text file (*.txt *.TXT)"));
    // A save puts the full path into the box, so the bare name is typed again before the second
    // save and once more before the undo, to test both commands with it.
    form->fileNameBox()->setText(QStringLiteral("y.txt"));
    form->memo()->setPlainText(QStringLiteral("second y"));
    Dialogs::setNextFileName(documents.file(QStringLiteral("y.txt")));
    trigger("Save1");
    form->fileNameBox()->setText(QStringLiteral("y.txt"));
    trigger("Undo1");
    // The first save of y.txt wrote this text and the second one moved it to the backup, so
    // finding it here shows that the undo also looked for the bare name in the documents folder.
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("typed after the undo"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EditorWindow, TheStatusLineTellsWhenAFileTurnsIntoUtf8)
{
    data.write(QStringLiteral("old.ini"), "[A]\r\nfN\xE4m=1\r\n");
    data.write(QStringLiteral("other.ini"), "x\r\n");
    const QString path = data.file(QStringLiteral("old.ini"));
    open();
    auto* status = form->findChild<QLabel*>(QStringLiteral("lbError"));
    ASSERT_NE(status, nullptr);
    Dialogs::setNextFileName(path);
    trigger("IniFile1");
    ASSERT_EQ(form->memoText(), QStringLiteral("[A]\nfN\u00E4m=1"));

    // Typed at the end: a character Windows-1252 has no byte for.
    QTest::keyClick(form->memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form->memo(), Qt::Key_Space);
    // A key whose text is the character, as a keyboard layout with it sends.
    QKeyEvent check(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u2713"));
    QCoreApplication::sendEvent(form->memo(), &check);
    Dialogs::setNextFileName(path);
    trigger("Save1");
    // The file now starts with the UTF-8 mark EF BB BF. The "ä", one byte E4 before, has become C3
    // A4, and the check mark is E2 9C 93.
    EXPECT_TRUE(data.read(QStringLiteral("old.ini")).startsWith("\xEF\xBB\xBF[A]\r\nfN\xC3\xA4m=1 \xE2\x9C\x93"));
    EXPECT_EQ(status->text(), QStringLiteral("Tiedosto tallennettiin UTF-8-muodossa, koska Windows-1252 ei tunne "
                                             "merkkiä \u201C\u2713\u201D"));
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(timedMessage(), QStringLiteral("Tallennettu tiedostoon ") + path);

    // Saved again it is UTF-8 already: nothing more to tell.
    Dialogs::setNextFileName(path);
    trigger("Save1");
    EXPECT_EQ(status->text(), QString());

    // "&Peruuta" brings a Windows-1252 file back: the line is cleared.
    const QString other = data.file(QStringLiteral("other.ini"));
    form->memo()->setPlainText(QStringLiteral("x \u2713"));
    // The name box still holds old.ini, but the dialog's answer decides the target. Writing over
    // other.ini makes its old one-line content the backup that the undo needs.
    Dialogs::setNextFileName(other);
    trigger("Save1");
    EXPECT_FALSE(status->text().isEmpty());
    trigger("Undo1");
    EXPECT_EQ(data.read(QStringLiteral("other.ini")), QByteArray("x\r\n"));
    EXPECT_EQ(status->text(), QString());

    // So does opening another file.
    form->memo()->setPlainText(QStringLiteral("x \u2713"));
    Dialogs::setNextFileName(other);
    // The undo has put the Windows-1252 file back, so this save converts it once more and fills
    // the line again.
    trigger("Save1");
    EXPECT_FALSE(status->text().isEmpty());
    Dialogs::setNextFileName(path);
    // old.ini has been UTF-8 since its first save. Opening it still leaves the line empty, because
    // the line reports a conversion and not the encoding of a file.
    trigger("IniFile1");
    EXPECT_EQ(status->text(), QString());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EditorWindow, MarksShowTabsAndEmptyLinesAndGoAgain)
{
    open();
    form->memo()->setPlainText(QStringLiteral("a\tb\n\nc"));
    trigger("ShowTab");
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("a->\tb\n<cr>\nc"));
    // The marks are ordinary characters of the memo and a save would write them, hence the
    // reminder.
    EXPECT_EQ(timedMessage(), QStringLiteral("Poista merkit ennen tallennusta toiminnolla ´Näytä ilman´. "));
    trigger("ShowWithout");
    // Taking away a "<cr>" mark takes its line as well: the three lines with marks become two, and
    // the empty line of the first text does not return.
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("a\tb\nc"));
    // Each command is one step of the memo's own undo.
    form->memo()->undo();
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("a->\tb\n<cr>\nc"));
    trigger("Clear1");
    EXPECT_TRUE(form->memo()->toPlainText().isEmpty());
    // QPlainTextEdit's own clear() and setPlainText() drop the undo history, so the command has to
    // remove the text as an edit for this step to work.
    form->memo()->undo();
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("a->\tb\n<cr>\nc"));
}

TEST_F(EditorWindow, CodeLinesOfAChosenIniFile)
{
    // Three of the lines yield code. FBig starts with a capital, fSpace with a blank, and fNone
    // has no "=", so they are passed over along with the section line. The value of fTwo ends at
    // the second "=", which leaves "a".
    data.write(QStringLiteral("x.ini"), "[MamForm]\r\nfEdi=0,10,20,300,400\r\nFBig=1\r\n fSpace=2\r\nfTwo=a=b\r\n"
                                        "fNone\r\nfOrbisto=1,5,6\r\n");
    open();
    form->memo()->setPlainText(QStringLiteral("kept"));
    Dialogs::setNextFileName(QString());
    trigger("MakeLines1");
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("kept"));

    Dialogs::setNextFileName(data.file(QStringLiteral("x.ini")));
    trigger("MakeLines1");
    EXPECT_EQ(Dialogs::lastFileRequest().caption, QStringLiteral("Valitse ini -tiedosto "));
    EXPECT_EQ(Dialogs::lastFileRequest().folder, data.file(QStringLiteral("settings.ini")));
    EXPECT_EQ(form->fileNameBox()->text(), data.file(QStringLiteral("x.ini")));
    EXPECT_EQ(form->memo()->toPlainText(),
              QStringLiteral("     iniSettings.WriteString(Name,'fEdi','0,10,20,300,400');\n"
                             "     iniSettings.WriteString(Name,'fTwo','a');\n"
                             "     iniSettings.WriteString(Name,'fOrbisto','1,5,6');"));
}

// Waits for a script that runs on its own.
template <typename Done> bool waitFor(Done done)
{
    // The wait sleeps without handling GUI events, so it suits the work of another process and not
    // a signal of the form. The condition is asked once more at the end, so a script that finishes
    // in the last interval still counts.
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(20);
    return done();
}

TEST_F(EditorWindow, SoundCommandRunsTheScriptOfTheNameBox)
{
    // The script writes to a relative name, so ran.txt appearing in the data folder also shows
    // which folder it was run in.
    data.write(QStringLiteral("beep.bat"), "echo ran > ran.txt\n");
    data.write(QStringLiteral("beep.wav"), "RIFF beep");
    open();

    form->fileNameBox()->setText(QStringLiteral("beep"));
    trigger("MakeWav1");
    // A name without an extension is refused even though beep.bat exists.
    EXPECT_EQ(timedMessage(), QStringLiteral("Ei bat-tiedosto "));
    EXPECT_FALSE(data.exists(QStringLiteral("ran.txt")));

    form->fileNameBox()->setText(QStringLiteral("beep.txt"));
    // The extension in the box is exchanged: beep.txt leads to beep.bat, and beep.wav is copied
    // from the data folder to the documents folder.
    trigger("MakeWav1");
    EXPECT_EQ(timedMessage(), QStringLiteral("Tallennettu tiedostoon ") + documents.file(QStringLiteral("beep.wav")));
    EXPECT_EQ(documents.read(QStringLiteral("beep.wav")), QByteArray("RIFF beep"));
    // The message can come before the script has finished. The whole content is awaited because
    // the file may exist a moment before its text is in it.
    EXPECT_TRUE(waitFor([&] { return data.read(QStringLiteral("ran.txt")) == "ran\n"; }));
    EXPECT_TRUE(messages.texts().isEmpty());

    // Without its data folder the command reports a folder error.
    FolderSet gone;
    gone.dataFolder = data.file(QStringLiteral("missing/"));
    gone.documentsFolder = documents.path();
    SetFolders(gone);
    trigger("MakeWav1");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Hakemistovirhe")});
}

TEST_F(EditorWindow, SearchFindsEachMatchThenStartsOver)
{
    open();
    form->memo()->setPlainText(QStringLiteral("Älpha beta\nÄLPHA älpha"));
    trigger("Search1");
    TFindDialog* find = form->findDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Etsi"));
    // The search window opens a fifth of the form's width in from its left edge, level with the
    // top of the memo in screen coordinates.
    EXPECT_EQ(find->pos(), QPoint(form->x() + form->width() / 5, form->memo()->mapToGlobal(QPoint(0, 0)).y()));

    auto* next = find->findChild<QPushButton*>(QStringLiteral("btNext"));
    find->setFindText(QStringLiteral("älpha"));
    // textCursor() returns a copy, so the selection is fetched anew after each click. The first
    // line and its line end take 11 characters, which puts the matches at 0, 11 and 17; they also
    // show that case is ignored for "Ä".
    const auto selection = [&] {
        const QTextCursor c = form->memo()->textCursor();
        return std::make_pair(c.selectionStart(), c.selectionEnd());
    };
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(selection(), std::make_pair(0, 5));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(selection(), std::make_pair(11, 16));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(selection(), std::make_pair(17, 22));
    EXPECT_TRUE(messages.texts().isEmpty());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("älpha ei löydy")});
    EXPECT_EQ(messages.requests().first().kind, MsgKind::Information);
    // The failed search moves the cursor back to the start, which is what lets the next click find
    // the first match again.
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    // From the start again.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(selection(), std::make_pair(0, 5));
}

TEST_F(EditorWindow, EscapeClosesTheSearchWindowAndLeavesTheText)
{
    open();
    form->memo()->setPlainText(QStringLiteral("alpha"));
    trigger("Search1");
    TFindDialog* find = form->findDialog();
    ASSERT_NE(find, nullptr);
    find->setFindText(QStringLiteral("alp"));
    testsupport::PressEscape(find);
    // Escape hides the window without destroying it, and the pointer is still used here. The form
    // behind it must not take the same key as its own close.
    EXPECT_FALSE(find->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->memo()->toPlainText(), QStringLiteral("alpha"));
}

TEST_F(EditorWindow, PrintingNeedsTextAndPrintsPlainLines)
{
    open();
    // Blanks, a tab and line ends alone count as nothing to print, and the error comes without a
    // print dialog's answer having been set.
    form->memo()->setPlainText(QStringLiteral("  \n\t\n"));
    trigger("Print1");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Ei tulostettavaa tekstiä")});
    EXPECT_EQ(messages.requests().first().kind, MsgKind::Error);

    const QString pdf = documents.file(QStringLiteral("out.pdf"));
    form->memo()->setPlainText(QStringLiteral("first line\n\nlast"));
    // The box's text becomes the heading of the printed page, here as a full path.
    form->fileNameBox()->setText(QStringLiteral("/tmp/x.ini"));
    Dialogs::setNextPrint(false);
    trigger("Print1");
    EXPECT_FALSE(QFileInfo::exists(pdf));

    Dialogs::setNextPrint(true, pdf);
    trigger("Print1");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The text starts where the page's printable area does; what matters is
    // the lines and their indents relative to one another.
    const QStringList lines = testsupport::PdfLines(pdf);
    // The five lines are the heading, one line below it and the memo's three, of which the middle
    // one is empty. The count is asserted first because the checks below index into the list.
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("/tmp/x.ini"));
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("first line"));
    EXPECT_EQ(lines[3].trimmed(), QString());
    EXPECT_EQ(lines[4].trimmed(), QStringLiteral("last"));
    // The first characters of the heading and of the text stand in the same column, so both begin
    // at one left margin.
    EXPECT_EQ(lines[0].indexOf(QLatin1Char('/')), lines[2].indexOf(QLatin1Char('f')));
    // The one message is the refusal from the start of the test; neither the cancelled print nor
    // the finished one added another.
    EXPECT_EQ(messages.texts().size(), 1);
}

} // namespace
