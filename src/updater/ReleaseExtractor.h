#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Unpacks a release archive into a folder, one entry at a time so that a
// window can show each file and pause between them.
//
// An archive is read whole before anything is written: one that is cut
// short or damaged anywhere (a missing directory, an entry that does not
// decompress to its size and checksum) is refused at open, so it never
// leaves half an installation behind.
//
// An entry never lands outside the target: absolute names, names with a ".."
// part and symbolic-link entries are refused, and so is a name whose path
// would pass through an existing symbolic link out of the target. A refused
// entry is reported like a failed file and the rest go on. Each file is
// written under a temporary name in its folder and renamed into place, so an
// interruption leaves the old file or the new one whole, and a running
// program (the updater itself) is replaced, never written over in place.

struct ExtractOptions {
    qint64 maxEntryBytes = 512LL * 1024 * 1024;
    qint64 maxTotalBytes = 2LL * 1024 * 1024 * 1024;
    // Top-level files kept when the target already has them (the user's data
    // in a portable installation); compared without regard to case.
    QStringList keepWhenPresent;
};

enum class EntryOutcome { Written, Folder, Kept, Refused, Failed };

struct EntryResult {
    EntryOutcome outcome = EntryOutcome::Failed;
    QString name;    // as stored in the archive
    QString message; // Finnish; set for Kept, Refused and Failed
    bool ok() const { return outcome != EntryOutcome::Refused && outcome != EntryOutcome::Failed; }
};

enum class EntryNameProblem { None, Empty, Absolute, ParentPart };
// Splits an entry name into its path parts ("/" and "\" both separate; "."
// parts and empty parts drop out) and says what makes it unsafe, if anything.
EntryNameProblem CheckEntryName(const QString& name, QStringList* parts = nullptr);

class ReleaseExtractor {
public:
    explicit ReleaseExtractor(QString targetFolder, ExtractOptions options = {});
    ~ReleaseExtractor();
    ReleaseExtractor(const ReleaseExtractor&) = delete;
    ReleaseExtractor& operator=(const ReleaseExtractor&) = delete;

    // False when the archive cannot be read whole as a zip archive or the
    // target is not a folder; openError() says why in Finnish.
    bool open(const QString& zipPath);
    bool openBytes(const QByteArray& bytes);
    QString openError() const { return m_openError; }

    qint64 entryCount() const { return m_count; }
    bool atEnd() const { return m_next >= m_count; }
    EntryResult extractNext();

private:
    bool prepareTarget();
    bool adopt(struct zip* zip, const QString& name);
    QString damage() const;
    EntryResult extractEntry(qint64 index);

    struct Archive;
    Archive* m_archive = nullptr;
    QString m_target;
    QByteArray m_targetReal;
    ExtractOptions m_options;
    QString m_openError;
    QByteArray m_source; // keeps the bytes alive for openBytes
    qint64 m_count = 0;
    qint64 m_next = 0;
    qint64 m_written = 0;
};
