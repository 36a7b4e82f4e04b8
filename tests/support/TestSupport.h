#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// A temporary folder that lives as long as the test; paths end with "/".
class TempDir {
public:
    TempDir();
    QString path() const; // with a trailing "/"
    QString file(const QString& name) const { return path() + name; }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Runs the event loop until `done` is true or `ms` have passed; what `done`
// says last.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000);

// The text of a printed PDF as `pdftotext -layout` lays it out, without the blank lines
// before and after; fails the test (and gives nothing) when the file cannot be read.
// The page's printable area moves the text; compare lines and indents with each other.
QStringList PdfLines(const QString& pdf);

// Gives every file below `root` a modification time `seconds` in the past: a tree
// written a moment ago, whose two-second step of time has ended.
void AgeTree(const QString& root, int seconds = 10);

// Folder of the project's default data files (data/ in the source tree).
QString sourceDataFolder();

} // namespace testsupport
