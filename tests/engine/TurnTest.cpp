// Turned and scaled nodes: presses land on the shape as drawn, and the drawing turns with it.
#include "TestApp.h"
#include "engine/HitArea.h"
#include "engine/Image.h"
#include "engine/PictureShape.h"
#include "engine/PointerHandler.h"

#include <ostream>
#include <string>

using namespace bb::engine;
using bb::engine::test::TestApp;
using bb::Vec2;

namespace {

// A 400 x 100 bar at the canvas's middle; points are given from its centre, in canvas units.
struct HitCase {
    const char* what;
    float scale;
    bool mirrored;
    // Positive turns clockwise: at 90 the right end points down.
    float degrees;
    // With y upwards, so {0, 80} is above the centre.
    Vec2 point;
    bool hit;
};

// Unscaled, the bar reaches 200 along and 50 across from its centre. At 45 degrees the point {120,
// -120} lies about 170 along it and 0 across, a hit; {120, 120} lies 0 along and 170 across, a
// miss. At scale 0.3 the reach is 60, so 50 hits and 100 does not. The bar is symmetric, so the
// mirrored rows can fail only if mirroring reverses the turn.
const HitCase kHitCases[] = {
    {"upright, on its long side", 1, false, 0, {180, 0}, true},
    {"upright, above it", 1, false, 0, {0, 80}, false},
    {"turned a quarter: its long side stands up", 1, false, 90, {0, 180}, true},
    {"turned a quarter: nothing where the side was", 1, false, 90, {180, 0}, false},
    {"turned 45 degrees clockwise: along the falling diagonal", 1, false, 45, {120, -120}, true},
    {"turned 45 degrees clockwise: not along the rising one", 1, false, 45, {120, 120}, false},
    {"turned 45 counter-clockwise: along the rising diagonal", 1, false, -45, {120, 120}, true},
    {"mirrored and turned: the turn is the one drawn", 1, true, 45, {120, -120}, true},
    {"mirrored and turned: not the other diagonal", 1, true, 45, {120, 120}, false},
    {"twice the size reaches further", 2, false, 0, {380, 0}, true},
    {"twice the size and turned a quarter", 2, false, 90, {0, -380}, true},
    {"a third of the size leaves the end out", 0.3f, false, 0, {100, 0}, false},
    {"a third of the size keeps the middle", 0.3f, false, 0, {50, 0}, true},
};

// gtest finds this by the argument's namespace and prints the words in place of the struct's raw
// bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class Bar : public ::testing::TestWithParam<HitCase> {};

} // namespace

// Asks the same question three ways, which must agree: the engine's pick, the node's own hit area,
// and a real tap that reaches the pointer handler.
TEST_P(Bar, PressesAndHitAreasFollowTheTurnedAndScaledShape) {
    const HitCase& c = GetParam();
    TestApp app;
    Node* bar = nullptr;
    int downs = 0;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& n = s.root().createChild("Bar");
        n.setSize({400, 100});
        // Only x changes sign; negating both axes would be a half turn, not a mirror image.
        n.setScale({c.mirrored ? -c.scale : c.scale, c.scale});
        n.setRotation(c.degrees);
        n.add<Image>();
        n.add<HitArea>();
        n.add<PointerHandler>().down = [&downs](PointerData&) { ++downs; };
        bar = &n;
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    const Vec2 centre = bar->worldPosition();
    const Vec2 p = centre + c.point;
    // Comparing with c.hit covers misses too: there, pick may return anything but the bar.
    EXPECT_EQ(app.engine().pick(p) == bar, c.hit) << c.what;
    EXPECT_EQ(bar->get<HitArea>()->contains(p), c.hit) << c.what;
    app.driver().tapAt(p);
    EXPECT_EQ(downs, c.hit ? 1 : 0) << c.what;
}

// gtest allows only letters, digits and underscores in these names, so the index is used and the
// sentence in `what` goes to the failure messages.
INSTANTIATE_TEST_SUITE_P(Turns, Bar, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return "case" + std::to_string(info.index); });

