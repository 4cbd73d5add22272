#include "platform/text/decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(Decimal, WritesEveryDigitAndNoMore) {
    struct Case {
        int value;
        std::string text;
    };
    const Case cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {1000, "1000"}, {INT_MAX, "2147483647"}, {-5, "0"}};
    for (const Case& c : cases) {
        char buffer[formatting::longestDecimal + 1];
        buffer[formatting::longestDecimal] = '#';
        const int length = formatting::writeDecimal(buffer, c.value);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), c.text) << c.value;
        EXPECT_EQ(buffer[formatting::longestDecimal], '#') << c.value;
    }
}

}  // namespace
