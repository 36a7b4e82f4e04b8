#pragma once

#include "platform/ShellOpen.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <QCoreApplication>

namespace testsupport {

// Stands in for the desktop's opener while it lives: a script that writes
// down what it is asked to open and ends with `exitCode`.
class RecordingOpener {
public:
    explicit RecordingOpener(int exitCode = 0)
    {
        m_dir.write(QStringLiteral("opener.sh"),
                    "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\nexit " +
                        QByteArray::number(exitCode) + "\n");
        QFile::setPermissions(m_dir.file(QStringLiteral("opener.sh")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetDesktopOpener(m_dir.file(QStringLiteral("opener.sh")));
    }
    ~RecordingOpener() { SetDesktopOpener({}); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // What was opened, waiting up to `ms` for the first target to arrive.
    QStringList opened(int ms = 10000) const
    {
        QDeadlineTimer deadline(ms);
        while (!m_dir.exists(QStringLiteral("opened")) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        const QString text = QString::fromUtf8(m_dir.read(QStringLiteral("opened")));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    TempDir m_dir;
};

} // namespace testsupport
