#include "platform/QuitSignals.h"

#include <atomic>

#if !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>
#endif

namespace bb::platform::quitSignals {
namespace {

// Lock-free atomics are the only shared state the handler touches.
std::atomic<int> g_pending{0};
std::atomic<bool> g_taken{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

} // namespace

#if defined(__EMSCRIPTEN__)

// A page in the browser gets no signals; it ends when the page is closed.
void install(std::chrono::milliseconds) {}

#else

namespace {

sem_t g_wake;
std::mutex g_mutex;
std::condition_variable g_answered;

// Only what is safe in a signal handler and beside a thread that may hold any lock (the
// allocator's included): write() and _exit(), nothing that allocates or flushes a stream.
[[noreturn]] void endNow(int signal) {
    static const char text[] = "bubblebloom: the app did not answer the signal to quit in time; it ends now\n";
    ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
    ::_exit(128 + signal);
}

void onSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    // A second signal means whoever sends it does not want to wait for the first.
    if (!g_pending.compare_exchange_strong(none, signal)) endNow(signal);
    ::sem_post(&g_wake);
    errno = savedErrno;
}

void watch(std::chrono::milliseconds grace) {
    while (::sem_wait(&g_wake) != 0) {
        // Interrupted by a signal landing on this thread: wait on.
    }
    std::unique_lock<std::mutex> lock(g_mutex);
    if (g_answered.wait_for(lock, grace, [] { return g_taken.load(); })) return;
    endNow(g_pending.load());
}

} // namespace

void install(std::chrono::milliseconds grace) {
    static std::once_flag once;
    std::call_once(once, [grace] {
        if (::sem_init(&g_wake, 0, 0) != 0) return;
        // The watchdog lives as long as the process and is never joined.
        std::thread(watch, grace).detach();
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Restarted calls: a read or a write of the interface thread goes on as if nothing happened.
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    });
}

#endif

int take() {
    const int signal = g_pending.load();
    if (signal == 0 || g_taken.exchange(true)) return 0;
#if !defined(__EMSCRIPTEN__)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
    }
    g_answered.notify_all();
#endif
    return signal;
}

} // namespace bb::platform::quitSignals
