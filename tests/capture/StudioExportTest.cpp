// A movie exported as a GIF from the real studio screen: the row's export button, the progress
// overlay over a studio that takes no taps and no back key, the file saved by branch and read
// back by giflib with the pictures and timing playback shows, and the saved message; a movie that
// cannot be read saves nothing and loses nothing.
#include "GifReadBack.h"
#include "base/Files.h"
#include "capture/CaptureRules.h"
#include "capture/MovieExport.h"
#include "studio/StudioFixture.h"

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
        answer("GO_ButtonOkay");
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

} // namespace
} // namespace bb::capture
