#include "engine/calc_bounds.h"

#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace meridun {
namespace {

TEST(CalcBounds, ClampsTheAccuracyToItsRange) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double accuracy;
        double inRange;
    };
    const Case cases[] = {
        {5.0, 1.0},     {1.0000001, 1.0}, {1.0, 1.0},      {0.001, 0.001},  {1e-10, 1e-10}, {9.9e-11, 1e-10},
        {0.0, 1e-10},   {-3.0, 1e-10},    {1e-320, 1e-10}, {inf, 1.0},      {-inf, 1e-10},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(accuracyInRange(c.accuracy), c.inRange) << c.accuracy;
}

TEST(CalcBounds, ReplacesAnIterationLimitOutOfRangeByTenThousand) {
    struct Case {
        int16_t limit;
        int16_t inRange;
    };
    const Case cases[] = {{1, 1}, {1000, 1000}, {30000, 30000}, {0, 10000}, {-1, 10000},
                          {30001, 10000}, {-25536, 10000}, {32767, 10000}, {-32768, 10000}};
    for (const Case& c : cases) EXPECT_EQ(iterationLimitInRange(c.limit), c.inRange) << c.limit;
}

TEST(CalcBounds, ReplacesScanDivisionsOutOfRangeByAThousand) {
    struct Case {
        int16_t divisions;
        int16_t inRange;
    };
    const Case cases[] = {{1, 1}, {500, 500}, {30000, 30000}, {0, 1000}, {-5, 1000}, {30001, 1000}, {32767, 1000}};
    for (const Case& c : cases) EXPECT_EQ(scanDivisionsInRange(c.divisions), c.inRange) << c.divisions;
}

TEST(CalcBounds, ScansOnlyPlainDecimalCountsInRange) {
    struct Case {
        const char* text;
        int16_t inForce;
    };
    const Case cases[] = {
        {"1000", 1000}, {"500", 500},   {"0500", 500},   {"1", 1},        {"30000", 30000}, {"0", 1000},
        {"30001", 1000}, {"70000", 1000}, {"95536", 1000}, {"1e3", 1000},    {"500.0", 1000},  {"+500", 1000},
        {"-500", 1000}, {" 500", 1000},  {"500x", 1000},  {"word", 1000},   {"", 1000},
        {"000000000000000000000000000000000000250", 250},  // 39 characters
    };
    for (const Case& c : cases) {
        CalcSettings settings;
        std::strcpy(settings.scanDivisions, c.text);
        EXPECT_EQ(scanDivisionsInForce(settings), c.inForce) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace meridun
