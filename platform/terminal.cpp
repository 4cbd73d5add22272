#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/key_decoder.h"
#include "platform/renderer.h"

namespace terminal {
namespace {

// End synchronized output, a cleared screen in plain colours with the cursor
// at the top left (all a terminal without an alternate screen shows after
// the program), the cursor shown in the terminal's own style, wrapping back
// on, the main screen back.
constexpr char restoreSequence[] =
    "\x1b[?2026l\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[0 q\x1b[?7h\x1b[?1049l";

constexpr int ownSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int crashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int ownSignalCount = sizeof ownSignals / sizeof ownSignals[0];
constexpr int crashSignalCount = sizeof crashSignals / sizeof crashSignals[0];

constexpr std::size_t readChunkBytes = 128;  // at most two codes a byte: fits the decoder
constexpr int writeRetryMs = 100;
constexpr int waitForever = -1;
constexpr int msPerSecond = 1000;
constexpr long nsPerMs = 1000000;

struct TerminalState {
    bool opened = false;
    bool active = false;  // raw mode and the alternate screen are on
    termios saved{};
    int wakeRead = -1;
    int wakeWrite = -1;
    struct sigaction previousOwn[ownSignalCount];
    struct sigaction previousCrash[crashSignalCount];
    Renderer renderer;
    KeyDecoder decoder;
};

TerminalState state;
char frame[maxUpdateBytes];

// Read by the crash handler, which may run at any moment.
volatile sig_atomic_t crashRestoreNeeded = 0;
volatile sig_atomic_t screenEntered = 0;  // the start-up sequence has been sent
volatile sig_atomic_t wakeWriteFd = -1;

// Only async-signal-safe calls: the crash handler uses it too.
void writeAll(const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = ::write(STDOUT_FILENO, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            if (::poll(&out, 1, writeRetryMs) <= 0) return;
        } else {
            return;  // a hung-up terminal takes nothing more
        }
    }
}

void onSignal(int signalNumber) {
    int savedErrno = errno;
    uint8_t byte = static_cast<uint8_t>(signalNumber);
    if (wakeWriteFd >= 0) {
        ssize_t ignored = ::write(wakeWriteFd, &byte, 1);
        (void)ignored;  // a full pipe already holds a wake-up
    }
    errno = savedErrno;
}

void onCrash(int signalNumber) {
    if (crashRestoreNeeded) {
        if (screenEntered) writeAll(restoreSequence, sizeof restoreSequence - 1);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &state.saved);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void installHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < ownSignalCount; ++i) ::sigaction(ownSignals[i], &action, &state.previousOwn[i]);
    action.sa_handler = onCrash;
    action.sa_flags = SA_RESETHAND;
    for (int i = 0; i < crashSignalCount; ++i) {
        ::sigaction(crashSignals[i], &action, &state.previousCrash[i]);
    }
}

void removeHandlers() {
    for (int i = 0; i < ownSignalCount; ++i) ::sigaction(ownSignals[i], &state.previousOwn[i], nullptr);
    for (int i = 0; i < crashSignalCount; ++i) ::sigaction(crashSignals[i], &state.previousCrash[i], nullptr);
}

bool setRawMode() {
    termios raw = state.saved;
    // ISIG stays on: Ctrl-C and Ctrl-Z are the terminal's to turn into signals.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON | INLCR | IGNCR | ISTRIP | BRKINT | INPCK);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
}

// The modes go out with the next frame, in the same write.
bool enterTerminal() {
    if (!setRawMode()) return false;
    requestStartSequence(state.renderer);
    state.active = true;
    crashRestoreNeeded = 1;
    return true;
}

void leaveTerminal() {
    if (!state.active) return;
    crashRestoreNeeded = 0;
    // Nothing to undo on a screen that was never entered.
    if (screenEntered) writeAll(restoreSequence, sizeof restoreSequence - 1);
    screenEntered = 0;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &state.saved);
    state.active = false;
}

// A size that did not change costs nothing: window managers and
// multiplexers send the signal in bursts.
void readSize() {
    winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        setTerminalSize(state.renderer, size.ws_col, size.ws_row);
    }
}

