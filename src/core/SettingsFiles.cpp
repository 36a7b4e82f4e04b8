#include "core/SettingsFiles.h"

namespace {
const QString kSettingsName = QStringLiteral("settings.ini");
const QString kRahixName = QStringLiteral("rahix.ini");

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

SettingsFiles*& installed()
{
    static SettingsFiles* files = nullptr;
    return files;
}
} // namespace

SettingsFiles::SettingsFiles(QObject* parent) : QObject(parent) {}

SettingsFiles::~SettingsFiles()
{
    if (installed() == this)
        installed() = nullptr;
}

void SettingsFiles::setFolders(const FolderSet& folders)
{
    m_folders = folders;
    m_folders.dataFolder = withSlash(m_folders.dataFolder);
    m_folders.documentsFolder = withSlash(m_folders.documentsFolder);
    m_folders.kansixFolder = withSlash(m_folders.kansixFolder);
    m_movedSkyFolder.clear();
}

void SettingsFiles::setDataFolder(const QString& folder)
{
    m_folders.dataFolder = withSlash(folder);
    m_movedSkyFolder.clear();
}

void SettingsFiles::setDocumentsFolder(const QString& folder) { m_folders.documentsFolder = withSlash(folder); }

QString SettingsFiles::mainPath() const { return m_folders.dataFolder + kSettingsName; }

QString SettingsFiles::rahixPath() const { return m_folders.dataFolder + kRahixName; }

QString SettingsFiles::skyFolder() const
{
    return m_movedSkyFolder.isEmpty() ? m_folders.dataFolder : m_movedSkyFolder;
}

QString SettingsFiles::skyPath() const { return skyFolder() + kSettingsName; }

void SettingsFiles::moveSkyFolder(const QString& folder)
{
    const QString moved = withSlash(folder);
    if (moved == skyFolder())
        return;
    m_movedSkyFolder = moved == m_folders.dataFolder ? QString() : moved;
    emit skyFolderMoved(skyFolder());
}

QString SettingsFiles::kansixPath() const { return m_folders.kansixFolder + kSettingsName; }

SettingsFiles& Settings()
{
    if (SettingsFiles* files = installed())
        return *files;
    static SettingsFiles process;
    return process;
}

void InstallSettingsFiles(SettingsFiles* files)
{
    // The installed instance takes over where the process's default stood.
    if (files && !installed() && files->folders().dataFolder.isEmpty())
        files->setFolders(Settings().folders());
    installed() = files;
}
