/*
 * Runs the minisign command line program for the tests and turns its exit codes into plain
 * answers. A key pair is generated into a folder by the constructor, and signing and verifying
 * then pass the key files there to the tool by path.
 */
#include "MinisignTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>

// Returns the program's exit code, or -1 when it does not start, runs too long or crashes. On a
// failed start or a timeout, output is left untouched.
int RunProgram(const QString& program, const QStringList& arguments, QByteArray* output, const QString& workingFolder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    // A program that asks for input now reads end of file instead of waiting until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAll();
    // After a crash the exit code has no meaning, so it is not passed on.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

MinisignKeyPair::MinisignKeyPair(const QString& folder) : m_folder(folder)
{
    QDir().mkpath(folder);
    // -W makes a key without a password, so neither this call nor a later signing has to ask for
    // one.
    m_ok = RunProgram(QStringLiteral("minisign"), {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"),
                                                   publicKeyPath(), QStringLiteral("-s"), secretKeyPath()}) == 0;
}

QByteArray MinisignKeyPair::publicKeyFile() const
{
    QFile f(publicKeyPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

MinisignPublicKey MinisignKeyPair::publicKey() const
{
    // An unreadable key becomes a default one without any error, so callers check ok() first.
    return ParseMinisignPublicKey(publicKeyFile()).value_or(MinisignPublicKey{});
}

bool MinisignKeyPair::sign(const QString& file, bool legacy, const QString& trustedComment,
                           const QString& signaturePath) const
{
    QStringList args{QStringLiteral("-S"), QStringLiteral("-s"), secretKeyPath(), QStringLiteral("-m"), file};
    if (legacy)
        args << QStringLiteral("-l");
    if (!trustedComment.isEmpty())
        args << QStringLiteral("-t") << trustedComment;
    // Without a path the tool writes beside the file, under its name plus ".minisig".
    if (!signaturePath.isEmpty())
        args << QStringLiteral("-x") << signaturePath;
    return RunProgram(QStringLiteral("minisign"), args) == 0;
}

bool MinisignKeyPair::toolAccepts(const QString& file, const QString& signaturePath) const
{
    // False also covers a tool that could not be run, since -1 is not 0 either.
    return RunProgram(QStringLiteral("minisign"),
                      {QStringLiteral("-V"), QStringLiteral("-q"), QStringLiteral("-p"), publicKeyPath(),
                       QStringLiteral("-m"), file, QStringLiteral("-x"), signaturePath}) == 0;
}