int64_t nowMs() {
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * msPerSecond + now.tv_nsec / nsPerMs;
}

[[noreturn]] void endBySignal(int signalNumber) {
    close();
    ::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    std::_Exit(EXIT_FAILURE);  // only if the signal did not end the process
}

void suspend() {
    leaveTerminal();
    struct sigaction stopNow {};
    struct sigaction ours {};
    sigemptyset(&stopNow.sa_mask);
    stopNow.sa_handler = SIG_DFL;
    ::sigaction(SIGTSTP, &stopNow, &ours);
    ::raise(SIGTSTP);  // the process stops here until it is continued
    ::sigaction(SIGTSTP, &ours, nullptr);
    if (enterTerminal()) readSize();
}

void resume() {
    // Whoever stopped the process may have changed the modes meanwhile.
    if (state.active) {
        setRawMode();
    } else {
        enterTerminal();
    }
    readSize();
    requestFullRedraw(state.renderer);
}

void handleSignals() {
    if (state.wakeRead < 0) return;
    uint8_t pending[64];
    ssize_t count;
    while ((count = ::read(state.wakeRead, pending, sizeof pending)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            switch (pending[i]) {
            case SIGINT: case SIGTERM: case SIGHUP: case SIGQUIT: endBySignal(pending[i]);
            case SIGTSTP: suspend(); break;
            case SIGCONT: resume(); break;
            case SIGWINCH: readSize(); break;
            default: break;
            }
        }
    }
}

bool makeWakePipe() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    state.wakeRead = fds[0];
    state.wakeWrite = fds[1];
    wakeWriteFd = fds[1];
    return true;
}

void closeWakePipe() {
    wakeWriteFd = -1;
    if (state.wakeRead >= 0) ::close(state.wakeRead);
    if (state.wakeWrite >= 0) ::close(state.wakeWrite);
    state.wakeRead = state.wakeWrite = -1;
}

}  // namespace

OpenStatus open() {
    if (state.opened) return OpenStatus::ok;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return OpenStatus::notATerminal;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) return OpenStatus::dumbTerminal;
    if (::tcgetattr(STDIN_FILENO, &state.saved) != 0) return OpenStatus::failed;
    if (!makeWakePipe()) return OpenStatus::failed;
    installHandlers();
    startRenderer(state.renderer, colorModeFor(std::getenv("COLORTERM")), console::screenColumns,
                  console::screenRows);
    state.decoder = KeyDecoder{};
    if (!enterTerminal()) {
        removeHandlers();
        closeWakePipe();
        return OpenStatus::failed;
    }
    state.opened = true;
    readSize();
    return OpenStatus::ok;
}

void close() {
    if (!state.opened) return;
    leaveTerminal();
    removeHandlers();
    closeWakePipe();
    state.opened = false;
}

void present() {
    if (!state.opened) return;
    handleSignals();
    if (!state.active) return;
    console::Screen& screen = console::current().screen;
    const bool starting = state.renderer.startSequencePending;
    std::size_t length = renderUpdate(state.renderer, screen, frame, sizeof frame);
    if (length > 0) writeAll(frame, length);
    if (starting) screenEntered = 1;
    screen.pendingBells = 0;
}

int TerminalKeys::readCode() {
    for (;;) {
        if (hasCode(state.decoder)) return takeCode(state.decoder);
        present();
        int64_t now = nowMs();
        int timeoutMs = msUntilTimeout(state.decoder, now);
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {state.wakeRead, POLLIN, 0}};
        int ready = ::poll(watched, state.wakeRead >= 0 ? 2 : 1,
                           timeoutMs == noTimeout ? waitForever : timeoutMs);
        now = nowMs();
        if (ready < 0 && errno != EINTR) endBySignal(SIGHUP);
        if (ready > 0 && watched[0].revents != 0) {
            uint8_t bytes[readChunkBytes];
            ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (count > 0) {
                feed(state.decoder, bytes, static_cast<std::size_t>(count), now);
            } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                endBySignal(SIGHUP);  // end of input or EIO: the terminal has gone
            }
        }
        advanceTime(state.decoder, now);
    }
}

}  // namespace terminal
