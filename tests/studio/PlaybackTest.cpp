// Playback: the curtain, the frame changes, the page number, automatic advance and each frame's
// own length, pause and the previous frame, timed on the app's fixed-step clock.
#include "StudioFixture.h"

#include "assets/Pictures.h"
#include "engine/HitArea.h"
#include "engine/Image.h"

namespace bb::testing {
namespace {

class Playback : public StudioFixture {
protected:
    /// A movie of `frames` scenes and the options set through their buttons.
    void prepare(int frames, bool fade, bool page, int autoAdvance) {
        writeScenes(std::min(frames, 5));
        std::vector<int> list;
        for (int i = 0; i < frames; ++i) list.push_back(i % 5);
        writeMovie(0, movieRecord(list, "Film"));
        openStudio();
        if (!fade) tap("OnClickFade");
        if (page) tap("OnClickPage");
        for (int i = 0; i < autoAdvance; ++i) tap("OnClickAuto");
        ASSERT_EQ(studio().options().fade, fade);
        ASSERT_EQ(studio().options().pageNumber, page);
        ASSERT_EQ(studio().options().autoAdvance, static_cast<studio::AutoAdvance>(autoAdvance));
    }
    int shown() { return studio().shownFrames(); }
    float curtain() {
        engine::Node& c = node("GO_UI_Interval");
        return c.activeSelf() ? c.opacity() : 0;
    }
    bool listShown() { return app().visible("GO_UI_ScrollView") && app().visible("GO_UI_Top"); }
};

TEST_F(Playback, AutoTwoWithFadeOffHoldsEachFrameThreeSecondsThenReturnsToTheList) {
    prepare(3, false, false, 2);
    row(0, "Btn_Play");
    app().advance(0.25);  // the curtain covers the start
    ASSERT_EQ(shown(), 1);
    EXPECT_FALSE(listShown());
    // Frame 1 came 0.05 s ago; each frame holds three seconds.
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        // Each round lasts 3.00 s in all. Frame 1 came at 0.20 s, so at 3.10 s it is 2.90 s old
        // and still up, and at 3.25 s frame 2 is 0.05 s old, the same state the round began with.
        app().advance(2.85);
        EXPECT_EQ(shown(), frame);
        app().advance(0.15);
        if (frame < 3) {
            EXPECT_EQ(shown(), frame + 1);
        }
    }
    // After frame 3 the curtain falls and rises once more, and the list is back.
    app().advance(0.5);
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(app().visible("GO_Canvas_Background"));
    EXPECT_FALSE(app().visible("GO_UI_Interval"));
    EXPECT_FALSE(studio().playing());
}

TEST_F(Playback, AutoThreeWithFadeOnCoversEveryChangeWithTheCurtain) {
    prepare(5, true, true, 3);
    row(0, "Btn_Play");
    app().advance(0.1);
    EXPECT_GT(curtain(), 0.3f);
    EXPECT_EQ(shown(), 0);
    app().advance(0.15);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(app().textOf("Txt_PageNumber"), std::optional<std::string>("1 / 5"));
    app().advance(0.25);
    EXPECT_FALSE(app().visible("GO_UI_Interval"));
    // The six seconds run from the change, alongside the curtain's rise.
    app().advance(5.4);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(curtain(), 0.0f);
    app().advance(0.45);  // six seconds after the change, plus a little: the curtain is falling
    EXPECT_EQ(shown(), 1);
    EXPECT_GT(curtain(), 0.0f);
    EXPECT_LT(curtain(), 1.0f);
    app().advance(0.1);  // covered: the change happened, and the curtain rises again
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(app().textOf("Txt_PageNumber"), std::optional<std::string>("2 / 5"));
    EXPECT_GT(curtain(), 0.5f);
    app().advance(0.2);
    EXPECT_FALSE(app().visible("GO_UI_Interval"));
}

TEST_F(Playback, ATapDuringTheWaitShowsTheNextFrameAndStartsAFullWait) {
    prepare(4, false, false, 1);
    row(0, "Btn_Play");
    app().advance(0.25);
    ASSERT_EQ(shown(), 1);
    // Auto one holds about a second. Frame 1 came at 0.2 s, so its wait would end at 1.2 s; the
    // tap comes at 0.95 s, and the checks at about 1.75 s and 2.05 s show that the wait was
    // counted anew from the tap.
    app().advance(0.7);
    tap("GO_NextFrame");
    EXPECT_EQ(shown(), 2);
    app().advance(0.8);  // the old wait would have ended here
    EXPECT_EQ(shown(), 2);
    app().advance(0.3);
    EXPECT_EQ(shown(), 3);
}

TEST_F(Playback, PageNumberOffKeepsThePageHidden) {
    prepare(3, false, false, 0);
    row(0, "Btn_Play");
    for (int i = 0; i < 3; ++i) {
        app().advance(0.45);
        EXPECT_FALSE(app().visible("GO_Page"));
        // The third tap goes past the last frame and ends the movie, so the page is also checked
        // after the return to the list.
        tap("GO_NextFrame");
    }
    app().advance(0.5);
    EXPECT_FALSE(app().visible("GO_Page"));
    EXPECT_TRUE(listShown());
}

TEST_F(Playback, PageNumberWithFadeOffCountsTheFrames) {
    prepare(3, false, true, 0);
    row(0, "Btn_Play");
    app().advance(0.45);
    EXPECT_EQ(app().textOf("Txt_PageNumber"), std::optional<std::string>("1 / 3"));
    tap("GO_NextFrame");
    // No time passes between the tap and this check: with fade off, the frame and its number
    // change at once.
    EXPECT_EQ(app().textOf("Txt_PageNumber"), std::optional<std::string>("2 / 3"));
}

TEST_F(Playback, AThirtyFrameMoviePlaysToTheEndAndReturnsToTheList) {
    prepare(30, true, true, 0);
    row(0, "Btn_Play");
    app().advance(0.45);
    for (int frame = 1; frame <= 30; ++frame) {
        ASSERT_EQ(shown(), frame);
        tap("GO_NextFrame");
        // The wait must outlast the curtain's 0.4 s, because a tap while it moves is ignored and
        // the count would fall behind. The thirtieth tap ends the movie.
        app().advance(0.45);
    }
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(app().visible("GO_Page"));
    EXPECT_FALSE(app().visible("GO_NextFrame"));
}

TEST_F(Playback, TapsWhileTheCurtainMovesAreIgnored) {
    prepare(3, true, false, 0);
    row(0, "Btn_Play");
    app().advance(0.45);
    ASSERT_EQ(shown(), 1);
    tap("GO_NextFrame");
    // Two frames are far less than the curtain's fall. Were the second tap counted, frame 3 would
    // be up at the end.
    app().frames(2);
    tap("GO_NextFrame");  // the curtain is falling: this tap must not skip a frame
    app().advance(0.5);
    EXPECT_EQ(shown(), 2);
}

TEST_F(Playback, EachFrameIsRebuiltOnTheStudiosCanvasAndTakesNoTouch) {
    writeScenes(3);
    writeMovie(0, movieRecord({0, 2}, "Two"));
    openStudio();
    row(0, "Btn_Play");
    app().advance(0.45);
    engine::Node& scene = node("GO_Canvas_Background/GO_Scene");
    ASSERT_EQ(scene.childCount(), std::size_t(1));
    EXPECT_EQ(scene.child(0).name(), "Image_Etc0");
    EXPECT_EQ(scene.child(0).position().x, 0.0f);
    tap("GO_NextFrame");
    app().advance(0.45);
    ASSERT_EQ(scene.childCount(), std::size_t(2));
    for (std::size_t i = 0; i < scene.childCount(); ++i) EXPECT_EQ(scene.child(i).get<engine::HitArea>(), nullptr);
    EXPECT_NE(scene.find("Image_Avatar0"), nullptr);
    EXPECT_EQ(scene.find("Image_Etc0")->position().x, 60.0f);
}

TEST_F(Playback, AWindowResizedDuringPlaybackSizesTheNextFramesAvatarByItsNewProportion) {
    // Scene 2 holds an avatar whose picture is 40 x 60 pixels.
    writeScenes(3);
    writeMovie(0, movieRecord({2, 2}, "Resized"));
    openStudio(false, {.width = 1080, .height = 1920});
    row(0, "Btn_Play");
    app().advance(0.45);
    engine::Node& scene = node("GO_Canvas_Background/GO_Scene");
    ASSERT_NE(scene.find("Image_Avatar0"), nullptr);
    EXPECT_EQ(scene.find("Image_Avatar0")->size(), (Vec2{40, 60})) << "one unit a pixel";
    // The desktop window is made half as large while the frame shows.
    ASSERT_TRUE(platform().renderer().resizeOutput(540, 960));
    app().frames(1);
    ASSERT_FLOAT_EQ(engine().mapping().scale(), 0.5f);
    tap("GO_NextFrame");
    app().advance(0.45);
    ASSERT_EQ(studio().shownFrames(), 2);
    ASSERT_NE(scene.find("Image_Avatar0"), nullptr);
    EXPECT_EQ(scene.find("Image_Avatar0")->size(), (Vec2{80, 120})) << "two units a pixel now";
}

class Timing : public Playback {
protected:
    /// Movie 0 of scenes 0, 1, 2, … with these frame lengths (none at all: a movie from before
    /// them), and the options set through their buttons.
    void prepareTimed(const std::optional<std::vector<std::int32_t>>& lengths, bool fade, int autoAdvance) {
        writeScenes(3);
        MovieData m = movieRecord({0, 1, 2}, "Timed");
        m.iFrameLength = lengths;
        writeMovie(0, m);
        openStudio();
        // The options hold from run to run, so each is tapped until it reads as asked.
        if (studio().options().fade != fade) tap("OnClickFade");
        while (studio::numberOf(studio().options().autoAdvance) != autoAdvance) tap("OnClickAuto");
        m_now = 0;
    }
    /// Runs the app on to `t` seconds after the play button was tapped.
    void at(double t) {
        ASSERT_GE(t, m_now);
        app().advance(t - m_now);
        m_now = t;
    }
    void play() {
        row(0, "Btn_Play");
        m_now = 0;
    }
    std::string pauseIcon() { return part<engine::Image>("GO_ButtonPause_Icon").picture(); }
    double m_now = 0;
};

TEST_F(Timing, EachFrameShowsForItsOwnLengthElseTheAutoAdvanceTimeElseUntilATap) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::int32_t>> lengths;
        bool fade;
        int autoAdvance;            // the option's number: off, 1, 3, 6 s
        std::vector<double> holds;  // seconds each frame shows before it moves on; 0 waits for a tap
    };
    const Case cases[] = {
        {"own lengths, auto off", std::vector<std::int32_t>{1, 2, 3}, false, 0, {1, 2, 3}},
        {"own lengths over auto", std::vector<std::int32_t>{6, 1, 2}, true, 2, {6, 1, 2}},
        {"none takes auto", std::vector<std::int32_t>{0, 6}, true, 1, {1, 6, 1}},
        {"none and auto off waits", std::vector<std::int32_t>{2, 0, 1}, false, 0, {2, 0, 1}},
        {"a movie from before the lengths", std::nullopt, false, 2, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareTimed(c.lengths, c.fade, c.autoAdvance);
        play();
        // The first frame comes as the curtain covers the list; with fade every later change
        // takes the curtain's fall first, and the hold runs from the change.
        double change = 0.2;
        for (std::size_t i = 0; i < c.holds.size(); ++i) {
            SCOPED_TRACE(i);
            const int frame = static_cast<int>(i) + 1;
            at(change + 0.05);
            ASSERT_EQ(shown(), frame);
            if (c.holds[i] == 0) {
                at(change + 8);
                EXPECT_EQ(shown(), frame) << "a frame without a time waits for the child";
                tap("GO_NextFrame");
                change = m_now + (c.fade ? 0.2 : 0);
                continue;
            }
            at(change + c.holds[i] - 0.05);
            EXPECT_EQ(shown(), frame);
            change += c.holds[i] + (c.fade ? 0.2 : 0);
        }
        // After the last frame the curtain falls and rises over the list.
        at(change + 0.25);
        EXPECT_TRUE(listShown());
        EXPECT_FALSE(studio().playing());
    }
}

