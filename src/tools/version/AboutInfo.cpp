#include "tools/version/AboutInfo.h"

#include "tools/version/ReleaseConfig.h"

#include <QUrl>

QString ProductTitle() { return QStringLiteral("Tiksuno III"); }

// Set when the program is built; the sky tools' about box gives the same.
QString MakerMailAddress() { return QStringLiteral(TIKSU_MAKER_MAIL).trimmed(); }
QString MakerWebAddress() { return QStringLiteral(TIKSU_MAKER_WEB).trimmed(); }

QString MailtoFor(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || !trimmed.contains(QLatin1Char('@')))
        return {};
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(trimmed, QByteArrayLiteral("@")));
}
