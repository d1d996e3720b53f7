/*
 * Table-driven checks of the dialog number helpers. They cover the shortest text for a double,
 * parsing with either a point or a comma as the decimal mark, and rounding halves to the even
 * neighbour. Each failing case prints its input.
 */
#include "dialogs/DialogNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zor::app {
namespace {

TEST(DialogNumbersTest, ShortestFormOut) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{25, "25"}, {0.1, "0.1"}, {12.5, "12.5"}, {-0.0, "0"}, {-3.25, "-3.25"}, {1e21, "1000000000000000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatDialogNumber(c.value), c.text) << c.value;
}

TEST(DialogNumbersTest, EitherDecimalMarkIn) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"50", 50},     {" 12.5 ", 12.5},     {"12,5", 12.5},      {"+3", 3},        {"-0.5", -0.5},
                 {"abc", {}},    {"", {}},             {"   ", {}},         {"1e400", {}},    {"1e3", 1000},
                 {"1.2.3", {}},  {"12,5,1", {}},       {"--1", {}},         {"+-1", {}},      {"0x10", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseDialogNumber(c.text), c.value) << c.text;
}

TEST(DialogNumbersTest, HalvesToEven) {
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    // Values beyond the int range clamp to its maximum, and NaN gives 0.
    EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_DOUBLE_EQ(RoundToTenth(12.25), 12.2);
    EXPECT_DOUBLE_EQ(RoundToTenth(24.96), 25.0);
}

} // namespace
} // namespace zor::app
