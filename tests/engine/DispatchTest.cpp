#include "TestApp.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/PointerHandler.h"
#include "engine/ScrollView.h"

using namespace bb::engine;
using bb::engine::test::TestApp;
using bb::Vec2;

namespace {

// The click handler keeps a reference to clicks, so the counter must outlive any click. The button
// reaches 100 units to each side of pos and 50 up and down.
Node& button(Node& parent, const char* name, Vec2 pos, int& clicks) {
    Node& n = parent.createChild(name);
    n.setPosition(pos);
    n.setSize({200, 100});
    n.add<Image>();
    n.add<Button>().onClick = [&clicks] { ++clicks; };
    return n;
}

// Input arrives in window pixels, so the canvas point is converted first. The frame runs before
// returning, so the counters can be read straight away.
void inject(TestApp& app, bb::platform::PointerPhase phase, Vec2 canvas) {
    bb::platform::InputFrame f;
    Vec2 w = app.engine().mapping().toWindow(canvas);
    f.pointer.push_back({phase, w});
    f.pointerPosition = w;
    app.platform().inject(f);
    app.engine().runFrame();
}

} // namespace

TEST(Dispatch, TapClicksTheFrontMostTargetAndReleasingElsewhereDoesNot) {
    TestApp app;
    int back = 0, front = 0;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        button(s.root(), "Back", {0, 0}, back);
        button(s.root(), "Front", {50, 0}, front); // later sibling: drawn, and hit, in front
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    // Back covers x from -100 to 100 and Front from -50 to 150, so 60 lies on both and -80 on Back
    // alone.
    app.driver().tapAt({60, 0});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    app.driver().tapAt({-80, 0});
    EXPECT_EQ(back, 1);
    // Pressed on one button, released over the other: no click at all.
    inject(app, bb::platform::PointerPhase::Down, {-80, 0});
    inject(app, bb::platform::PointerPhase::Up, {140, 0});
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 1);
    // Inactive nodes take no presses.
    app.engine().screens().activeScreen()->find("Front")->setActive(false);
    // The same point that went to Front before now reaches Back beneath it.
    app.driver().tapAt({60, 0});
    EXPECT_EQ(back, 2);
}

TEST(Dispatch, AScrollViewTakesTheDragFromAButtonInsideIt) {
    TestApp app;
    int clicks = 0;
    Node* content = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& view = s.root().createChild("SR_List");
        view.setSize({600, 400});
        view.add<Image>();
        view.add<ScrollView>("Content");
        Node& c = view.createChild("Content");
        c.setSize({600, 1200});
        // Anchored and pivoted at the top, the content has y 0 at the start and a larger y the
        // further it is scrolled.
        c.setAnchor({0.5f, 1});
        c.setPivot({0.5f, 1});
        content = &c;
        button(c, "Row", {0, -150}, clicks).setAnchor({0.5f, 1});
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    auto& sv = *app.engine().screens().activeScreen()->find("SR_List")->get<ScrollView>();
    EXPECT_FLOAT_EQ(sv.verticalNormalizedPosition(), 1);
    ASSERT_TRUE(app.driver().drag("Row", 0, 100).ok());
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->position().y, 90);
    EXPECT_LT(sv.verticalNormalizedPosition(), 1);
    // The fling goes on after the release, then comes to rest inside the range.
    float released = content->position().y;
    app.driver().advance(5);
    EXPECT_GT(content->position().y, released);
    // The range is 1200 - 400 = 800 units, with half a unit of tolerance.
    EXPECT_LE(content->position().y, 800.5f);
    EXPECT_FLOAT_EQ(sv.velocity().y, 0);
    // Back at the top, a plain tap on the row still clicks.
    sv.setVerticalNormalizedPosition(1);
    ASSERT_TRUE(app.driver().tap("Row").ok());
    EXPECT_EQ(clicks, 1);
    // Dragged past the bottom end, the content springs back inside its range.
    ASSERT_TRUE(app.driver().drag("SR_List", 0, 2000).ok());
    // A drag of 2000 far exceeds the 800 units of range; these two seconds let the content return
    // to the bottom end, position 0.
    app.driver().advance(2);
    EXPECT_NEAR(sv.verticalNormalizedPosition(), 0, 1e-3);
}

TEST(Dispatch, EnterAndExitFollowThePointer) {
    TestApp app;
    int enters = 0, exits = 0;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& n = s.root().createChild("Trash");
        n.setSize({200, 200});
        auto& h = n.add<PointerHandler>();
        h.enter = [&](PointerData&) { ++enters; };
        h.exit = [&](PointerData&) { ++exits; };
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    // Pressed outside the node, which reaches 100 units from the centre, so the pointer enters it
    // while held down.
    inject(app, bb::platform::PointerPhase::Down, {400, 400});
    inject(app, bb::platform::PointerPhase::Move, {0, 0});
    EXPECT_EQ(enters, 1);
    inject(app, bb::platform::PointerPhase::Move, {10, 10});
    EXPECT_EQ(enters, 1);
    inject(app, bb::platform::PointerPhase::Move, {400, 0});
    EXPECT_EQ(exits, 1);
    inject(app, bb::platform::PointerPhase::Up, {400, 0});
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST(Dispatch, AButtonTakesPressesOverItsHitPaddingOnTheSideItIsShownOn) {
    TestApp app;
    int plain = 0, padded = 0, mirrored = 0;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        button(s.root(), "Plain", {0, 300}, plain);
        button(s.root(), "Padded", {0, 0}, padded).setHitPadding(10, 20, 60, 0);
        Node& m = button(s.root(), "Mirrored", {0, -300}, mirrored);
        m.setHitPadding(10, 20, 60, 0);
        m.setScale({-1, 1});
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    // 200 x 100 buttons: their rectangles end at x = ±100 and 50 above and below their centres.
    struct Case {
        Vec2 at;
        int plain, padded, mirrored;
    };
    const Case cases[] = {
        {{150, 300}, 0, 0, 0},  // beside the plain button: nothing
        {{150, 0}, 0, 1, 0},    // in the padding on the right
        {{-108, 0}, 0, 2, 0},   // and on the left
        {{0, -65}, 0, 3, 0},    // and below
        {{-120, 0}, 0, 3, 0},   // beyond it: nothing
        {{0, 55}, 0, 3, 0},     // no padding on top
        {{-150, -300}, 0, 3, 1}, // mirrored: the wide padding is on the left
        {{150, -300}, 0, 3, 1},
        {{0, 300}, 1, 3, 1},
    };
    for (const Case& c : cases) {
        app.driver().tapAt(c.at);
        EXPECT_EQ(plain, c.plain) << c.at.x << "," << c.at.y;
        EXPECT_EQ(padded, c.padded) << c.at.x << "," << c.at.y;
        EXPECT_EQ(mirrored, c.mirrored) << c.at.x << "," << c.at.y;
    }
}
