// The shell's screen flow as a player walks it: intro, menu, loading, the modes and back.
#include "support/AppFixture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/Singleton.h"
#include "core/records/RecordCodec.h"
#include "engine/FrameAnimation.h"
#include "engine/Slider.h"
#include "shell/LoadingController.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace bb::testing {

using core::Singleton;

namespace {

class ShellFlow : public AppFixture {};

TEST_F(ShellFlow, IntroLeadsToMenuWithoutRestartingTheMusic) {
    boot();
    EXPECT_EQ(screen(), "01.Intro");
    EXPECT_EQ(logCount("music Music/Main"), 1);
    ASSERT_TRUE(waitForScreen("02.Main"));
    app().advance(0.5);
    // The menu found the intro's music playing and let it go on.
    EXPECT_EQ(logCount("music Music/Main"), 1);
    EXPECT_TRUE(app().visible("GO_Title0"));
    EXPECT_FALSE(app().visible("GO_WindowReview"));
}

// The intro's large frames are decoded a few ahead while it plays, never all at once, and
// every frame is shown in turn; around the logo the screen's own colour shows through.
TEST_F(ShellFlow, IntroStreamsItsFramesAndIsTransparentAroundTheLogo) {
    boot();
    auto found = app().findOne("GO_Logo");
    ASSERT_TRUE(found.ok());
    auto* anim = found.value()->get<engine::FrameAnimation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->streaming());
    int last = -1, shown = 0, most = 0, count = 0;
    for (int f = 0; f < 600 && anim->playing(); ++f) {
        app().frames(1);
        if (screen() != "01.Intro") break;  // the animation went with its screen
        count = anim->frameCount();
        most = std::max(most, anim->framesHeld());
        if (anim->currentFrame() != last) {
            EXPECT_EQ(anim->currentFrame(), last + 1);  // none skipped
            last = anim->currentFrame();
            ++shown;
        }
        if (f == 2) {
            // The frame's corner is the screen's pink, not a square of the frame's own.
            Picture shot = engine().readWindow();
            engine::CanvasRect r = found.value()->worldRect();
            const Vec2 px = engine().mapping().toWindow(Vec2{r.left + 4, r.top() - 4});
            const auto* p = shot.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
            EXPECT_EQ(p[0], 0xff);
            EXPECT_EQ(p[1], 0xf4);
            EXPECT_EQ(p[2], 0xfb);
        }
    }
    EXPECT_EQ(shown, count);
    EXPECT_GT(count, 20);
    EXPECT_LE(most, engine::FrameAnimation::kFramesAhead + 1);
    ASSERT_TRUE(waitForScreen("02.Main"));
}

TEST_F(ShellFlow, PlayGoesThroughLoadingToTheSceneAndLeavingRestartsMenuMusic) {
    boot({.screen = "02.Main"});
    ASSERT_EQ(logCount("music Music/Main"), 1);
    tap("OnClickPlay");
    EXPECT_EQ(logCount("sound play"), 1);
    EXPECT_EQ(logCount("sound click"), 0);
    ASSERT_TRUE(waitForScreen("03.Loading", 2));
    EXPECT_EQ(global().destination(), core::Destination::Scene);
    EXPECT_EQ(logCount("music stop"), 1);
    EXPECT_TRUE(app().visible("GO_Item1"));
    ASSERT_TRUE(waitForScreen("04.Scene"));
    EXPECT_EQ(logCount("music Music/Scene"), 1);
    // The first visit opens the editor's tutorial by itself.
    app().advance(0.3);
    ASSERT_TRUE(app().visible("GO_WindowTutorial"));
    tap("GO_WindowTutorial/OnClickClose");
    app().advance(0.6);

    tap("OnClickMenu");
    tap("OnClickExit");
    tap("GO_ButtonAccept");  // the scene editor asks first: the scene is not kept
    ASSERT_TRUE(waitForScreen("02.Main"));
    app().advance(0.2);
    // The loading screen stopped the music, so the menu starts it again.
    EXPECT_EQ(logCount("music Music/Main"), 2);
}

