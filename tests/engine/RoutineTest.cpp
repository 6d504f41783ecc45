#include "TestApp.h"
#include "engine/Controller.h"
#include "engine/Routine.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

std::vector<std::string> g_log;

void note(Engine& e, const std::string& what) { g_log.push_back(what + "@" + std::to_string(e.time().frameCount)); }

class OrderController : public Controller {
public:
    void update() override { note(engine(), "update"); }
};

Routine stepper(Engine& e) {
    note(e, "start");
    co_await nextFrame();
    note(e, "next");
    co_await endOfFrame();
    note(e, "eof");
    co_await nextFrame();
    note(e, "next");
}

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
    EXPECT_EQ(g_log, (std::vector<std::string>{"real@3"}));
    EXPECT_EQ(r.count(), 0u);
}

TEST(Routines, ControllerRoutinesDieWithTheScreen) {
    TestApp app;
    g_log.clear();
    struct Looper : Controller {
        void start() override { startRoutine(loop()); }
        Routine loop() {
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
    auto before = g_log.size();
    app.frames(3);
    EXPECT_EQ(g_log.size(), before);
}
