#include "platform/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

template <typename... Args>
std::string format(const char* pattern, const Args&... args) {
    const console::FormatArg list[] = {console::FormatArg(args)..., console::FormatArg()};
    char out[console::formatBufferSize];
    std::size_t length = console::formatText(out, sizeof out, pattern, list, sizeof...(Args));
    return std::string(out, length);
}

TEST(FormatText, StandardConversions) {
    EXPECT_EQ(format("%7.2f|", 3.14159), "   3.14|");
    EXPECT_EQ(format("%1.2e", 12345.678), "1.23e+04");
    EXPECT_EQ(format("%d and %i", static_cast<int16_t>(-25536), 42), "-25536 and 42");
    EXPECT_EQ(format("[%5s][%-4d][%05.1f]", "ab", 7, 2.25), "[   ab][7   ][002.2]");
    EXPECT_EQ(format("%s at %lf", "Q1", 10.5), "Q1 at 10.500000");
    EXPECT_EQ(format("%x %c", 255, 'Z'), "ff Z");
}

TEST(FormatText, PercentWithoutConversionStandsAsWritten) {
    EXPECT_EQ(format("100%"), "100%");
    EXPECT_EQ(format("Eff. % \n\r"), "Eff. % \n\r");
    EXPECT_EQ(format("%5 done %d", 3), "%5 done 3");
    EXPECT_EQ(format("50%%"), "50%");
    EXPECT_EQ(format("%-"), "%-");
}

TEST(FormatText, ArgumentsOfTheWrongKindAreConverted) {
    EXPECT_EQ(format("%d", 2.9), "2");
    EXPECT_EQ(format("%d", 1e300), "0");
    EXPECT_EQ(format("%5.1f", 3), "  3.0");
    EXPECT_EQ(format("%s", 12), "");
    EXPECT_EQ(format("%d %s %f"), "0  0.000000");
}

TEST(FormatText, OutputIsCutToTheBuffer) {
    const console::FormatArg none[] = {console::FormatArg()};
    char out[8];
    std::size_t length = console::formatText(out, sizeof out, "abcdefghijkl", none, 0);
    EXPECT_EQ(length, 7u);
    EXPECT_STREQ(out, "abcdefg");
    const console::FormatArg wide[] = {console::FormatArg(1.0)};
    length = console::formatText(out, sizeof out, "%300.1f", wide, 1);
    EXPECT_EQ(length, 7u);
    EXPECT_STREQ(out, "       ");
}

}  // namespace
