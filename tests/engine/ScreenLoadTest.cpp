#include "TestApp.h"
#include "engine/Controller.h"
#include "engine/Image.h"

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

/// A screen of `count` large pictures (Big/P0, Big/P1, …).
void writeBigScreen(TestApp& app, const std::string& screen, int count) {
    std::string nodes;
    for (int i = 0; i < count; ++i) {
        app.writePicture("Images/Big/P" + std::to_string(i), 256, 256);
        nodes += std::string(i ? "," : "") + R"({"name": "Img_)" + std::to_string(i) +
                 R"(", "image": {"picture": "Big/P)" + std::to_string(i) + R"("}})";
    }
    app.writeAsset("Screens/" + screen + ".json", R"({"screen": ")" + screen + R"(", "nodes": [)" + nodes + "]}");
}

} // namespace

TEST(ScreenLoad, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    TestApp app;
    writeBigScreen(app, "02.Main", 24);
    app.engine().screens().registerScreen("03.Loading", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("03.Loading"));

    AsyncLoad load = app.engine().screens().loadAsync("02.Main", false);
    float last = 0;
    int frames = 0;
    while (load.progress() < 0.9f && frames < 2000) {
        app.frames(1);
        ++frames;
        EXPECT_GE(load.progress(), last);
        last = load.progress();
    }
    ASSERT_FLOAT_EQ(load.progress(), 0.9f);
    // Ready but held back: it stays at 0.9 and the old screen stays.
    app.frames(10);
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_FALSE(load.isDone());
    EXPECT_EQ(app.engine().screens().activeName(), "03.Loading");
    // The pictures were decoded on the worker; uploading is left to the activation.
    EXPECT_FALSE(app.engine().assets().isCached("Big/P0"));

    load.allowActivation(true);
    app.frames(1);
    EXPECT_TRUE(load.isDone());
    EXPECT_FLOAT_EQ(load.progress(), 1.0f);
    EXPECT_EQ(app.engine().screens().activeName(), "02.Main");
    EXPECT_TRUE(app.engine().assets().isCached("Big/P0"));
}

TEST(ScreenLoad, AFailedBackgroundLoadIsDoneAndKeepsTheScreen) {
    TestApp app;
    app.engine().screens().registerScreen("A", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("A"));
    AsyncLoad load = app.engine().screens().loadAsync("NoSuchScreen");
    // A failed load also counts as done, otherwise a loop that waits on isDone() would never end.
    for (int i = 0; i < 200 && !load.isDone(); ++i) app.frames(1);
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.failed());
    EXPECT_NE(load.error().find("NoSuchScreen"), std::string::npos);
    EXPECT_EQ(app.engine().screens().activeName(), "A");
}

TEST(ScreenLoad, ALoadAskedForInsideAFrameSwapsAtTheNextSafePoint) {
    TestApp app;
    struct Leaver : Controller {
        void start() override {
            // The controller comes in as a parameter and not as a capture: a coroutine keeps its
            // parameters in its own frame, while captures live in the lambda object, which is gone
            // once this statement ends.
            startRoutine([](Leaver* self) -> Routine {
                co_await waitSeconds(0.5);
                // The routine's own screen goes away; it must not be destroyed under its feet.
                self->engine().screens().loadNow("B");
                co_await nextFrame();
            }(this));
        }
    };
    app.engine().screens().registerScreen("A", [](Screen& s) { s.root().add<Leaver>(); });
    app.engine().screens().registerScreen("B", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("A"));
    // The wait is over at 0.5 seconds, which leaves 0.1 seconds of frames for the swap.
    app.driver().advance(0.6);
    EXPECT_EQ(app.engine().screens().activeName(), "B");
}

TEST(ScreenLoad, AControllerThatRemovesItsNodeWhileBindingNeverStarts) {
    TestApp app;
    // Static because a local class cannot use the automatic variables of the function around it.
    static int starts = 0;
    struct Leaving : Controller {
        void bind() override { node().destroy(); }
        void start() override { ++starts; }
    };
    struct Staying : Controller {
        void start() override { ++starts; }
    };
    // A static outlives the test, so a repeated run in the same process must begin from zero
    // again.
    starts = 0;
    app.engine().screens().registerScreen("A", [](Screen& s) {
        s.root().createChild("Copy").add<Leaving>();
        s.root().createChild("Kept").add<Staying>();
    });
    app.engine().screens().registerScreen("B", [](Screen& s) { s.root().createChild("Copy").add<Leaving>(); });
    ASSERT_TRUE(app.engine().screens().loadNow("A"));
    // The one start comes from Staying; Leaving was gone before its turn.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(app.engine().screens().activeScreen()->find("Copy"), nullptr);
    // Also when it replaces a screen in the background, where the old screen's nodes are flushed.
    AsyncLoad load = app.engine().screens().loadAsync("B");
    for (int i = 0; i < 200 && !load.isDone(); ++i) app.frames(1);
    EXPECT_EQ(app.engine().screens().activeName(), "B");
    EXPECT_EQ(starts, 1);
}

// The pictures a screen's layout names are decoded before it starts and must still be there at
// its first frame, though nothing holds them until its images first draw; what a controller's
// start sets by code is decoded before that frame too. Pictures no screen uses any more go.
TEST(ScreenLoad, TheNewScreensPicturesAreUploadedBeforeItsFirstFrame) {
    TestApp app;
    app.writePicture("Images/Old/Only", 8, 8);
    app.writePicture("Images/New/FromLayout", 8, 8);
    app.writePicture("Images/New/FromCode", 8, 8);
    app.writeAsset("Screens/Old.json",
                   R"({"screen": "Old", "nodes": [{"name": "Img", "image": {"picture": "Old/Only"}}]})");
    app.writeAsset("Screens/New.json",
                   R"({"screen": "New", "nodes": [{"name": "Img", "image": {"picture": "New/FromLayout"}}]})");
    struct SetsAPicture : Controller {
        void start() override { node().createChild("Img_Code").add<Image>().setPicture("New/FromCode"); }
    };
    app.engine().screens().registerScreen("Code", [](Screen& s) { s.root().add<SetsAPicture>(); });
    auto& assets = app.engine().assets();

    ASSERT_TRUE(app.engine().screens().loadNow("Old"));
    app.frames(1);
    ASSERT_TRUE(assets.isCached("Old/Only"));

    ASSERT_TRUE(app.engine().screens().loadNow("New"));
    EXPECT_TRUE(assets.isCached("New/FromLayout"));
    EXPECT_FALSE(assets.isCached("Old/Only"));

    ASSERT_TRUE(app.engine().screens().loadNow("Code"));
    EXPECT_TRUE(assets.isCached("New/FromCode"));
    EXPECT_FALSE(assets.isCached("New/FromLayout"));
}

// The app may quit at any moment: a load still reading its layout or decoding its pictures, and
// one it replaced, go with the engine without anything arriving into what is gone.
TEST(ScreenLoad, AnEngineThatGoesWithLoadsUnderWayEndsCleanly) {
    for (int frames : {0, 1}) {
        TestApp app;
        writeBigScreen(app, "Big", 16);
        app.engine().screens().registerScreen("A", [](Screen&) {});
        ASSERT_TRUE(app.engine().screens().loadNow("A"));
        AsyncLoad replaced = app.engine().screens().loadAsync("Big", false);
        AsyncLoad load = app.engine().screens().loadAsync("Big", false);
        EXPECT_TRUE(replaced.failed());
        app.frames(frames);
        EXPECT_EQ(app.engine().screens().activeName(), "A");
    }
}
