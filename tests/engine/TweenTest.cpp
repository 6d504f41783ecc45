/*
 * Checks where tweens end, which clock they follow and when their callbacks run. Each test puts
 * nodes on an empty screen, starts tweens and counts frames of 1/60 second, so durations turn
 * directly into frame numbers.
 */
#include "TestApp.h"
#include "engine/Tween.h"

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

// Loads the screen only when none is active, so a further call adds to the same screen. The
// screen's root owns the node, and the reference ends with it.
Node& addNode(TestApp& app, const char* name) {
    app.engine().screens().registerScreen("S", [](Screen&) {});
    if (!app.engine().screens().activeScreen()) app.engine().screens().loadNow("S");
    return app.engine().screens().activeScreen()->root().createChild(name);
}

} // namespace

TEST(Tweens, MoveEndsExactlyAndCallsBackOnce) {
    TestApp app;
    Node& n = addNode(app, "N");
    int done = 0;
    app.engine().tweens().moveTo(n, {100, -50, 3}, {.duration = 0.5f, .ease = Ease::OutQuad, .onComplete = [&] { ++done; }});
    // Half of the 30 frames that 0.5 seconds take. OutQuad gives 1 - 0.5 * 0.5 = 0.75 there, so x
    // is near 75.
    app.frames(15);
    EXPECT_GT(n.position().x, 50); // OutQuad is past halfway at half time
    EXPECT_LT(n.position().x, 100);
    EXPECT_EQ(done, 0);
    app.frames(20);
    // Compared exactly: 35 frames overshoot the end, and the node must still sit on the target.
    EXPECT_EQ(n.position(), (bb::Vec3{100, -50, 3}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(app.engine().tweens().count(), 0u);
}

TEST(Tweens, RealTimeRunsWhileGameTimeIsStopped) {
    TestApp app;
    Node& a = addNode(app, "A");
    Node& b = app.engine().screens().activeScreen()->root().createChild("B");
    app.engine().setTimeScale(0);
    // The "from" form shows its start value at once.
    app.engine().tweens().scale(a, {1, 1}, {0, 0}, {.duration = 0.4f, .ease = Ease::InBack, .time = TimeKind::Real});
    app.engine().tweens().fade(b, 1, 0, {.duration = 0.4f, .time = TimeKind::Game});
    // 0.5 seconds of real time, enough to finish a 0.4 second tween, while game time has not
    // moved.
    app.frames(30);
    EXPECT_EQ(a.scale(), (bb::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(b.opacity(), 1);
}

TEST(Tweens, DieWithTheirNodeAndKillCanComplete) {
    TestApp app;
    Node& a = addNode(app, "A");
    Node& b = app.engine().screens().activeScreen()->root().createChild("B");
    int calls = 0;
    app.engine().tweens().moveTo(a, {10, 0, 0}, {.duration = 1, .onComplete = [&] { ++calls; }});
    // The callbacks add 1, 10 and 100, so the total tells which of them ran.
    app.engine().tweens().fadeTo(b, 0.25f, {.duration = 1, .onComplete = [&] { calls += 10; }});
    app.frames(2);
    a.destroy();
    app.frames(70);
    // Only the fade finished; the move on the destroyed node ended without its callback.
    EXPECT_EQ(calls, 10);
    Node& c = app.engine().screens().activeScreen()->root().createChild("C");
    app.engine().tweens().moveTo(c, {5, 6, 0}, {.duration = 1, .onComplete = [&] { calls += 100; }});
    // The true makes kill jump to the end value and call back at once, with no frame in between.
    app.engine().tweens().kill(c, true);
    EXPECT_EQ(c.position(), (bb::Vec3{5, 6, 0}));
    EXPECT_EQ(calls, 110);
    EXPECT_FALSE(app.engine().tweens().anyOn(c));
}