TEST_F(ShellFlow, EveryModeIsReachedThroughLoadingWithItsDecoration) {
    struct Case {
        const char* from;
        std::vector<const char*> taps;
        core::Destination destination;
        const char* target;
        const char* item;
    } cases[] = {
        {"04.Scene", {"Btn_AvatarAdd", "GO_WindowInfo/OnClickAvatarAdd"}, core::Destination::Avatar, "05.Avatar", "GO_Item2"},
        // The studio needs two saved scenes, and asks first.
        {"04.Scene", {"OnClickStudio", "GO_WindowInfo/OnClickStudio"}, core::Destination::Studio, "06.Studio", "GO_Item3"},
        // The avatar editor asks about saving (its tutorial opened by itself in the first case).
        {"05.Avatar", {"OnClickScene", "OnClickSaveAvatar(0)", "GO_ButtonOkay"}, core::Destination::Scene,
         "04.Scene", "GO_Item1"},
        // The studio asks too (its tutorial opened by itself in the second case).
        {"06.Studio", {"OnClickScene", "GO_WindowInfo/OnClickScene"}, core::Destination::Scene, "04.Scene",
         "GO_Item1"},
    };
    std::filesystem::create_directories(dataDir() / "Scene");
    // Two saved scenes open the studio; the scene list sets aside files that are not scenes.
    SSaveData saved;
    saved.Init(20, 100);
    saved.SSceneImage = base64::encode(png::encode(Picture(4, 4)).value());
    const auto bytes = encode(saved);
    for (const char* scene : {"0", "1"})
        std::ofstream(dataDir() / "Scene" / scene, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.target);
        boot({.screen = c.from});
        for (const char* button : c.taps) {
            tap(button);
            app().advance(0.5);
        }
        ASSERT_TRUE(waitForScreen("03.Loading", 2));
        EXPECT_EQ(global().destination(), c.destination);
        EXPECT_TRUE(app().visible(c.item));
        ASSERT_TRUE(waitForScreen(c.target));
    }
}

TEST_F(ShellFlow, UnknownLoadStateLeadsToTheMenu) {
    // A destination out of range (a damaged value) leads to the menu, as the menu does.
    auto t = shell::LoadingController::targetFor(static_cast<core::Destination>(7));
    EXPECT_STREQ(t.screen, "02.Main");
    EXPECT_EQ(t.item, 1);
    EXPECT_STREQ(shell::LoadingController::targetFor(core::Destination::Menu).screen, "02.Main");
}

TEST(LoadingBar, EasesTowardProgressAndFillsOnlyWhenReady) {
    float v = 0, t = 0;
    // A load stuck below the ready mark: the bar never passes the reported progress.
    for (int frame = 0; frame < 600; ++frame) {
        t += 1.0f / 60;
        v = shell::LoadingController::smoothStep(v, 0.5f, t);
        ASSERT_LE(v, 0.5f);
    }
    EXPECT_GT(v, 0.45f);
    // Ready (0.9 with activation held back): the bar fills to exactly 1 within about a second.
    int frames = 0;
    while (v != 1.0f && frames < 200) {
        t += 1.0f / 60;
        v = shell::LoadingController::smoothStep(v, 0.9f, t);
        ++frames;
    }
    EXPECT_EQ(v, 1.0f);
    EXPECT_LE(frames, 61);
}

TEST_F(ShellFlow, LoadingBarStaysBelowFullUntilTheTargetIsActive) {
    boot({.screen = "02.Main"});
    tap("OnClickPlay");
    ASSERT_TRUE(waitForScreen("03.Loading", 2));
    auto* bar = engine().screens().activeScreen()->find("Sli_Loading")->get<engine::Slider>();
    float last = 0;
    while (screen() == "03.Loading") {
        float v = bar->value();
        EXPECT_GE(v, last);  // it only ever grows
        last = v;
        app().frames(1);
        ASSERT_LT(engine().time().frameCount, 60 * 20);
    }
    EXPECT_EQ(screen(), "04.Scene");
}

