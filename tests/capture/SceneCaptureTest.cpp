// The captures on the real app off-screen, on a stand-in of the scene editor's full-screen mode:
// the picture, the GIF and the share on every branch, the permission rule, the Android side's
// call-backs, and the GIF read back by giflib.
#include "CaptureStage.h"
#include "GifReadBack.h"
#include "base/Files.h"
#include "base/Png.h"
#include "platform/desktop/RecordingAndroidBridge.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace bb::capture {
namespace {

using testing::BootOptions;

class SceneCaptureTest : public bb::testing::AppFixture {
protected:
    test::CaptureStage& start(BootOptions o = {}) {
        // The main menu, not the scene editor, so the stand-in's captures are the only ones.
        o.screen = "02.Main";
        boot(o);
        m_stage = &test::CaptureStage::build(engine());
        m_stage->capture().start();
        app().frames(1);
        return *m_stage;
    }
    test::CaptureStage& stage() { return *m_stage; }
    /// The log lines that start with `prefix`.
    std::vector<std::string> logged(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : platform().log().lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    /// The files directly in a folder of the data folder.
    std::vector<std::filesystem::path> filesIn(const std::string& folder) {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dataDir() / folder, ec)) out.push_back(e.path());
        return out;
    }
    bool buttonsShown() {
        for (auto* b : stage().nodes.buttons)
            if (!b->activeInHierarchy()) return false;
        return true;
    }

private:
    test::CaptureStage* m_stage = nullptr;
};

const std::regex kPictureName("[0-9]{14}\\.png");

TEST_F(SceneCaptureTest, PictureFlashesThenSavesTheScreenByBranch) {
    struct Case {
        int sdk, market;
        std::string folder;   // where the file lands in the data folder
        std::string logStart; // the log line of the save
        std::string place;    // the end of the saved message
        std::string link;     // the folder the message offers to open
    };
    const Case cases[] = {
        {28, 0, "BubbleBloom/Pictures", "", "\n\nBubbleBloom/Pictures", ""},
        {29, 0, "Pictures", "bridge SaveImageAndroid ", "\n\nPictures", ""},
        {0, 2, "Gallery/BubbleBloom", "gallery save BubbleBloom ", "album.\n\nBubbleBloom", ""},
        // The desktop names its folder as a file manager shows it, and offers to open it.
        {0, 0, "Gallery/BubbleBloom/Pictures", "gallery save BubbleBloom/Pictures ",
         "folder.\n\nGallery \u203A BubbleBloom \u203A Pictures",
         "file://" + (dataDir() / "Gallery/BubbleBloom/Pictures").lexically_normal().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sdk " + std::to_string(c.sdk) + " market " + std::to_string(c.market));
        BootOptions o;
        o.androidSdk = c.sdk;
        o.market = c.market;
        start(o);
        stage().capture().onClickPicture();
        EXPECT_TRUE(stage().capture().pictureInProgress());
        EXPECT_EQ(logCount("sound camera"), 1);
        EXPECT_FALSE(buttonsShown());
        app().frames(1);
        EXPECT_TRUE(app().visible("GO_Flash"));
        app().advance(0.1);
        EXPECT_FALSE(app().visible("GO_Flash"));
        EXPECT_TRUE(stage().messages.empty());
        app().advance(1.2);
        EXPECT_FALSE(stage().capture().pictureInProgress());
        EXPECT_TRUE(buttonsShown());

        auto files = filesIn(c.folder);
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        EXPECT_TRUE(std::regex_match(name, kPictureName)) << name;
        auto bytes = files::readAll(files[0]);
        ASSERT_TRUE(bytes.ok());
        auto picture = png::decode(*bytes);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture->width, 540);
        EXPECT_EQ(picture->height, 960);
        // The frame after the flash: the scene, not white, with the cancel button (pink) in it.
        const std::uint8_t* cancel = picture->pixel(270 + 220, 480 - 430);
        EXPECT_GT(cancel[0], 200);
        EXPECT_LT(cancel[1], 80);
        const std::uint8_t* scene = picture->pixel(100, 900);
        EXPECT_FALSE(scene[0] == 255 && scene[1] == 255 && scene[2] == 255);
        if (!c.logStart.empty()) {
            EXPECT_EQ(logged(c.logStart), std::vector<std::string>{c.logStart + name + " " + std::to_string(bytes->size())});
        }
        if (c.sdk == 28) {
            EXPECT_EQ(logged("scan "), std::vector<std::string>{"scan file://" + (dataDir() / c.folder / name).string()});
        } else {
            EXPECT_TRUE(logged("scan ").empty());
        }
        ASSERT_EQ(stage().messages.size(), 1u);
        EXPECT_EQ(stage().messages[0].first, CaptureMessage::PictureSaved);
        const std::string& text = stage().messages[0].second;
        EXPECT_EQ(text.substr(text.size() - c.place.size()), c.place);
        EXPECT_EQ(stage().folderLinks, std::vector<std::string>{c.link});
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
    }
}

