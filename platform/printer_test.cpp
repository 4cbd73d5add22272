#include "platform/printer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/harness/fake_command.h"

namespace {

using harness::FakeCommand;

constexpr char report[] = "RESULTS\n\r4 pump curve points\n\r";
constexpr std::size_t reportLength = sizeof report - 1;

// Stores what it was given and where its output went, then says what lp says.
constexpr char storingLp[] =
    "cat > \"$FAKE_DIR/input\"\n"
    "printf '%s|' \"$0\" \"$@\" > \"$FAKE_DIR/arguments\"\n"
    "out=$(readlink /proc/$$/fd/1); errors=$(readlink /proc/$$/fd/2)\n"
    "echo \"$out ${errors%%:*}\" > \"$FAKE_DIR/streams\"\n"
    "echo 'request id is desk-1 (1 file(s))'\n";

TEST(SpoolerTest, HandsTheBytesToLpWithoutOptionsAndItsOutputGoesNowhere) {
    FakeCommand lp("lp", storingLp);
    const printer::SpoolResult result = printer::sendToSpooler(report, reportLength);
    EXPECT_TRUE(result.taken) << result.errorText;
    EXPECT_STREQ(result.errorText, "");
    EXPECT_EQ(lp.fileText("input"), std::string(report, reportLength));
    EXPECT_EQ(lp.fileText("arguments"), (lp.folder() / "lp").string() + "|");
    // Its output to nowhere, its errors to the program, never to the terminal.
    EXPECT_EQ(lp.fileText("streams"), "/dev/null pipe\n");
}

TEST(SpoolerTest, AReportLargerThanAPipeIsTakenWhole) {
    FakeCommand lp("lp", "cat > \"$FAKE_DIR/input\"");
    const std::string large(300000, 'x');
    EXPECT_TRUE(printer::sendToSpooler(large.data(), large.size()).taken);
    EXPECT_EQ(lp.fileText("input").size(), large.size());
}

TEST(SpoolerTest, FailuresAreNeverTakenAndSayWhy) {
    struct Case {
        const char* what;
        const char* script;
        const char* errorText;
    };
    const Case cases[] = {
        {"error status with a message", "cat > /dev/null\necho 'lp: Error - no default destination available.' >&2\nexit 1",
         "lp: Error - no default destination available."},
        {"error status, silent", "cat > /dev/null\nexit 3", "lp ended with status 3"},
        {"only the first line is kept", "cat > /dev/null\nprintf 'first\\nsecond\\n' >&2\nexit 1", "first"},
        {"control characters are not passed on", "cat > /dev/null\nprintf 'a\\tb\\033c\\n' >&2\nexit 1", "a b?c"},
        {"killed", "cat > /dev/null\nkill -9 $$", "lp was ended by signal 9"},
    };
    for (const Case& c : cases) {
        FakeCommand lp("lp", c.script);
        const printer::SpoolResult result = printer::sendToSpooler(report, reportLength);
        EXPECT_FALSE(result.taken) << c.what;
        EXPECT_STREQ(result.errorText, c.errorText) << c.what;
    }
}

TEST(SpoolerTest, NoLpOnTheMachineIsAnError) {
    harness::EmptyPath nothing;
    const printer::SpoolResult result = printer::sendToSpooler(report, reportLength);
    EXPECT_FALSE(result.taken);
    EXPECT_STREQ(result.errorText, "cannot start lp: No such file or directory");
}

TEST(SpoolerTest, AnLpThatStopsReadingEndsTheWriteWithAnError) {
    // Exits at once with status 0: the write meets a closed pipe, which must
    // neither end the program nor count as printed.
    FakeCommand lp("lp", "exec 0<&-\nsleep 0.2\nexit 0");
    const std::string large(300000, 'x');
    const printer::SpoolResult result = printer::sendToSpooler(large.data(), large.size());
    EXPECT_FALSE(result.taken);
    EXPECT_STREQ(result.errorText, "lp stopped reading the report");
}

TEST(SpoolerTest, AnLpThatNeverEndsIsStoppedAtTheTimeLimit) {
    FakeCommand lp("lp", "exec sleep 30");
    const auto start = std::chrono::steady_clock::now();
    const printer::SpoolResult result = printer::sendToSpoolerWithin(report, reportLength, 300);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result.taken);
    EXPECT_STREQ(result.errorText, "lp did not finish in time");
    EXPECT_LT(elapsed, std::chrono::seconds(10));  // only that it does not hang
}

}  // namespace
