/*
 * Helpers shared by the tests: waiting on the event loop, reading a PDF's text, temporary folders
 * and ageing files. Problems inside them are reported as gtest failures of the calling test, while
 * the helper itself returns normally. File names given to a TempDir are joined to a path that
 * already ends with "/".
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition that came true during the last round of events counts even
    // when the time is up. `done` must therefore bear being called again after it said true.
    return done();
}

QStringList PdfLines(const QString& pdf)
{
    // poppler-utils comes with the set-up; a missing reader fails rather than skips.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing";
    if (pdftotext.isEmpty())
        return {};
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const bool ended = reader.waitForFinished(20000);
    EXPECT_TRUE(ended && reader.exitCode() == 0) << pdf.toStdString();
    QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
    // trimmed() also strips form feeds, so a line holding just a page break counts as blank.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    return lines;
}

TempDir::TempDir() { EXPECT_TRUE(m_dir.isValid()); }

QString TempDir::path() const { return m_dir.path() + QLatin1Char('/'); }

void TempDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString full = file(name);
    // A name may hold subfolders, as in "sub/d.txt"; open() would not create them.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    f.write(bytes);
}

QByteArray TempDir::read(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempDir::exists(const QString& name) const { return QFileInfo::exists(file(name)); }

QString sourceDataFolder() { return QStringLiteral(TIKSU_SOURCE_DATA); }

void AgeTree(const QString& root, int seconds)
{
    const QDateTime then = QDateTime::currentDateTime().addSecs(-seconds);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // setFileTime() needs an open file, hence the opening of a file whose content stays as it
        // is.
        QFile file(it.next());
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(then, QFileDevice::FileModificationTime))
            ADD_FAILURE() << "cannot set the time of " << file.fileName().toStdString();
    }
}

} // namespace testsupport
