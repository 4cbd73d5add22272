#include "platform/os/printer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/harness/fake_command.h"

namespace {

using harness::FakeCommand;

constexpr char report[] = "RESULTS\n\r4 pump curve points\n\r";
constexpr std::size_t reportLength = sizeof report - 1;
constexpr char title[] = "MERIDUN results";

// Stores what it was given and where its output went, then says what lp says.
constexpr char storingLp[] =
    "cat > \"$FAKE_DIR/input\"\n"
    "printf '%s|' \"$0\" \"$@\" > \"$FAKE_DIR/arguments\"\n"
    "out=$(readlink /proc/$$/fd/1); errors=$(readlink /proc/$$/fd/2)\n"
    "echo \"$out ${errors%%:*}\" > \"$FAKE_DIR/streams\"\n"
    "echo 'request id is desk-1 (1 file(s))'\n";

// Starts a child that would sleep for minutes and says its process id.
constexpr char startsAChild[] = "sleep 300 &\necho $! > \"$FAKE_DIR/child\"\n";

// A process that has ended, even one no one has reaped yet, is gone.
bool goneWithinASecond(const std::string& pid) {
    for (int i = 0; i < 100; ++i) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string id, name, state;
        if (!(stat >> id >> name >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SpoolerTest, HandsTheBytesToLpWithItsTitleAndItsOutputGoesNowhere) {
    FakeCommand lp("lp", storingLp);
    const printer::SpoolResult result = printer::sendToSpooler(report, reportLength, "well 7.dat");
    EXPECT_TRUE(result.taken) << result.errorText;
    EXPECT_STREQ(result.errorText, "");
    EXPECT_EQ(lp.fileText("input"), std::string(report, reportLength));
    // One argument for the title, however many words it has.
    EXPECT_EQ(lp.fileText("arguments"), (lp.folder() / "lp").string() + "|-t|well 7.dat|");
    // Its output to nowhere, its errors to the program, never to the terminal.
    EXPECT_EQ(lp.fileText("streams"), "/dev/null pipe\n");
}

TEST(SpoolerTest, AReportLargerThanAPipeIsTakenWhole) {
    FakeCommand lp("lp", "cat > \"$FAKE_DIR/input\"");
    const std::string large(300000, 'x');
    EXPECT_TRUE(printer::sendToSpooler(large.data(), large.size(), title).taken);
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
        // The report fits in the pipe, so the writes all succeed: only the
        // bytes left in it show that lp never read them.
        {"status 0 without reading a byte", "exit 0", "lp did not read the whole report"},
        {"status 0 after reading a part", "dd bs=1 count=5 of=/dev/null 2>/dev/null\nexit 0", "lp did not read the whole report"},
        {"status 0, its input closed unread", "exec 0<&-\nsleep 0.1\nexit 0", "lp did not read the whole report"},
    };
    for (const Case& c : cases) {
        FakeCommand lp("lp", c.script);
        const printer::SpoolResult result = printer::sendToSpooler(report, reportLength, title);
        EXPECT_FALSE(result.taken) << c.what;
        EXPECT_STREQ(result.errorText, c.errorText) << c.what;
    }
}

TEST(SpoolerTest, NoLpOnTheMachineIsAnError) {
    harness::EmptyPath nothing;
    const printer::SpoolResult result = printer::sendToSpooler(report, reportLength, title);
    EXPECT_FALSE(result.taken);
    EXPECT_STREQ(result.errorText, "lp: No such file or directory");
}

TEST(SpoolerTest, AnLpThatStopsReadingALargeReportIsNotAWaitForTheTimeLimit) {
    FakeCommand lp("lp", "exec 0<&-\nsleep 0.2\nexit 0");
    const std::string large(300000, 'x');
    const auto start = std::chrono::steady_clock::now();
    const printer::SpoolResult result = printer::sendToSpooler(large.data(), large.size(), title);
    EXPECT_FALSE(result.taken);
    EXPECT_STREQ(result.errorText, "lp did not read the whole report");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(SpoolerTest, AtTheTimeLimitLpAndEverythingItStartedAreStopped) {
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"lp waits for its child", std::string(startsAChild) + "wait"},
        // The child keeps lp's error stream open after lp itself is killed.
        {"lp sleeps, the child holds its streams", std::string(startsAChild) + "exec sleep 300"},
    };
    for (const Case& c : cases) {
        FakeCommand lp("lp", c.script);
        const auto start = std::chrono::steady_clock::now();
        const printer::SpoolResult result = printer::sendToSpoolerWithin(report, reportLength, title, 300);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
        EXPECT_FALSE(result.taken) << c.what;
        EXPECT_STREQ(result.errorText, "lp did not finish in time") << c.what;
        const std::string child = lp.fileText("child");
        ASSERT_FALSE(child.empty()) << c.what;
        EXPECT_TRUE(goneWithinASecond(child.substr(0, child.size() - 1))) << c.what;
    }
}

// A stand-in for the terminal's signals: a pipe made readable by the test,
// and what the terminal would do with what came.
struct TestSignals {
    int ends[2] = {-1, -1};
    int acted = 0;
};
TestSignals testSignals;

void actOnTestSignals() {
    char drained[16];
    while (::read(testSignals.ends[0], drained, sizeof drained) > 0) {
    }
    ++testSignals.acted;
}

class SpoolerSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(testSignals.ends, O_NONBLOCK | O_CLOEXEC), 0);
        testSignals.acted = 0;
        printer::setSignalWatch({testSignals.ends[0], actOnTestSignals});
    }
    void TearDown() override {
        printer::setSignalWatch({});
        ::close(testSignals.ends[0]);
        ::close(testSignals.ends[1]);
    }
    static void signalArrives() { ASSERT_EQ(::write(testSignals.ends[1], "x", 1), 1); }
};

// What the handler of a signal that ends the program does while lp runs.
TEST_F(SpoolerSignalTest, ASignalThatEndsTheProgramStopsLpAndItsChildAtOnce) {
    FakeCommand lp("lp", std::string(startsAChild) + "wait");
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        printer::stopSpoolerNow();
    });
    const auto start = std::chrono::steady_clock::now();
    const printer::SpoolResult result = printer::sendToSpooler(report, reportLength, title);
    later.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(result.taken);
    const std::string child = lp.fileText("child");
    ASSERT_FALSE(child.empty());
    EXPECT_TRUE(goneWithinASecond(child.substr(0, child.size() - 1)));
}

TEST_F(SpoolerSignalTest, ASignalThatDoesNotEndTheProgramLeavesThePrintingAlone) {
    FakeCommand lp("lp", "sleep 0.3\ncat > \"$FAKE_DIR/input\"");
    signalArrives();
    const printer::SpoolResult result = printer::sendToSpooler(report, reportLength, title);
    EXPECT_EQ(testSignals.acted, 1);
    EXPECT_TRUE(result.taken) << result.errorText;
    EXPECT_EQ(lp.fileText("input"), std::string(report, reportLength));
}

}  // namespace
