// A movie whose frames have lengths of their own, exported from the real studio as a GIF read
// back by giflib, and as a video read back by FFmpeg where the build makes videos: each frame shows for its own length, a frame without one for the auto-advance
// time (two seconds when that is off), with and without fade; the same times playback holds.
#include "GifReadBack.h"
#if BB_HAVE_VIDEO
#include "VideoReadBack.h"
#include "capture/VideoExport.h"
#endif
#include "base/Files.h"
#include "capture/MovieExport.h"
#include "studio/StudioExport.h"
#include "studio/FrameTiming.h"
#include "studio/StudioFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bb::capture {
namespace {

class StudioExportTiming : public bb::testing::StudioFixture {
protected:
    /// Exports movie 0 through its row's button and reads back the GIF saved in the gallery.
    test::ReadGif exportGif() {
        row(0, "Button_Export");
        // Where the build makes videos too, the row asks which.
        if (studio::StudioExport::videoAvailable()) {
            tap("GO_WindowInfo/GO_ButtonExportGif");
            for (int frame = 0; frame < 120 && !studio().exporting(); ++frame) app().frames(1);
        }
        for (int frame = 0; frame < 60 * 60 && studio().exporting(); ++frame) app().frames(1);
        EXPECT_FALSE(studio().exporting());
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dataDir() / "Gallery/BubbleBloom/Movies", ec))
            files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u);
        test::ReadGif gif = files.empty() ? test::ReadGif{} : test::readGif(*files::readAll(files[0]));
        // The saved message offers the file to share, or done.
        answer("GO_ButtonDone");
        std::filesystem::remove_all(dataDir() / "Gallery");
        return gif;
    }
};

TEST_F(StudioExportTiming, EachFrameOfTheGifShowsForTheLengthPlaybackHoldsIt) {
    struct Case {
        std::vector<std::int32_t> lengths;
        bool fade;
        int movieAuto;
        std::vector<int> shownMs;  // each frame, from its change to the next
    };
    const Case cases[] = {
        {{1, 6, 0}, false, 0, {1000, 6000, 2000}},
        {{3, 0, 2}, true, 1, {3000, 1000, 2000}},
        {{0, 0, 0}, false, 3, {6000, 6000, 6000}},
    };
    writeScenes(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lengths[0]) + (c.fade ? " fade" : " no fade") + " auto " + std::to_string(c.movieAuto));
        MovieData movie = movieRecord({0, 1, 2}, "Timed");
        movie.iFrameLength = c.lengths;
        writeMovie(0, movie);
        openStudio();
        if (studio().options().fade != c.fade) tap("OnClickFade");
        while (studio::numberOf(studio().options().autoAdvance) != c.movieAuto) tap("OnClickAuto");

        // What playback and every export share.
        EXPECT_EQ(studio::frameLengthsMs(movie, studio().options()), c.shownMs);
        const test::ReadGif gif = exportGif();
        ASSERT_TRUE(gif.error.empty()) << gif.error;
        const auto steps = exportSteps(c.shownMs, c.fade);
        ASSERT_EQ(gif.delays.size(), steps.size());
        // Each frame lasts from its first picture (with the curtain closed over the one before:
        // that is the change) to the next frame's.
        std::vector<int> shown(c.shownMs.size(), 0);
        for (std::size_t i = 0; i < steps.size(); ++i) shown[static_cast<std::size_t>(steps[i].frame)] += gif.delays[i] * 10;
        // After its length a frame holds the curtain's close (as playback's fall): every frame's
        // with fade, the last one's (before the loop) without.
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (c.fade || i + 1 == shown.size()) shown[i] -= 150;
        EXPECT_EQ(shown, c.shownMs);
    }
}

#if BB_HAVE_VIDEO
TEST_F(StudioExportTiming, EachFrameOfTheVideoShowsForItsLength) {
    struct Case {
        std::vector<std::int32_t> lengths;
        bool fade;
        int movieAuto;
        std::vector<int> shownMs;
    };
    const Case cases[] = {
        {{1, 6, 0}, false, 0, {1000, 6000, 2000}},
        {{3, 0, 2}, true, 1, {3000, 1000, 2000}},
    };
    writeScenes(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lengths[0]) + (c.fade ? " fade" : " no fade"));
        MovieData movie = movieRecord({0, 1, 2}, "Timed");
        movie.iFrameLength = c.lengths;
        writeMovie(0, movie);
        openStudio();
        if (studio().options().fade != c.fade) tap("OnClickFade");
        while (studio::numberOf(studio().options().autoAdvance) != c.movieAuto) tap("OnClickAuto");
        row(0, "Button_Export");
        tap("GO_WindowInfo/GO_ButtonExportVideo");
        for (int frame = 0; frame < 120 && !studio().exporting(); ++frame) app().frames(1);
        for (int frame = 0; frame < 60 * 60 && studio().exporting(); ++frame) app().frames(1);
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dataDir() / "Gallery/BubbleBloom/Movies", ec))
            files.push_back(e.path());
        ASSERT_EQ(files.size(), 1u);
        const auto video = video::test::readVideo(files[0], false);
        ASSERT_EQ(video.error, "");
        // The pictures, each with the movie frame it shows, last as long as playback holds them.
        const auto steps = videoSteps(c.shownMs, c.fade);
        ASSERT_EQ(video.lengthsMs.size(), steps.size());
        std::vector<int> shown(c.shownMs.size(), 0);
        for (std::size_t i = 0; i < steps.size(); ++i)
            shown[static_cast<std::size_t>(steps[i].frame)] += static_cast<int>(video.lengthsMs[i]);
        EXPECT_EQ(shown, c.shownMs);
        answer("GO_ButtonDone");
        std::filesystem::remove_all(dataDir() / "Gallery");
    }
}
#endif

} // namespace
} // namespace bb::capture
