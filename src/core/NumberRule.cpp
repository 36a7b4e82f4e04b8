#include "core/NumberRule.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isMark(QChar c, DecimalMarks marks)
{
    return c == QLatin1Char('.') || (marks == DecimalMarks::PointOrComma && c == QLatin1Char(','));
}

// Converts an ASCII number in the rule's form. A value beyond the double's
// range becomes an infinity (or zero), as the toolkit's conversion gives, so
// the callers' size checks see it.
double toDouble(QStringView digits, int decimalExponentEstimate)
{
    QByteArray ascii = digits.toLatin1();
    ascii.replace(',', '.');
    bool negative = false;
    if (!ascii.isEmpty() && (ascii[0] == '+' || ascii[0] == '-')) {
        negative = ascii[0] == '-';
        ascii.remove(0, 1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = decimalExponentEstimate > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        value = 0;
    return negative ? -value : value;
}

} // namespace

NumberRead ReadNumber(QStringView text, DecimalMarks marks)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    // Decimal magnitude of the mantissa, only to tell overflow from underflow.
    qsizetype magnitude = 0;
    bool significant = false;
    while (i < n && isDigit(text[i])) {
        significant = significant || text[i] != QLatin1Char('0');
        if (significant)
            ++magnitude;
        ++i;
        ++digits;
    }
    if (i < n && isMark(text[i], marks)) {
        ++i;
        while (i < n && isDigit(text[i])) {
            if (!significant) {
                if (text[i] == QLatin1Char('0'))
                    --magnitude;
                else
                    significant = true;
            }
            ++i;
            ++digits;
        }
    }
    const qsizetype mantissaEnd = i;
    NumberRead read;
    if (digits == 0)
        return read; // no number at all: a failed read of 0

    qsizetype end = mantissaEnd;
    qint64 exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
            negativeExponent = text[j] == QLatin1Char('-');
            ++j;
        }
        const qsizetype exponentStart = j;
        while (j < n && isDigit(text[j])) {
            if (exponent < 100000)
                exponent = exponent * 10 + (text[j].unicode() - '0');
            ++j;
        }
        if (j > exponentStart) {
            end = j;
            if (negativeExponent)
                exponent = -exponent;
        } else {
            exponent = 0;
        }
    }

    read.full = end == n;
    if (read.full)
        read.value = toDouble(text.mid(start, end - start), int(magnitude + exponent));
    else
        read.value = toDouble(text.mid(start, mantissaEnd - start), int(magnitude));
    return read;
}
