// Nothing is lost off the edge: an object let go with less than a quarter of it in the part of
// the scene a child sees springs back inside, along the axis it left by only.
#include "scene/SceneFixture.h"

#include "engine/Canvas.h"
#include "engine/Tween.h"
#include "scene/SpringBack.h"

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;

class SceneEdgeTest : public SceneFixture {
protected:
    /// The gift of the items' grid (picker index 2), the object the reports tell of.
    engine::Node& gift() {
        addItems(kEtc, 1, 2);
        return *model().objects(kEtc).back();
    }
    Vec2 documentPlace(const engine::Node& object) { return model().placedOf(object)->position; }
};

TEST_F(SceneEdgeTest, AGiftDraggedFarPastTheBottomKeepsItsX) {
    // The script driver's axes are the canvas's: y grows upwards, so -2500 goes down.
    openScene({.width = 1080, .height = 1920});
    engine::Node& object = gift();
    model().moveTo(object, {-70, 320});
    ASSERT_TRUE(app().drag("Image_Etc0", 0, -2500).ok());
    app().advance(0.5);
    EXPECT_FLOAT_EQ(documentPlace(object).x, -70);
    EXPECT_FLOAT_EQ(object.position2().x, -70);
    EXPECT_EQ(object.position2(), documentPlace(object));
    // It came back up above the bar, where a finger can take it again.
    EXPECT_GE(object.worldRect().bottom, node("GO_ButtonToggle").worldRect().top() - 0.5f);
    EXPECT_TRUE(app().drag("Image_Etc0", 0, 100).ok());
    EXPECT_EQ(editor().selectedObject(), &object);
}

TEST_F(SceneEdgeTest, ADropWithLessThanAQuarterInViewSpringsBackToShowWhole) {
    // In full-screen mode the bar is away, so the part in view is the whole scene:
    // [-540, 540] x [-960, 960]. The gift and the letter are 280 and 200 units square, the
    // avatar 300 x 400.
    openScene();
    editor().onClickFullScreen();
    struct Case {
        const char* name;
        int category;
        bool mirrored;
        Vec2 drop, kept;
    };
    const Case cases[] = {
        {"past the right edge", kEtc, false, {800, 100}, {400, 100}},
        {"past the left edge", kEtc, false, {-700, -200}, {-400, -200}},
        {"past the top", kEtc, false, {-70, 1200}, {-70, 820}},
        {"past the bottom", kEtc, false, {-70, -1100}, {-70, -820}},
        {"past the top-right corner", kEtc, false, {700, 1150}, {400, 820}},
        {"past the bottom-left corner", kEtc, false, {-650, -1040}, {-400, -820}},
        {"far past the bottom", kEtc, false, {-70, -3000}, {-70, -820}},
        {"far past the right, mirrored", kEtc, true, {2600, 300}, {400, 300}},
        {"three tenths in at the right edge stays", kEtc, false, {596, 0}, {596, 0}},
        {"a quarter in at a corner stays", kEtc, false, {540, -960}, {540, -960}},
        {"a fifth in at the right edge springs", kEtc, false, {624, 0}, {400, 0}},
        {"an avatar past the bottom", kAvatar, false, {200, -1300}, {200, -760}},
        {"an avatar a quarter in at the top stays", kAvatar, false, {0, 1060}, {0, 1060}},
        {"a small letter past the left edge", kFont, false, {-660, 500}, {-440, 500}},
        {"a small letter three tenths in at the top stays", kFont, false, {300, 1000}, {300, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().initMultiItems();
        engine::Node& object = c.category == kAvatar ? placeAvatar(150, 200) : [&]() -> engine::Node& {
            addItems(c.category, 1, c.category == kEtc ? 2 : 0);
            return *model().objects(c.category).back();
        }();
        if (c.mirrored) model().toggleMirror(object);
        editor().dragBegin(object);
        putAt(object, c.drop);
        editor().dragEnd(object, Release::Dragged);
        EXPECT_EQ(documentPlace(object), c.kept);
        app().advance(SpringBack::kSeconds + 0.1);
        EXPECT_EQ(object.position2(), c.kept) << "the node ends where the document says";
        EXPECT_EQ(model().mirrors(c.category).back(), c.mirrored);
    }
}

TEST_F(SceneEdgeTest, TheSpringIsATweenThatAHoldCatches) {
    openScene();
    editor().onClickFullScreen();
    engine::Node& object = gift();
    editor().dragBegin(object);
    putAt(object, {-70, -1400});
    editor().dragEnd(object, Release::Dragged);
    // The document has the end already; the node starts where it was let go and glides up.
    EXPECT_EQ(documentPlace(object), (Vec2{-70, -820}));
    app().frames(1);
    const float early = object.position2().y;
    EXPECT_LT(early, -820);
    EXPECT_GT(early, -1400);
    // Taken again mid-way: the finger holds it there, and its new drop is its place.
    editor().dragBegin(object);
    app().frames(3);
    const Vec2 caught = object.worldPosition();
    EXPECT_FALSE(engine().tweens().anyOn(object));
    putAt(object, {100, 0});
    editor().dragEnd(object, Release::Dragged);
    app().advance(0.5);
    EXPECT_EQ(documentPlace(object), (Vec2{100, 0}));
    EXPECT_EQ(object.position2(), (Vec2{100, 0}));
    EXPECT_NE(caught, (Vec2{-70, -820}));
}

} // namespace
} // namespace bb::testing
