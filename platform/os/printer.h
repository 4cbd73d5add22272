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
    // lp was started, read every byte and exited with status 0.
    bool taken = false;
    // Otherwise why not: the first line of lp's own error output, or what
    // kept it from running. Never shown by lp on the terminal.
    char errorText[errorTextSize] = {};
};

// Signals go on being acted on while lp is waited for: act handles the
// signals that came (a resize, a resume) as a key wait would.
struct SignalWatch {
    int descriptor = -1;  // readable once a signal has come; -1: none watched
    void (*act)() = nullptr;
};

// The program's terminal sets it once it is open; tests set their own.
void setSignalWatch(SignalWatch watch);

// Kills lp and everything it started, if it runs; safe in a signal handler,
// for a signal that ends the program while lp has the report.
void stopSpoolerNow();

// Starts lp from PATH without a shell, with the job's title as its only
// option, writes the bytes to it and waits for it to end. Its output and
// error streams are kept away from the terminal.
SpoolResult sendToSpooler(const char* bytes, std::size_t count, const char* title);

// The same with a time limit of one's own, after which lp and everything it
// started are killed.
SpoolResult sendToSpoolerWithin(const char* bytes, std::size_t count, const char* title, int timeoutMs);

}  // namespace printer