TEST_F(ShellFlow, BannersRotateOnlyOnMarketsOneAndTwoAcrossRestarts) {
    auto shownBanner = [&]() {
        int shown = 0;
        for (int i = 1; i <= 5; ++i)
            if (app().visible("GO_LarkvaneAd" + std::to_string(i))) shown = shown ? -1 : i;
        return shown;
    };
    for (int market : {1, 2}) {
        SCOPED_TRACE("market " + std::to_string(market));
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        for (int expected : {0, 1, 2, 3, 4, 5, 0, 1}) {
            boot({.screen = "02.Main", .market = market});
            EXPECT_EQ(shownBanner(), expected);
            EXPECT_TRUE(app().visible("GO_ButtonOtherGames"));
        }
    }
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
    for (int i = 0; i < 3; ++i) {
        boot({.screen = "02.Main", .market = 0});
        EXPECT_EQ(shownBanner(), 0);
        EXPECT_EQ(global().larkvaneAds(), 0);
        EXPECT_FALSE(app().visible("GO_ButtonOtherGames"));
    }
}

TEST_F(ShellFlow, MarketChoosesTheStoreLinks) {
    auto urls = [&] {
        int n = 0;
        for (const auto& l : platform().log().lines()) n += l.rfind("url ", 0) == 0;
        return n;
    };
    boot({.screen = "02.Main", .market = 1});
    tap("OnClickOtherGames");
    EXPECT_EQ(logCount("url https://onestore.co.kr/search?keyword=Larkvane"), 1);

    boot({.screen = "02.Main", .market = 2});
    tap("OnClickOtherGames");
    tap("OnClickPrivacy");
    EXPECT_EQ(logCount("url https://apps.apple.com/developer/larkvane/id000000001"), 1);
    EXPECT_EQ(logCount("url https://larkvane.example/privacy"), 1);
    EXPECT_EQ(urls(), 2);
}

TEST_F(ShellFlow, BackKeyWithTheReviewWindowOpenClosesOnlyThatWindow) {
    boot({.screen = "02.Main"});
    tap("OnClickWindowReview");
    app().advance(0.5);
    EXPECT_TRUE(app().visible("GO_WindowReview"));
    EXPECT_TRUE(global().windowOpen(core::Window::Review));
    app().back();
    app().advance(0.6);
    EXPECT_FALSE(app().visible("GO_WindowReview"));
    EXPECT_FALSE(global().windowOpen(core::Window::Review));
    EXPECT_EQ(logCount("quit"), 0);
    for (const auto& l : platform().log().lines()) EXPECT_NE(l.rfind("url ", 0), 0u) << l;

    app().back();
    app().frames(2);
    EXPECT_EQ(logCount("quit"), 1);
}

TEST_F(ShellFlow, ReviewButtonOpensTheStoreOnceAfterTheWindowHasClosed) {
    boot({.screen = "02.Main"});
    const std::string store = "url https://play.google.com/store/apps/details?id=com.larkvane.bubblebloom";
    tap("OnClickWindowReview");
    app().advance(0.5);
    tap("OnClickReview");
    app().advance(0.2);
    EXPECT_EQ(logCount(store), 0);  // still closing
    app().advance(0.4);
    EXPECT_EQ(logCount(store), 1);
    EXPECT_FALSE(app().visible("GO_WindowReview"));

    // A second opening starts fresh: closing it with the close button opens nothing.
    tap("OnClickWindowReview");
    app().advance(0.5);
    EXPECT_TRUE(app().visible("GO_WindowReview/GO_Window"));
    tap("GO_WindowReview/OnClickClose");
    app().advance(0.6);
    EXPECT_EQ(logCount(store), 1);
}

TEST_F(ShellFlow, ASecondGlobalObjectRemovesItselfAndNothingIsReadAgain) {
    boot({.screen = "02.Main"});
    Singleton* first = Singleton::instance;
    first->setMusicVolume(0.25f);  // written, not flushed
    tap("OnClickPlay");
    ASSERT_TRUE(waitForScreen("04.Scene"));
    EXPECT_EQ(Singleton::instance, first);
    EXPECT_FLOAT_EQ(first->musicVolume(), 0.25f);
    EXPECT_EQ(engine().screens().activeScreen()->find("GO_Singleton"), nullptr);
}

} // namespace
} // namespace bb::testing
