#pragma once

#include <QString>
#include <QStringList>

// Where the main program keeps its files. Every folder path ends with "/".
struct FolderSet {
    bool portable = false;
    QString dataFolder;
    QString documentsFolder;
    QString kansixFolder;
};

// Portable when "portable.ini" lies in the executable's folder; otherwise the
// per-user folders under "Pirkom".
FolderSet ResolveFolders(const QString& exeFolder, const QString& appDataFolder, const QString& documentsRoot);
bool PortableMarkerExists(const QString& exeFolder);

QString ExeFolder();     // the running executable's folder, with "/"
QString AppDataRoot();   // the user's application-data folder, without "/"
QString DocumentsRoot(); // the user's documents folder, without "/"

// Resolves the folders for this process and creates them when missing.
FolderSet InitFolders();
QString DataFolder();
QString DocumentsFolder();
QString KansixFolder();
void SetDataFolder(const QString& folder);
void SetFolders(const FolderSet& folders);

// Sets DocumentsFolder to the per-user documents folder, creates it, and
// returns the application-data folder without a trailing "/".
QString ResolveUserFolders();

// Where default files are looked for: the working directory, the
// executable's folder and the installed data folder.
QStringList DefaultSourceFolders();
// Replaces the list above (tests); an empty list restores it.
void SetDefaultSourceFolders(const QStringList& folders);

inline const QStringList& DefaultFileNames()
{
    static const QStringList names{QStringLiteral("Tiksuno3.txt"), QStringLiteral("Mstars.dat"),
                                   QStringLiteral("settings.ini"), QStringLiteral("rahix.ini"),
                                   QStringLiteral("Positiot.txt"), QStringLiteral("Lisenssi.txt")};
    return names;
}

// Copies a default file into DataFolder unless it is there; true when copied.
bool CopyDefaultFile(const QString& name);
// The first start's copies and the "Positiot.txt" re-check; nothing is tried
// in a data folder that cannot be written.
void CopyDefaultFiles();

// The Finnish message when the data folder is a file, cannot be made or
// cannot be written, naming it; empty when it is usable.
QString DataFolderProblem(const QString& folder);
// What the user is told once at start: the data folder's problem, or those
// of the settings files in it.
QStringList StartupFileProblems();

// A file of the data folder, the executable's folder or the installed data
// folder, found by a case-blind name; empty when none exists.
QString FindDataFile(const QString& name);
