#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file of this process in the temporary folder, written with the input.
inline QString WriteScratch(const char* name, const QByteArray& bytes)
{
    const QString path = QDir::tempPath() + QStringLiteral("/tiksu-fuzz-%1-").arg(QCoreApplication::applicationPid()) +
                         QString::fromLatin1(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

// Stops the harness in a way every fuzzer reports, when a property fails.
[[noreturn]] inline void Fail(const char* what) { qFatal("property failed: %s", what); }

} // namespace fuzz
