/*
 * Makes the copier's texts from times, sizes and totals, reads the date-time text back, and checks
 * or derives folder paths. No state is kept between calls. DateTimeText and LocalDateTimeText must
 * give the same form, and ParseDateTimeText must go on reading it, because the history stores its
 * times that way. SamePath works on path texts and asks for the volume through a function passed
 * in.
 */
#include "tools/backupcopier/CopierTexts.h"

#include "core/ClockText.h"
#include "core/DateUtils.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <ctime>

namespace {

// Thousands of bytes divided by `unit`, one decimal, ties to even; whole
// numbers throughout so that no binary fraction tips a tie.
QString oneDecimal(qint64 kb, qint64 unit)
{
    // The unit must be a multiple of 10, as step is one tenth of it. For 1250 and unit 1000 there
    // are 12 tenths and a tie, and 12 is even, so "1.2"; 1350 has 13 tenths and goes up to "1.4".
    const qint64 step = unit / 10;
    qint64 tenths = kb / step;
    const qint64 rest = kb % step;
    if (rest * 2 > step || (rest * 2 == step && tenths % 2 != 0))
        ++tenths;
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

QString DateTimeText(const QDateTime& local)
{
    return ShortDateText(local.date()) + QLatin1Char(' ') + ClockText(local.time());
}

// Division truncates towards zero, so a negative remainder takes off one more second: -1500 ms
// becomes second -2, not -1.
QString LocalDateTimeText(qint64 msecs)
{
    // localtime_r reads the time zone once per process; a local QDateTime
    // asks the system for it again with every value.
    const time_t secs = time_t(msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0));
    struct tm local {};
    if (!::localtime_r(&secs, &local))
        return DateTimeText(QDateTime::fromMSecsSinceEpoch(msecs));
    return ShortDateText(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)) + QLatin1Char(' ') +
           ClockText(QTime(local.tm_hour, local.tm_min, local.tm_sec));
}

QDateTime ParseDateTimeText(const QString& text)
{
    const QString t = text.trimmed();
    // A format must match the whole text, so a text with seconds is not taken by a shorter one. A
    // date alone gives midnight.
    for (const char* format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return {};
}

QString ClockPartOf(const QString& dateTimeText)
{
    const qsizetype space = dateTimeText.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : dateTimeText.mid(space + 1);
}

QString FinnishWeekday(const QDate& date)
{
    static const char16_t* const names[] = {u"Maanantai", u"Tiistai",  u"Keskiviikko", u"Torstai",
                                            u"Perjantai", u"Lauantai", u"Sunnuntai"};
    const int d = date.dayOfWeek();
    // Monday is day 1, hence the index d - 1. An invalid date has day 0 and gives an empty text.
    return d >= 1 && d <= 7 ? QString::fromUtf16(names[d - 1]) : QString();
}

QString CopyLineText(const CopyLine& line)
{
    QString text = line.path;
    // The walk hands the source time over in UTC; going through milliseconds shows it in local
    // time. A folder that could not be read has no time, and its line goes straight on to the
    // failure.
    if (line.sourceTime.isValid())
        text += QStringLiteral("   ") + LocalDateTimeText(line.sourceTime.toMSecsSinceEpoch());
    if (!line.ok)
        text += QStringLiteral("   ") + line.failure;
    return text;
}

QString CopiedSizeText(qint64 kb)
{
    // 999 stays "999 KB", 1000 becomes "1.0 MB" and 1000000 becomes "1.0 GB".
    if (kb < 1000)
        return QString::number(kb) + QStringLiteral(" KB");
    if (kb <= 999999)
        return oneDecimal(kb, 1000) + QStringLiteral(" MB");
    return oneDecimal(kb, 1000000) + QStringLiteral(" GB");
}

CopySummary ShowCopySummary(const CopyTotals& totals, qint64 elapsedMSecs)
{
    CopySummary s;
    s.counter = QString::number(totals.copied) + QStringLiteral(" tiedostoa kopioitu, kaikkiaan  ") +
                CopiedSizeText(totals.copiedKB);
    if (totals.failed == 1)
        s.counter += QStringLiteral(", 1 kopiointi epäonnistui");
    else if (totals.failed > 1)
        s.counter += QStringLiteral(", %1 kopiointia epäonnistui").arg(totals.failed);
    // A negative time counts as zero. Minutes do not roll over into hours: 65042 ms gives
    // "1:05:042" and one hour gives "60:00:000".
    const qint64 ms = elapsedMSecs < 0 ? 0 : elapsedMSecs;
    s.elapsed = QStringLiteral("Aika: %1:%2:%3")
                    .arg(ms / 60000)
                    .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return s;
}

// The first check that fails gives the message. A relative source is refused because QFileInfo
// would look for it under the program's working directory.
QString CheckCopyInputs(const QString& source, const QString& destination)
{
    if (source.trimmed().isEmpty() || destination.trimmed().isEmpty())
        return QStringLiteral("HAKEMISTO tai LEVY on valitsematta");
    if (!DriveReady(destination))
        return QStringLiteral("Asemaa ") + destination + QStringLiteral(" ei ole tai se ei ole käytettävissä.");
    // A walk of a folder that is not there would report nothing copied as if
    // all were well.
    if (QDir::isRelativePath(source) || !QFileInfo(source).isDir())
        return QStringLiteral("Hakemistoa ") + source + QStringLiteral(" ei löydy.");
    return {};
}

QString WithTrailingSlash(const QString& folder)
{
    // An empty folder becomes "/", which is why SamePath keeps an empty home folder out of here.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString VolumeMountPoint(const QString& path)
{
    const QStorageInfo volume(NearestExistingFolder(path));
    return volume.isValid() ? volume.rootPath() : QString();
}

SamePathResult SamePath(const QString& source, const QString& destination, const QString& homeFolder,
                        const MountPointLookup& mountPointOf)
{
    SamePathResult r;
    if (source.isEmpty()) {
        r.error = QStringLiteral("Hakemistosta on tyhjä");
        return r;
    }
    const QString from = WithTrailingSlash(source);
    const QString home = homeFolder.isEmpty() ? QString() : WithTrailingSlash(homeFolder);
    QString relative;
    // Both texts end with "/", so home "/home/a" does not match a source "/home/ab/x". Source
    // "/home/a/pics" leaves "pics/".
    if (!home.isEmpty() && home != QStringLiteral("/") && from.startsWith(home)) {
        relative = from.mid(home.size());
    } else {
        relative = from;
        while (relative.startsWith(QLatin1Char('/')))
            relative.remove(0, 1);
    }
    if (!destination.startsWith(QLatin1Char('/'))) {
        r.destination = relative;
        return r;
    }
    QString root = mountPointOf ? mountPointOf(destination) : QString();
    // An empty lookup function or an unknown volume is treated like the system volume: destination
    // "/backup/old" gives root "/backup/", and with "pics/" the result is "/backup/pics/".
    if (root.isEmpty() || root == QStringLiteral("/")) {
        // On the system volume the destination's own first folder stands for the volume.
        const QString first = destination.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
        root = first.isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + first + QLatin1Char('/');
    }
    // A mount point such as "/media/usb" may come without its last "/", which must be there before
    // the relative path is joined on.
    r.destination = WithTrailingSlash(root) + relative;
    return r;
}
