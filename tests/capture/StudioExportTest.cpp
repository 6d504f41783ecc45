// A movie exported as a GIF or a video from the real studio screen: the row's export button and
// its question, the progress overlay over a studio that takes no taps and no back key, the file
// saved by branch and read back (the GIF by giflib, the video by FFmpeg) with the pictures and
// timing playback shows, the saved message and its share on every branch; a movie that cannot be
// read saves nothing and loses nothing.
#include "GifReadBack.h"
#include "base/Files.h"
#include "capture/CaptureRules.h"
#include "capture/MovieExport.h"
#include "studio/StudioExport.h"
#include "studio/StudioFixture.h"
#if BB_HAVE_VIDEO
#include "VideoReadBack.h"
#include "capture/VideoExport.h"
#endif

#include <gtest/gtest.h>

#include <regex>

namespace bb::capture {

using core::tr;

namespace {

using testing::BootOptions;

class StudioExportTest : public bb::testing::StudioFixture {
protected:
    /// The studio over one saved movie of the test scenes 0, 1 and 2.
    void openWithMovie(BootOptions o = {}) {
        writeScenes(3);
        writeMovie(0, movieRecord({0, 1, 2}, "Picnic"));
        openStudio(false, o);
    }
    std::vector<std::string> logged(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : platform().log().lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path());
        return out;
    }
    /// Answers the export's question with `button` and runs frames until the export starts. A
    /// build without videos asks nothing and makes the GIF at once.
    void choose(const std::string& button) {
        if (!studio::StudioExport::videoAvailable()) return;
        ASSERT_TRUE(app().visible("GO_WindowInfo/" + button));
        tap("GO_WindowInfo/" + button);
        for (int frame = 0; frame < 120 && !studio().exporting(); ++frame) app().frames(1);
    }
    /// Runs frames until the export is over, keeping every percentage the overlay showed.
    std::vector<std::string> runExport(std::vector<std::string> shown) {
        for (int frame = 0; frame < 60 * 60 && studio().exporting(); ++frame) {
            auto text = app().textOf("Txt_Progress");
            if (text && (shown.empty() || shown.back() != *text)) shown.push_back(*text);
            app().frames(1);
        }
        return shown;
    }
};

TEST_F(StudioExportTest, ARowsMovieBecomesALoopingGifSavedByBranchBehindTheOverlay) {
    struct Case {
        int sdk, market;
        bool fade;
        int movieAuto;
        std::string folder;  // where the GIF lands, in the data folder
        std::string log;     // the start of the save's log line
        std::string place;   // what the saved message names ("" for the whole folder it went to)
    };
    const Case cases[] = {
        {0, 0, true, 0, "Gallery/BubbleBloom/Movies", "gallery save BubbleBloom/Movies ",
         "Gallery \u203A BubbleBloom \u203A Movies"},
        {29, 0, false, 1, "Pictures", "bridge SaveImageAndroid ", "Pictures"},
        {28, 0, true, 2, "BubbleBloom/Movies", "gallery save ", "BubbleBloom/Movies"},
        {0, 2, false, 0, "Gallery/BubbleBloom", "gallery save BubbleBloom ", "BubbleBloom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sdk " + std::to_string(c.sdk) + " market " + std::to_string(c.market));
        BootOptions o;
        o.androidSdk = c.sdk;
        o.market = c.market;
        openWithMovie(o);
        if (studio().options().fade != c.fade) tap("OnClickFade");
        while (studio::numberOf(studio().options().autoAdvance) != c.movieAuto) tap("OnClickAuto");
        ASSERT_TRUE(app().visible("GO_Content/Button_0/Button_Export"));

        row(0, "Button_Export");
        choose("GO_ButtonExportGif");
        ASSERT_TRUE(studio().exporting());
        const std::string first = app().textOf("Txt_Progress").value_or("");
        EXPECT_TRUE(app().visible("GO_RecordingBackground"));
        EXPECT_EQ(app().textOf("Txt_Recording"), std::string(tr("capture.recording", 0)));
        // Neither the back key nor a tap on the list reaches the studio meanwhile.
        app().back();
        app().frames(1);
        row(0, "Btn_Play");
        app().frames(1);
        EXPECT_EQ(screen(), "06.Studio");
        EXPECT_FALSE(studio().playing());
        EXPECT_FALSE(app().visible("GO_WindowInfo"));
        EXPECT_TRUE(studio().exporting());

        std::vector<std::string> shown = runExport({first});
        ASSERT_FALSE(studio().exporting());
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.front(), "0 %");
        EXPECT_EQ(shown.back(), "100 %");
        for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i]));
        EXPECT_FALSE(app().visible("GO_RecordingBackground"));
        EXPECT_FALSE(app().visible("GO_Canvas_Background"));

        // The data folder stands for shared storage too (it lies in no "/Android" folder here).
        auto files = filesIn(dataDir() / c.folder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(message(), std::string(tr(c.market == 2 ? "capture.exportSavedAlbum" : "capture.exportSavedFolder", 0)) +
                                 "\n\n" + c.place);
        EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[0-9]{14}\\.gif")));
        auto lines = logged(c.log);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.sdk == 29 ? files[0].filename().string() : files[0].stem().string()), std::string::npos);

        test::ReadGif gif = test::readGif(*files::readAll(files[0]));
        ASSERT_TRUE(gif.error.empty()) << gif.error;
        EXPECT_TRUE(gif.loops);
        EXPECT_EQ(gif.width, 540);
        EXPECT_EQ(gif.height, 960);
        const auto steps = exportSteps(3, c.fade, c.movieAuto);
        std::vector<int> delays;
        std::vector<std::size_t> held;  // the picture of each frame with the curtain open
        for (std::size_t i = 0; i < steps.size(); ++i) {
            delays.push_back(steps[i].centiseconds);
            if (steps[i].curtain == 0) held.push_back(i);
        }
        EXPECT_EQ(gif.delays, delays);
        ASSERT_EQ(gif.frames.size(), steps.size());
        // The first picture is the closed curtain; the three scenes differ from each other.
        const std::uint8_t* closed = gif.frames.front().pixel(270, 480);
        EXPECT_LT(closed[0] + closed[1] + closed[2], 30);
        ASSERT_EQ(held.size(), 3u);
        EXPECT_LT(test::psnr(gif.frames[held[0]], gif.frames[held[1]]), 25.0);
        EXPECT_LT(test::psnr(gif.frames[held[1]], gif.frames[held[2]]), 25.0);

        // The movie is untouched, and the studio answers again once the message is closed.
        EXPECT_EQ(movieTitles(), std::vector<std::string>{"Picnic"});
        answer("GO_ButtonDone");
        app().back();
        app().frames(1);
        EXPECT_FALSE(app().visible("GO_WindowInfo"));
        for (const char* made : {"Gallery", "Pictures", "BubbleBloom"}) std::filesystem::remove_all(dataDir() / made);
    }
}

