#pragma once

#include <QStringView>

// How the tool windows read a number from a box: leading spaces, an optional
// sign, digits, an optional point with more digits, an optional exponent
// ("E" or "e", optional sign, digits), and nothing after. A comma is no
// decimal separator. A text with anything else after the number is a failed
// read whose value is what stood before it, without its exponent; a text
// with no digits is a failed read of 0.
struct NumberRead {
    double value = 0;
    bool full = false; // the whole text was a number
};

NumberRead ReadNumber(QStringView text);