TEST_F(SceneCaptureTest, PermissionRuleByBuildAndLevel) {
    // An Android store build on Android 13 captures without asking, even when refused.
    BootOptions o;
    o.androidSdk = 33;
    o.galleryRefused = true;
    start(o);
    stage().capture().onClickPicture();
    app().advance(1.5);
    EXPECT_EQ(logged("bridge SaveImageAndroid").size(), 1u);
    EXPECT_TRUE(logged("gallery request").empty());

    // Android 12 without the permission: asked at the start, and a capture asks again and fails.
    o.androidSdk = 32;
    start(o);
    EXPECT_EQ(logged("gallery request").size(), 1u);
    stage().capture().onClickPicture();
    stage().capture().onClickMovie();
    app().advance(1.5);
    EXPECT_FALSE(stage().capture().busy());
    EXPECT_EQ(logged("gallery request").size(), 3u);
    EXPECT_TRUE(logged("bridge SaveImageAndroid").empty());
    ASSERT_EQ(stage().messages.size(), 2u);
    EXPECT_EQ(stage().messages[0].first, CaptureMessage::PermissionFailed);
    EXPECT_EQ(stage().messages[0].second, "Failed to create the image.\n\nPlease check permissions of the app and try again.");
    EXPECT_TRUE(buttonsShown());

    // The Android side's call-back starts the picture directly, without the check.
    auto* bridge = dynamic_cast<platform::RecordingAndroidBridge*>(&platform().androidBridge());
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->deliver(platform::BridgeCallback::Picture));
    app().advance(1.5);
    EXPECT_EQ(logged("bridge SaveImageAndroid").size(), 1u);

    // The iOS build asks at the start; a granted desktop does not.
    o = {};
    o.market = 2;
    o.galleryRefused = true;
    start(o);
    EXPECT_EQ(logged("gallery request").size(), 1u);
    start({});
    EXPECT_TRUE(logged("gallery request").empty());
}

