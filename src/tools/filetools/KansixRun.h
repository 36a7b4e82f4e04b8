#pragma once

#include "tools/filetools/FileOps.h"
#include "tools/filetools/FolderWalk.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class KansixSink;

// The twelve operations of the file tools, in the order of their buttons.
enum class KansixOperation {
    Find,      // rbFind: lines of the files that hold the search text
    FindNames, // rbFindFnams: file names that hold the search text
    Replace,   // rbReplace: replace a text in the files' lines
    RepFilStr, // rbRepFilStr: replace a text in the file names
    Lower,     // rbLower: lower-case the names
    FirstUp,   // rbFirstUp: capitalise the names
    ModDte,    // rbModDte: files modified after a moment
    Copy,      // rbCopy: copy to the copy window's folder
    Delete,    // rbDelete: delete (into the trash where there is one)
    Print,     // rbPrint: printed at once from the window, nothing to run
    Lines,     // rbLines: the line at a given number
    Numbers,   // rbNumbers: numbers of the lines that hold a text
};

// The search box read as a line number: a whole number, with a sign if need
// be. When it is not one, or too large to be one, `why` says so in Finnish.
int ReadLineNumber(const QString& text, QString& why);

// Copy, delete, print, line by number and line numbers work in one folder only.
bool SubfoldersAllowed(KansixOperation operation);
// Operations that change files, asked about before they run.
bool ChangesFiles(KansixOperation operation);

struct KansixInputs {
    KansixOperation operation = KansixOperation::Find;
    QString mask;        // the mask box's text
    QString searchText;  // the search box
    Replacement replace; // the replace window's texts and its case box
    QDateTime after;     // the date picker, local time
    int lineNumber = 0;  // the search box read as a whole number
    QString copyFolder;  // the copy window's folder
    bool dryRun = false; // say what would change and change nothing
};

// One name of the file list and whether the user has selected it.
struct ListedFile {
    QString name;
    bool selected = false;
};

// One run of "&OK": applies the operation to each chosen file, one file per
// step, and gives the closing report when it ends (also when cancelled).
// Between steps a window lets the user work, so "&Keskeytä" takes effect; the
// command line and the tests call runToEnd.
//
// Nothing outside the folder changes: a symbolic link is renamed or deleted
// itself and never written through, a file with other names is not
// rewritten, and a name that is not UTF-8 (which no decoded text leads back
// to) is passed by. Each such file is named through KansixSink::skipped.
// Names are shown on one line, quoted when they hold a control character.
class KansixRun {
public:
    // Over the files of the list, named relative to `folder`.
    KansixRun(KansixInputs inputs, QString folder, QList<ListedFile> listed, KansixSink& sink);
    // Over `folder` and all its subfolders: the selection plays no part.
    KansixRun(KansixInputs inputs, QString folder, KansixSink& sink);
    ~KansixRun();

    // The trash used by delete; the desktop's trash unless replaced.
    void setTrash(TrashFunction trash) { m_trash = std::move(trash); }

    // Processes one file or folder; false once the run has ended.
    bool step();
    void runToEnd();
    // "&Keskeytä": safe from any thread; the run ends at the next step.
    void cancel() { m_cancel = true; }

    bool finished() const { return m_finished; }
    int matchCount() const { return m_matchCount; }
    int copiedCount() const { return m_copiedCount; }
    // Files passed by and named as skipped.
    int skippedCount() const { return m_skippedCount; }

private:
    void begin();
    void finish();
    void stepWalk();
    void stepListed();
    // One file through the operation; true when it was a chosen file.
    bool apply(const QString& folder, const FolderEntry& entry, const QString& shown, bool selected);
    void applyChosen(const QString& folder, const QString& name, const QString& shown);
    void rename(const QString& folder, const QString& name, const QString& shown, const QString& newName);
    void skip(const QString& why, const QString& shown);

    KansixInputs m_in;
    QString m_folder;
    QList<ListedFile> m_listed;
    qsizetype m_index = 0;
    std::unique_ptr<FolderWalk> m_walk;
    KansixSink& m_sink;
    TrashFunction m_trash;
    std::atomic<bool> m_cancel{false};
    bool m_started = false;
    bool m_finished = false;
    bool m_stopped = false; // a failed copy ends the run
    int m_matchCount = 0;
    int m_copiedCount = 0;
    int m_skippedCount = 0;
    std::optional<FileSearch> m_search;
    // Listed names that stand for more than their decoded text: every name
    // of the folder that decodes to them, when one of those is not UTF-8.
    QMap<QString, QList<FolderEntry>> m_undecodable;
    QSet<QString> m_undecodableDone;
};
