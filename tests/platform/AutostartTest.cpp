/*
 * Checks where an autostart entry lives, how it is written, judged active and removed, and how its
 * Exec value is quoted. The tests that write entries use real files: ConfigHome points
 * XDG_CONFIG_HOME at a TempDir, so the user's own entries stay untouched. The TempDir is made
 * first, so the variable is put back before the folder goes away. SetAutostart() reports by text,
 * and an empty string means success.
 */
#include "platform/Autostart.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using testsupport::TempDir;

namespace {

// Points XDG_CONFIG_HOME somewhere for one test and puts it back.
class ConfigHome {
public:
    // Whether the variable existed is asked before it is overwritten; qgetenv() alone gives an
    // empty value for both an unset and an empty variable.
    explicit ConfigHome(const QByteArray& value) : m_had(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        m_old = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", value);
    }
    // A variable that was not set is removed again, since leaving it empty would change the
    // environment for later tests.
    ~ConfigHome()
    {
        if (m_had)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST(Autostart, FolderFollowsXdgConfigHome)
{
    TempDir config;
    {
        ConfigHome home(config.path().toUtf8());
        // The parts are joined without a separator, so the test counts on path() ending in a
        // slash.
        EXPECT_EQ(AutostartEntryPath(QStringLiteral("tiksuno3")),
                  config.path() + QStringLiteral("autostart/tiksuno3.desktop"));
    }
    // Unset or relative: the default under the home folder.
    for (const QByteArray& value : {QByteArray(), QByteArray("suhteellinen/kansio")}) {
        // The null QByteArray makes the variable empty and does not remove it; an empty value has
        // to lead to the default as well.
        ConfigHome home(value);
        EXPECT_EQ(AutostartFolder(), QDir::homePath() + QStringLiteral("/.config/autostart/")) << value.constData();
    }
}

TEST(Autostart, EntryIsWrittenShownAndRemoved)
{
    TempDir config;
    ConfigHome home(config.path().toUtf8());
    const QString name = QStringLiteral("tiksuno3");
    EXPECT_FALSE(AutostartEnabled(name));
    // Nothing to remove is no error.
    EXPECT_EQ(SetAutostart(name, false, QStringLiteral("/usr/bin/Tiksuno3")), QString());

    // The new folder has no autostart directory yet, so this call has to create it.
    ASSERT_EQ(SetAutostart(name, true, QStringLiteral("/opt/tiksu/Tiksuno3")), QString());
    EXPECT_TRUE(AutostartEnabled(name));
    const QByteArray entry = config.read(QStringLiteral("autostart/tiksuno3.desktop"));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    // The line breaks on both sides make this match a whole line, so nothing may follow the path.
    EXPECT_TRUE(entry.contains("\nExec=/opt/tiksu/Tiksuno3\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    // Only the entry itself is left, no temporary file beside it.
    EXPECT_EQ(QDir(config.path() + QStringLiteral("autostart")).entryList(QDir::Files),
              QStringList{QStringLiteral("tiksuno3.desktop")});

    // Removal goes by the name alone, so the program may be empty.
    ASSERT_EQ(SetAutostart(name, false, {}), QString());
    EXPECT_FALSE(AutostartEnabled(name));
    EXPECT_FALSE(config.exists(QStringLiteral("autostart/tiksuno3.desktop")));
}

TEST(Autostart, HiddenEntryCountsAsOff)
{
    TempDir config;
    ConfigHome home(config.path().toUtf8());
    QDir().mkpath(config.path() + QStringLiteral("autostart"));
    const QString name = QStringLiteral("tiksuno3");
    // Spaces around the equals sign must not keep the key from being recognised.
    config.write(QStringLiteral("autostart/tiksuno3.desktop"),
                 "[Desktop Entry]\nType=Application\nExec=x\nHidden = true\n");
    EXPECT_FALSE(AutostartEnabled(name));
    // The action group says the opposite of the main group, so a reader that ignored groups would
    // give the wrong answer.
    config.write(QStringLiteral("autostart/tiksuno3.desktop"),
                 "[Desktop Entry]\nType=Application\nExec=x\nHidden=false\n[Desktop Action a]\nHidden=true\n");
    EXPECT_TRUE(AutostartEnabled(name));
    // Only the main group's own Hidden key counts.
    EXPECT_TRUE(AutostartEntryActive("[Other]\nHidden=true\n[Desktop Entry]\nExec=x\n"));
    // With CRLF line ends the carriage return must not stick to the group name or the value, or
    // "true" would not match.
    EXPECT_FALSE(AutostartEntryActive("[Desktop Entry]\r\nHidden=true\r\n"));
    // The key is compared whole; a name that merely begins with Hidden does not count.
    EXPECT_TRUE(AutostartEntryActive("[Desktop Entry]\nHiddenX=true\n"));
}

TEST(Autostart, UnwritableFolderIsReportedInFinnish)
{
    TempDir config;
    // A file where the autostart folder should be.
    config.write(QStringLiteral("autostart"), "");
    ConfigHome home(config.path().toUtf8());
    // A plain file in the way makes creating the folder fail whatever rights the user running the
    // test has.
    const QString error = SetAutostart(QStringLiteral("tiksuno3"), true, QStringLiteral("/usr/bin/Tiksuno3"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Kansiota ei voitu luoda"))) << qPrintable(error);
    EXPECT_FALSE(AutostartEnabled(QStringLiteral("tiksuno3")));
}

// Two layers of escaping add up. Quoting puts a backslash before a quote, dollar or backslash, and
// the entry format then doubles each backslash. So a quote ends up with two backslashes before it,
// and one backslash becomes four. A percent sign is doubled because it starts a field code, and
// alone it needs no quotes.
TEST(Autostart, ExecValueQuotesAndEscapes)
{
    const struct {
        const char* program;
        // Written as C++ literals, so each backslash in the file appears here twice.
        const char* exec;
    } cases[] = {
        {"/usr/bin/Tiksuno3", "/usr/bin/Tiksuno3"},
        {"/home/matti/Omat ohjelmat/Tiksuno3", "\"/home/matti/Omat ohjelmat/Tiksuno3\""},
        {"/opt/100%/Tiksuno3", "/opt/100%%/Tiksuno3"},
        {"/opt/a\"b$c/Tiksuno3", "\"/opt/a\\\\\"b\\\\$c/Tiksuno3\""},
        {"/opt/a\\b/Tiksuno3", "\"/opt/a\\\\\\\\b/Tiksuno3\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostartExecValue(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec)) << c.program;
}

// The desktop's own validator accepts what is written, awkward paths included.
TEST(Autostart, WrittenEntryPassesTheDesktopValidator)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is installed by scripts/setup";
    TempDir config;
    ConfigHome home(config.path().toUtf8());
    // The last path puts a quote, a dollar, a backslash and a percent sign together. Each round
    // writes the same entry name, so enabling also has to replace an existing entry.
    for (const char* program :
         {"/usr/bin/Tiksuno3", "/home/matti/Omat ohjelmat/Tiksuno3", "/opt/a\"b$c\\d%/Tiksuno3"}) {
        ASSERT_EQ(SetAutostart(QStringLiteral("tiksuno3"), true, QString::fromUtf8(program)), QString());
        QProcess run;
        run.start(validator, {AutostartEntryPath(QStringLiteral("tiksuno3"))});
        ASSERT_TRUE(run.waitForFinished(30000));
        const QByteArray output = run.readAllStandardOutput() + run.readAllStandardError();
        EXPECT_EQ(run.exitCode(), 0) << program << ": " << output.constData();
        // Warnings are let through; only output with the word "error" fails.
        EXPECT_FALSE(output.contains("error")) << program << ": " << output.constData();
    }
}

} // namespace
