#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The program's INI files. Section and key names compare without regard to
// case; blanks around a value are ignored. Every read sees the file as it is
// on disk (a parse is reused only while the file is unchanged), every write
// rewrites it atomically in the form it had. Lines that are neither a section
// header nor a key line are skipped when reading and kept when rewriting.
// A file that cannot be read, is a folder or is larger than kMaxSize reads as
// empty and is never written over.
class IniFile {
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    static constexpr qint64 kMaxSize = 1024 * 1024;
    enum class State { Missing, Readable, Unreadable, Folder, TooLarge };
    State state() const;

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
    // Applies `change` to the lines and writes them when it says it changed them.
    bool rewrite(const std::function<bool(QStringList&)>& change) const;
    QString m_path;
};

// The Finnish message for a settings file the program cannot use (too large,
// unreadable, a folder in its place), naming it; empty when it is usable or missing.
QString SettingsFileProblem(const QString& path);
