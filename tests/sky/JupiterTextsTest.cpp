#include "sky/JupiterTexts.h"

#include <gtest/gtest.h>

TEST(JupiterTexts, DateWeekdayAndLocalTime)
{
    struct Case {
        QDate date;
        const char* local;
        const char *date_, *weekday;
    } const cases[] = {
        {QDate(1992, 12, 16), "02:00:00", "16.12.1992", "keskiviikko"},
        {QDate(2024, 2, 29), "23:59:59", "29.2.2024", "torstai"},
    };
    for (const Case& c : cases) {
        const JupiterTexts t = RefreshJupiterTexts(c.date, QString::fromLatin1(c.local));
        EXPECT_EQ(t.edDate, QString::fromLatin1(c.date_));
        EXPECT_EQ(t.edLocTime, QString::fromLatin1(c.local));
        EXPECT_EQ(t.lbWeekday, QString::fromLatin1(c.weekday));
    }
}
