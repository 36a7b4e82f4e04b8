#pragma once

#include "tools/filetools/TextLines.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class KansixSink;

// The operations of the file tools on one file. `path` is where the file is;
// `shown` is how the output names it (the bare name in a run over the listed
// files, the full path in a subfolder walk).

// Lines for the output window: control characters other than tab dropped.
QString PrintableLine(const QString& text);

// Adds each line that holds the search text, case-blind with the Finnish
// letters, and then "  (" + shown + ")"; returns the number of such lines.
// A binary file (one with NUL bytes) that holds the text is named in one line.
int FindInFile(const QString& path, const QString& shown, const QString& searchText, KansixSink& sink);

// FindInFile for one search text over many files. A file is read once, and
// its lines are decoded only when its bytes may hold the text in some letter
// case: most files of a search do not, and are passed after one look.
class FileSearch {
public:
    explicit FileSearch(const QString& searchText);
    int find(const QString& path, const QString& shown, KansixSink& sink) const;
    // False when no file of these bytes can hold the text: the bytes in the
    // file's encoding, or, when that is not known, in either one.
    bool mayHold(const char* data, qsizetype size, const TextProbe* probe) const;

private:
    QString m_needle;  // LowerCaseFi of the search text
    QByteArray m_utf8; // its bytes, letter case folded byte by byte
    QByteArray m_cp1252;
    bool m_inCp1252 = false; // Windows-1252 can hold it
    mutable QByteArray m_buffer;
};

struct Replacement {
    QString oldText;
    QString newText;
    bool ignoreCase = false; // "Kirjainkoko ei merkityksellinen"
};

// A line changes when it holds the old text with the same letter case and
// the new text differs; then every occurrence is replaced, in any letter case
// when ignoreCase is set. False when the line stays as it is.
bool ReplaceInLine(const QString& line, const Replacement& replacement, QString& replaced);

enum class ReplaceStatus {
    Unchanged,   // no line changed: the file is not written
    Changed,     // written (or, in a dry run, would be)
    Binary,      // holds NUL bytes: left alone
    Unencodable, // a changed line cannot be written back in the file's encoding: left alone
    Failed,      // could not be read or written
    Link,        // would change, but is a symbolic link: neither it nor its target is touched
    HardLink,    // would change, but has other names, which would keep the old text: left alone
};

struct ReplaceOutcome {
    ReplaceStatus status = ReplaceStatus::Unchanged;
    QStringList changedLines; // the lines as they read after the change
    QByteArray bytes;         // ReplaceInBytes only: the new content
};

// The rule over a whole buffer: every byte outside the replaced text, line
// ends and a byte order mark included, stays as it was.
ReplaceOutcome ReplaceInBytes(const QByteArray& content, const Replacement& replacement);
// The rule over a file of any size, written atomically when a line changed
// and write is set; the file keeps its permissions and, where it may, its
// owner. A symbolic link or a file with more than one name is never written.
ReplaceOutcome ReplaceInFile(const QString& path, const Replacement& replacement, bool write = true);
// Adds the changed lines, each followed by "  (" + shown + ")", and names a
// file that was left alone (a link or a file with other names as skipped).
// Returns the number of changed lines.
int ReportReplacement(const ReplaceOutcome& outcome, const QString& shown, KansixSink& sink);

// The output line of a file modified after the chosen moment: the name in a
// column of 17 (a longer name gets one space), the short date right-aligned
// to 10, two spaces and the time (a one-digit hour gets a leading space).
QString ModifiedAfterLine(const QString& shown, const QDateTime& modified);
// The file's last-write time in local time, to the old file-date format's
// two seconds; invalid for a folder or a missing file.
QDateTime FileTimeTwoSeconds(const QString& path);
// Adds the line when the file was modified after `after`; true when it did.
bool ModifiedAfter(const QString& path, const QString& shown, const QDateTime& after, KansixSink& sink);

// Adds number + ": " + line for the first non-empty line whose number is at
// least lineNumber; a missing file gives the message "Tiedostoa ei löydy ".
bool ShowLineByNumber(const QString& path, int lineNumber, KansixSink& sink);

// Adds number + ": " + line for each line holding the search text
// (case-blind), then "Haku päättyi" or "Merkkijonoa ei löydy" as a notice.
int FindLineNumbers(const QString& path, const QString& searchText, KansixSink& sink);

enum class RemoveResult { Trashed, Deleted, Failed };
using TrashFunction = std::function<bool(const QString& path)>;
// QFile::moveToTrash.
TrashFunction DesktopTrash();
// Into the desktop's trash where the volume has one, else deleted.
RemoveResult RemoveFile(const QString& path, const TrashFunction& trash);

enum class CopyResult { Copied, Exists, Failed };
// Copies in 8192-byte blocks into a new file that never replaces an existing
// one (the copy appears whole or not at all) and adds 1 to counter for a
// file copied. The copy keeps the source's permission bits and gets the
// current time. On failure `error` says why.
CopyResult CopyIfAbsent(const QString& source, const QString& destination, int& counter, QString* error = nullptr);
