/*
 * Runs coroutines piecewise: each suspends with a kind of wait, and step() resumes those whose
 * wait is met in the current phase. The wait, its target and the parent and child links live in
 * the coroutine's promise, so a chain of awaited routines is resumed at its innermost member and
 * unwinds outwards as members finish. A runner owns the outermost handle of each chain and
 * destroys it once the chain ends or is stopped. While a routine runs, the runner's clock is
 * published in a thread-local value, from which new waits are measured.
 */
#include "engine/Routine.h"

#include "base/Check.h"
#include "base/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace bb::engine {

namespace {
// The time of the frame being run, published by the engine; waits measure from it.
thread_local FrameTime t_now;
// A little slack so that fixed 1/60 s steps reach a wait of a whole number of frames exactly.
constexpr double kTimeSlack = 1e-6;
} // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        // Left empty so that the two objects do not both destroy the same coroutine.
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    m_handle.promise().parent = awaiting;
    awaiting.promise().child = m_handle;
    awaiting.promise().wait = WaitKind::Child;
    // The awaited routine starts at once, like a routine that is started directly.
    m_handle.resume();
    if (m_handle.done()) {
        awaiting.promise().child = {};
        awaiting.promise().wait = WaitKind::None;
        // Returning false lets the awaiting routine carry on at once, so awaiting something that
        // finishes without suspending costs no frame.
        return false;
    }
    return true;
}

void Routine::await_resume() {
    // An error kept by the awaited routine surfaces in the one awaiting it, which may catch it.
    if (m_handle && m_handle.promise().error) std::rethrow_exception(m_handle.promise().error);
}

void RoutineWait::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.waitFrame = t_now.frameCount;
    p.until = std::move(until);
    // A wait of 0.5 begun at time 2.0 gets target 2.5, and ready() accepts 2.4999995 thanks to the
    // slack.
    if (kind == WaitKind::GameSeconds) p.target = t_now.time + seconds;
    if (kind == WaitKind::RealSeconds) p.target = t_now.realTime + seconds;
}

RoutineWait nextFrame() { return {WaitKind::NextFrame}; }
RoutineWait endOfFrame() { return {WaitKind::EndOfFrame}; }
RoutineWait waitSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
RoutineWait waitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
RoutineWait waitUntilCondition(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

RoutineRunner::RoutineRunner(std::string name) : m_name(std::move(name)) {}

RoutineRunner::~RoutineRunner() {
    stopAll();
    if (m_list) std::erase(*m_list, this);
}

// Both the list and the clock are kept by address, so the clock must outlive the running of
// routines and the list must outlive this runner or its next enlist().
void RoutineRunner::enlist(std::vector<RoutineRunner*>& list, const FrameTime& clock) {
    m_clock = &clock;
    if (m_list == &list) return;
    if (m_list) std::erase(*m_list, this);
    m_list = &list;
    list.push_back(this);
}

// Runs the routine up to its first suspension before returning. The id comes back even if it has
// already finished, and running() is then false; an empty routine gives 0.
RoutineHandle RoutineRunner::start(Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    RoutineHandle id = m_next++;
    m_items.push_back({id, h});
    // A copy, because the routine may start others and make m_items reallocate while it runs. For
    // the same reason the item is searched for again by id afterwards.
    Item copy = m_items.back();
    if (!resume(copy)) {
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Item& i) { return i.id == id; });
        if (it != m_items.end()) {
            it->handle.destroy();
            m_items.erase(it);
        }
    }
    return id;
}

void RoutineRunner::stop(RoutineHandle handle) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Item& i) { return i.id == handle; });
    if (it == m_items.end()) return;
    if (handle == m_current) {
        // A routine cannot be destroyed while it runs; it goes as soon as it suspends.
        m_stopCurrent = true;
        return;
    }
    Routine::Handle h = it->handle;
    // Removed before it is destroyed: destructors of the coroutine's locals may call back into
    // this runner, and would otherwise find a dying item or spoil the iterator.
    m_items.erase(it);
    h.destroy();
}

