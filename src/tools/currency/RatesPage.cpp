/*
 * Turns a downloaded answer into rate rows, a date and an outcome, and puts them into the
 * converter's texts. ParseRatesPage checks the HTTP status and cuts off the headers;
 * ParseRatesBody picks the XML or the text reader by the look of the body. Both readers share the
 * range test and the four-decimal format and close with the same finish step. One refused rate
 * empties the whole page, so ApplyRatesPage never mixes part of a bad page into the old rates.
 */
#include "tools/currency/RatesPage.h"

#include "core/NumberRule.h"
#include "tools/currency/CurrencyTable.h"

#include "core/DateUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

#include <QDate>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// "Päivitetty" with the page's single-byte "ä".
const QByteArray kDateMarker = QByteArrayLiteral("<p>P\xE4ivitetty/");

// Blanks and control characters go from both ends of a page line.
QByteArray trimmedLine(const QByteArray& line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 0x20)
        --end;
    return line.mid(begin, end - begin);
}

// Lines end at CR LF, LF or a lone CR.
QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        // CR LF counts as one end, so "a\r\nb" gives two lines with no empty one between them.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without an end is kept, while a final line end adds no empty line.
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

// A table row's code and value before any check of the value: the index of
// the box it fills (-1: none), and the value when it reads as a number.
struct RowFields {
    int index = -1;
    std::optional<double> value;
    QString valueText;
};

RowFields rowFields(const QString& line)
{
    // Runs of spaces become one space.
    QString squeezed;
    squeezed.reserve(line.size());
    for (QChar c : line)
        if (c != QLatin1Char(' ') || !squeezed.endsWith(QLatin1Char(' ')))
            squeezed += c;
    squeezed = TrimBlanks(squeezed);

    const QString space = QStringLiteral(" ");
    const QString comma = QStringLiteral(",");
    RowFields fields;
    // For "USD 1,0850" this is "1,0850", read below as "1.0850". The page's own spelling is kept
    // for the message about a bad rate.
    fields.valueText = ExtractFields(squeezed, space, 2, 1);
    // The page writes a decimal comma; a value with a point gets a second
    // point here and fails to read.
    const QString value =
        ExtractFields(fields.valueText, comma, 1, 1) + QLatin1Char('.') + ExtractFields(fields.valueText, comma, 2, 1);
    const NumberRead read = ReadNumber(value);
    // Without a full read value stays empty, and the callers pass the row over.
    if (read.full)
        fields.value = read.value;
    fields.index = PageCodeIndex(ExtractFields(squeezed, space, 1, 1));
    return fields;
}

void refuse(RatesPage& page, int index, const QString& valueText)
{
    if (page.outcome == RatesPage::Outcome::BadRate)
        return; // the first bad rate is the one named
    page.outcome = RatesPage::Outcome::BadRate;
    page.badRate = CurrencyCode(index) + QLatin1Char(' ') + valueText;
}

// A page with one bad rate changes nothing.
RatesPage finish(RatesPage& page)
{
    if (page.outcome == RatesPage::Outcome::BadRate) {
        // The good rates around the bad one go too; badRate stays for reasonText.
        page.rates.clear();
        page.date.clear();
    } else {
        page.outcome = page.rates.isEmpty() ? RatesPage::Outcome::NoRates : RatesPage::Outcome::Updated;
    }
    return page;
}

RatesPage parseTextRows(const QByteArray& body)
{
    RatesPage page;
    bool inTable = false;
    for (const QByteArray& raw : splitLines(body)) {
        const QByteArray line = trimmedLine(raw);
        if (line.contains(kDateMarker))
            page.date = ExtractFields(FromCp1252(line), QStringLiteral(" "), 2, 1);
        // The order of these tests matters: a line that begins with "<" closes the table even if
        // it is the heading, and an "EUR" row opens it without a heading and is then read as a row
        // itself.
        if (line.contains("Valuta") && line.contains("Medelkurs"))
            inTable = true;
        if (inTable && line.startsWith('<'))
            inTable = false;
        if (!inTable && line.startsWith("EUR"))
            inTable = true;
        if (!inTable || line.isEmpty())
            continue;
        const RowFields row = rowFields(FromCp1252(line));
        // Headings and unknown codes are passed over silently; it takes a known code with a
        // readable but unacceptable number to spoil the page.
        if (row.index < 0 || !row.value)
            continue;
        if (!IsAcceptableRate(*row.value))
            refuse(page, row.index, row.valueText);
        else
            page.rates << RateRow{row.index, FourDecimalRate(*row.value)};
    }
    return finish(page);
}