TEST_F(StudioExportTest, AMovieThatCannotBeReadOrSavedSavesNothingAndLosesNothing) {
    // Gone or unreadable: the movie message, the row goes, an unreadable file is kept aside.
    openWithMovie();
    ASSERT_TRUE(files::writeAtomic(movies().fileOf(0), std::string("not a movie")).ok());
    row(0, "Button_Export");
    app().frames(1);
    EXPECT_FALSE(studio().exporting());
    EXPECT_EQ(message(), std::string(tr("studio.info.movieFileError", 0)));
    EXPECT_EQ(studio().movieCount(), 0);
    EXPECT_EQ(filesIn(dataDir() / "Broken/Movie").size(), 1u);
    EXPECT_TRUE(logged("gallery save").empty());

    // No permission on Android 12: it is asked for, and nothing is made.
    BootOptions refused;
    refused.androidSdk = 32;
    refused.galleryRefused = true;
    writeMovie(0, movieRecord({0, 1}, "Two"));
    openStudio(false, refused);
    row(0, "Button_Export");
    app().frames(1);
    EXPECT_FALSE(studio().exporting());
    EXPECT_EQ(message(), std::string(tr("capture.failPermission", 0)));
    EXPECT_EQ(logged("gallery request").size(), 1u);
    EXPECT_TRUE(logged("gallery save").empty());
    EXPECT_EQ(movieTitles(), std::vector<std::string>{"Two"});
}

