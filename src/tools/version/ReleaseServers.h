#pragma once

#include <QList>
#include <QString>

// One of the three download servers. The folder ends with "/" and holds the
// version file and the release-notes page; the archive lies in its "ftp/".
struct ReleaseServer {
    QString name;
    QString folder;

    QString pageAddress() const { return folder + QStringLiteral("vdown.htm"); }
    QString downloadFolder() const { return folder + QStringLiteral("ftp/"); }
    QString archiveAddress() const;
    QString versionFileAddress() const;
};

// The servers set when the program was built; a server the build left
// unset has neither name nor folder.
QList<ReleaseServer> BuiltInReleaseServers();

// The servers of settings.ini's section "VerForm" ("Name1".."Name3",
// "Folder1".."Folder3"), each falling back to the built-in one. A folder
// that is not an http or https address is ignored.
QList<ReleaseServer> ReleaseServers(const QString& settingsIni);

// A server folder as used: http or https only, ending with "/"; empty when
// the text is not such an address.
QString NormalizedServerFolder(const QString& text);

// `ServerChoice`: the name stored under "Server" in section "VerForm". The
// first or the third server when it holds that one's name, else the second;
// when that one has no folder, the first that has one.
int ServerChoiceIndex(const QList<ReleaseServer>& servers, const QString& storedName);
// True when at least one server has a folder to ask.
bool AnyServerSet(const QList<ReleaseServer>& servers);
QString StoredServerChoice(const QString& settingsIni);
bool StoreServerChoice(const QString& settingsIni, const QString& name);
