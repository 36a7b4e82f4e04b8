#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Without a desktop session Qt may have no opener; the desktop's own tool
// still knows the user's applications.
bool openWithXdg(const QString& target)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return !tool.isEmpty() && QProcess::startDetached(tool, {target});
}

// The desktop's services exist only in a program with a GUI; the command
// line goes to the desktop's tool directly.
bool openWithDesktop(const QUrl& url)
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QDesktopServices::openUrl(url);
}
} // namespace

bool StartProgram(const QString& path) { return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath()); }

bool OpenDocument(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return openWithDesktop(url) || openWithXdg(url.toString(QUrl::FullyEncoded));
}

bool OpenAddress(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    return openWithDesktop(parsed) || openWithXdg(parsed.toString(QUrl::FullyEncoded));
}

QString MailtoAddress(const QString& address, const QString& subject, const QString& body)
{
    const QByteArray keepInAddress("@");
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, keepInAddress)) +
           QStringLiteral("?Subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
           QStringLiteral("&Body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}
