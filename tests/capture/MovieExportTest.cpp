// A movie exported as a GIF: the pictures and their timing as playback shows the frames, and a
// movie of saved scenes rebuilt on a canvas of the real app and read back by giflib.
#include "GifReadBack.h"
#include "capture/MovieExport.h"
#include "composition/SceneComposer.h"
#include "core/records/Records.h"
#include "engine/Image.h"
#include "scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace bb::capture {
namespace {

using namespace composition;

int total(const std::vector<ExportStep>& steps) {
    return std::accumulate(steps.begin(), steps.end(), 0, [](int sum, const ExportStep& s) { return sum + s.centiseconds; });
}

TEST(MovieExportSteps, EachFrameHoldsAsPlaybackDoesWithTheCurtainWherePlaybackShowsIt) {
    struct Case {
        int frames;
        bool fade;
        int movieAuto;
        std::size_t pictures;
        int centiseconds;  // the whole GIF
    };
    const Case cases[] = {
        // Fade off: the curtain opens on the first frame and closes after the last; changes are
        // instant. A closing's last picture (the closed curtain) is the next opening's first.
        {3, false, 0, 10, 3 * 200 + 15},
        // Fade on: every frame opens (0.2 s, part of its hold) and closes again.
        {3, true, 0, 24, 3 * (200 + 15)},
        {2, true, 3, 16, 2 * (600 + 15)},
        {1, false, 1, 8, 100 + 15},
        {0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + (c.fade ? " fade" : " no fade") + " auto " + std::to_string(c.movieAuto));
        auto steps = exportSteps(c.frames, c.fade, c.movieAuto);
        EXPECT_EQ(steps.size(), c.pictures);
        EXPECT_EQ(total(steps), c.centiseconds);
        if (steps.empty()) continue;
        // Closed at the start (and so at every loop), every frame in order, each fully shown once.
        EXPECT_EQ(steps.front().curtain, 1.0f);
        EXPECT_GT(steps.back().curtain, 0.5f);
        for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1].frame, steps[i].frame);
        for (int f = 0; f < c.frames; ++f)
            EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [f](const ExportStep& s) { return s.frame == f && s.curtain == 0; }), 1);
    }
    EXPECT_EQ(holdCentiseconds(2), 300);
}

class MovieExportTest : public bb::testing::SceneFixture, public MovieExportHost {
protected:
    void showFrame(int frame) override {
        SceneComposer(engine(), model(), SceneComposer::Options{.touch = false}).compose(records.at(static_cast<std::size_t>(frame)));
        shown.push_back(frame);
    }
    void setCurtain(float opacity) override { curtain->get<engine::Image>()->setColor(Color{0, 0, 0, opacity}); }
    Picture renderPlayback() override { return engine().renderSubtree(editor().sceneCanvas(), Color::black()); }

    std::vector<SSaveData> records;
    std::vector<int> shown;
    engine::Node* curtain = nullptr;
};

TEST_F(MovieExportTest, SavedScenesBecomeALoopingGifHeldAndFadedAsPlayback) {
    openScene();
    // Three saved scenes that differ in their backdrop.
    for (int background : {0, 1, 2}) {
        SSaveData record;
        record.iBackgroundIndex = background;
        records.push_back(record);
    }
    curtain = &editor().sceneCanvas().createChild("Curtain");
    curtain->setStretch(true);
    curtain->add<engine::Image>().setColor(Color{0, 0, 0, 0});

    MovieExport exporter(editor(), *this, 540, 960);
    std::optional<Result<std::vector<std::uint8_t>>> file;
    exporter.start(3, false, 0, [&](Result<std::vector<std::uint8_t>> r) { file = std::move(r); });
    EXPECT_TRUE(exporter.busy());
    for (int frame = 0; frame < 600 && !file; ++frame) app().frames(1);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ok()) << file->error().message;
    EXPECT_FALSE(exporter.busy());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));

    test::ReadGif gif = test::readGif(file->value());
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.width, 540);
    EXPECT_EQ(gif.height, 960);
    EXPECT_EQ(gif.delays, (std::vector<int>{5, 5, 5, 5, 180, 200, 200, 5, 5, 5}));
    ASSERT_EQ(gif.frames.size(), 10u);
    // Black behind the closed curtain; each scene as the canvas shows it; the scenes differ.
    const std::uint8_t* closed = gif.frames[0].pixel(270, 480);
    EXPECT_LT(closed[0] + closed[1] + closed[2], 30);
    EXPECT_LT(test::psnr(gif.frames[4], gif.frames[5]), 25.0);
    EXPECT_LT(test::psnr(gif.frames[5], gif.frames[6]), 25.0);
    EXPECT_GT(test::psnr(gif.frames[6], renderPlayback()), 30.0);
}

} // namespace
} // namespace bb::capture
