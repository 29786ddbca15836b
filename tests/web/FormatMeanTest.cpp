// The means' two decimals: to_chars natively, printf in the browser edition (whose libc++ has no
// floating-point to_chars). Both builds run this table, so that their CSV bytes agree.
#include "StatisticsCsv.h"

#include <gtest/gtest.h>

namespace wimmelfeld {
namespace {

struct TMeanCase {
    double Value;
    const char* Text;
};

// Exact ties go to the even digit; a value just below a tie (2.675 is 2.67499999...) rounds down.
const TMeanCase MeanCases[] = {
    {0, "0.00"},          {0.125, "0.12"},
    {0.375, "0.38"},      {2.675, "2.67"},
    {16.666666, "16.67"}, {99.995, "100.00"},
    {12.5, "12.50"},      {1500, "1500.00"},
    {0.005, "0.01"},      {0.0049999, "0.00"},
    {-0.125, "-0.12"},    {1e20, "100000000000000000000.00"},
    {359.999, "360.00"},  {1.0 / 3, "0.33"},
    {2.0 / 3, "0.67"},    {4294967295.125, "4294967295.12"},
};

class FormatMeanTest : public testing::TestWithParam<TMeanCase> {};

TEST_P(FormatMeanTest, WritesTwoCorrectlyRoundedDecimals) {
    EXPECT_EQ(FormatMean(GetParam().Value), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatMeanTest, testing::ValuesIn(MeanCases));

} // namespace
} // namespace wimmelfeld
