#include "platform/os/alongside.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace os {
namespace {

using Clock = std::chrono::steady_clock;
using Job = std::function<void()>;

// Waking a sleeping thread takes tens of microseconds, a good part of the
// work it is woken for, so each side looks for the other's word for a
// while before it sleeps: the helper for its work once prepared, the caller
// for the helper's end.
constexpr auto lookForWork = std::chrono::milliseconds(2);
constexpr auto lookForEnd = std::chrono::milliseconds(2);

struct Helper {
    pthread_t thread{};
    cpu_set_t allowed{};  // the processors the process may run on
    int keptOff = -1;     // the processor the helper is kept off, the caller's
    std::atomic<const Job*> work{nullptr};  // given, not yet taken
    std::atomic<bool> looking{false};
    std::atomic<bool> finished{false};
    std::exception_ptr failure;  // written before finished
    std::mutex mutex;
    std::condition_variable wake;  // the helper's, while not wanted
    std::condition_variable done;  // the caller's, after looking
    bool wanted = false;
};

// A pause in a loop that looks: it spares the processor's power and the
// line the caller writes to.
void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

void run(Helper& helper, const Job& job) {
    try {
        job();
    } catch (...) {
        helper.failure = std::current_exception();
    }
    {
        const std::lock_guard lock(helper.mutex);
        helper.finished.store(true);
    }
    helper.done.notify_one();
}

// Work given while the helper looks is taken by the look, or by the one
// last take after it: the caller wakes the helper only when it sees it not
// looking.
[[noreturn]] void serve(Helper& helper) {
    for (;;) {
        {
            std::unique_lock lock(helper.mutex);
            helper.wake.wait(lock, [&] { return helper.wanted; });
            helper.wanted = false;
        }
        helper.looking.store(true);
        const Job* job = nullptr;
        for (const Clock::time_point until = Clock::now() + lookForWork; job == nullptr && Clock::now() < until;) {
            if (helper.work.load() != nullptr) job = helper.work.exchange(nullptr);
            relax();
        }
        helper.looking.store(false);
        if (job == nullptr) job = helper.work.exchange(nullptr);
        if (job != nullptr) run(helper, *job);
    }
}

// Signals stay with the main thread, whose handlers restore the terminal in
// step with what it writes; only a fault of the helper's own reaches it.
// Where the process has one processor there is no helper.
Helper* startHelper() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) return nullptr;
    sigset_t blocked, saved;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &saved);
    // Never freed: a helper destroyed at exit while its thread waits on it
    // would take the thread's memory from under it.
    Helper* helper = new Helper;
    helper->allowed = allowed;
    try {
        std::thread thread([helper] { serve(*helper); });
        helper->thread = thread.native_handle();
        thread.detach();
    } catch (const std::system_error&) {
        delete helper;
        helper = nullptr;
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return helper;
}

Helper* theHelper = nullptr;

// A child of fork has no helper thread, whatever its parent had.
Helper* helper() {
    static const bool started = [] {
        theHelper = startHelper();
        pthread_atfork(nullptr, nullptr, [] { theHelper = nullptr; });
        return true;
    }();
    (void)started;
    return theHelper;
}

// A helper woken onto the caller's own processor waits there until the
// caller is done, and looking there it takes the caller's time.
void keepOffCaller(Helper& helper) {
    const int cpu = sched_getcpu();
    if (cpu < 0 || cpu == helper.keptOff || !CPU_ISSET(cpu, &helper.allowed)) return;
    cpu_set_t others = helper.allowed;
    CPU_CLR(cpu, &others);
    if (pthread_setaffinity_np(helper.thread, sizeof others, &others) == 0) helper.keptOff = cpu;
}

void wakeUnlessLooking(Helper& helper) {
    if (helper.looking.load()) return;
    {
        const std::lock_guard lock(helper.mutex);
        helper.wanted = true;
    }
    helper.wake.notify_one();
}

void awaitFinished(Helper& helper) {
    for (const Clock::time_point until = Clock::now() + lookForEnd; Clock::now() < until;) {
        if (helper.finished.load()) return;
        relax();
    }
    std::unique_lock lock(helper.mutex);
    helper.done.wait(lock, [&] { return helper.finished.load(); });
}

}  // namespace

void prepareAlongside() {
    Helper* const h = helper();
    if (h == nullptr) return;
    keepOffCaller(*h);
    wakeUnlessLooking(*h);
}

void runAlongside(const Job& here, const Job& beside) {
    Helper* const h = helper();
    if (h == nullptr) {
        beside();
        here();
        return;
    }
    keepOffCaller(*h);
    h->failure = nullptr;
    h->finished.store(false);
    h->work.store(&beside);
    wakeUnlessLooking(*h);
    std::exception_ptr hereFailure;
    try {
        here();
    } catch (...) {
        hereFailure = std::current_exception();
    }
    awaitFinished(*h);
    if (h->failure) std::rethrow_exception(h->failure);
    if (hereFailure) std::rethrow_exception(hereFailure);
}

}  // namespace os