TEST_F(SceneCaptureTest, GifOfTheSceneCameraIsFortyLoopingFramesWhereTheItemMoves) {
    start({});
    Picture before = stage().renderSceneCamera();
    stage().capture().onClickMovie();
    EXPECT_TRUE(stage().capture().movieInProgress());
    EXPECT_FALSE(buttonsShown());
    EXPECT_EQ(app().textOf("Txt_Progress"), "0 %");
    EXPECT_EQ(app().textOf("Txt_Recording"), "Making a Gif file...\n\nPlease wait a minute.");

    // While recording and saving, the overlay shows, a picture is ignored, and the percentage climbs.
    std::vector<int> percents;
    for (int frame = 0; frame < 60 * 30 && stage().capture().movieInProgress(); ++frame) {
        if (frame == 60) {
            EXPECT_TRUE(app().visible("GO_RecordingBackground"));
            stage().capture().processPicture();
            EXPECT_FALSE(stage().capture().pictureInProgress());
        }
        auto text = app().textOf("Txt_Progress");
        ASSERT_TRUE(text);
        int percent = std::stoi(*text);
        if (percents.empty() || percents.back() != percent) percents.push_back(percent);
        app().frames(1);
    }
    ASSERT_FALSE(stage().capture().movieInProgress());
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_FALSE(app().visible("GO_RecordingBackground"));
    EXPECT_FALSE(app().visible("GO_Recording"));
    EXPECT_TRUE(buttonsShown());
    ASSERT_EQ(stage().messages.size(), 1u);
    EXPECT_EQ(stage().messages[0].first, CaptureMessage::MovieSaved);
    auto files = filesIn("Gallery/BubbleBloom/Movies");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(stage().messages[0].second,
              "The video file is saved in the following folder.\n\nGallery \u203A BubbleBloom \u203A Movies");
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[0-9]{14}\\.gif")));
    auto bytes = files::readAll(files[0]);
    ASSERT_TRUE(bytes.ok());
    test::ReadGif gif = test::readGif(*bytes);
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    EXPECT_EQ(gif.width, 540);
    EXPECT_EQ(gif.height, 960);
    EXPECT_TRUE(gif.loops);
    ASSERT_EQ(gif.frames.size(), 40u);
    for (int d : gif.delays) EXPECT_EQ(d, 10);

    // The scene camera's view, never the dark overlay over it.
    EXPECT_GT(test::psnr(gif.frames[0], before), 30.0);
    // The item (a 150-pixel box around (270, 330) here) moves; the ground below never changes.
    const RectI item{190, 250, 160, 160};
    int moved = 0;
    for (std::size_t i = 1; i < gif.frames.size(); ++i) {
        bool differs = false;
        for (int y = item.y; y < item.y + item.h && !differs; ++y)
            differs = std::memcmp(gif.frames[i].pixel(item.x, y), gif.frames[i - 1].pixel(item.x, y), item.w * 4) != 0;
        moved += differs;
        for (int y = 700; y < 960; y += 7)
            ASSERT_EQ(std::memcmp(gif.frames[i].pixel(0, y), gif.frames[0].pixel(0, y), 540 * 4), 0) << "frame " << i;
    }
    EXPECT_GT(moved, 20);
}

TEST_F(SceneCaptureTest, ShareHandsTheScreenshotAndTextOverAndKeepsTheButtonsHidden) {
    BootOptions o;
    o.language = 1;
    start(o);
    stage().nodes.cancelButton->setActive(false);
    stage().capture().onClickShare();
    EXPECT_EQ(logCount("sound click"), 1);
    EXPECT_FALSE(buttonsShown());
    app().advance(0.5);
    auto lines = logged("share ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("share Share/[0-9]{14}\\.png #バブルブルーム\\\\nhttps://play\\.google\\.com/.*")))
        << lines[0];
    EXPECT_TRUE(app().visible("GO_ButtonCancel"));
    EXPECT_FALSE(buttonsShown());
    EXPECT_TRUE(stage().messages.empty());
    auto files = filesIn("Share");
    ASSERT_EQ(files.size(), 1u);
    auto picture = png::decode(*files::readAll(files[0]));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture->width, 540);
}

TEST_F(SceneCaptureTest, AFailedSaveSaysSoInsteadOfSaved) {
    BootOptions o;
    o.androidSdk = 28;
    start(o);
    // A file where the folder should be: the picture cannot be written.
    ASSERT_TRUE(files::writeAtomic(dataDir() / "BubbleBloom", std::string("x")).ok());
    stage().capture().onClickPicture();
    app().advance(1.5);
    ASSERT_EQ(stage().messages.size(), 1u);
    EXPECT_EQ(stage().messages[0].first, CaptureMessage::SaveFailed);
    EXPECT_TRUE(logged("scan ").empty());
    EXPECT_TRUE(buttonsShown());
}

} // namespace
} // namespace bb::capture