bool looksLikeReferenceXml(const QByteArray& body)
{
    // Blanks may stand before or after the byte order mark. An HTML page begins with "<" too, so
    // "<Cube" must also occur somewhere.
    QByteArray start = body.left(64).trimmed();
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3).trimmed();
    return start.startsWith('<') && body.contains("<Cube");
}

// The reference rates file; a history file holds several days, newest
// first, and only the first day is taken.
RatesPage parseReferenceXml(const QByteArray& body)
{
    RatesPage page;
    QXmlStreamReader xml(body);
    bool haveDay = false;
    bool secondDay = false;
    while (!xml.atEnd() && !secondDay) {
        // Cube elements are nested, and their attributes tell them apart: time marks a day,
        // currency with rate marks a row, and a Cube with neither is only a wrapper.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Cube"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.hasAttribute(QLatin1String("time"))) {
            // Leaving at the second day also keeps damage further on in the file from counting as
            // a broken page.
            if (haveDay) {
                secondDay = true;
                break;
            }
            haveDay = true;
            const QDate day =
                QDate::fromString(attributes.value(QLatin1String("time")).toString(), QStringLiteral("yyyy-MM-dd"));
            // An unreadable day leaves the date empty, but its rates are still taken.
            page.date = day.isValid() ? ShortDateText(day) : QString();
            continue;
        }
        if (!attributes.hasAttribute(QLatin1String("currency")) || !attributes.hasAttribute(QLatin1String("rate")))
            continue;
        const int index = PageCodeIndex(attributes.value(QLatin1String("currency")).toString());
        if (index < 0)
            continue;
        const QString rateText = attributes.value(QLatin1String("rate")).toString();
        const NumberRead rate = ReadNumber(rateText);
        // Unlike in a text row, an unreadable rate of a known currency refuses the page here. The
        // rate is read as it stands, with no comma turned into a point.
        if (!rate.full || !IsAcceptableRate(rate.value))
            refuse(page, index, rateText);
        else
            page.rates << RateRow{index, FourDecimalRate(rate.value)};
    }
    // A page cut off midway may already have given rates; they are all dropped, and this outcome
    // replaces a BadRate found before the break.
    if (xml.hasError() && !secondDay) {
        page.outcome = RatesPage::Outcome::BrokenXml;
        page.rates.clear();
        page.date.clear();
        page.badRate.clear();
        return page;
    }
    return finish(page);
}

// "HTTP/1.1 200 OK": the three-digit status, or -1.
int statusOf(const QByteArray& statusLine)
{
    if (!statusLine.startsWith("HTTP/"))
        return -1;
    // simplified drops the line's CR and merges runs of blanks, so the status is the second part.
    const QList<QByteArray> parts = statusLine.simplified().split(' ');
    if (parts.size() < 2 || parts[1].size() != 3)
        return -1;
    bool ok = false;
    const int status = parts[1].toInt(&ok);
    return ok ? status : -1;
}

} // namespace