// The box is upright even when the node is not, so a quarter turn swaps its sides, 400 x 100
// becoming 100 x 400. The child follows through its parent's turn, and setWorldPosition has to
// undo that turn to land on the point asked for.
TEST(Turn, TheBoxAroundATurnedNodeHoldsItsCornersAndChildrenTurnWithIt) {
    TestApp app;
    Node* bar = nullptr;
    Node* tip = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& n = s.root().createChild("Bar");
        n.setSize({400, 100});
        n.setRotation(90);
        bar = &n;
        // At the bar's right end: once the bar stands up, the end is at its bottom.
        Node& t = n.createChild("Tip");
        // The anchor puts the tip 200 units right of the bar's centre. Clockwise by 90 that
        // becomes 200 below, hence c.y - 200.
        t.setAnchor({1, 0.5f});
        t.setSize({20, 20});
        tip = &t;
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    const Vec2 c = bar->worldPosition();
    const CanvasRect box = bar->worldRect();
    EXPECT_NEAR(box.width, 100, 0.01);
    EXPECT_NEAR(box.height, 400, 0.01);
    EXPECT_NEAR(tip->worldPosition().x, c.x, 0.01);
    EXPECT_NEAR(tip->worldPosition().y, c.y - 200, 0.01);
    // A node moved to a canvas point under a turned parent lands there.
    tip->setWorldPosition(c + Vec2{30, 50});
    EXPECT_NEAR(tip->worldPosition().x, c.x + 30, 0.01);
    EXPECT_NEAR(tip->worldPosition().y, c.y + 50, 0.01);
}

