#pragma once

#include "core/TextFile.h"
#include "tools/editor/EditorMessages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The editor's files: loading into the memo, saving with a one-step backup
// and bringing that backup back.

// The backup of a file: its name up to the first point + ".~" + the text
// between the first and second points ("settings.ini" gives
// "settings.~ini"). Only the file's own name is changed, never its folder,
// whose names may hold points of their own.
QString BackupNameOf(const QString& name);

// The part of a file name after its first point, in lower case; the
// folder is not looked at.
QString ExtensionOf(const QString& name);

// A file's text as the memo shows it: lines joined with "\n".
struct LoadedText {
    bool ok = false;
    QString text;
    EditorNote note; // "Tiedostoa ei löydy " when not ok
};
LoadedText LoadEditorFile(const QString& path);

// Writes bytes to a path atomically; empty on success, else the reason.
using FileWriter = std::function<QString(const QString& path, const QByteArray& bytes)>;
QString WriteAtomically(const QString& path, const QByteArray& bytes);

// What saving writes for a memo text: the text followed by one line end.
// A file that exists keeps its line ends and its encoding; a new script
// (".sh", ".bat") gets LF line ends, since the shell runs it; any other new
// file is Windows-1252 (UTF-8 with a BOM when that cannot hold the text) with
// CR LF. `written`, when given, gets the encoding the bytes are in.
QByteArray EncodeForSave(const QString& memoText, const QString& path, const QByteArray* existing,
                         TextEncoding* written = nullptr);

// The editor's status line after a save that took a Windows-1252 file (or a
// new one) to `after`: why it is UTF-8 now, naming the first character of the
// text that Windows-1252 lacks. Empty when the encoding did not change.
QString EncodingChangeNote(TextEncoding before, TextEncoding after, const QString& memoText);

struct SaveResult {
    bool saved = false;
    bool backupMade = false;
    QString backupPath;
    EditorNote note;
    QString encodingNote; // for the status line; empty when the encoding stayed
};
// Saves the memo's text under `path`. An existing file is first copied to
// its backup name; then the new text replaces the file atomically. When the
// copy or the write fails, the file keeps its old text. An empty text
// saves nothing.
SaveResult SaveEditorFile(const QString& path, const QString& memoText, const FileWriter& write = WriteAtomically);

struct UndoResult {
    bool hadBackup = false;
    bool restored = false;
    QString backupPath;
    QString text; // the memo's new text when restored
    EditorNote note;
};
// Puts the backup of `path` back in its place atomically and uses it up.
// Without a backup nothing happens; when the backup cannot be read or the
// file cannot be written, both stay as they were.
UndoResult UndoEditorSave(const QString& path, const FileWriter& write = WriteAtomically);

// The three open commands of the file menu.
enum class OpenKind { Ini, Text, Script };
struct OpenCommand {
    QString title;
    QString filter; // a file dialog filter
    QString folder; // where the dialog starts
    QString proposedName;
};
OpenCommand OpenCommandFor(OpenKind kind, const QString& dataFolder, const QString& documentsFolder);

// The save dialog's filters, chosen by the extension of the proposed name.
QStringList SaveFiltersFor(const QString& proposedName);
