#include "cli/CliCommand.h"
#include "cli/RemindList.h"

#include "core/AppFolders.h"
#include "core/MamSettings.h"
#include "core/TextFile.h"
#include "reminders/ReminderList.h"

#include <QDate>

int RunRemindList(const QStringList& args)
{
    const CliArgs a(args);
    const QString unknown = a.unknownOption(
        {QStringLiteral("--file"), QStringLiteral("--today"), QStringLiteral("--width"), QStringLiteral("--limit")},
        {});
    if (!unknown.isEmpty()) {
        cliErr(QStringLiteral("Tuntematon valinta: ") + unknown);
        return kCliBadInput;
    }
    const FolderSet folders = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot());
    const MamSettings settings = ReadMamSettings(folders.dataFolder + QStringLiteral("settings.ini"), ScreenMetrics{});
    const QString file = a.value(QStringLiteral("--file"), folders.dataFolder + QStringLiteral("Tiksuno3.txt"));

    QDate today = QDate::currentDate();
    if (a.has(QStringLiteral("--today"))) {
        today = QDate::fromString(a.value(QStringLiteral("--today")), QStringLiteral("yyyy-MM-dd"));
        if (!today.isValid()) {
            cliErr(QStringLiteral("Anna päivämäärä muodossa VVVV-KK-PP"));
            return kCliBadInput;
        }
    }
    auto number = [&](const QString& option, int fallback, int& out) {
        if (!a.has(option)) {
            out = fallback;
            return true;
        }
        bool ok = false;
        out = a.value(option).toInt(&ok);
        return ok && out >= 0;
    };
    int width = 0, limit = 0;
    if (!number(QStringLiteral("--width"), settings.listLineWidth, width) || width == 0 ||
        !number(QStringLiteral("--limit"), settings.listLineLimit, limit)) {
        cliErr(QStringLiteral("Anna leveys ja rivimäärä kokonaislukuina"));
        return kCliBadInput;
    }
    const TextFileContent content = ReadTextFile(file);
    if (!content.ok) {
        cliErr(QStringLiteral("Tiedostoa ei löydy ") + file);
        return kCliBadInput;
    }
    for (const QString& line : FillReminderList(content.lines, today, width, limit))
        cliOut(line);
    return kCliOk;
}
