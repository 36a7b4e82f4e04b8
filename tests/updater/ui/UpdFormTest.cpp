#include "updater/ui/UpdForm.h"

#include "FolderFixtures.h"
#include "MinisignTool.h"
#include "TestZip.h"
#include "core/MessagePort.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

constexpr int kWaitMs = 30000;

QPushButton* latausButton(const TUpdForm& form) { return form.findChild<QPushButton*>(QStringLiteral("btLataus")); }

} // namespace

TEST(UpdForm, SmallFixedDialogueOnTopWithItsButtonMenuAndStatusBar)
{
    TempDir dir;
    TUpdForm form(UpdateSetup{dir.path(), std::nullopt});
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tiksora"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    ASSERT_NE(latausButton(form), nullptr);
    EXPECT_EQ(latausButton(form)->text(), QStringLiteral("&Lataus"));
    EXPECT_TRUE(latausButton(form)->isEnabled());
    const QList<QAction*> menu = form.menuBar()->actions();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("&Sulje"));
    EXPECT_EQ(form.statusText(), QString());
    menu[0]->trigger();
    EXPECT_FALSE(form.isVisible());
}

// What "&Lataus" does with the archive it finds: three files paused over and
// the new program started, a program that cannot start, an entry refused,
// and no archive at all.
TEST(UpdForm, LatausUnpacksStartsTheNewProgramAndCloses)
{
    enum class Release { ThreeFiles, ProgramWillNotStart, OneEntryRefused, Missing };
    const struct {
        const char* what;
        Release release;
        int pauseMs;
        QStringList statuses;
        QStringList messages;
        bool closes;
        const char* started; // who said it ran; empty: nobody
    } rows[] = {
        {"three files at the updater's own pause",
         Release::ThreeFiles,
         1500,
         QStringList(3, QStringLiteral("Tiksuno3.zip purettu zip-tiedostosta")),
         {},
         true,
         "new"},
        {"new program cannot start",
         Release::ProgramWillNotStart,
         0,
         QStringList(2, QStringLiteral("Tiksuno3.zip purettu zip-tiedostosta")),
         {QStringLiteral("Uusi versio ei toimi")},
         true,
         ""},
        {"an entry outside the folder",
         Release::OneEntryRefused,
         0,
         {QStringLiteral("Ei purettu: ../escape.txt (polussa on \"..\")"),
          QStringLiteral("Tiksuno3.zip purettu zip-tiedostosta")},
         {QStringLiteral("Ei purettu: ../escape.txt (polussa on \"..\")")},
         true,
         "new"},
        {"archive missing", Release::Missing, 0, {}, {}, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        MinisignKeyPair key(dir.file(QStringLiteral("keys/")));
        ASSERT_TRUE(key.ok()) << "the minisign program is needed (scripts/setup installs it)";
        const QString folder = dir.file(QStringLiteral("install/"));
        const QString marker = dir.file(QStringLiteral("started.txt"));
        dir.write(QStringLiteral("install/portable.ini"), " \r\n");
        dir.write(QStringLiteral("install/Lueminut.txt"), "old read-me");
        ASSERT_TRUE(WriteProgram(folder + QStringLiteral("Tiksuno3"), ProgramSaying("old", marker)));

        TestZip zip;
        switch (row.release) {
        case Release::ThreeFiles:
            zip.file(QStringLiteral("Tiksuno3"), ProgramSaying("new", marker), 0755)
                .file(QStringLiteral("Lueminut.txt"), "new read-me")
                .file(QStringLiteral("Mittano"), "#!/bin/sh\n", 0755);
            break;
        case Release::ProgramWillNotStart:
            zip.file(QStringLiteral("Tiksuno3"), ProgramSaying("new", marker), 0644)
                .file(QStringLiteral("Lueminut.txt"), "new read-me");
            break;
        case Release::OneEntryRefused:
            zip.file(QStringLiteral("../escape.txt"), "out")
                .file(QStringLiteral("Tiksuno3"), ProgramSaying("new", marker), 0755);
            break;
        case Release::Missing:
            break;
        }
        if (row.release != Release::Missing) {
            ASSERT_TRUE(zip.write(folder + QStringLiteral("Tiksuno3.zip")));
            ASSERT_TRUE(key.sign(folder + QStringLiteral("Tiksuno3.zip"), false));
        }
        const auto before = FolderTree(dir.path());

        RecordingMessagePort messages;
        TUpdForm form(UpdateSetup{folder, key.publicKey(), row.pauseMs});
        form.show();
        QStringList statuses;
        QObject::connect(&form, &TUpdForm::statusChanged, [&statuses](const QString& s) { statuses << s; });
        QSignalSpy done(&form, &TUpdForm::done);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(latausButton(form), Qt::LeftButton);
        EXPECT_FALSE(latausButton(form)->isEnabled());
        if (row.closes) {
            // Closing is held back while files are being replaced.
            EXPECT_TRUE(form.running());
            form.close();
            EXPECT_TRUE(form.isVisible());
        }
        ASSERT_TRUE(!done.isEmpty() || done.wait(kWaitMs));
        EXPECT_GE(clock.elapsed(), 3 * row.pauseMs);

        if (row.closes) {
            EXPECT_EQ(statuses, row.statuses);
        }
        EXPECT_EQ(messages.texts(), row.messages);
        EXPECT_EQ(form.isVisible(), !row.closes);
        EXPECT_FALSE(latausButton(form)->isEnabled());
        if (*row.started) {
            EXPECT_EQ(WaitForLine(marker), QByteArray(row.started) + " " + QFile::encodeName(folder.chopped(1)) + "\n");
        } else {
            QTest::qWait(300);
            EXPECT_FALSE(dir.exists(QStringLiteral("started.txt")));
        }
        if (row.release == Release::Missing) {
            EXPECT_EQ(form.statusText(), QStringLiteral("Tiedostoa Tiksuno3.zip ei ole"));
            EXPECT_EQ(FolderTree(dir.path()), before);
        }
        if (row.release == Release::ThreeFiles) {
            EXPECT_EQ(dir.read(QStringLiteral("install/Lueminut.txt")), QByteArray("new read-me"));
        }
        EXPECT_FALSE(dir.exists(QStringLiteral("escape.txt")));
    }
}
