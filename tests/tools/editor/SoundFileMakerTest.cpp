/*
 * Checks how a script is picked from the name in the box, started in the data folder, and how the
 * sound file of the same base name is then copied to the documents folder. The SoundFolders tests
 * pass their own starter, which records the call and runs nothing, so the choice of script and the
 * notes can be checked exactly. The last test leaves the starter out and lets the real shell run a
 * script. The script runs on its own, so a sound it makes may only be copied by a later call.
 */
#include "tools/editor/SoundFileMaker.h"

#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using testsupport::TempDir;

namespace {

struct StartCall {
    QString program;
    QStringList arguments;
    QString folder;
};

// Both folders are made anew for each test, but the rows of a table inside one test share them,
// including any sound already copied.
class SoundFolders : public ::testing::Test {
protected:
    // Only beep and own have a sound file to copy. The script own.sh lies in the documents folder
    // while own.wav lies in the data folder, which shows that the sound is looked for there
    // wherever the script was.
    void SetUp() override
    {
        m_data.write(QStringLiteral("beep.bat"), "echo\n");
        m_data.write(QStringLiteral("beep.wav"), "RIFF beep");
        m_data.write(QStringLiteral("tune.sh"), "echo\n");
        m_data.write(QStringLiteral("BIG.BAT"), "echo\n");
        m_data.write(QStringLiteral("my.bat.txt"), "echo\n");
        m_data.write(QStringLiteral("a b;$(x).sh"), "echo\n");
        m_documents.write(QStringLiteral("own.sh"), "echo\n");
        m_data.write(QStringLiteral("own.wav"), "RIFF own");
    }

    // The starter answers startWorks, so a script that fails to start can be played without a
    // broken one on disk.
    SoundFileResult run(const QString& name, bool startWorks = true)
    {
        return MakeSoundFile(name, m_data.path(), m_documents.path(),
                             [&](const QString& program, const QStringList& arguments, const QString& folder) {
                                 m_calls.push_back({program, arguments, folder});
                                 return startWorks;
                             });
    }

