#pragma once

#include <QDateTime>
#include <QString>

// Clock texts "hh:mm" and "hh:mm:ss" with ":" as the separator.

struct ClockRec {
    int hours = 0;
    int minutes = 0;
    double seconds = 0;
    QString text; // at most 10 characters
};

// Sets ok to false (never to true) when a part is bad or out of range.
void ParseClockTime(const QString& text, ClockRec& rec, bool& ok);
double HmsToHours(const QString& text);
int ClockToSeconds(const QString& text);
QString SecondsToClock(int seconds);
QString AddHoursToClock(const QString& text, double hours);
QString SubtractHoursFromClock(const QString& text, double hours);

// "hh:mm:ss" of a time of day, 24-hour clock.
QString ClockText(const QTime& time);

struct UtcOffset {
    QString universal;  // "hh:mm:ss"
    QString local;      // "hh:mm:ss"
    QString difference; // universal minus local hours: "+3", "-2", "0"
};
UtcOffset UtcOffsetText(const QDateTime& universal, const QDateTime& local);
