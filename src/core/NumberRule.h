#pragma once

#include <QStringView>

// The tool windows' number rule: leading blanks, an optional sign, digits, an
// optional point with digits and an optional exponent ("E" or "e", sign,
// digits). A comma is never a decimal separator.
struct NumberRead {
    double value = 0; // on a failed read: what came before the offending character
    bool full = false;
};

// A failed read keeps the mantissa read so far and never applies a half-read
// exponent; an empty text is a failed read of 0.
NumberRead ReadNumber(QStringView text);
