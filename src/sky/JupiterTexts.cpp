#include "sky/JupiterTexts.h"

#include "core/DateUtils.h"

JupiterTexts RefreshJupiterTexts(const QDate& date, const QString& localTime)
{
    return {ShortDateText(date), localTime, WeekdayName(date)};
}