QString FourDecimalRate(double value)
{
    constexpr long double kLimit = 0x1p63L;
    // 1.085 becomes 10850, which is put together from 1 and 850; padding to four digits makes it
    // "1.0850" and not "1.850".
    const long double scaled = static_cast<long double>(value) * 10000.0L;
    // Written as a negated range so that NaN, for which both comparisons are false, gives an empty
    // text too. Beyond the range of long long llrint has no usable result.
    if (!(scaled > -kLimit && scaled < kLimit))
        return {};
    const long long n = std::llrint(scaled); // ties to even
    const bool negative = n < 0;
    // Negated as unsigned, since the lowest long long has no positive counterpart.
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(n) : n;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

bool IsAcceptableRate(double value)
{
    // NaN, infinity and values above kLargestRate are stopped before llrint. 0.00004 scales to 0.4
    // and rounds to 0, so it is refused, while 0.0001 rounds to 1.
    return std::isfinite(value) && value <= kLargestRate && std::llrint(value * 10000.0) > 0;
}

std::optional<RateRow> ParseRateRow(const QString& line)
{
    // IsAcceptableRate is not asked here, so a value of zero comes back as "0.0000"; of the
    // numbers read, those outside FourDecimalRate's range are refused.
    const RowFields row = rowFields(line);
    if (!row.value || row.index < 0)
        return std::nullopt;
    const QString text = FourDecimalRate(*row.value);
    if (text.isEmpty())
        return std::nullopt;
    return RateRow{row.index, text};
}

RatesPage ParseRatesBody(const QByteArray& body)
{
    return looksLikeReferenceXml(body) ? parseReferenceXml(body) : parseTextRows(body);
}

RatesPage ParseRatesPage(const QByteArray& answer)
{
    const qsizetype lineEnd = answer.indexOf('\n');
    // Without a line end the whole answer is taken as the status line.
    const int status = statusOf(answer.left(lineEnd < 0 ? answer.size() : lineEnd));
    if (status < 0) {
        RatesPage page;
        page.outcome = RatesPage::Outcome::NotHttp;
        return page;
    }
    if (status != 200) {
        RatesPage page;
        page.outcome = RatesPage::Outcome::HttpStatus;
        page.httpStatus = status;
        return page;
    }
    // The body follows the first blank line.
    const qsizetype crlf = answer.indexOf("\r\n\r\n");
    const qsizetype lf = answer.indexOf("\n\n");
    // The earlier of the two blank-line forms wins. Without either the body is empty, which ends
    // as NoRates.
    qsizetype bodyStart = answer.size();
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        bodyStart = crlf + 4;
    else if (lf >= 0)
        bodyStart = lf + 2;
    RatesPage page = ParseRatesBody(answer.mid(bodyStart));
    page.httpStatus = status;
    return page;
}

QString RatesPage::reasonText() const
{
    // These are fragments that NotUpdatedText puts after its colon, hence the small initials.
    switch (outcome) {
    case Outcome::Updated:
        return {};
    case Outcome::HttpStatus:
        return QStringLiteral("palvelin vastasi %1").arg(httpStatus);
    case Outcome::NotHttp:
        return QStringLiteral("palvelimen vastaus ei ollut verkkosivu");
    case Outcome::NoRates:
        return QStringLiteral("sivulla ei ollut kursseja");
    case Outcome::BrokenXml:
        return QStringLiteral("kurssisivu on viallinen");
    case Outcome::BadRate:
        return QStringLiteral("sivulla on kelvoton kurssi ") + badRate;
    }
    return {};
}

QString RatesPage::statusText() const
{
    return changesRates() ? QStringLiteral("Kurssit päivitetty") : NotUpdatedText(reasonText());
}

QString NotUpdatedText(const QString& reason) { return QStringLiteral("Kursseja ei päivitetty: ") + reason; }

QString ApplyRatesPage(const RatesPage& page, QStringList& rateTexts, QString& dateText)
{
    // A page that changes nothing leaves both texts as they were, and only the returned status
    // tells of it.
    if (page.changesRates()) {
        // A short list is enlarged first, because the rows are set by index.
        if (rateTexts.size() < kCurrencyCount)
            rateTexts.resize(kCurrencyCount);
        // Boxes the page does not name keep their text, and of two rows for one currency the later
        // wins.
        for (const RateRow& row : page.rates)
            rateTexts[row.index] = row.text;
        dateText = page.date;
    }
    return page.statusText();
}
