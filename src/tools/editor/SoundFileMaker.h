#pragma once

#include "tools/editor/EditorMessages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// "Tee &äänitiedosto": a script of the user's makes a sound file in the data
// folder, and the sound file is copied into the documents folder.

// Starts a program with its arguments in a folder and does not wait for it;
// false when it could not be started.
using ProgramStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder);

// The shell that runs a script; the script's path is its only argument, so
// no shell ever reads the name.
inline QString ScriptShell() { return QStringLiteral("/bin/sh"); }

// The script a file name box's text stands for: a name with another
// extension becomes the same name with ".bat" (or ".sh" when only that
// exists beside it); a relative name lies in the data folder.
QString ScriptPathFor(const QString& nameText, const QString& dataFolder);

struct SoundFileResult {
    bool started = false;
    QString scriptPath; // the script run, when there was one
    QString soundPath;  // the sound file looked for in the data folder
    QString copiedTo;   // its copy in the documents folder, when one was made
    QList<EditorNote> notes;
};
// The whole command: runs the script in the data folder, then copies the
// sound file of the same name into the documents folder at once, never over
// a file that is there.
SoundFileResult MakeSoundFile(const QString& nameText, const QString& dataFolder, const QString& documentsFolder,
                              const ProgramStarter& start = StartDetached);

// Copies `name` from the data folder into the documents folder unless a file
// of that name is there; the path of the copy, or empty.
QString CopyToDocuments(const QString& name, const QString& dataFolder, const QString& documentsFolder,
                        QList<EditorNote>& notes);
