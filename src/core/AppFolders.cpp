#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/SettingsFiles.h"

#include "core/MessagePort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QStringList g_sourceOverride;

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A file of a folder by a case-blind name.
QString findInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    const QString exact = withSlash(folder) + name;
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}
} // namespace

bool PortableMarkerExists(const QString& exeFolder)
{
    return QFileInfo::exists(withSlash(exeFolder) + QStringLiteral("portable.ini"));
}

FolderSet ResolveFolders(const QString& exeFolder, const QString& appDataFolder, const QString& documentsRoot)
{
    FolderSet f;
    f.portable = PortableMarkerExists(exeFolder);
    if (f.portable) {
        f.dataFolder = withSlash(exeFolder);
        f.documentsFolder = withSlash(exeFolder);
        f.kansixFolder = withSlash(exeFolder);
    } else {
        f.dataFolder = withSlash(appDataFolder) + QStringLiteral("Pirkom/Tiksuno3/");
        f.documentsFolder = withSlash(documentsRoot) + QStringLiteral("Pirkom/Tiksuno3/");
        f.kansixFolder = withSlash(appDataFolder) + QStringLiteral("Pirkom/Kansix/");
    }
    return f;
}

QString ExeFolder() { return withSlash(QCoreApplication::applicationDirPath()); }

QString AppDataRoot() { return withoutSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)); }

QString DocumentsRoot() { return withoutSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)); }

FolderSet InitFolders()
{
    const FolderSet folders = ResolveFolders(ExeFolder(), AppDataRoot(), DocumentsRoot());
    Settings().setFolders(folders);
    // A folder that cannot be made is not reported: the file operations that
    // need it report their own failure.
    QDir().mkpath(folders.dataFolder);
    QDir().mkpath(folders.documentsFolder);
    return folders;
}

QString DataFolder() { return Settings().dataFolder(); }
QString DocumentsFolder() { return Settings().documentsFolder(); }
QString KansixFolder() { return Settings().kansixFolder(); }
void SetDataFolder(const QString& folder) { Settings().setDataFolder(folder); }
void SetFolders(const FolderSet& folders) { Settings().setFolders(folders); }

QString ResolveUserFolders()
{
    Settings().setDocumentsFolder(withSlash(DocumentsRoot()) + QStringLiteral("Pirkom/Tiksuno3/"));
    QDir().mkpath(DocumentsFolder());
    return AppDataRoot();
}

void SetDefaultSourceFolders(const QStringList& folders) { g_sourceOverride = folders; }

QStringList DefaultSourceFolders()
{
    if (!g_sourceOverride.isEmpty())
        return g_sourceOverride;
    QStringList folders{withSlash(QDir::currentPath()), ExeFolder(),
                        withSlash(QDir::cleanPath(ExeFolder() + QStringLiteral("../share/tiksuno3"))),
                        withSlash(QStringLiteral(TIKSU_INSTALL_DATADIR))};
    folders.removeDuplicates();
    return folders;
}

bool CopyDefaultFile(const QString& name)
{
    const QString target = DataFolder() + name;
    if (QFileInfo::exists(target))
        return false;
    QString source;
    for (const QString& folder : DefaultSourceFolders()) {
        if (QFileInfo(folder + name).isFile()) {
            source = folder + name;
            break;
        }
    }
    if (source.isEmpty())
        return false;
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return false;
    if (!QFile::copy(source, target)) {
        MessagePort::error(QStringLiteral("Tiedoston kopiointivirhe"));
        return false;
    }
    // Installed defaults may be read-only; the user's copy must be writable.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return true;
}

QString DataFolderProblem(const QString& folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    if (info.exists() && !info.isDir())
        return QStringLiteral("Datakansion paikalla on tiedosto eikä kansio: ") + info.filePath() +
               QStringLiteral(". Muistutuksia ja asetuksia ei voi tallentaa.");
    if (!info.exists())
        return QStringLiteral("Datakansiota ") + info.filePath() +
               QStringLiteral(" ei voi luoda. Muistutuksia ja asetuksia ei voi tallentaa.");
    if (!info.isWritable())
        return QStringLiteral("Datakansioon ") + info.filePath() +
               QStringLiteral(" ei voi kirjoittaa. Muistutuksia ja asetuksia ei voi tallentaa.");
    return {};
}

QStringList StartupFileProblems()
{
    const QString folderProblem = DataFolderProblem(DataFolder());
    if (!folderProblem.isEmpty())
        return {folderProblem};
    QStringList problems;
    for (const char* name : {"settings.ini", "loc4.ini", "rahix.ini"}) {
        const QString problem = SettingsFileProblem(DataFolder() + QLatin1String(name));
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems;
}

void CopyDefaultFiles()
{
    // Where nothing can be written, the start-up check says so once.
    if (!DataFolderProblem(DataFolder()).isEmpty())
        return;
    if (!QFileInfo::exists(DataFolder() + QStringLiteral("Tiksuno3.txt"))) {
        for (const QString& name : DefaultFileNames())
            CopyDefaultFile(name);
    }
    if (!QFileInfo::exists(DataFolder() + QStringLiteral("Positiot.txt")))
        CopyDefaultFile(QStringLiteral("Positiot.txt"));
}

QString FindDataFile(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    QStringList folders{DataFolder(), ExeFolder(),
                        withSlash(QDir::cleanPath(ExeFolder() + QStringLiteral("../share/tiksuno3"))),
                        withSlash(QStringLiteral(TIKSU_INSTALL_DATADIR))};
    for (const QString& folder : std::as_const(folders)) {
        const QString found = findInFolder(folder, name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}