TEST_F(Timing, PauseStopsTheClockAndTheCurtainUntilTappedAgain) {
    prepareTimed(std::vector<std::int32_t>{2, 2, 2}, true, 0);
    play();
    at(0.5);
    ASSERT_EQ(shown(), 1);
    EXPECT_TRUE(app().visible("GO_ButtonPause"));
    EXPECT_EQ(pauseIcon(), pic::ui::kIconPause);
    // Paused 0.3 s into the frame's two seconds: it stays as long as the pause lasts.
    tap("GO_ButtonPause");
    EXPECT_TRUE(studio().paused());
    EXPECT_EQ(pauseIcon(), pic::ui::kIconPlay);
    at(10);
    EXPECT_EQ(shown(), 1);
    EXPECT_FALSE(app().visible("GO_UI_Interval"));
    tap("GO_ButtonPause");
    EXPECT_FALSE(studio().paused());
    EXPECT_EQ(pauseIcon(), pic::ui::kIconPause);
    // The 1.7 s left, then the curtain's fall.
    at(10 + 1.6);
    EXPECT_FALSE(app().visible("GO_UI_Interval"));
    at(10 + 1.75);
    EXPECT_EQ(shown(), 1);
    // Paused while the curtain falls, the curtain stands still and no step is taken under it.
    tap("GO_ButtonPause");
    const float falling = curtain();
    EXPECT_GT(falling, 0.0f);
    EXPECT_LT(falling, 1.0f);
    at(14);
    EXPECT_EQ(curtain(), falling);
    EXPECT_EQ(shown(), 1);
    tap("GO_ButtonNextFrame");
    tap("GO_ButtonPreviousFrame");
    at(14.1);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(curtain(), falling);
    // Going on, the curtain ends its fall in the time it had left, and the change happens.
    tap("GO_ButtonPause");
    at(14.1 + 0.12);
    EXPECT_EQ(shown(), 2);
}

