#pragma once

#include <QString>
#include <QStringList>

// The program's INI files. Section and key names compare without regard to
// case; blanks around a value are ignored. No state is kept between calls:
// every read opens and reads the file, every write rewrites it atomically.
// Lines that are neither a section header nor a key line are skipped when
// reading and kept when rewriting.
class IniFile {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // Non-numeric text gives the fallback.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // "1" is true; anything else, absent included, is false.
    bool readFlag(const QString& section, const QString& key) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSectionKeys(const QString& section) const;

    // False when the file could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value) const;
    bool writeInteger(const QString& section, const QString& key, int value) const;
    bool writeFlag(const QString& section, const QString& key, bool value) const;
    bool deleteKey(const QString& section, const QString& key) const;

    // The same lookup over lines already read (downloaded bytes, say).
    static QString readStringFromLines(const QStringList& lines, const QString& section, const QString& key,
                                       const QString& fallback);

private:
    bool find(const QString& section, const QString& key, QString& value) const;
    QString m_path;
};
