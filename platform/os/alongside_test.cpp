#include "platform/os/alongside.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

bool twoProcessors() {
    cpu_set_t allowed;
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) >= 2;
}

// Each side's work is done and seen by the caller when the call returns,
// time after time, prepared for or not: a wake-up lost between the two
// threads hangs here.
TEST(Alongside, BothSidesAreDoneWhenItReturns) {
    for (int round = 0; round < 300; ++round) {
        if (round % 3 == 0) os::prepareAlongside();
        if (round % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));  // past the helper's look
        std::string here, beside;
        std::thread::id besideThread;
        os::runAlongside([&] { here = "here " + std::to_string(round); },
                         [&] {
                             beside = "beside " + std::to_string(round);
                             besideThread = std::this_thread::get_id();
                         });
        ASSERT_EQ(here, "here " + std::to_string(round));
        ASSERT_EQ(beside, "beside " + std::to_string(round));
        if (twoProcessors()) {
            ASSERT_NE(besideThread, std::this_thread::get_id()) << "round " << round;
        }
    }
}

TEST(Alongside, AnExceptionComesBackToTheCaller) {
    const auto fails = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
    const auto nothing = [] {};
    struct Case {
        std::function<void()> here, beside;
        const char* expected;
    } cases[] = {
        {nothing, fails("beside"), "beside"},
        {fails("here"), nothing, "here"},
        {fails("here"), fails("beside"), "beside"},
    };
    for (const Case& c : cases) {
        try {
            os::runAlongside(c.here, c.beside);
            ADD_FAILURE() << "nothing thrown, expected " << c.expected;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
    }
    // And the helper is there for the next work.
    int sum = 0;
    os::runAlongside([&] { sum += 1; }, [&] { sum += 2; });
    EXPECT_EQ(sum, 3);
}

// On one processor, and in a child of fork whose parent's helper thread
// did not come with it, both run one after the other on the caller.
TEST(Alongside, OneAfterTheOtherWithoutASecondProcessor) {
    os::runAlongside([] {}, [] {});  // the parent's helper, where it can have one
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);  // a hang ends the child, and the test fails
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        std::thread::id besideThread;
        bool hereRan = false;
        os::prepareAlongside();
        os::runAlongside([&] { hereRan = true; }, [&] { besideThread = std::this_thread::get_id(); });
        _exit(hereRan && besideThread == std::this_thread::get_id() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