TEST_F(Timing, PreviousGoesOneFrameBackAndAtTheFirstFrameStays) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "fade" : "no fade");
        prepareTimed(std::vector<std::int32_t>{0, 0, 3}, fade, 0);
        play();
        at(0.5);
        ASSERT_EQ(shown(), 1);
        const SSaveData* first = studio().shownFrame();
        tap("GO_ButtonPreviousFrame");
        at(1);
        EXPECT_EQ(shown(), 1);
        EXPECT_EQ(studio().shownFrame(), first);
        EXPECT_TRUE(studio().playing());
        tap("GO_ButtonNextFrame");
        at(1.5);
        tap("GO_ButtonNextFrame");
        at(2);
        ASSERT_EQ(shown(), 3);
        // Back from the last frame, whose three seconds stop: the second waits for a tap.
        tap("GO_ButtonPreviousFrame");
        at(2.5);
        EXPECT_EQ(shown(), 2);
        at(8);
        EXPECT_EQ(shown(), 2);
        tap("GO_ButtonPreviousFrame");
        at(8.5);
        EXPECT_EQ(shown(), 1);
        EXPECT_EQ(studio().shownFrame(), first);
        // Paused, a step shows its frame at once, and its hold waits for the clock.
        tap("GO_ButtonPause");
        tap("GO_ButtonNextFrame");
        tap("GO_ButtonNextFrame");
        EXPECT_EQ(shown(), 3);
        at(20);
        EXPECT_EQ(shown(), 3);
        tap("GO_ButtonPause");
        at(20 + 2.9);
        EXPECT_EQ(shown(), 3);
        EXPECT_TRUE(studio().playing());
        at(20 + 3.7);
        EXPECT_TRUE(listShown());
        EXPECT_FALSE(studio().playing());
        EXPECT_FALSE(studio().paused());
    }
}

