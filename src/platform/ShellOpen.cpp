/*
 * Starts programs and hands encoded URLs to the desktop's opener. The plain calls start it
 * detached and learn just whether it started; the WithDesktop ones keep a QProcess and also learn
 * how it ended. DesktopOpener() picks the opener for both, a set g_opener before the one found on
 * the path.
 */
#include "platform/ShellOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
QString g_opener;

// Strict mode refuses a malformed address instead of repairing it; an empty one is invalid too.
bool validAddress(const QString& url) { return QUrl(url, QUrl::StrictMode).isValid(); }
} // namespace

// The program's own folder becomes its working directory.
bool StartProgram(const QString& path) { return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath()); }

QString DesktopOpener()
{
    if (!g_opener.isEmpty())
        return g_opener;
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

void SetDesktopOpener(const QString& program) { g_opener = program; }

QString DocumentTarget(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

bool OpenDocument(const QString& path)
{
    const QString opener = DesktopOpener();
    return !opener.isEmpty() && QProcess::startDetached(opener, {DocumentTarget(path)});
}

bool OpenAddress(const QString& url)
{
    const QString opener = DesktopOpener();
    if (opener.isEmpty() || !validAddress(url))
        return false;
    return QProcess::startDetached(opener, {QUrl(url, QUrl::StrictMode).toString(QUrl::FullyEncoded)});
}

void OpenWithDesktop(const QString& target, QObject* context, std::function<void()> failed)
{
    const QString opener = DesktopOpener();
    if (opener.isEmpty()) {
        // Called before this function returns, so the caller must be ready for it by then.
        failed();
        return;
    }
    // The opener is a child of the window that asked: it may stay while the
    // application it started runs, and it reports how it ended.
    auto* process = new QProcess(context);
    QObject::connect(process, &QProcess::errorOccurred, context, [process, failed](QProcess::ProcessError error) {
        // `finished` does not follow a failed start, so that case is handled here. A crash raises
        // both signals and is left to the handler below, so `failed` runs once.
        if (error == QProcess::FailedToStart) {
            failed();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, context, [process, failed](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            failed();
        process->deleteLater();
    });
    process->start(opener, {target});
}

void OpenDocumentWithDesktop(const QString& path, QObject* context, std::function<void()> failed)
{
    OpenWithDesktop(DocumentTarget(path), context, std::move(failed));
}

void OpenAddressWithDesktop(const QString& url, QObject* context, std::function<void()> failed)
{
    if (!validAddress(url)) {
        failed();
        return;
    }
    OpenWithDesktop(QUrl(url, QUrl::StrictMode).toString(QUrl::FullyEncoded), context, std::move(failed));
}

QString MailtoAddress(const QString& address, const QString& subject, const QString& body)
{
    // The "@" stays readable, while "&" in a part becomes "%26" and cannot begin a new field.
    const QByteArray keepInAddress("@");
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, keepInAddress)) +
           QStringLiteral("?Subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
           QStringLiteral("&Body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}
