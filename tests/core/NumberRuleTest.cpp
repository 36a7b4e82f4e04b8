#include "core/NumberRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberRule, ReadsSignDigitsPointExponentAndNothingElse)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
        bool full;
    } rows[] = {
        {"12", 12, true},       {"   12.5", 12.5, true},
        {"+.5", 0.5, true},     {"1234.", 1234, true}, // a page's integer rate after the comma step
        {"-3.5e2", -350, true}, {"2E+3", 2000, true},
        {"12,5", 12, false},                            // a comma is no decimal separator
        {"12 ", 12, false},                             // nothing may follow
        {"1.5e", 1.5, false},   {"1.5e3x", 1.5, false}, // the exponent is not applied to a partial value
        {"1.2.3", 1.2, false},  {"", 0, false},
        {"abc", 0, false},      {"-", 0, false},
        {".", 0, false},        {"e5", 0, false},
        {"\t5", 0, false}, // only spaces are skipped
        {"1e400", inf, true},   {"-1e400", -inf, true},
        {"1e-400", 0, true},    {"0.000000000000000000000000001e330", 1e303, true},
        {"007", 7, true},       {"1e99999999999", inf, true},
        {"1e+", 1, false},      {"-.", 0, false},
        {"١٢", 0, false}, // only ASCII digits
    };
    for (const auto& row : rows) {
        const NumberRead read = ReadNumber(QString::fromUtf8(row.text));
        EXPECT_EQ(read.full, row.full) << row.text;
        EXPECT_DOUBLE_EQ(read.value, row.value) << row.text;
    }
}

TEST(NumberRule, TypedNumbersTakeACommaAsTheDecimalMark)
{
    const struct {
        const char* text;
        double value;
        bool full;
    } rows[] = {
        {"12,5", 12.5, true},  {"12.5", 12.5, true},      {"-0,25e2", -25, true}, {",5", 0.5, true},
        {"1,2,3", 1.2, false}, {"1.2,3", 1.2, false},     {"1,2.3", 1.2, false},  {",", 0, false},
        {"1 000,5", 1, false}, {"1e400", INFINITY, true},
    };
    for (const auto& row : rows) {
        const NumberRead read = ReadTypedNumber(QString::fromUtf8(row.text));
        EXPECT_EQ(read.full, row.full) << row.text;
        EXPECT_DOUBLE_EQ(read.value, row.value) << row.text;
    }
    // Pages and files keep the point only.
    EXPECT_FALSE(ReadNumber(u"12,5").full);
    EXPECT_DOUBLE_EQ(ReadNumber(u"12,5").value, 12);
}

} // namespace
