// The whole program driven by a seeded stream of random keys, as an
// impatient user at every screen, with the program's invariants checked
// before each key is handed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

struct RandomRunReport {
    bool passed = false;
    std::string failure;        // what broke, with the seed and the last keys
    uint64_t keysUsed = 0;
    uint64_t programStarts = 0;  // how often start-up ran (every quit starts afresh)
    std::vector<int> lastKeys;   // up to the last 200 codes, oldest first
};

// Runs the program from start-up in a fresh temporary directory until
// keyCount codes have been read; a quit starts the program again.
RandomRunReport runRandomKeys(uint64_t seed, uint64_t keyCount);

// The same run over fixed codes, from start-up in a fresh directory: a
// failing stream printed by runRandomKeys replays here as a test.
RandomRunReport replayKeys(const std::vector<int>& codes);

}  // namespace harness
