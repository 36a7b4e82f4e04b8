#pragma once

#include <QString>

// Field splitting and Finnish text helpers used for every tab- and
// comma-separated record of the program's files.

// 1-based: field `first` and the following fields, `count` in all, joined by
// the separator (which may be longer than one character).
QString ExtractFields(const QString& text, const QString& separator, int first, int count);

// 0-based single field.
QString FieldAt(const QString& text, const QString& separator, int index);

// 0-based fields first..last joined by the separator.
QString FieldSpan(const QString& text, const QString& separator, int first, int last);

// Trailing spaces, then trailing tabs, then leading spaces go.
QString TrimBlanks(const QString& text);

// Lower case for case-blind comparisons, with the Nordic letters.
QString LowerCaseFi(const QString& text);

bool IsDigitChar(QChar c);
bool IsAllDigits(const QString& text);

// Strict integer conversion of a whole text (blanks around it allowed, as
// the toolkit's conversion allows none but the program trims first).
bool ToIntStrict(const QString& text, int& value);
