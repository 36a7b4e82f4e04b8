#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Reading the rates page: the answer stored in "Valuta.txt" (status line,
// headers, blank line, body) in either of two forms:
// - the bank page's text rows: a table that starts at a line holding both
//   "Valuta" and "Medelkurs" or at a line beginning with "EUR", ends at the
//   first line beginning with "<", and holds rows "CODE 1,2345 ..."; the date
//   stands after the first space of the line holding "<p>Päivitetty/";
// - the European Central Bank's euro reference rates XML, with
//   <Cube time='YYYY-MM-DD'> and <Cube currency='USD' rate='1.0867'/>.
// Markers are matched on the Windows-1252 bytes. Pure functions over bytes.
//
// A rate must be a positive finite number of sensible size: a page with a
// rate of 0, a negative one or one past kLargestRate for a currency of the
// table is refused whole, so that no half-updated table results.

// Past this a rate is no rate (more units of a currency per euro than any
// currency of the table has ever had, by far).
inline constexpr double kLargestRate = 1e9;

// True for a rate that may stand in a box: positive, finite, at most
// kLargestRate, and not 0.0000 when written with four decimals.
bool IsAcceptableRate(double value);

struct RateRow {
    int index = -1; // screen index of the rate box (CurrencyTable.h)
    QString text;   // four decimals and a point: "1.2034"
    bool operator==(const RateRow&) const = default;
};

// One table row: spaces squeezed, code and value as its first two
// space-separated fields, decimal comma to point, four decimals with ties
// to even. None for a value that is not a number or a code the page cannot set.
std::optional<RateRow> ParseRateRow(const QString& line);

// A rate as the rate boxes show a fetched one: value × 10000 rounded with ties
// to even, written with four decimals. Empty beyond a 64-bit count.
QString FourDecimalRate(double value);

struct RatesPage {
    enum class Outcome {
        Updated,    // rates found: apply them and the date
        HttpStatus, // the server answered something other than 200
        NotHttp,    // the answer did not begin with an HTTP status line
        NoRates,    // a page without a single rate row
        BrokenXml,  // an XML page that does not read to its end
        BadRate,    // a rate of the table that is no acceptable rate
    };
    Outcome outcome = Outcome::NoRates;
    int httpStatus = 0;
    QString date;         // lbDate's new caption (empty when the page has no date)
    QList<RateRow> rates; // in page order; a later row for the same box wins
    QString badRate;      // BadRate: the code and the value as the page wrote them
    bool changesRates() const { return outcome == Outcome::Updated; }
    // Why the page changes nothing, in lower case ("sivulla ei ollut kursseja");
    // empty for a page that updates the rates.
    QString reasonText() const;
    // The status bar's text after the parse.
    QString statusText() const;
};

RatesPage ParseRatesPage(const QByteArray& answer);

// The status bar's text for rates left as they were: "Kursseja ei päivitetty: " and why.
QString NotUpdatedText(const QString& reason);

// The body of a page in either format, without the HTTP part; outcome Updated
// or NoRates / BrokenXml.
RatesPage ParseRatesBody(const QByteArray& body);

// Puts a parsed page into the rate boxes (47 texts in screen order) and the
// date caption; nothing changes unless the page had rates. Returns the status text.
QString ApplyRatesPage(const RatesPage& page, QStringList& rateTexts, QString& dateText);
