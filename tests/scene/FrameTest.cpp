// The scene on screens of every portrait shape: shown whole, the room around it filled, the
// pictures of it taken from exactly its pixels; and where new and let-go objects land.
#include "scene/SceneFixture.h"

#include "engine/Canvas.h"

#include <cmath>

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;

constexpr engine::CanvasRect kAuthored{-540, -960, 1080, 1920};

struct Shape {
    const char* name;
    int width, height;
};
// From the widest shape the app is made for to the narrowest.
const Shape kShapes[] = {{"3:4", 768, 1024}, {"9:16", 540, 960}, {"9:19.5", 540, 1170}, {"9:21", 540, 1260}};

bool inside(const engine::CanvasRect& inner, const engine::CanvasRect& outer) {
    constexpr float e = 0.01f;
    return inner.left >= outer.left - e && inner.bottom >= outer.bottom - e && inner.right() <= outer.right() + e &&
           inner.top() <= outer.top() + e;
}

std::string text(const engine::CanvasRect& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.bottom) + " " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + "]";
}

class SceneFrameTest : public SceneFixture {};

TEST_F(SceneFrameTest, TheWholeAuthoredCanvasShowsOnEveryPortraitShape) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        openScene({.width = s.width, .height = s.height});
        const engine::CanvasRect window = engine().canvasRect();
        // The backdrop picture has the canvas's own shape, so it shows whole where its node is.
        const engine::CanvasRect backdrop = engine().visibleRect(*model().containers().GO_Background);
        EXPECT_EQ(backdrop, kAuthored) << text(backdrop);
        EXPECT_TRUE(inside(backdrop, window)) << text(backdrop) << " in " << text(window);
        editor().onClickPreset(2);
        app().frames(1);
        ASSERT_NE(model().presetNode(), nullptr);
        EXPECT_EQ(engine().visibleRect(*model().presetNode()), kAuthored) << text(model().presetNode()->worldRect());
        // The room the shape leaves around the scene is covered by the surround.
        EXPECT_EQ(engine().visibleRect(*model().containers().GO_CanvasSurround), window);

        // The scene's picture is the window's pixels under the scene, at the scene's size.
        tap("OnClickFullScreen");
        app().frames(2);
        const RectI area = editor().sceneArea();
        const float scale = engine().mapping().scale();
        EXPECT_EQ(area.w, static_cast<int>(std::lround(1080 * scale)));
        EXPECT_EQ(area.h, static_cast<int>(std::lround(1920 * scale)));
        const Picture camera = editor().renderSceneCamera();
        const Picture shown = engine().readWindow().crop(area);
        ASSERT_EQ(camera.width, area.w);
        ASSERT_EQ(camera.height, area.h);
        for (Vec2 f : {Vec2{0.02f, 0.02f}, Vec2{0.98f, 0.02f}, Vec2{0.5f, 0.5f}, Vec2{0.02f, 0.98f}, Vec2{0.98f, 0.98f}}) {
            const int x = static_cast<int>(f.x * static_cast<float>(area.w - 1));
            const int y = static_cast<int>(f.y * static_cast<float>(area.h - 1));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(camera.pixel(x, y)[c], shown.pixel(x, y)[c], 2) << "at " << x << ", " << y;
        }
    }
}

TEST_F(SceneFrameTest, NewItemsCascadeInsideTheSceneInViewAndNeverLandWhereTheLastOneDid) {
    struct Case {
        const Shape& shape;
        int category;
        int index;
    };
    // Small and large items, on the widest, the usual and the narrowest shapes.
    const Case cases[] = {{kShapes[0], kEtc, 1}, {kShapes[1], kEtc, 2}, {kShapes[3], kPet, 0},
                          {kShapes[2], kSpeechBubble, 1}, {kShapes[1], kFont, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape.name) + " category " + std::to_string(c.category));
        openScene({.width = c.shape.width, .height = c.shape.height});
        addItem(c.category, c.index);
        const engine::CanvasRect scene = node("GO_Canvas").worldRect();
        const engine::CanvasRect tabs = node("GO_MenuCategory").worldRect();
        const engine::CanvasRect toggle = node("GO_ButtonToggle").worldRect();
        std::optional<Vec2> last;
        for (int tap = 1; tap <= 100; ++tap) {
            if (tap > 1) editor().onClickItem(c.index);
            const auto list = model().objects(c.category);
            ASSERT_EQ(static_cast<int>(list.size()), tap);
            const engine::Node& item = *list.back();
            const engine::CanvasRect body = item.worldRect();
            EXPECT_TRUE(inside(body, scene)) << "tap " << tap << ": " << text(body);
            EXPECT_FALSE(body.overlaps(tabs) || body.overlaps(toggle)) << "tap " << tap << " under the bar: " << text(body);
            const Vec2 at = item.worldPosition();
            if (last) {
                EXPECT_NE(at, *last) << "tap " << tap;
            }
            last = at;
        }
        // The hundred-and-first is refused, as before.
        editor().onClickItem(c.index);
        EXPECT_EQ(model().objects(c.category).size(), 100u);
    }
}

TEST_F(SceneFrameTest, AnObjectLetGoBeyondTheSceneSpringsBackInside) {
    openScene({.width = 540, .height = 1260});
    addItem(kEtc, 1);
    engine::Node& item = *model().objects(kEtc)[0];
    const engine::CanvasRect scene = node("GO_Canvas").worldRect();
    const engine::CanvasRect window = engine().canvasRect();
    ASSERT_GT(window.top(), scene.top()) << "the shape leaves room above the scene";
    // Carried to the top of the screen, into the room above the scene, and let go there.
    const Vec2 from = item.worldPosition();
    pointer(platform::PointerPhase::Down, from);
    for (int i = 1; i <= 8; ++i)
        pointer(platform::PointerPhase::Move, {from.x + 60.0f * i, from.y + (window.top() - 10 - from.y) * i / 8});
    pointer(platform::PointerPhase::Up, {from.x + 480, window.top() - 10});
    app().advance(0.5);
    // Wholly beyond the scene's top, it comes back just inside it (whole units, as stored).
    const engine::CanvasRect body = item.worldRect();
    EXPECT_NEAR(body.top(), scene.top(), 0.5f);
    EXPECT_LE(body.right(), scene.right() + 0.5f);
    EXPECT_GT(item.worldPosition().x, from.x) << "it went where the finger took it, as far as the scene goes";
}

} // namespace
} // namespace bb::testing
