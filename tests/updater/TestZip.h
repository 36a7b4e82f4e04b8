#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds zip archives with whatever entries a test needs, hostile ones
// included (absolute names, "..", symbolic links), with Unix modes.
class TestZip {
public:
    TestZip& file(const QString& name, const QByteArray& bytes, quint32 mode = 0644);
    TestZip& symlink(const QString& name, const QByteArray& target);
    TestZip& folder(const QString& name);
    // Entries stored uncompressed, so a test can find and change their bytes.
    TestZip& stored(bool on = true);
    bool write(const QString& path) const;

private:
    struct Entry {
        QString name;
        QByteArray bytes;
        quint32 mode;
        bool folder;
    };
    QList<Entry> m_entries;
    bool m_stored = false;
};