TEST(Turn, ATurnedPictureIsDrawnTurned) {
    // A red bar turned a quarter covers the pixels above and below the centre, not beside it.
    TestApp app;
    app.writePicture("Images/Red", 8, 8, {1, 0, 0, 1});
    app.engine().screens().registerScreen("S", [](Screen& s) {
        // Blue has no red in it, so the red channel alone tells the bar from the background.
        s.setBackground({0, 0, 1, 1});
        Node& n = s.root().createChild("Bar");
        n.setSize({600, 100});
        n.setRotation(90);
        n.add<Image>("Red");
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(1);
    const bb::Picture pic = app.engine().readWindow();
    // The samples are 120 pixels, or 240 units, from the centre. The turned bar reaches 300 units
    // up and down but only 50 sideways; unturned, all four checks would come out the other way
    // round.
    const int cx = pic.width / 2, cy = pic.height / 2;
    // 540 x 960 pixels for 1080 x 1920 units: half a pixel a unit.
    EXPECT_GT(pic.pixel(cx, cy - 120)[0], 200);
    EXPECT_GT(pic.pixel(cx, cy + 120)[0], 200);
    EXPECT_LT(pic.pixel(cx + 120, cy)[0], 50);
    EXPECT_LT(pic.pixel(cx - 120, cy)[0], 50);
}

namespace {

/// Keeps every frame's two-finger gesture.
class GestureLog : public Component {
public:
    // The list stays the test's own and has to outlive the ticking of this component.
    explicit GestureLog(std::vector<TwoFingerGesture>& out) : m_out(out) {}
    void tick(const FrameTime&) override {
        // Frames without a gesture add nothing, so the first and last entries are where it began
        // and ended.
        if (const auto& g = engineOrNull()->input().twoFingers()) m_out.push_back(*g);
    }

private:
    std::vector<TwoFingerGesture>& m_out;
};

} // namespace

TEST(Turn, TwoFingersReportOneGestureFromTheSecondFingerDownToTheFirstLift) {
    TestApp app;
    std::vector<TwoFingerGesture> seen;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& n = s.root().createChild("Target");
        n.setPosition(Vec2{100, -200});
        n.setSize({300, 300});
        n.add<GestureLog>(seen);
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    ASSERT_TRUE(app.driver().execute("pinch Target 2 30"));
    // At least a first, a middle and a last frame; with fewer, the loop below would check nothing.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen.front().began);
    // Scale is relative to the fingers' distance at the start, so it begins at 1 whatever that
    // distance is.
    EXPECT_NEAR(seen.front().scale, 1, 1e-4);
    // Written as i + 1 < size to leave out the last entry, which carries `ended`, without
    // subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_FALSE(seen[i].began || seen[i].ended);
    const TwoFingerGesture& last = seen.back();
    EXPECT_TRUE(last.ended);
    EXPECT_NEAR(last.scale, 2, 0.01);
    EXPECT_NEAR(last.degrees, 30, 0.1);
    // The fingers close around the target's centre at {100, -200}, and turning or spreading them
    // does not move it.
    EXPECT_NEAR(last.startCentre.x, 100, 0.5);
    EXPECT_NEAR(last.centre.y, -200, 0.5);
    // Once a finger lifted there is no gesture left, and the driver's pointer is free again.
    EXPECT_FALSE(app.engine().input().twoFingers());
    EXPECT_TRUE(app.driver().execute("wheel Target -3 SHIFT"));
    // Refused arguments make execute return false: a wheel step that is not whole, and below it a
    // pinch to scale 0.
    EXPECT_FALSE(app.driver().execute("wheel Target 1.5"));
    EXPECT_FALSE(app.driver().execute("pinch Target 0 10"));
}

namespace {

// A 400 x 100 picture whose left quarter alone shows (the rest is clear).
struct ShapeCase {
    const char* what;
    bool mirrored;
    float degrees;
    Vec2 point; // from the node's centre, canvas units
    // Expected with a reach of 40 units around the point, not for the exact point.
    bool shows;
};

// The shown quarter spans x from -200 to -100. The point at -80 is 20 from that edge, within the
// reach of 40; the one at 100 is 200 away. Mirroring moves the quarter to 100..200, and a
// clockwise quarter turn takes left to top and right to bottom. Mirroring applies before the turn,
// so with both the quarter ends up below.
const ShapeCase kShapeCases[] = {
    {"on the shown quarter", false, 0, {-170, 0}, true},
    {"on the clear part", false, 0, {100, 0}, false},
    {"a fingertip from the shown edge", false, 0, {-80, 0}, true},
    {"mirrored: the quarter is on the right", false, 0, {170, 0}, false},
    {"mirrored: the quarter is on the right, seen", true, 0, {170, 0}, true},
    {"turned a quarter clockwise: the quarter is on top", false, 90, {0, 170}, true},
    {"turned a quarter clockwise: not below", false, 90, {0, -170}, false},
    {"mirrored and turned a quarter: below", true, 90, {0, -170}, true},
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

class Shape : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

TEST_P(Shape, APictureShowsWhereItsPixelsDoAsTheNodeIsMirroredAndTurned) {
    const ShapeCase& c = GetParam();
    TestApp app;
    bb::Picture pic(40, 10);
    // Only alpha matters here. Each pixel covers 10 units of the node, so 10 opaque columns of 40
    // make 100 units of 400.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) pic.pixel(x, y)[3] = x < 10 ? 255 : 0;
    auto bytes = bb::png::encode(pic);
    ASSERT_TRUE(bytes.ok());
    // Has to be on disk before the screen loads, since the image names it.
    app.writeAsset("Images/Quarter.png", std::string(bytes->begin(), bytes->end()));
    Node* node = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& n = s.root().createChild("Bar");
        n.setSize({400, 100});
        n.setScale({c.mirrored ? -1.0f : 1.0f, 1});
        n.setRotation(c.degrees);
        n.add<Image>("Quarter");
        node = &n;
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    PictureShapes shapes(app.engine().assets());
    EXPECT_EQ(shapes.shows(*node, node->worldPosition() + c.point, 40), c.shows) << c.what;
    // A picture that cannot be read shows wherever its rectangle is.
    node->get<Image>()->setPicture("No/Such");
    // All the points lie inside the node's rectangle, so even the cases that expected nothing
    // above must now answer true.
    EXPECT_TRUE(shapes.shows(*node, node->worldPosition() + c.point, 40)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Shape, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string(info.index); });