class Options : public StudioFixture {
protected:
    /// The picture an option's button shows.
    std::string icon(const std::string& option) { return part<engine::Image>(option).picture(); }
};

using namespace pic::numbered;

TEST_F(Options, AStoredAutoThreeShowsItsIconAndOneTapTurnsItOff) {
    openStudio();
    global().setMovieAuto(3);
    openStudio();
    EXPECT_EQ(icon("Img_Auto"), kAutoAdvance[3]);
    tap("OnClickAuto");
    EXPECT_EQ(studio().options().autoAdvance, studio::AutoAdvance::Off);
    EXPECT_EQ(icon("Img_Auto"), kAutoAdvance[0]);
    EXPECT_EQ(global().movieAuto(), 0);
}

TEST_F(Options, EachOptionShowsItsIconAndHoldsAcrossRuns) {
    openStudio();
    EXPECT_EQ(icon("Img_Fade"), kFadeOn);
    EXPECT_EQ(icon("Img_Page"), kPageOff);
    EXPECT_EQ(icon("Img_Auto"), kAutoAdvance[0]);
    tap("OnClickFade");
    tap("OnClickPage");
    for (int shown : {1, 2, 3, 0, 1}) {
        tap("OnClickAuto");
        EXPECT_EQ(icon("Img_Auto"), kAutoAdvance[static_cast<std::size_t>(shown)]);
    }
    openStudio();
    EXPECT_EQ(icon("Img_Fade"), kFadeOff);
    EXPECT_EQ(icon("Img_Page"), kPageOn);
    EXPECT_EQ(icon("Img_Auto"), kAutoAdvance[1]);
}

} // namespace
} // namespace bb::testing
