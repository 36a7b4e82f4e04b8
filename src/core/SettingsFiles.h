#pragma once

// The one place that knows where the program's settings files lie: the data folder's
// "settings.ini" and "rahix.ini", the sky tools' "settings.ini" and the file tools' own
// "settings.ini", in the per-user or the portable layout. It hands out the store for each;
// no window builds a settings path of its own.
//
// The application owns the run's instance and installs it; the command line and tests use
// the process's default one, which they point at their folders.

#include "core/AppFolders.h"
#include "core/IniFile.h"

#include <QObject>
#include <QString>

class SettingsFiles : public QObject {
    Q_OBJECT
public:
    explicit SettingsFiles(QObject* parent = nullptr);
    ~SettingsFiles() override;

    const FolderSet& folders() const { return m_folders; }
    // The sky folder follows a new data folder unless the type switch moved it.
    void setFolders(const FolderSet& folders);
    void setDataFolder(const QString& folder);
    void setDocumentsFolder(const QString& folder);

    QString dataFolder() const { return m_folders.dataFolder; }
    QString documentsFolder() const { return m_folders.documentsFolder; }
    QString kansixFolder() const { return m_folders.kansixFolder; }

    // "settings.ini" of the data folder: the clock, the reminders, the tools, window places.
    QString mainPath() const;
    IniFile main() const { return IniFile(mainPath()); }
    // "rahix.ini" of the data folder: the currency converter's rates and choices.
    QString rahixPath() const;
    IniFile rahix() const { return IniFile(rahixPath()); }
    // The folder whose "settings.ini" the sky window, the settings window and the daily
    // view open: the data folder, unless the settings window's switch of the installation
    // type moved it for the rest of the run.
    QString skyFolder() const;
    QString skyPath() const;
    IniFile sky() const { return IniFile(skyPath()); }
    void moveSkyFolder(const QString& folder);
    // "settings.ini" of the file tools' own folder.
    QString kansixPath() const;
    IniFile kansix() const { return IniFile(kansixPath()); }

signals:
    void skyFolderMoved(const QString& folder);

private:
    FolderSet m_folders;
    QString m_movedSkyFolder; // empty while the sky folder is the data folder
};

// The run's settings files: the installed instance, else the process's default.
SettingsFiles& Settings();
// Installs the application's instance for the rest of the run; nullptr restores the default.
void InstallSettingsFiles(SettingsFiles* files);
