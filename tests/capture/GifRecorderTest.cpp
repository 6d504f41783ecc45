// The recorder as the app drives it: frames encoded side by side on the workers and read back by
// giflib close to their sources with their own delays, on screen (completions in any order) and
// off-screen; and a recording given up half-way leaves no file and no job behind.
#include "capture/GifRecorder.h"
#include "CaptureStage.h"
#include "GifReadBack.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace bb::capture {
namespace {

// A frame with many shades, as a scene has them: a smooth sky over grass, and three soft-edged
// balls that move (one of them only in the second half), so each frame changes in several places.
Picture movingFrame(int w, int h, int k) {
    Picture p(w, h);
    const float balls[3][3] = {{40.0f + 6 * k, 50, 22}, {w - 50.0f - 4 * k, h - 60.0f, 30},
                               {w / 2.0f, 40.0f + (k >= 12 ? 3 * (k - 12) : 0), 16}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.pixel(x, y);
            const bool sky = y < h * 2 / 3;
            float r = sky ? 90 + 100.0f * y / h : 50, g = sky ? 160 + 60.0f * y / h : 150 + (x * 7 % 13),
                  b = sky ? 250 - 40.0f * y / h : 60;
            for (int i = 0; i < 3; ++i) {
                const float d = std::hypot(x - balls[i][0], y - balls[i][1]);
                const float cover = std::clamp(balls[i][2] - d + 0.5f, 0.0f, 1.0f);
                const float shade = 1.0f - 0.5f * std::clamp(d / balls[i][2], 0.0f, 1.0f);
                const float colour[3][3] = {{240, 60, 50}, {250, 210, 40}, {150, 60, 220}};
                r += cover * (colour[i][0] * shade - r);
                g += cover * (colour[i][1] * shade - g);
                b += cover * (colour[i][2] * shade - b);
            }
            px[0] = static_cast<std::uint8_t>(std::lround(r));
            px[1] = static_cast<std::uint8_t>(std::lround(g));
            px[2] = static_cast<std::uint8_t>(std::lround(b));
            px[3] = 255;
        }
    return p;
}

TEST(GifRecorder, FramesEncodedSideBySideReadBackCloseToTheirSourcesWithTheirOwnDelays) {
    const int w = 320, h = 240, count = 24;
    // A delay of 0 is one frame time (ten a second); a movie's frames each carry their own.
    const int delays[] = {0, 3, 7, 25, 150, 10, 0, 400};
    for (const bool offScreen : {false, true}) {
        SCOPED_TRACE(offScreen ? "off-screen" : "on screen");
        engine::Jobs jobs(3);
        jobs.setOffScreen(offScreen);
        RecorderSettings settings;
        settings.width = w;
        settings.height = h;
        settings.frames = count;
        GifRecorder recorder(jobs, settings);
        std::vector<Picture> sources;
        for (int k = 0; k < count; ++k) {
            sources.push_back(movingFrame(w, h, k));
            recorder.addFrame(sources.back(), delays[k % std::size(delays)]);
        }
        EXPECT_TRUE(recorder.full());
        EXPECT_LE(recorder.mostQueued(), recorder.inFlightLimit());
        std::optional<Result<std::vector<std::uint8_t>>> file;
        if (offScreen) {
            file = recorder.waitForFile();
        } else {
            // The completions come in whatever order the workers finish them.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!(file = recorder.takeFile()) && std::chrono::steady_clock::now() < deadline) {
                jobs.deliver();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_TRUE(file && file->ok()) << (file ? file->error().message : "no file");
        EXPECT_FLOAT_EQ(recorder.progress(), 1.0f);
        test::ReadGif gif = test::readGif(**file);
        ASSERT_TRUE(gif.error.empty()) << gif.error;
        EXPECT_TRUE(gif.loops);
        ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const int delay = delays[k % std::size(delays)];
            EXPECT_EQ(gif.delays[k], delay > 0 ? delay : 10) << "frame " << k;
            EXPECT_GT(test::psnr(gif.frames[k], sources[k]), 45.0) << "frame " << k;
        }
    }
}

TEST(GifRecorder, ARecordingGivenUpHalfWayLeavesNoJobBehind) {
    engine::Jobs jobs(2);
    RecorderSettings settings;
    settings.width = 640;
    settings.height = 480;
    auto recorder = std::make_unique<GifRecorder>(jobs, settings);
    for (int k = 0; k < 10; ++k) recorder->addFrame(movingFrame(640, 480, k));
    EXPECT_FALSE(recorder->full());
    recorder.reset();
    // The frames not yet begun are dropped; those on a worker finish there unseen (the delivery
    // point off-screen waits for them), and nothing is left to run or to arrive.
    jobs.setOffScreen(true);
    jobs.deliver();
    EXPECT_EQ(jobs.pending(), 0u);
}

class GifRecordingTest : public bb::testing::AppFixture {};

TEST_F(GifRecordingTest, LeavingTheSceneWhileAGifIsRecordedSavesNothingAndLeavesNoJob) {
    testing::BootOptions o;
    o.screen = "02.Main";
    boot(o);
    auto& stage = test::CaptureStage::build(engine());
    stage.capture().start();
    app().frames(1);
    stage.capture().onClickMovie();
    app().frames(90);
    ASSERT_TRUE(stage.capture().movieInProgress());
    stage.node().destroy();
    app().frames(300);
    EXPECT_EQ(engine().jobs().pending(), 0u);
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Gallery/BubbleBloom/Movies", ec) &&
                 !std::filesystem::is_empty(dataDir() / "Gallery/BubbleBloom/Movies", ec));
}

} // namespace
} // namespace bb::capture
