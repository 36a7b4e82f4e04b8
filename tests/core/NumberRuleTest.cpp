#include "core/NumberRule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ReadCase {
    const char16_t* text;
    double value;
    bool full;
};

TEST(ReadNumber, PointNumbersAndTheirPartialReads)
{
    const double inf = HUGE_VAL;
    const ReadCase cases[] = {
        {u"12.5", 12.5, true},
        {u"  -3e2", -300, true},
        {u"\t+4", 4, true},
        {u"2.5E+1", 25, true},
        {u"1e-3", 0.001, true},
        {u".5", 0.5, true},
        {u"5.", 5, true},
        {u"007", 7, true},
        {u"12,5", 12, false},   // a comma is not a decimal separator
        {u"1.2.3", 1.2, false}, // stops at the second point
        {u"7 ", 7, false},      // trailing blanks are something after the number
        {u"1e", 1, false},
        {u"1e+", 1, false},
        {u"2e5x", 2, false}, // a failed read never applies its exponent
        {u"abc", 0, false},
        {u"", 0, false},
        {u"-", 0, false},
        {u".", 0, false},
        {u"-.", 0, false},
        {u"١٢", 0, false}, // only ASCII digits
        {u"1e400", inf, true},
        {u"-1e400", -inf, true},
        {u"1e-400", 0, true},
        {u"0.0001e310", 1e306, true},
        {u"1e99999999999", inf, true},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const NumberRead read = ReadNumber(text);
        EXPECT_EQ(read.full, c.full) << text.toStdString();
        if (std::isinf(c.value))
            EXPECT_EQ(read.value, c.value) << text.toStdString();
        else
            EXPECT_DOUBLE_EQ(read.value, c.value) << text.toStdString();
    }
}

} // namespace
