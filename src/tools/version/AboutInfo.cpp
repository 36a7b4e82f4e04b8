#include "tools/version/AboutInfo.h"

#include <QUrl>

QString ProductTitle() { return QStringLiteral("Tiksuno III"); }

// The same contact the sky tools' about box gives.
QString MakerMailAddress() { return QStringLiteral("tiksuno3@example.org"); }
QString MakerWebAddress() { return QStringLiteral("https://tiksuno3.example.org/"); }

QString MailtoFor(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || !trimmed.contains(QLatin1Char('@')))
        return {};
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(trimmed, QByteArrayLiteral("@")));
}
