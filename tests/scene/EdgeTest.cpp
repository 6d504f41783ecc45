// Nothing is lost off the edge: an object let go with less than a quarter of it in the part of
// the scene a child sees springs back inside, along the axis it left by only.
#include "scene/SceneFixture.h"

#include "engine/Canvas.h"
#include "engine/Tween.h"

namespace bb::testing {
namespace {

using namespace scene;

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
    EXPECT_GT(documentPlace(object).y, -960) << "it came back up into the scene";
}

} // namespace
} // namespace bb::testing
