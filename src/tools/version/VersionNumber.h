#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The number versions are compared by: keep the characters "0123456789.",
// join the first four "."-fields without separators and read the digits as a
// number, so 3.0.2.0 is 3020 and 3.0.10.0 is 30100. Nothing when no digit is
// left.
std::optional<double> VersionNumber(const QString& text);

// True when both versions are readable and the offered one compares greater.
bool IsNewerVersion(const QString& offered, const QString& running);

// The main program's version, compiled in from the build ("3.3.0.1").
QString ProgramVersion();

// "Version: 3.3.0.1": the about box's version line, always four numbers.
QString AboutVersionText(const QString& version);
// "Nykyinen versio " and the second word of the about box's version line.
QString CurrentVersionLine(const QString& aboutVersionText);
// The running version taken back out of the line above (its third word).
QString RunningVersionFromLine(const QString& currentVersionLine);

// The offered version of a version file: the first word of "Version" in
// section "Tiksuno3"; empty when absent. Pure, for the downloaded bytes.
QString OfferedVersionFromBytes(const QByteArray& iniBytes);
