/*
 * Checks when coroutine routines resume within a frame and that their state is released however
 * they end. The first tests drive a whole TestApp and compare a global log of "event@frame"
 * entries, so both order and frame number count. The later ones step a bare RoutineRunner by hand,
 * using shared pointer counts and a live-object counter to find state that is leaked or destroyed
 * twice.
 */
#include "TestApp.h"
#include "engine/Controller.h"
#include "engine/Routine.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

// Outlives each test, so those that compare its contents clear it first.
std::vector<std::string> g_log;

void note(Engine& e, const std::string& what) { g_log.push_back(what + "@" + std::to_string(e.time().frameCount)); }

class OrderController : public Controller {
public:
    void update() override { note(engine(), "update"); }
};

// Started after frame 1, it logs start@1, next@2, eof@2 and next@3: the end-of-frame wait finishes
// within the same frame, and the wait after it needs a new one.
Routine stepper(Engine& e) {
    note(e, "start");
    co_await nextFrame();
    note(e, "next");
    co_await endOfFrame();
    note(e, "eof");
    co_await nextFrame();
    note(e, "next");
}

// Game and real time share one body, so the two log entries differ only in the clock waited on.
Routine waiter(Engine& e, bool real, double seconds) {
    if (real)
        co_await waitRealSeconds(seconds);
    else
        co_await waitSeconds(seconds);
    note(e, real ? "real" : "game");
}

Routine child(Engine& e) {
    co_await nextFrame();
    note(e, "child");
}

// When the child ends, the parent goes on in the same frame, hence child@1 and parent@1.
Routine parent(Engine& e) {
    co_await child(e);
    note(e, "parent");
}

Routine thrower() {
    co_await nextFrame();
    throw std::runtime_error("boom");
}

} // namespace

TEST(Routines, NextFrameAndEndOfFrameFollowTheFrameOrder) {
    TestApp app;
    g_log.clear();
    app.engine().screens().registerScreen("S", [](Screen& s) { s.root().add<OrderController>(); });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(1); // frame 1: the controller updates
    app.engine().routines().start(stepper(app.engine()));
    app.frames(3);
    // A routine started between frames runs at once; each frame: updates, then routines, then
    // the end-of-frame routines after drawing.
    std::vector<std::string> want = {"update@1", "start@1",  "update@2", "next@2", "eof@2",
                                     "update@3", "next@3",   "update@4"};
    EXPECT_EQ(g_log, want);
}

TEST(Routines, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    TestApp app;
    g_log.clear();
    app.engine().setTimeScale(0.5f);
    app.engine().routines().start(waiter(app.engine(), false, 1.0));
    app.engine().routines().start(waiter(app.engine(), true, 1.0));
    // Sixty frames make one real second but only half a game second at scale 0.5, so the game wait
    // needs 120 frames.
    app.frames(60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"real@60"}));
    app.frames(60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"real@60", "game@120"}));
}

TEST(Routines, StopEndsARoutineAndAnAwaitedRoutineRunsToItsEnd) {
    TestApp app;
    g_log.clear();
    auto& r = app.engine().routines();
    RoutineHandle h = r.start(waiter(app.engine(), true, 0.1));
    EXPECT_TRUE(r.running(h));
    r.stop(h);
    EXPECT_FALSE(r.running(h));
    r.start(parent(app.engine()));
    // Ten frames are enough for the stopped 0.1 second wait to have logged at frame 6, so its
    // absence shows that stop worked.
    app.frames(10);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child@1", "parent@1"}));
}

TEST(Routines, AnExceptionIsCountedAndEndsOnlyThatRoutine) {
    TestApp app;
    g_log.clear();
    auto& r = app.engine().routines();
    r.start(thrower());
    r.start(waiter(app.engine(), true, 0.05));
    app.frames(5);
    EXPECT_EQ(r.errors(), 1);
    // The wait of 0.05 seconds ends at frame 3, after the other routine has thrown, so the runner
    // kept stepping it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"real@3"}));
    EXPECT_EQ(r.count(), 0u);
}

TEST(Routines, ControllerRoutinesDieWithTheScreen) {
    TestApp app;
    g_log.clear();
    struct Looper : Controller {
        void start() override { startRoutine(loop()); }
        Routine loop() {
            // The loop has no exit, so only destroying the routine with its screen can end the
            // ticks.
            for (;;) {
                note(engine(), "tick");
                co_await nextFrame();
            }
        }
    };
    app.engine().screens().registerScreen("A", [](Screen& s) { s.root().add<Looper>(); });
    app.engine().screens().registerScreen("B", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("A"));
    app.frames(2);
    ASSERT_TRUE(app.engine().screens().loadNow("B"));
    // Taken after B is loaded, so later growth of the log can come only from a routine that
    // survived.
    auto before = g_log.size();
    app.frames(3);
    EXPECT_EQ(g_log.size(), before);
}