#if BB_HAVE_VIDEO
TEST_F(StudioExportTest, ARowsMovieBecomesAVideoWithMusicSavedAndSharedByBranch) {
    struct Case {
        int sdk, market;
        bool fade;
        int movieAuto;
        std::string folder;  // where the video lands, in the data folder
        std::string log;     // the start of the save's log line
        std::string share;   // a pattern of the share's log line
    };
    const Case cases[] = {
        {0, 0, true, 1, "Gallery/BubbleBloom/Movies", "gallery save BubbleBloom/Movies ",
         "share file Gallery/BubbleBloom/Movies/[0-9]{14}\\.mp4 video/mp4 #BubbleBloom.*"},
        {29, 0, false, 1, "Pictures", "bridge SaveImageAndroid ", "bridge SendShare .*/Share/[0-9]{14}\\.mp4 #BubbleBloom.*"},
        {28, 0, true, 0, "BubbleBloom/Movies", "gallery save ", "bridge SendShare .*/BubbleBloom/Movies/[0-9]{14}\\.mp4 #BubbleBloom.*"},
        {0, 2, false, 1, "Gallery/BubbleBloom", "gallery save BubbleBloom ",
         "share file Gallery/BubbleBloom/[0-9]{14}\\.mp4 video/mp4 #BubbleBloom.*apps\\.apple\\.com.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sdk " + std::to_string(c.sdk) + " market " + std::to_string(c.market));
        BootOptions o;
        o.androidSdk = c.sdk;
        o.market = c.market;
        openWithMovie(o);
        if (studio().options().fade != c.fade) tap("OnClickFade");
        while (studio::numberOf(studio().options().autoAdvance) != c.movieAuto) tap("OnClickAuto");

        row(0, "Button_Export");
        EXPECT_EQ(message(), std::string(tr("studio.export.question", 0)));
        choose("GO_ButtonExportVideo");
        ASSERT_TRUE(studio().exporting());
        EXPECT_EQ(app().textOf("Txt_Recording"), std::string(tr("capture.recordingVideo", 0)));
        std::vector<std::string> shown = runExport({});
        ASSERT_FALSE(studio().exporting());
        EXPECT_EQ(shown.back(), "100 %");

        auto files = filesIn(dataDir() / c.folder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[0-9]{14}\\.mp4")));
        EXPECT_EQ(logged(c.log).size(), 1u);
        for (const auto& left : filesIn(dataDir()))
            EXPECT_NE(left.extension(), ".mp4") << "the scratch file goes: " << left;
        EXPECT_EQ(message().substr(0, message().find('\n')),
                  std::string(tr(c.market == 2 ? "capture.videoSavedAlbum" : "capture.videoSavedFolder", 0)));

        const auto video = video::test::readVideo(files[0]);
        ASSERT_EQ(video.error, "");
        EXPECT_EQ(video.videoCodec, "h264");
        EXPECT_EQ(video.pixelFormat, "yuv420p");
        EXPECT_EQ(video.width, 540);
        EXPECT_EQ(video.height, 960);
        EXPECT_TRUE(video.indexFirst);
        EXPECT_EQ(video.audioCodec, "aac");
        EXPECT_EQ(video.channels, 2);
        const auto lengths = uniformLengthsMs(3, c.movieAuto);
        const int length = lengths[0];
        EXPECT_EQ(video.videoMs, 3 * length) << "the frames' lengths, with the curtain inside them";
        EXPECT_NEAR(static_cast<double>(video.audioMs), 3.0 * length, 30.0);
        EXPECT_GT(video::test::loudness(video, 300, 3 * length - 1600), 0.01) << "the studio's music";
        EXPECT_LT(video::test::loudness(video, 3 * length - 100, 3 * length), 0.01) << "faded out";
        ASSERT_EQ(video.pictures.size(), videoSteps(lengths, c.fade).size());
        // The first picture is the closed curtain, and so is the last.
        const std::uint8_t* closed = video.pictures.front().pixel(270, 480);
        EXPECT_LT(closed[0] + closed[1] + closed[2], 40);
        closed = video.pictures.back().pixel(270, 480);
        EXPECT_LT(closed[0] + closed[1] + closed[2], 40);

        // Each frame in the middle of its time shows what playback shows of it.
        auto pictureAt = [&](long long ms) -> const Picture& {
            std::size_t k = 0;
            while (k + 1 < video.startsMs.size() && video.startsMs[k + 1] <= ms) ++k;
            return video.pictures[k];
        };
        // Its message shares the file saved: the share sheet, or the Android side.
        answer("GO_ButtonShareFile");
        bool sharedLine = false;
        for (const auto& line : platform().log().lines()) sharedLine = sharedLine || std::regex_match(line, std::regex(c.share));
        EXPECT_TRUE(sharedLine) << c.share;

        // Each frame, once its curtain has opened, shows what playback shows of it.
        row(0, "Btn_Play");
        for (int k = 0; k < 3; ++k) {
            // Without auto advance the child taps on.
            if (k > 0 && c.movieAuto == 0) tap("GO_NextFrame");
            for (int frame = 0; frame < 600 && studio().shownFrames() < k + 1; ++frame) app().frames(1);
            app().advance(0.4);
            Picture played = engine().renderNode(node("GO_Canvas"), Color::black());
            ASSERT_EQ(played.width, 540);
            EXPECT_GT(video::test::psnr(pictureAt(k * length + length / 2), played), 30.0) << "frame " << k;
        }
        for (const char* made : {"Gallery", "Pictures", "BubbleBloom", "Share"}) std::filesystem::remove_all(dataDir() / made);
    }
}
#endif

} // namespace
} // namespace bb::capture
