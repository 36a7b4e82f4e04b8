// tiksu backup: copies new and changed files from a folder to a backup folder.
#include "cli/CliCommand.h"

#include "tools/backupcopier/CopierTexts.h"
#include "tools/backupcopier/CopyNewerFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Ctrl+C ends the walk after its current file, so no half-made copy stays behind.
std::atomic<bool> g_cancel{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void stopCopying(int) { g_cancel.store(true); }

class BackupCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("backup"); }
    QString summary() const override
    {
        return QStringLiteral("Kopioi kansiosta uudet ja muuttuneet tiedostot varmuuskopiokansioon");
    }
    QList<CliArgument> arguments() const override
    {
        return {{QStringLiteral("LÄHDE"), QStringLiteral("kansio, josta kopioidaan")},
                {QStringLiteral("KOHDE"), QStringLiteral("kansio, johon kopioidaan (puuttuvat kansiot luodaan)")}};
    }
    QList<QCommandLineOption> options() const override
    {
        return {CliOption("mask", QStringLiteral("M"), QStringLiteral("tiedostomaski, oletus *.*")),
                CliOption("exclude", QStringLiteral("E"),
                          QStringLiteral("nimissä ohitettavat merkkijonot putkella | erotettuina, oletus .~|.bak")),
                CliFlag("no-subfolders", QStringLiteral("alikansioita ei kopioida"))};
    }

    int run(const QCommandLineParser& args) override
    {
        const QStringList words = args.positionalArguments();
        if (words.size() != 2)
            return cliBadInput(QStringLiteral("Käyttö: tiksu backup LÄHDE KOHDE [--mask M] [--exclude E] "
                                              "[--no-subfolders]"));
        // Paths typed on the command line are relative to the working folder.
        const auto absolute = [](const QString& path) {
            return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        };
        CopyJob job;
        job.source = absolute(words[0]);
        job.destination = absolute(words[1]);
        job.mask = CliValue(args, "mask", job.mask);
        job.exclusions = CliValue(args, "exclude", job.exclusions);
        job.subfolders = !args.isSet(QStringLiteral("no-subfolders"));
        const QString refusal = CheckCopyInputs(job.source, job.destination);
        if (!refusal.isEmpty())
            return cliBadInput(refusal);
        job.source = WithTrailingSlash(job.source);

        QElapsedTimer timer;
        timer.start();
        g_cancel = false;
        std::signal(SIGINT, stopCopying);
        std::signal(SIGTERM, stopCopying);
        CopyWalk walk(job, &g_cancel);
        // The lines of a batch go out together: one write each time the walk
        // has put copies on the disk, not one per line.
        QByteArray pending;
        walk.onLine = [&pending](const CopyLine& line) { pending += CopyLineText(line).toUtf8() + '\n'; };
        const auto flush = [&pending] {
            if (pending.isEmpty())
                return;
            std::fwrite(pending.constData(), 1, size_t(pending.size()), stdout);
            std::fflush(stdout);
            pending.clear();
        };
        while (walk.step())
            flush();
        flush();
        const CopyTotals totals = walk.totals();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        cliOut(ShowCopySummary(totals, timer.elapsed()).counter);
        if (totals.cancelled) {
            cliErr(QStringLiteral("Kopiointi keskeytettiin"));
            return kCliFailed;
        }
        return totals.failed == 0 ? kCliOk : kCliFailed;
    }
};

} // namespace

std::unique_ptr<CliCommand> MakeBackupCommand() { return std::make_unique<BackupCommand>(); }
