#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace printer {

namespace {

constexpr char spoolCommand[] = "lp";
constexpr int pollStepMs = 20;
constexpr int msPerSecond = 1000;
constexpr long nsPerMs = 1000000;

int64_t nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * msPerSecond + now.tv_nsec / nsPerMs;
}

void setError(SpoolResult& result, const char* format, const char* detail) {
    std::snprintf(result.errorText, sizeof result.errorText, format, detail);
}

// Keeps the first line of what lp says on its error stream.
struct ErrorLine {
    char text[errorTextSize] = {};
    std::size_t length = 0;
    bool complete = false;

    void take(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count && !complete; ++i) {
            const char c = bytes[i];
            if (c == '\n' || c == '\r') {
                complete = length > 0;
                continue;
            }
            // Plain characters only: the line ends up on the status line.
            const bool printable = c >= ' ' && c < 127;
            if (length + 1 < sizeof text) text[length++] = printable ? c : (c == '\t' ? ' ' : '?');
        }
    }
};

struct Pipe {
    int read = -1;
    int write = -1;
};

bool openPipe(Pipe& p) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    p.read = ends[0];
    p.write = ends[1];
    return true;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// lp's standard input from the pipe, its output to nowhere, its errors to the
// second pipe; signals as a freshly started command has them.
int spawnSpooler(pid_t& pid, const Pipe& input, const Pipe& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors.write, STDERR_FILENO);

    sigset_t defaults;
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
#ifdef POSIX_SPAWN_SETSID
    // A session of its own has no terminal: a password prompt of lp's can
    // then neither draw over the screen nor wait for keys meant for us.
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);

    char command[sizeof spoolCommand];
    std::memcpy(command, spoolCommand, sizeof spoolCommand);
    char* arguments[] = {command, nullptr};
    const int status = ::posix_spawnp(&pid, spoolCommand, &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// The exit status once lp has ended, or -1 when the time ran out first.
bool waitForExit(pid_t pid, int64_t deadlineMs, int& status) {
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
        if (nowMs() >= deadlineMs) return false;
        ::poll(nullptr, 0, pollStepMs);
    }
}

}  // namespace

SpoolResult sendToSpooler(const char* bytes, std::size_t count) {
    return sendToSpoolerWithin(bytes, count, spoolTimeoutMs);
}

SpoolResult sendToSpoolerWithin(const char* bytes, std::size_t count, int timeoutMs) {
    SpoolResult result;
    Pipe input;
    Pipe errors;
    if (!openPipe(input) || !openPipe(errors)) {
        setError(result, "cannot start lp: %s", std::strerror(errno));
        closeFd(input.read);
        closeFd(input.write);
        return result;
    }
    // A command that stops reading must end the write with an error, not the program.
    struct sigaction ignorePipe {};
    struct sigaction previousPipe {};
    ignorePipe.sa_handler = SIG_IGN;
    sigemptyset(&ignorePipe.sa_mask);
    ::sigaction(SIGPIPE, &ignorePipe, &previousPipe);

    pid_t pid = -1;
    const int spawnStatus = spawnSpooler(pid, input, errors);
    closeFd(input.read);
    closeFd(errors.write);
    if (spawnStatus != 0) {
        setError(result, "cannot start lp: %s", std::strerror(spawnStatus));
        closeFd(input.write);
        closeFd(errors.read);
        ::sigaction(SIGPIPE, &previousPipe, nullptr);
        return result;
    }

    const int64_t deadlineMs = nowMs() + timeoutMs;
    ::fcntl(input.write, F_SETFL, ::fcntl(input.write, F_GETFL) | O_NONBLOCK);
    std::size_t written = 0;
    bool writeFailed = false;
    ErrorLine errorLine;
    // Writes the report and reads lp's errors side by side, so neither can block the other.
    while (errors.read >= 0 || input.write >= 0) {
        const int64_t leftMs = deadlineMs - nowMs();
        if (leftMs <= 0) break;
        if (input.write >= 0 && written == count) closeFd(input.write);
        pollfd watched[2] = {{errors.read, POLLIN, 0}, {input.write, POLLOUT, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(leftMs));
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[1].revents != 0) {
            const ssize_t n = ::write(input.write, bytes + written, count - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                writeFailed = true;
                closeFd(input.write);
            }
        }
        if (watched[0].revents != 0) {
            char chunk[256];
            const ssize_t n = ::read(errors.read, chunk, sizeof chunk);
            if (n > 0) errorLine.take(chunk, static_cast<std::size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN)) closeFd(errors.read);
        }
    }
    const bool timedOut = errors.read >= 0 || input.write >= 0;
    closeFd(input.write);
    closeFd(errors.read);

    int status = 0;
    if (timedOut || !waitForExit(pid, deadlineMs, status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ::sigaction(SIGPIPE, &previousPipe, nullptr);
        setError(result, "%s did not finish in time", spoolCommand);
        return result;
    }
    ::sigaction(SIGPIPE, &previousPipe, nullptr);

    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !writeFailed && written == count) {
        result.taken = true;
        return result;
    }
    if (errorLine.length > 0) {
        setError(result, "%s", errorLine.text);
    } else if (WIFSIGNALED(status)) {
        std::snprintf(result.errorText, sizeof result.errorText, "lp was ended by signal %d", WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        // Whether the write also failed depends on when lp gave up: the status says more.
        std::snprintf(result.errorText, sizeof result.errorText, "lp ended with status %d", WEXITSTATUS(status));
    } else {
        setError(result, "%s stopped reading the report", spoolCommand);
    }
    return result;
}

}  // namespace printer
