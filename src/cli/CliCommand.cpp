/*
 * Gives the commands their shared output and argument helpers. Results go to stdout and errors to
 * stderr as UTF-8 lines, and a refused argument yields a message plus the exit code to return. The
 * option builders and the value reader share plain option names, and coordinates are split as text
 * without checking the numbers.
 */
#include "cli/CliCommand.h"

#include <cstdio>

void cliOut(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so that a reader on a pipe gets each line at once.
    std::fflush(stdout);
}

void cliErr(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

int cliBadInput(const QString& message)
{
    cliErr(message);
    return kCliBadInput;
}

QCommandLineOption CliOption(const char* name, const QString& valueName, const QString& description)
{
    return QCommandLineOption(QString::fromLatin1(name), description, valueName);
}

QCommandLineOption CliFlag(const char* name, const QString& description)
{
    return QCommandLineOption(QString::fromLatin1(name), description);
}

QString CliValue(const QCommandLineParser& args, const char* name, const QString& fallback)
{
    const QString key = QString::fromLatin1(name);
    // An option given as `--lat=` counts as set and yields empty text, not the fallback.
    return args.isSet(key) ? args.value(key) : fallback;
}

std::optional<CliCoordinate> CliReadCoordinate(const QString& text, QChar positive, QChar negative)
{
    if (text.isEmpty())
        return std::nullopt;
    const QChar letter = text.back().toUpper();
    if (letter != positive && letter != negative)
        return std::nullopt;
    const QString numbers = text.chopped(1);
    const qsizetype colon = numbers.indexOf(QLatin1Char(':'));
    CliCoordinate c;
    c.degrees = colon < 0 ? numbers : numbers.left(colon);
    c.minutes = colon < 0 ? QString() : numbers.mid(colon + 1);
    c.negativeHemisphere = letter == negative;
    return c;
}
