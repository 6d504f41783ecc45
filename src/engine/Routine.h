#pragma once
// Routines: C++20 coroutines stepped by the engine once per frame, owned by a runner (each
// controller has one) so that they die with their screen.
//
//   Routine lerp() { float t = 0; while (t < 1) { …; co_await nextFrame(); t += 5 * engine().time().realDelta; } }
//
// A routine runs at once up to its first co_await when started. Awaitables: nextFrame() (the
// routine phase of the next frame), endOfFrame() (after drawing, before present), waitSeconds
// (game time), waitRealSeconds, waitUntil(condition, checked each frame), and another Routine
// (runs it to its end). An exception leaving a routine is logged with the routine's runner name
// and ends that routine.
//
// A waitUntil condition may capture only `this`, pointers, references and plain values (see
// PlainCondition): GCC 12 destroys a lambda, or any other brace-initialised temporary, written
// inside a `co_await` expression twice, so a condition that owned a shared pointer or a handle
// released it twice. Keep such state in a member (or a named std::function, passed by name).
#include "engine/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace bb::engine {

struct FrameTime;

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;   // routine awaited by this one
        std::coroutine_handle<> parent;               // routine awaiting this one
        std::exception_ptr error;
        std::int64_t waitFrame = 0;                   // frame in which the wait began
        double target = 0;                            // game or real time at which a timed wait ends

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    Handle release() { Handle h = m_handle; m_handle = {}; return h; }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume();

private:
    Handle m_handle;
};

/// Suspends a routine until the wait is over. Only for use inside a Routine.
struct [[nodiscard]] RoutineWait {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

RoutineWait nextFrame();
RoutineWait endOfFrame();
RoutineWait waitSeconds(double seconds);
RoutineWait waitRealSeconds(double seconds);
/// A condition that owns nothing: destroying a copy of it twice does nothing.
template <class F>
concept PlainCondition = std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F> &&
                         std::is_invocable_r_v<bool, const F&>;

RoutineWait waitUntilCondition(std::function<bool()> condition);
/// Waits until `condition` holds (checked once a frame, in the routine phase).
template <PlainCondition F>
RoutineWait waitUntil(F condition) {
    return waitUntilCondition(std::function<bool()>(condition));
}
/// The same for a condition that owns state, kept in a named variable that outlives the wait
/// (only an lvalue binds here, so no owning temporary appears in the co_await expression).
inline RoutineWait waitUntil(std::function<bool()>& condition) { return waitUntilCondition(condition); }

using RoutineHandle = std::uint64_t;

enum class RoutinePhase { Frame, EndOfFrame };

class RoutineRunner {
public:
    /// `name` names the owner in error messages ("MenuController on GO_Menu").
    explicit RoutineRunner(std::string name = "routines");
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();
    void setName(std::string name) { m_name = std::move(name); }

    /// Starts a routine: it runs at once up to its first wait. Returns 0 when it finished already.
    RoutineHandle start(Routine routine);
    void stop(RoutineHandle handle);
    void stopAll();
    bool running(RoutineHandle handle) const;
    std::size_t count() const { return m_items.size(); }
    /// Exceptions that ended routines of this runner so far.
    int errors() const { return m_errors; }

    /// Resumes the routines whose wait ends in this phase (the engine calls it).
    void step(RoutinePhase phase, const FrameTime& time);
    /// Joins a list of runners that an engine steps, and takes the engine's frame time as the
    /// clock that waits measure from. A runner leaves the list when destroyed.
    void enlist(std::vector<RoutineRunner*>& list, const FrameTime& clock);

private:
    struct Item {
        RoutineHandle id;
        Routine::Handle handle;
    };
    /// Resumes a routine (innermost awaited child first); returns false when it is finished.
    bool resume(Item& item);
    bool ready(Routine::promise_type& p, RoutinePhase phase, const FrameTime& time);

    std::string m_name;
    std::vector<Item> m_items;
    RoutineHandle m_next = 1;
    int m_errors = 0;
    RoutineHandle m_current = 0; // the routine being resumed, if any
    bool m_stopCurrent = false;  // it asked to be stopped while it ran
    std::vector<RoutineRunner*>* m_list = nullptr;
    const FrameTime* m_clock = nullptr;
};

} // namespace bb::engine
