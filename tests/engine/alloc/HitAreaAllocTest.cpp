// The hit-area overlap check runs every frame; once its lists have grown to the scene it must
// not allocate. This test binary counts every allocation made through operator new, so it is
// kept apart from the other engine tests.
#include "../TestApp.h"
#include "engine/HitArea.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace bb::engine;
using bb::engine::test::TestApp;

TEST(HitAreaAllocations, TheSteadyStateOverlapCheckAllocatesNothing) {
    TestApp app;
    int enters = 0, leaves = 0;
    std::vector<Node*> movers;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        // A trash can that listens, and 60 pieces, some over it and some not.
        Node& trash = s.root().createChild("Trash");
        trash.setSize({300, 300});
        auto& area = trash.add<HitArea>();
        area.onEnter = [&](HitArea&) { ++enters; };
        area.onLeave = [&](HitArea&) { ++leaves; };
        for (int i = 0; i < 60; ++i) {
            Node& n = s.root().createChild("Piece" + std::to_string(i));
            n.setSize({50, 50});
            n.setPosition(bb::Vec2{static_cast<float>((i % 10) * 80 - 360), static_cast<float>((i / 10) * 80 - 200)});
            n.add<HitArea>();
            movers.push_back(&n);
        }
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    // Grow the lists: the most pairs there will be.
    for (int k = 0; k < 3; ++k) app.engine().checkHitAreas();
    int overlapping = enters - leaves;
    ASSERT_GT(overlapping, 0);

    long before = g_allocations.load();
    for (int k = 0; k < 100; ++k) app.engine().checkHitAreas();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(enters - leaves, overlapping);

    // A piece dragged over the trash and away again, as a player does it over and over: once
    // the lists have held the extra pair, it costs nothing more, and each pass notifies once.
    auto pass = [&] {
        movers[0]->setPosition(bb::Vec2{0, 0});
        app.engine().checkHitAreas();
        EXPECT_EQ(enters - leaves, overlapping + 1);
        movers[0]->setPosition(bb::Vec2{2000, 0});
        app.engine().checkHitAreas();
        EXPECT_EQ(enters - leaves, overlapping);
    };
    // The three lists take turns, so each needs one turn to grow to the extra pair.
    for (int k = 0; k < 3; ++k) pass();
    int entersBefore = enters;
    before = g_allocations.load();
    for (int k = 0; k < 20; ++k) pass();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(enters - entersBefore, 20);
}
