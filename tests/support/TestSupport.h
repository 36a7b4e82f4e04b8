#pragma once

#include <QByteArray>
#include <QString>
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

// Folder of the project's default data files (data/ in the source tree).
QString sourceDataFolder();

} // namespace testsupport
