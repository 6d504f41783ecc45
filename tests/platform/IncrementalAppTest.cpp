// The scene editor as a child uses it, with the software renderer drawing only what changed:
// after every frame the renderer draws the frame again whole from its clear and compares
// (SdlRenderer's check mode), through idle frames, drags, new and removed objects, objects sized
// and turned by two fingers and the wheel, typed words,
// windows opening with their tweens, a scrolled grid, pictures of the scene taken mid-frame and
// a resized window.
#include "platform/sdl/SdlRenderer.h"
#include "scene/SceneFixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace bb::testing {
namespace {

using namespace composition;
using platform::PointerPhase;

// Plays a table of editing steps through the app and reads the renderer's counters after each one.
// The steps share one scene and run in table order, so each starts from what the earlier ones
// left, and a new step belongs where the objects it needs still exist. The counters live in the
// renderer, which the fixture reaches by casting the platform's renderer to the SDL one. A second
// scene, without the check mode, is left alone until it settles and must then cost no pixels.
class IncrementalScene : public SceneFixture {
protected:
    platform::sdl::SdlRenderer& renderer() {
        auto* r = dynamic_cast<platform::sdl::SdlRenderer*>(&platform().renderer());
        EXPECT_NE(r, nullptr);
        return *r;
    }
    void expectSameAsWholeRedraw(const std::string& step) {
        const auto& s = renderer().drawStats();
        EXPECT_EQ(s.mismatches, 0u) << step << ": the last differing frame differed at " << s.lastMismatch.x << ","
                                    << s.lastMismatch.y << " (" << s.lastMismatch.w << " x " << s.lastMismatch.h
                                    << ")";
    }
};

TEST_F(IncrementalScene, EveryFrameEqualsTheWholeRedraw) {
    openScene();
    for (int c : {kEtc, kPet, kCartoon, kSpeechBubble, kFont}) addItems(c, 6, 1);
    engine::Node& avatar = placeAvatar(200, 300);
    putAt(avatar, {-200, 200});
    app().frames(30);
    // Checking starts only after the scene is built and has had 30 frames, so the frames that open
    // it are not compared.
    renderer().setVerifyIncremental(true);

    struct Step {
        const char* name;
        std::function<void()> play;
    };
    const Step steps[] = {
        {"idle", [&] { app().frames(20); }},
        {"a drag",
         [&] {
             putAt(*model().objects(kPet).front(), {100, 0});
             app().frames(1);
             pointer(PointerPhase::Down, {100, 0});
             // The eighth move ends at 100 + 20 * 8 = 260 and -15 * 8 = -120, the very point where
             // the finger lifts, so the release adds no jump of its own.
             for (int i = 1; i <= 8; ++i) pointer(PointerPhase::Move, {100.0f + 20 * i, -15.0f * i});
             pointer(PointerPhase::Up, {260, -120});
             app().frames(30); // the spring back, if any
         }},
        {"an object added", [&] { addItem(kEtc, 2); app().frames(30); }},
        {"an object dropped in the trash",
         [&] {
             // The object is placed by its position in the list but dragged by its name, so this
             // step counts on the front one being Image_Etc0.
             putAt(*model().objects(kEtc).front(), {0, 0});
             app().frames(1);
             EXPECT_TRUE(app().dragTo("Image_Etc0", "GO_TrashArea").ok());
             app().frames(30);
         }},
        {"delete-all asked in the message window",
         [&] {
             tap("OnClickCategory(" + std::to_string(kCartoon) + ")");
             app().frames(10);
             tap("OnClickDelete");
             app().frames(30);
             tap("GO_WindowInfo/GO_ButtonDeleteAllItems");
             app().frames(40);
         }},
        {"an object pinched bigger and turned",
         [&] {
             putAt(*model().objects(kPet).back(), {-100, -200});
             app().frames(1);
             engine::Node& pet = *model().objects(kPet).back();
             EXPECT_TRUE(app().pinch(pet.name(), 1.8f, 35).ok());
             app().frames(20);
             // The bound is looser than the 1.8 asked for, and the absolute value lets a mirrored
             // object with a negative x scale pass.
             EXPECT_GT(std::abs(pet.scale().x), 1.5f);
             EXPECT_NE(pet.rotation(), 0.0f);
         }},
        {"an object grown and turned by the wheel",
         [&] {
             // This is the pet the pinch step left scaled and turned. Its name is copied so that
             // both wheel calls can use it.
             const std::string name = model().objects(kPet).back()->name();
             EXPECT_TRUE(app().wheel(name, -3, false).ok());
             EXPECT_TRUE(app().wheel(name, 4, true).ok());
             app().frames(40);
         }},
        {"words typed", [&] { typeInto(*model().objects(kSpeechBubble).back(), "Hello there"); app().frames(10); }},
        {"the grid scrolled", [&] { app().drag("GO_Category" + std::to_string(kEtc) + "/Item_3", 0, 200); app().frames(20); }},
        {"the bar collapsed and raised",
         [&] {
             tap("OnClickToggleMenu");
             app().frames(40);
             tap("OnClickToggleMenu");
             app().frames(40);
         }},
        {"full screen", [&] { tap("OnClickFullScreen"); app().frames(30); }},
        {"a picture of the scene",
         [&] {
             const Picture camera = editor().renderSceneCamera();
             EXPECT_FALSE(camera.empty());
             const Picture window = engine().readWindow();
             EXPECT_FALSE(window.empty());
             app().frames(5);
         }},
        {"a resized window",
         [&] {
             // A failed ASSERT leaves only this lambda, not the test; the loop below still makes
             // its checks. The resize comes last because the new size stays for whatever follows.
             ASSERT_TRUE(platform().renderer().resizeOutput(500, 900));
             app().frames(20);
         }},
    };
    for (const Step& s : steps) {
        // Zero mismatches would also hold if no frame had been compared, so the count of verified
        // frames must grow during every step.
        const auto before = renderer().drawStats().verified;
        s.play();
        EXPECT_GT(renderer().drawStats().verified, before) << s.name;
        expectSameAsWholeRedraw(s.name);
    }
}

TEST_F(IncrementalScene, AnIdleSceneDrawsNothingNew) {
    openScene();
    for (int c : {kEtc, kSpeechBubble, kFont}) addItems(c, 5, 1);
    app().frames(60);
    // The 60 frames let opening movements end; the pixel count is then read after one more frame
    // in which nothing was touched.
    app().frames(1);
    EXPECT_EQ(renderer().drawStats().lastPixels, 0);
}

} // namespace
} // namespace bb::testing
