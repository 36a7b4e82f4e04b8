#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// The backup copier's walk: every file of a source folder (and optionally of
// all its subfolders) that is missing from the destination or newer than the
// destination's copy is copied there, in the same relative place.

// The exclusion box: at most two substrings separated by "|" (a third is
// ignored); a file name holding either is not copied. Letter case counts;
// an empty part excludes nothing.
struct Exclusions {
    QString first;
    QString second;

    static Exclusions parse(const QString& text);
    bool excludes(const QString& name) const;
};

// The file mask with "*" and "?", read as the desktop the program was designed
// for reads it: letter case does not count, and a mask ending in ".*" also takes
// names without a point, so "*.*" takes every file. An empty mask takes every file.
bool MaskMatches(const QString& mask, const QString& name);

struct CopyJob {
    QString source;      // the top source folder
    QString destination; // the destination root; missing folders are made
    QString mask = QStringLiteral("*.*");
    QString exclusions = QStringLiteral(".~|.bak");
    bool subfolders = true;
    // Copies reach the disk before they take their real names (a batch at a
    // time), so a medium pulled out or a power cut leaves the old copy or the
    // new one, never a torn file that looks current.
    bool durable = true;
    // For tests: called after each pass over a source file's bytes, before the
    // file's size and time are looked at again (pass 0, and 1 when it is read
    // once more), so that a test can change the file as another program would.
    std::function<void(const QString& source, int pass)> afterPass;
};

// One line of the copy list: a file copied, or a copy that failed.
struct CopyLine {
    QString path;         // destination file; the source folder when a folder could not be read
    QDateTime sourceTime; // the source's modification time
    qint64 size = 0;      // bytes
    bool ok = true;
    QString failure; // Finnish note of what went wrong, when not ok
};

struct CopyTotals {
    int copied = 0;      // files copied whole
    int failed = 0;      // failure lines
    qint64 copiedKB = 0; // per copied file its size / 1000, truncated
    bool cancelled = false;
};

using CopyLineSink = std::function<void(const CopyLine&)>;

// The walk in steps, so that a window can run it from its event loop or a
// worker thread. Files come folder by folder in name order, a folder's files
// before its subfolders. A symbolic link to a folder is never entered; one
// to a file is copied as that file; other special files are passed by. The
// destination root is never walked when it lies inside the source.
//
// Below the destination root nothing is written through a symbolic link: a
// link in the way is a failed copy with its reason. A source that changes
// while it is copied is copied once more; when it changes again, its copy is
// a failed one ("muuttui kopioinnin aikana") with a time older than the
// source's, so that the next run copies it. Temporary copies (".NAME.~XXXXXX")
// that a killed run left in a folder the walk writes to are removed, unless
// another run is writing there.
class CopyWalk {
public:
    // `cancel` may be set from any thread; the walk stops before its next file.
    explicit CopyWalk(const CopyJob& job, std::atomic<bool>* cancel = nullptr);
    // `cancelled` is asked before each step, on the thread that runs the walk.
    CopyWalk(const CopyJob& job, std::function<bool()> cancelled);
    ~CopyWalk();
    CopyWalk(const CopyWalk&) = delete;
    CopyWalk& operator=(const CopyWalk&) = delete;

    // Handles the next file or reads the next folder; false once the walk is over.
    bool step();
    bool finished() const;
    const CopyTotals& totals() const;

    // Called for every line of the list, on the thread that runs step(). Lines
    // come in the walk's order, a batch of copies at a time once they are
    // on the disk under their real names.
    CopyLineSink onLine;

private:
    struct State;
    std::unique_ptr<State> d;
};

// Runs a whole walk. `cancel` is cleared first, as a new run starts.
CopyTotals CopyNewerFiles(const CopyJob& job, const CopyLineSink& onLine = {}, std::atomic<bool>* cancel = nullptr);

// True when a source with this modification time is to be copied over a
// destination with that one: the times compare at two-second precision, as
// the file systems of removable media keep them.
bool SourceIsNewer(qint64 sourceMSecs, qint64 destinationMSecs);
