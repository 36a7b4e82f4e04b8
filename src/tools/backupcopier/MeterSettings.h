#pragma once

#include <QDateTime>
#include <QPoint>
#include <QString>

#include <optional>

// The backup copier window's own keys, section "MeterForm" of its settings file.
struct MeterSettings {
    std::optional<QPoint> position;                 // "fSaltor" (stored top first); none when absent or unreadable
    QString fromBox;                                // "FromBox"
    QString toFolder;                               // "ToFolder"
    QString mask = QStringLiteral("*.*");           // "File"
    QString exclusions = QStringLiteral(".~|.bak"); // "Prev"
    QDateTime date;                                 // "Date": the last-copy picker; invalid when absent or unreadable
    QString fromDir;                                // "FrmDir": the last folder chosen for the source
    QString toDir;                                  // "ToDir": the last folder chosen for the destination
    std::optional<QString> time;                    // "Time": present when the time label is shown
    bool subfolders = true;                         // "Subs"
};

// "settings.ini" of the program's folder when "portable.ini" lies there,
// otherwise of the data folder (an installed program's folder is not writable).
QString CopierSettingsPath(const QString& exeFolder, const QString& dataFolder);

MeterSettings LoadMeterSettings(const QString& settingsIni);
// Writes the keys in the window's order; the position only when given (the
// window was in its normal state). False when the file could not be written.
bool SaveMeterSettings(const QString& settingsIni, const MeterSettings& settings);
