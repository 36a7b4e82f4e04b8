#pragma once

#include <QByteArray>

// Pages the tests serve and parse. Bytes are Windows-1252, as the bank page was.

// The bank page's text rows. Inside the table: USD 1.3246, JPY 155.2300,
// MLT (page code MTL) 0.4293, SEK 9.0215, then after the table is left and
// entered again at the EUR line: EUR 1.0000, DKK 7.4556. Dated 14.12.2006.
// Long enough (over 1500 bytes with its headers) to count as a page.
inline QByteArray TextRatesBody()
{
    QByteArray body = QByteArrayLiteral("<html><head><title>Valuuttakurssit</title></head><body>\r\n"
                                        "<p>P\xE4ivitetty/Uppdaterad 14.12.2006 klo 16.15</p>\r\n"
                                        "USD 9,9999\r\n" // before the table: ignored
                                        "<pre>\r\n"
                                        "Valuutta  Valuta      Keskikurssi  Medelkurs\r\n"
                                        "USD  1,3246  x\r\n"
                                        "JPY 155,23\r\n"
                                        "GBP 0.6789\r\n" // a point: ignored
                                        "   MTL     0,4293   \r\n"
                                        "FIM 5,9457\r\n" // never from the page
                                        "\r\n"
                                        "SEK\t9,1\r\n" // a tab is no separator: ignored
                                        "SEK 9,0215\r\n"
                                        "</pre>\r\n"
                                        "NOK 8,0000\r\n" // after the table: ignored
                                        "<p>Euron kurssi</p>\r\n"
                                        "EUR 1\r\n"
                                        "DKK 7,4556\r\n"
                                        "<p>Loppu</p>\r\n");
    body += QByteArrayLiteral("<!-- ");
    body += QByteArray(1400, 'x');
    body += QByteArrayLiteral(" -->\r\n</body></html>\r\n");
    return body;
}

// The euro reference rates file in the central bank's format, dated 5 June 2024.
inline QByteArray ReferenceRatesXml()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
        "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
        "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
        "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central Bank</gesmes:name>\n\t</gesmes:Sender>\n"
        "\t<Cube>\n"
        "\t\t<Cube time='2024-06-05'>\n"
        "\t\t\t<Cube currency='USD' rate='1.0867'/>\n"
        "\t\t\t<Cube currency='JPY' rate='169.19'/>\n"
        "\t\t\t<Cube currency='BGN' rate='1.9558'/>\n"
        "\t\t\t<Cube currency='CZK' rate='24.727'/>\n"
        "\t\t\t<Cube currency='DKK' rate='7.4592'/>\n"
        "\t\t\t<Cube currency='GBP' rate='0.85105'/>\n"
        "\t\t\t<Cube currency='HUF' rate='393.35'/>\n"
        "\t\t\t<Cube currency='PLN' rate='4.3070'/>\n"
        "\t\t\t<Cube currency='RON' rate='4.9767'/>\n"
        "\t\t\t<Cube currency='SEK' rate='11.3565'/>\n"
        "\t\t\t<Cube currency='CHF' rate='0.9692'/>\n"
        "\t\t\t<Cube currency='ISK' rate='150.10'/>\n"
        "\t\t\t<Cube currency='NOK' rate='11.5350'/>\n"
        "\t\t\t<Cube currency='TRY' rate='34.9556'/>\n"
        "\t\t\t<Cube currency='AUD' rate='1.6344'/>\n"
        "\t\t\t<Cube currency='BRL' rate='5.7233'/>\n"
        "\t\t\t<Cube currency='CAD' rate='1.4867'/>\n"
        "\t\t\t<Cube currency='CNY' rate='7.8712'/>\n"
        "\t\t\t<Cube currency='HKD' rate='8.4910'/>\n"
        "\t\t\t<Cube currency='IDR' rate='17709.17'/>\n"
        "\t\t\t<Cube currency='ILS' rate='4.0401'/>\n"
        "\t\t\t<Cube currency='INR' rate='90.6595'/>\n"
        "\t\t\t<Cube currency='KRW' rate='1492.14'/>\n"
        "\t\t\t<Cube currency='MXN' rate='19.4977'/>\n"
        "\t\t\t<Cube currency='MYR' rate='5.1119'/>\n"
        "\t\t\t<Cube currency='NZD' rate='1.7617'/>\n"
        "\t\t\t<Cube currency='PHP' rate='63.622'/>\n"
        "\t\t\t<Cube currency='SGD' rate='1.4641'/>\n"
        "\t\t\t<Cube currency='THB' rate='39.759'/>\n"
        "\t\t\t<Cube currency='ZAR' rate='20.3870'/>\n"
        "\t\t</Cube>\n"
        "\t</Cube>\n"
        "</gesmes:Envelope>\n");
}
