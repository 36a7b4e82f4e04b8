/*
 * Turns version texts into comparable numbers and into the lines the windows show. The display
 * lines form a chain: the about text is made from the build's version, the current version line
 * from the about text, and the running version is cut back out of that line by word position.
 * Changing the wording of one line therefore affects the function that reads it.
 */
#include "tools/version/VersionNumber.h"

#include "core/IniFile.h"
#include "core/TextFile.h"
#include "tools/version/ReleaseNames.h"

#include <QStringList>

std::optional<double> VersionNumber(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept += c;
    }
    // A fifth field and later ones are dropped: "3.3.0.1.7" gives 3301.
    const QString digits = kept.split(QLatin1Char('.')).mid(0, 4).join(QString());
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool IsNewerVersion(const QString& offered, const QString& running)
{
    const auto a = VersionNumber(offered);
    const auto b = VersionNumber(running);
    // An unreadable version on either side gives false.
    return a && b && *a > *b;
}

QString ProgramVersion() { return QStringLiteral(TIKSU_VERSION); }

QString AboutVersionText(const QString& version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    QStringList numbers;
    // A field that is not a whole number becomes 0, and fields after the fourth are left out.
    for (int i = 0; i < 4; ++i)
        numbers << QString::number(parts[i].toInt());
    return QStringLiteral("Version: ") + numbers.join(QLatin1Char('.'));
}

QString CurrentVersionLine(const QString& aboutVersionText)
{
    return QStringLiteral("Nykyinen versio ") + aboutVersionText.section(QLatin1Char(' '), 1, 1);
}

QString RunningVersionFromLine(const QString& currentVersionLine)
{
    return currentVersionLine.section(QLatin1Char(' '), 2, 2);
}

QString OfferedVersionFromBytes(const QByteArray& iniBytes)
{
    const QStringList lines = SplitLines(DecodeText(iniBytes));
    const QString value =
        IniFile::readStringFromLines(lines, ReleaseNames::versionSection(), ReleaseNames::versionKey(), QString());
    return value.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}
