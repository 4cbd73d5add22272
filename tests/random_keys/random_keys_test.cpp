// Random keys over every screen. MERIDUN_RANDOM_KEYS sets the number of keys
// of each seed's run and MERIDUN_RANDOM_SEED runs that one seed only, so a
// failure printed here can be run again on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/random_keys/random_key_run.h"

namespace {

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(RandomKeys, EveryScreenHoldsUpUnderSeededRandomKeys) {
    const uint64_t onlySeed = fromEnvironment("MERIDUN_RANDOM_SEED", 0);
    const uint64_t keysPerSeed = fromEnvironment("MERIDUN_RANDOM_KEYS", 25'000);
    const uint64_t seeds[] = {1, 2, 3, 4};
    uint64_t keys = 0;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t seed : seeds) {
        const uint64_t s = onlySeed != 0 ? onlySeed : seed;
        harness::RandomRunReport report = harness::runRandomKeys(s, keysPerSeed);
        ASSERT_TRUE(report.passed) << report.failure;
        EXPECT_EQ(report.keysUsed, keysPerSeed);
        EXPECT_GT(report.programStarts, 1u) << "the run never quit and started again";
        keys += report.keysUsed;
        if (onlySeed != 0) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("random keys: %llu keys in %.1f s, %.0f keys per second\n", static_cast<unsigned long long>(keys),
                seconds, seconds > 0 ? static_cast<double>(keys) / seconds : 0.0);
}

std::vector<int> keysOf(const std::string& text) { return std::vector<int>(text.begin(), text.end()); }

// Streams the random run once broke an invariant with, replayed from start-up.
TEST(RandomKeys, FaultsFoundByRandomKeysStayMended) {
    const struct {
        const char* fault;
        std::vector<int> keys;
    } replays[] = {
        // A long line after the scan divisions prompt wrapped the status line
        // and scrolled the whole screen, frame and all.
        {"a long line scrolled the screen", keysOf("33" + std::string(40, '7') + "\rm")},
        // A fifty-digit flow rate made its own prompt wider than the screen.
        {"a wide prompt scrolled the screen", keysOf("259e60\r5\rm")},
    };
    for (const auto& replay : replays) {
        harness::RandomRunReport report = harness::replayKeys(replay.keys);
        EXPECT_TRUE(report.passed) << replay.fault << ": " << report.failure;
    }
}

}  // namespace