namespace {

// Counts its live copies: a copy destroyed twice shows as a count below zero.
struct Tracked {
    // Copies and moves both add one, because a moved-from object still runs its destructor.
    // Balanced lifetimes therefore bring this back to 0.
    static inline int alive = 0;
    Tracked() { ++alive; }
    Tracked(const Tracked&) { ++alive; }
    Tracked(Tracked&&) noexcept { ++alive; }
    ~Tracked() { --alive; }
};

struct Owning {
    std::shared_ptr<int> held;
    bool operator()() const { return false; }
};

// What the compiler is asked to keep in a co_await expression: owning captures are refused.
static_assert(PlainCondition<decltype([] { return true; })>);
// A raw pointer owns nothing, so a lambda capturing one is still accepted.
static_assert(PlainCondition<decltype([p = static_cast<int*>(nullptr)] { return p != nullptr; })>);
static_assert(!PlainCondition<Owning>);
static_assert(!PlainCondition<decltype([t = Tracked()] { return false; })>);
static_assert(!PlainCondition<std::function<bool()>>);

// The routine the pitfall was found in: it waits on a load whose handle (a shared pointer) is
// kept by the routine, not by the condition.
Routine waitsOnAHeldLoad(std::shared_ptr<int> load) {
    Tracked local;
    // The pointer stays valid across the wait because the parameter load lives in the coroutine's
    // own frame.
    int* raw = load.get();
    co_await waitUntil([raw] { return *raw == 0; });
    // Turns the 0 that ended the wait back into 1, which lets the test see that the routine went
    // on.
    ++*raw;
}

Routine waitsOnANamedOwningCondition(std::shared_ptr<int> load) {
    Tracked local;
    // The owning condition is a named local, so it lives in the routine's frame and is destroyed
    // with it. Its Tracked capture would reveal a second destruction.
    std::function<bool()> ready = [load, t = Tracked()] { return *load == 0; };
    co_await waitUntil(ready);
    ++*load;
}

// Puts one suspended routine inside another, so ending the outer one must also release the inner
// frame and its locals.
Routine awaitsAWaitingRoutine(std::shared_ptr<int> load, bool named) {
    Tracked local;
    if (named)
        co_await waitsOnANamedOwningCondition(std::move(load));
    else
        co_await waitsOnAHeldLoad(std::move(load));
}

} // namespace

TEST(Routines, ARoutineStoppedOrFinishedMidWaitReleasesWhatItHoldsOnce) {
    // How the wait ends: the condition holds, the routine is stopped by handle, with all its
    // runner's routines, or with the runner itself (its controller's screen going).
    enum class How { Holds, Stop, StopAll, RunnerGoes };
    for (How how : {How::Holds, How::Stop, How::StopAll, How::RunnerGoes}) {
        // Shapes 0 and 1 wait directly, 2 and 3 wait through an outer routine; with four endings
        // that makes 16 combinations.
        for (int shape = 0; shape < 4; ++shape) {
            SCOPED_TRACE("how " + std::to_string(static_cast<int>(how)) + ", shape " + std::to_string(shape));
            auto load = std::make_shared<int>(1);
            // The clock and the list are declared outside the inner block so that they outlive the
            // runner enlisted with them.
            FrameTime clock;
            std::vector<RoutineRunner*> list;
            {
                auto runner = std::make_unique<RoutineRunner>("test");
                runner->enlist(list, clock);
                Routine r = shape == 0   ? waitsOnAHeldLoad(load)
                            : shape == 1 ? waitsOnANamedOwningCondition(load)
                                         : awaitsAWaitingRoutine(load, shape == 3);
                RoutineHandle h = runner->start(std::move(r));
                ASSERT_TRUE(runner->running(h));
                // The routine holds its own share while suspended; without this check the final
                // count of 1 would prove little.
                EXPECT_GT(load.use_count(), 1);
                if (how == How::Holds) {
                    *load = 0;
                    ++clock.frameCount;
                    // One step must finish the nested shapes as well, since the routine may no
                    // longer be running afterwards.
                    runner->step(RoutinePhase::Frame, clock);
                    EXPECT_EQ(*load, 1); // it went on after the wait
                }
                if (how == How::Stop) runner->stop(h);
                if (how == How::StopAll) runner->stopAll();
                if (how == How::RunnerGoes) runner.reset();
                // After RunnerGoes the pointer is null, so only the release checks below apply.
                if (runner) {
                    EXPECT_FALSE(runner->running(h));
                    EXPECT_EQ(runner->errors(), 0);
                }
            }
            // Only the test's own share may be left once the runner and the routine object are
            // gone.
            EXPECT_EQ(load.use_count(), 1);
            EXPECT_EQ(Tracked::alive, 0);
        }
    }
}

TEST(Routines, AScreenTornDownMidWaitReleasesTheRoutineState) {
    TestApp app;
    // Static because a local struct cannot use the automatic variables of the function around it.
    static std::weak_ptr<int> seen;
    struct Waiter : Controller {
        void start() override {
            auto load = std::make_shared<int>(1);
            seen = load;
            // Moving the pointer leaves the routine's state as sole owner, so the weak pointer
            // expires exactly when that state is released. The value stays 1, so the wait never
            // ends by itself.
            startRoutine(waitsOnANamedOwningCondition(std::move(load)));
        }
    };
    app.engine().screens().registerScreen("A", [](Screen& s) { s.root().add<Waiter>(); });
    app.engine().screens().registerScreen("B", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("A"));
    app.frames(3);
    EXPECT_FALSE(seen.expired());
    ASSERT_TRUE(app.engine().screens().loadNow("B"));
    app.frames(1);
    EXPECT_TRUE(seen.expired());
    EXPECT_EQ(Tracked::alive, 0);
}
