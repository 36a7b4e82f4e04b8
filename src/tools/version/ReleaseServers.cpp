/*
 * Builds the list of download servers and reads and writes the stored choice among them. The
 * built-in servers come first, then usable entries of the settings file replace their names and
 * folders one by one. Both kinds of folder pass through the same normalizing, so a folder in the
 * list is either empty or ready to have a file name appended. The choice is stored by name, and an
 * index is worked out from it against the current list.
 */
#include "tools/version/ReleaseServers.h"

#include "core/IniFile.h"
#include "tools/version/ReleaseConfig.h"
#include "tools/version/ReleaseNames.h"

#include <QUrl>

namespace {
const QString kSection = QStringLiteral("VerForm");

// A server given only by its folder is called by its host.
void nameUnnamed(QList<ReleaseServer>& servers)
{
    // Names already set stay. A server with neither name nor folder stays unnamed.
    for (ReleaseServer& server : servers)
        if (server.name.isEmpty() && !server.folder.isEmpty())
            server.name = QUrl(server.folder).host();
}
} // namespace

// Plain joining works here only because a normalized folder ends with "/".
QString ReleaseServer::archiveAddress() const { return downloadFolder() + ReleaseNames::archive(); }
QString ReleaseServer::versionFileAddress() const { return folder + ReleaseNames::versionFile(); }

QList<ReleaseServer> BuiltInReleaseServers()
{
    QList<ReleaseServer> servers{
        {QStringLiteral(TIKSU_UPDATE_SERVER1_NAME),
         NormalizedServerFolder(QStringLiteral(TIKSU_UPDATE_SERVER1_FOLDER))},
        {QStringLiteral(TIKSU_UPDATE_SERVER2_NAME),
         NormalizedServerFolder(QStringLiteral(TIKSU_UPDATE_SERVER2_FOLDER))},
        {QStringLiteral(TIKSU_UPDATE_SERVER3_NAME),
         NormalizedServerFolder(QStringLiteral(TIKSU_UPDATE_SERVER3_FOLDER))},
    };
    nameUnnamed(servers);
    return servers;
}

QString NormalizedServerFolder(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return {};
    // The addresses are made by appending to this text, so the "/" is added when absent: a folder
    // ending in "updates" becomes "updates/".
    return trimmed.endsWith(QLatin1Char('/')) ? trimmed : trimmed + QLatin1Char('/');
}

QList<ReleaseServer> ReleaseServers(const QString& settingsIni)
{
    QList<ReleaseServer> servers = BuiltInReleaseServers();
    const IniFile ini(settingsIni);
    for (int i = 0; i < servers.size(); ++i) {
        // Keys count from 1 while the list counts from 0: index 0 reads "Name1" and "Folder1".
        const QString n = QString::number(i + 1);
        const QString name = ini.readString(kSection, QStringLiteral("Name") + n, QString()).trimmed();
        if (!name.isEmpty())
            servers[i].name = name;
        const QString folder =
            NormalizedServerFolder(ini.readString(kSection, QStringLiteral("Folder") + n, QString()));
        if (!folder.isEmpty())
            servers[i].folder = folder;
    }
    // Needed a second time: a server the build left unset may just have got its folder from the
    // settings, without a name.
    nameUnnamed(servers);
    return servers;
}

int ServerChoiceIndex(const QList<ReleaseServer>& servers, const QString& storedName)
{
    // The second server, index 1, is the default. An empty list gives 0, which is no valid index,
    // so the caller must have servers before using the result. When no server has a folder, the
    // choice made by name stands.
    int chosen = servers.size() >= 2 ? 1 : 0;
    if (!storedName.isEmpty() && servers.size() >= 1 && storedName == servers[0].name)
        chosen = 0;
    else if (!storedName.isEmpty() && servers.size() >= 3 && storedName == servers[2].name)
        chosen = 2;
    // A server without a folder cannot be asked; another that has one is.
    if (chosen < servers.size() && servers[chosen].folder.isEmpty())
        for (int i = 0; i < servers.size(); ++i)
            if (!servers[i].folder.isEmpty())
                return i;
    return chosen;
}

bool AnyServerSet(const QList<ReleaseServer>& servers)
{
    for (const ReleaseServer& server : servers)
        if (!server.folder.isEmpty())
            return true;
    return false;
}

QString StoredServerChoice(const QString& settingsIni)
{
    // The default is an empty string, which ServerChoiceIndex treats as no stored choice.
    return IniFile(settingsIni).readString(kSection, QStringLiteral("Server"), QString());
}

bool StoreServerChoice(const QString& settingsIni, const QString& name)
{
    return IniFile(settingsIni).writeString(kSection, QStringLiteral("Server"), name);
}
