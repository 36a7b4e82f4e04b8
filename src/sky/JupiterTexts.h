#pragma once

// The date and time texts of the Jupiter window, from the sky context's values.

#include <QDate>
#include <QString>

struct JupiterTexts {
    QString edDate;    // the short date, "16.12.1992"
    QString edLocTime; // the sky window's local time as it shows it
    QString lbWeekday; // "keskiviikko"
};
JupiterTexts RefreshJupiterTexts(const QDate& date, const QString& localTime);
