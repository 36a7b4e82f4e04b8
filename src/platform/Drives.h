#pragma once

#include <QString>

// Drive checks mapped to mounted volumes: a path stands for the drive
// letter of the system the program was designed for.

// True when the volume holding the path is mounted, ready and has a size.
bool DiskInDrive(const QString& path);
// Ready when the path is absolute and its volume is ready; noDisk tells a
// mounted volume without a readable medium.
bool DriveReady(const QString& path, bool* noDisk = nullptr);
// The nearest existing folder of a path (the path itself when it exists): a
// folder not yet made belongs to the volume of its parent.
QString NearestExistingFolder(const QString& path);
// Sum of the sizes of the folder's files (not its subfolders), in 1000s of bytes.
qint64 FolderSizeKB(const QString& folder);
