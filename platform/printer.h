// The system's print spooler: a report handed to the standard input of its
// lp command, which prints it on the user's default destination.
#pragma once

#include <cstddef>

namespace printer {

inline constexpr std::size_t errorTextSize = 160;
// Long enough for a spooler that is slow to answer, short enough that a
// command which never reads cannot hold the program for good.
inline constexpr int spoolTimeoutMs = 30000;

struct SpoolResult {
    // lp was started, took every byte and exited with status 0.
    bool taken = false;
    // Otherwise why not: the first line of lp's own error output, or what
    // kept it from running. Never shown by lp on the terminal.
    char errorText[errorTextSize] = {};
};

// Starts lp from PATH without a shell and without options of its own, writes
// the bytes to it and waits for it to end. Its output and error streams are
// kept away from the terminal.
SpoolResult sendToSpooler(const char* bytes, std::size_t count);

// The same with a time limit of one's own, after which lp is killed.
SpoolResult sendToSpoolerWithin(const char* bytes, std::size_t count, int timeoutMs);

}  // namespace printer
