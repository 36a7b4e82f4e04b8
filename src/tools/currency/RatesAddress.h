#pragma once

#include <QByteArray>
#include <QString>

// Where the rates are fetched from. "https://" speaks TLS (port 443), any
// other address plain HTTP (port 80); a port written after the host is used.
// The host is what stands between the first "//" and the next "/".
struct RatesAddress {
    QString host;        // as written, port included: the Host line and the messages
    QString connectHost; // the name or address to connect to
    QByteArray hostLine; // the Host line's value: the name in ASCII form, and the port if written
    quint16 port = 80;
    bool secure = false;
    QByteArray path; // "/" and everything after the host, ready for the request line
    bool usable() const { return !connectHost.isEmpty() && port != 0; }
};

RatesAddress SplitRatesAddress(const QString& url);

// "GET <path> HTTP/1.0", the Host line and the blank line; nothing else.
QByteArray RatesRequest(const RatesAddress& address);
