#include "core/ClockText.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kColon = QStringLiteral(":");

double toDouble(const QString& text, bool* ok = nullptr) { return text.trimmed().toDouble(ok); }

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString shiftClock(const QString& text, double hours)
{
    const double h = FieldAt(text, kColon, 0).trimmed().toInt();
    const double m = FieldAt(text, kColon, 1).trimmed().toInt();
    QString secs = FieldAt(text, kColon, 2);
    double v = h + m / 60.0 + hours;
    if (v > 24)
        v -= 24;
    else if (v < 0)
        v += 24;
    int hh = int(v);
    int mm = int(std::nearbyint((v - hh) * 60.0));
    // A fraction that rounds up to a whole hour carries into the hour.
    if (mm >= 60) {
        mm -= 60;
        hh += 1;
    }
    while (secs.size() < 2)
        secs.prepend(QLatin1Char('0'));
    return twoDigits(hh) + kColon + twoDigits(mm) + kColon + secs;
}
} // namespace

void ParseClockTime(const QString& text, ClockRec& rec, bool& ok)
{
    QString h = FieldAt(text, kColon, 0);
    QString m = FieldAt(text, kColon, 1);
    QString s = FieldAt(text, kColon, 2);
    if (m.isEmpty())
        m = QStringLiteral("00");
    if (s.isEmpty())
        s = QStringLiteral("00");
    rec.text = text.left(10);
    bool okH = false, okM = false, okS = false;
    rec.hours = h.trimmed().toInt(&okH);
    rec.minutes = m.trimmed().toInt(&okM);
    rec.seconds = toDouble(s, &okS);
    if (!okH || !okM || !okS)
        ok = false;
    else if (rec.hours < 0 || rec.hours > 24 || rec.minutes < 0 || rec.minutes > 60 || rec.seconds < 0 ||
             rec.seconds > 60)
        ok = false;
}

double HmsToHours(const QString& text)
{
    const double h = toDouble(FieldAt(text, kColon, 0));
    double m = toDouble(FieldAt(text, kColon, 1));
    double s = toDouble(FieldAt(text, kColon, 2));
    if (!(m > 0))
        m = 0;
    if (!(s > 0))
        s = 0;
    return h + m / 60.0 + s / 3600.0;
}

int ClockToSeconds(const QString& text)
{
    // Typed texts may hold any number: the sum is made wide and kept in range.
    const qint64 seconds = qint64(FieldAt(text, kColon, 0).trimmed().toInt()) * 3600 +
                           qint64(FieldAt(text, kColon, 1).trimmed().toInt()) * 60 +
                           FieldAt(text, kColon, 2).trimmed().toInt();
    return int(std::clamp<qint64>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString SecondsToClock(int seconds)
{
    return twoDigits(seconds / 3600) + kColon + twoDigits((seconds % 3600) / 60) + kColon + twoDigits(seconds % 60);
}

QString AddHoursToClock(const QString& text, double hours) { return shiftClock(text, hours); }

QString SubtractHoursFromClock(const QString& text, double hours) { return shiftClock(text, -hours); }

QString ClockText(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

UtcOffset UtcOffsetText(const QDateTime& universal, const QDateTime& local)
{
    UtcOffset r;
    r.universal = ClockText(universal.time());
    r.local = ClockText(local.time());
    int uh = universal.time().hour();
    int lh = local.time().hour();
    // A date change between the two: the later date's hour is counted past 24.
    if (universal.date() > local.date() && uh < lh)
        uh += 24;
    else if (local.date() > universal.date() && lh < uh)
        lh += 24;
    const int diff = uh - lh;
    r.difference = diff > 0 ? QStringLiteral("+%1").arg(diff) : QString::number(diff);
    return r;
}
