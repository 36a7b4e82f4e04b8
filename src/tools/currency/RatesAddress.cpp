/*
 * Takes an address text apart into what a connection and a request need, then builds the request
 * from those parts. SplitRatesAddress fills its result step by step and returns early on a bad
 * part. Because connectHost is set near the end, every early return leaves usable() false, while
 * host may already hold the text for an error message. RatesRequest joins the prepared pieces
 * without checking them, so usable() has to be asked first.
 */
#include "tools/currency/RatesAddress.h"

#include <QUrl>

namespace {

// Bytes a request line cannot carry as they are.
QByteArray encodePath(const QString& path)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : path.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        // Works on UTF-8 bytes: "ä" becomes "%C3%A4" and a space "%20". A "%" passes as it is, so
        // escapes already in the address are not escaped twice.
        if (b <= 0x20 || b >= 0x7F) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

RatesAddress SplitRatesAddress(const QString& url)
{
    RatesAddress a;
    const QString text = url.trimmed();
    const int slashes = int(text.indexOf(QLatin1String("//")));
    if (slashes < 0)
        return a; // no host at all
    a.secure = text.left(slashes).compare(QLatin1String("https:"), Qt::CaseInsensitive) == 0;
    a.port = a.secure ? 443 : 80;

    QString rest = text.mid(slashes + 2);
    const int fragment = int(rest.indexOf(QLatin1Char('#')));
    if (fragment >= 0)
        rest.truncate(fragment); // never sent to a server
    int hostEnd = int(rest.size());
    // The host ends at "/" or "?", whichever comes earlier, or else at the end of the text.
    for (QChar stop : {QLatin1Char('/'), QLatin1Char('?')}) {
        const int at = int(rest.indexOf(stop));
        if (at >= 0 && at < hostEnd)
            hostEnd = at;
    }
    QString authority = rest.left(hostEnd);
    QString path = rest.mid(hostEnd);
    // "host?a=1" asks for "/?a=1", and a bare host for "/".
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    a.path = encodePath(path);

    // Credentials in an address are neither sent nor shown.
    const int at = int(authority.lastIndexOf(QLatin1Char('@')));
    if (at >= 0)
        authority = authority.mid(at + 1);
    a.host = authority;

    QString name = authority;
    QString portText;
    // Brackets enclose an IPv6 address, whose own colons must not be taken for the port's:
    // "[::1]:8080" gives name "::1" and portText "8080".
    if (authority.startsWith(QLatin1Char('['))) {
        const int close = int(authority.indexOf(QLatin1Char(']')));
        if (close < 0)
            return a;
        name = authority.mid(1, close - 1);
        const QString after = authority.mid(close + 1);
        if (after.startsWith(QLatin1Char(':')))
            portText = after.mid(1);
        else if (!after.isEmpty())
            return a;
    } else {
        const int colon = int(authority.lastIndexOf(QLatin1Char(':')));
        if (colon >= 0) {
            name = authority.left(colon);
            portText = authority.mid(colon + 1);
        }
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        // Plain digits from 1 to 65535 pass. "host:" has an empty portText, skips this test and
        // keeps the default port.
        if (!allDigits(portText) || !ok || port == 0 || port > 65535)
            return a;
        a.port = quint16(port);
    }
    // A blank or line break in the name would break up the Host line.
    for (QChar c : name)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F)
            return a;
    if (name.isEmpty())
        return a;
    // Non-ASCII names are looked up and sent in their ASCII form.
    QString ascii = name.contains(QLatin1Char(':')) ? name : QString::fromLatin1(QUrl::toAce(name));
    // toAce gives an empty text for a name it does not accept; an ASCII name is then used as
    // written, any other is refused below.
    if (ascii.isEmpty() && isAscii(name))
        ascii = name;
    if (ascii.isEmpty())
        return a;
    a.connectHost = ascii;
    // The brackets go back on for the Host line, while connectHost stays without them.
    const QString shownName =
        authority.startsWith(QLatin1Char('[')) ? QLatin1Char('[') + ascii + QLatin1Char(']') : ascii;
    a.hostLine = (portText.isEmpty() ? shownName : shownName + QLatin1Char(':') + portText).toLatin1();
    return a;
}

QByteArray RatesRequest(const RatesAddress& address)
{
    // An HTTP/1.0 server normally closes the connection after its answer, which RatesWorker takes
    // as the end of the body.
    return QByteArrayLiteral("GET ") + address.path + QByteArrayLiteral(" HTTP/1.0\r\n") + QByteArrayLiteral("Host: ") +
           address.hostLine + QByteArrayLiteral("\r\n\r\n");
}
