#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as the program's files keep them: real days since 30 December 1899,
// whose integer part is the reminder file's day number. Day names and the
// short date are always Finnish (d.M.yyyy), whatever the environment's locale.

double DateToValue(const QDate& date);
double DateTimeToValue(const QDateTime& dateTime);
QDate ValueToDate(double value);
int DayNumber(const QDate& date);

QString ShortDateText(const QDate& date); // "5.6.2024"
QString WeekdayName(const QDate& date);   // "maanantai" .. "sunnuntai"
int IsoWeekNumber(const QDate& date);
int IsoWeekday(const QDate& date); // Monday 1 .. Sunday 7

// Splits a typed date into day, month and year texts and validates it.
bool ParseDateText(const QString& text, QString& day, QString& month, QString& year);
bool NormalizeDateParts(QString& day, QString& month, QString& year);

struct DateRec {
    int day = 0;
    int month = 0;
    int year = 0;
    QString text; // short date, at most 10 characters
};
DateRec DecodeDateRec(const QDate& date);

QDate SundayBefore(const QDate& date);
bool IsSummerTime(const QDate& date);