    TempDir m_data;
    TempDir m_documents;
    QList<StartCall> m_calls;
};

TEST_F(SoundFolders, RunsTheScriptAndCopiesItsSoundOnce)
{
    const auto timed = [](const QString& text) { return EditorNote{EditorNote::Kind::Timed, text}; };
    const EditorNote notScript = timed(QStringLiteral("Ei bat-tiedosto "));
    const EditorNote copied =
        timed(QStringLiteral("Tallennettu tiedostoon ") + m_documents.file(QStringLiteral("beep.wav")));
    // The order of the rows matters: "beep.txt" runs beep.bat and copies beep.wav, so the later
    // "beep.bat" row finds the copy in place and expects no note. An extension that is no script's
    // is replaced by one that is, .bat or .sh, if such a file exists.
    struct Case {
        const char* name;
        QString nameText;
        QString script; // empty: nothing started
        QList<EditorNote> notes;
    } cases[] = {
        {"no point", QStringLiteral("beep"), {}, {notScript}},
        {"empty box", QString(), {}, {notScript}},
        {"another extension runs the bat script",
         QStringLiteral("beep.txt"),
         m_data.file(QStringLiteral("beep.bat")),
         {copied}},
        // The copy is there now and is never overwritten.
        {"second run", QStringLiteral("beep.bat"), m_data.file(QStringLiteral("beep.bat")), {}},
        {"shell script beside", QStringLiteral("tune.txt"), m_data.file(QStringLiteral("tune.sh")), {}},
        {"upper-case extension", QStringLiteral("BIG.BAT"), m_data.file(QStringLiteral("BIG.BAT")), {}},
        {"no script of that name", QStringLiteral("puuttuu.txt"), {}, {notScript}},
        {"a .bat inside the name", QStringLiteral("my.bat.txt"), {}, {notScript}},
        {"name the shell never reads", QStringLiteral("a b;$(x).sh"), m_data.file(QStringLiteral("a b;$(x).sh")), {}},
        {"full path in the documents folder",
         m_documents.file(QStringLiteral("own.sh")),
         m_documents.file(QStringLiteral("own.sh")),
         {timed(QStringLiteral("Tallennettu tiedostoon ") + m_documents.file(QStringLiteral("own.wav")))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and would otherwise still hold the calls of earlier
        // rows.
        m_calls.clear();
        const SoundFileResult r = run(c.nameText);
        EXPECT_EQ(r.notes, c.notes);
        EXPECT_EQ(r.started, !c.script.isEmpty());
        if (c.script.isEmpty()) {
            EXPECT_TRUE(m_calls.isEmpty());
            continue;
        }
        // Stops the test here if the count is wrong, because the lines below read the first call.
        ASSERT_EQ(m_calls.size(), 1);
        EXPECT_EQ(m_calls[0].program, QStringLiteral("/bin/sh"));
        // The path goes over as one whole argument and not as part of a command line, so the
        // spaces and the $(x) in a name stay plain letters.
        EXPECT_EQ(m_calls[0].arguments, QStringList{c.script});
        EXPECT_EQ(m_calls[0].folder, m_data.path());
    }
    // Later rows ran the same script again, and the copy still holds the bytes from the first
    // time.
    EXPECT_EQ(m_documents.read(QStringLiteral("beep.wav")), QByteArray("RIFF beep"));
}

TEST_F(SoundFolders, FailuresAreReported)
{
    // A script that cannot be started: reported, and the sound file is still looked for.
    const SoundFileResult r = run(QStringLiteral("beep.txt"), false);
    EXPECT_FALSE(r.started);
    // The failed start comes first, then the note about the copy: beep.wav was already in the data
    // folder and is copied all the same.
    ASSERT_EQ(r.notes.size(), 2);
    EXPECT_EQ(r.notes[0], (EditorNote{EditorNote::Kind::Error, QStringLiteral("Ohjelmavirhe ")}));
    EXPECT_EQ(r.notes[1].kind, EditorNote::Kind::Timed);

    // A data folder that is not there.
    const SoundFileResult noFolder = MakeSoundFile(QStringLiteral("beep.bat"), m_data.file(QStringLiteral("ei/")),
                                                   m_documents.path(), [](auto&&...) { return true; });
    // The starter passed here says yes to everything, so the refusal comes from the folder and not
    // from the start.
    EXPECT_FALSE(noFolder.started);
    EXPECT_EQ(noFolder.notes, (QList<EditorNote>{{EditorNote::Kind::Error, QStringLiteral("Hakemistovirhe")}}));

    // A documents folder that cannot be made: the copy fails.
    m_data.write(QStringLiteral("blocker"), "a file, not a folder");
    // The name "blocker" is taken by a plain file, so no folder can be made there, whatever rights
    // the test runs with. The error is added to this list, and the returned path stays empty.
    QList<EditorNote> notes;
    EXPECT_TRUE(
        CopyToDocuments(QStringLiteral("beep.wav"), m_data.path(), m_data.file(QStringLiteral("blocker/")), notes)
            .isEmpty());
    EXPECT_EQ(notes, (QList<EditorNote>{{EditorNote::Kind::Error, QStringLiteral("Tiedoston kopiointivirhe")}}));
}

// Waits for a script that runs on its own; false when it never got there.
template <typename Done> bool waitFor(Done done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(20);
    // Asked once more after the loop, so something that came true during the last sleep still
    // counts.
    return done();
}

// The real shell runs a real script whose name no shell may read.
TEST(SoundFileMakerShell, RunsAScriptInTheDataFolder)
{
    TempDir data;
    TempDir documents;
    // The quote, the spaces and the $(...) would each do harm if a shell read the name as code: it
    // would run touch and leave a file called HACK behind.
    const QString name = QStringLiteral("ää ni'$(touch HACK);.sh");
    const QString wav = QStringLiteral("ää ni'$(touch HACK);.wav");
    // It waits for the test's word, so the copy at once is sure to find nothing.
    data.write(name, "i=0\n"
                     "while [ ! -e go ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                     "out=\"$(basename \"$0\" .sh).wav\"\n"
                     "printf 'RIFF' > part.tmp && mv part.tmp \"$out\"\n"
                     "pwd > cwd.tmp && mv cwd.tmp cwd.txt\n");

    // The call returns while the script is still waiting for the file "go", hence started is true
    // but nothing is copied. The script gives up waiting after 400 rounds of 0.05 seconds, about
    // 20 seconds, so a test that stops early leaves no endless process.
    const SoundFileResult first = MakeSoundFile(name, data.path(), documents.path());
    EXPECT_TRUE(first.started);
    EXPECT_EQ(first.scriptPath, data.file(name));
    EXPECT_TRUE(first.copiedTo.isEmpty());
    EXPECT_TRUE(first.notes.isEmpty());
    data.write(QStringLiteral("go"), {});
    // The script writes cwd.txt last and moves it into place when complete, so once it exists the
    // sound file is finished too.
    ASSERT_TRUE(waitFor([&] { return data.exists(QStringLiteral("cwd.txt")); }));
    EXPECT_TRUE(data.exists(wav));
    // The path is resolved first because the temporary folder may be reached through a symbolic
    // link; the line end is the one pwd prints.
    EXPECT_EQ(QDir(data.path()).canonicalPath() + QLatin1Char('\n'),
              QString::fromLocal8Bit(data.read(QStringLiteral("cwd.txt"))));
    // A command run from the name would leave its file in the folder it ran in, so both the data
    // folder and the test's own working folder are looked at.
    EXPECT_FALSE(data.exists(QStringLiteral("HACK")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("HACK")));

    // The next run finds the finished sound and copies it.
    QFile::remove(data.file(QStringLiteral("cwd.txt")));
    // The file "go" is still there, so this script does not wait. Removing cwd.txt beforehand lets
    // the wait at the end tell this run from the first.
    const SoundFileResult second = MakeSoundFile(name, data.path(), documents.path());
    EXPECT_EQ(second.copiedTo, documents.file(wav));
    EXPECT_EQ(second.notes, (QList<EditorNote>{{EditorNote::Kind::Timed,
                                                QStringLiteral("Tallennettu tiedostoon ") + documents.file(wav)}}));
    EXPECT_EQ(documents.read(wav), QByteArray("RIFF"));
    // The second script ran too; it has ended before the folder goes.
    EXPECT_TRUE(waitFor([&] { return data.exists(QStringLiteral("cwd.txt")); }));
}

} // namespace