void RoutineRunner::stopAll() {
    std::vector<Item> items;
    for (auto& i : m_items) {
        if (i.id == m_current) {
            m_stopCurrent = true;
            continue;
        }
        items.push_back(i);
    }
    // As in stop(), the items leave the list before their handles are destroyed.
    std::erase_if(m_items, [&](const Item& i) { return i.id != m_current; });
    for (auto& i : items) i.handle.destroy();
}

bool RoutineRunner::running(RoutineHandle handle) const {
    return std::any_of(m_items.begin(), m_items.end(), [&](const Item& i) { return i.id == handle; });
}

static Routine::Handle innermost(Routine::Handle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

bool RoutineRunner::ready(Routine::promise_type& p, RoutinePhase phase, const FrameTime& time) {
    switch (p.wait) {
    case WaitKind::None:
        return phase == RoutinePhase::Frame;
    case WaitKind::NextFrame:
        // A wait begun in frame 10 is first ready in frame 11, whatever part of frame 10 it began
        // in.
        return phase == RoutinePhase::Frame && time.frameCount > p.waitFrame;
    case WaitKind::EndOfFrame:
        return phase == RoutinePhase::EndOfFrame;
    case WaitKind::GameSeconds:
        return phase == RoutinePhase::Frame && time.time + kTimeSlack >= p.target;
    case WaitKind::RealSeconds:
        return phase == RoutinePhase::Frame && time.realTime + kTimeSlack >= p.target;
    case WaitKind::Until:
        // An empty condition counts as met.
        return phase == RoutinePhase::Frame && (!p.until || p.until());
    case WaitKind::Child:
        return false;
    }
    BB_REQUIRE(false, "a routine waits in a way of no known kind");
    return false;
}

// Runs the item until its chain suspends or ends. False means that it finished or was asked to
// stop, and the caller must then destroy the handle; nothing is destroyed here. The current id,
// stop flag and time are saved and restored because a running routine may start another, which
// nests this call.
bool RoutineRunner::resume(Item& item) {
    RoutineHandle previous = m_current;
    bool previousStop = m_stopCurrent;
    m_current = item.id;
    m_stopCurrent = false;
    // Waits begun while this routine runs measure from its engine's frame time.
    FrameTime previousNow = t_now;
    if (m_clock) t_now = *m_clock;
    Routine::Handle h = innermost(item.handle);
    h.promise().wait = WaitKind::None;
    h.resume();
    // A finished awaited routine hands control back to the one awaiting it, at once.
    while (h.done() && h.promise().parent) {
        // If A awaits B and B awaits C, the end of C resumes B, and if B then ends too, A is
        // resumed in the same pass.
        Routine::Handle parent = Routine::Handle::from_address(h.promise().parent.address());
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
        h = parent;
        h.resume();
    }
    bool stopRequested = m_stopCurrent;
    t_now = previousNow;
    m_current = previous;
    m_stopCurrent = previousStop;
    if (item.handle.done()) {
        // Only an error that reached the outermost routine is logged and counted here; it does not
        // go on to the caller of step() or start().
        if (auto e = item.handle.promise().error) {
            ++m_errors;
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                log::error("routine of " + m_name + " failed: " + ex.what());
            } catch (...) {
                log::error("routine of " + m_name + " failed with an unknown exception");
            }
        }
        return false;
    }
    return !stopRequested;
}

void RoutineRunner::step(RoutinePhase phase, const FrameTime& time) {
    // Only the routines that were waiting when the phase began run in it; one that waits again
    // for the same phase runs next time.
    std::vector<RoutineHandle> due;
    // Wait conditions are called while m_items is being walked, so they must not start or stop
    // routines of this runner.
    for (auto& i : m_items)
        if (ready(innermost(i.handle).promise(), phase, time)) due.push_back(i.id);
    for (RoutineHandle id : due) {
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Item& i) { return i.id == id; });
        // A routine that ran earlier in this pass may have stopped this one.
        if (it == m_items.end()) continue;
        Item item = *it;
        if (!resume(item)) {
            auto again = std::find_if(m_items.begin(), m_items.end(), [&](const Item& i) { return i.id == id; });
            if (again != m_items.end()) {
                again->handle.destroy();
                m_items.erase(again);
            }
        }
    }
}

} // namespace bb::engine
