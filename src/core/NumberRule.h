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

// Which characters a box takes as the decimal mark. Boxes a user types in take a
// comma as well, as a Finnish user writes it; pages and files keep the point only.
enum class DecimalMarks { Point, PointOrComma };

NumberRead ReadNumber(QStringView text, DecimalMarks marks = DecimalMarks::Point);
// A number typed by the user: "12,5" and "12.5" are both 12.5.
inline NumberRead ReadTypedNumber(QStringView text) { return ReadNumber(text, DecimalMarks::PointOrComma); }
