// The captures in the real scene editor: its full-screen buttons take a picture and a GIF of the
// scene canvas alone, its message window says where they went or why they did not, and full-screen
// mode stays while a GIF is made.
#include "GifReadBack.h"
#include "base/Files.h"
#include "base/Png.h"
#include "capture/SceneCapture.h"
#include "core/Texts.h"
#include "scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace bb::capture {

using core::tr;

namespace {

using testing::BootOptions;

class EditorCaptureTest : public bb::testing::SceneFixture {
protected:
    void enterFullScreen() {
        tap("GO_ButtonFullScreen");
        app().frames(2);
        ASSERT_EQ(editor().mode(), scene::Mode::FullScreen);
        ASSERT_TRUE(app().visible("GO_ButtonPicture"));
    }
    std::vector<std::filesystem::path> filesIn(const std::string& folder) {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dataDir() / folder, ec)) out.push_back(e.path());
        return out;
    }
};

TEST_F(EditorCaptureTest, PictureFromTheFullScreenButtonIsSavedAndAnnounced) {
    openScene();
    enterFullScreen();
    tap("GO_ButtonPicture");
    EXPECT_TRUE(app().visible("GO_Flash"));
    EXPECT_FALSE(app().visible("GO_ButtonPicture"));
    app().advance(1.5);
    EXPECT_FALSE(app().visible("GO_Flash"));
    auto files = filesIn("Gallery/BubbleBloom/Pictures");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[0-9]{14}\\.png")));
    auto picture = png::decode(*files::readAll(files[0]));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
    EXPECT_TRUE(app().visible("GO_WindowInfo"));
    // On the desktop the message names the folder as a file manager shows it, and its button
    // opens it there (the off-screen device logs the link).
    EXPECT_EQ(info().shownText(),
              "The captured image is saved in the following folder.\n\nGallery \u203A BubbleBloom \u203A Pictures");
    EXPECT_TRUE(app().visible("GO_ButtonOpenFolder"));
    EXPECT_TRUE(app().visible("GO_ButtonDone"));
    EXPECT_FALSE(app().visible("GO_ButtonOkay"));
    tap("OnClickOpenFolder");
    app().advance(0.6);
    EXPECT_EQ(logCount("url file://" + files[0].parent_path().lexically_normal().string()), 1);
    EXPECT_FALSE(app().visible("GO_WindowInfo"));
    EXPECT_TRUE(app().visible("GO_ButtonPicture"));
    EXPECT_EQ(editor().mode(), scene::Mode::FullScreen);
}

// With the jobs as on a device (nothing waits for a worker), the picture's PNG is made on a
// worker and the file holds exactly the pixels the window showed.
TEST_F(EditorCaptureTest, APictureIsTheFrameAsShownWhileItsPngIsMadeOnAWorker) {
    openScene();
    enterFullScreen();
    engine().jobs().setOffScreen(false);
    tap("GO_ButtonPicture");
    // Past the flash: the frame read is the scene without the capture buttons, and the screen
    // stays so until the message.
    app().advance(0.2);
    const Picture shown = engine().readWindow();
    for (int i = 0; i < 600 && filesIn("Gallery/BubbleBloom/Pictures").empty(); ++i) app().frames(1);
    auto files = filesIn("Gallery/BubbleBloom/Pictures");
    ASSERT_EQ(files.size(), 1u);
    auto picture = png::decode(*files::readAll(files[0]));
    ASSERT_TRUE(picture.ok());
    ASSERT_EQ(picture->width, shown.width);
    EXPECT_EQ(picture->rgba, shown.rgba);
    app().advance(1.5);
    EXPECT_TRUE(app().visible("GO_WindowInfo"));
}

TEST_F(EditorCaptureTest, GifRecordsTheCanvasOnlyAndFullScreenStaysWhileItIsMade) {
    BootOptions o;
    o.language = 1;
    openScene(o);
    enterFullScreen();
    const Picture before = editor().renderSceneCamera();
    tap("GO_ButtonMovie");
    app().frames(2);
    EXPECT_TRUE(app().visible("GO_RecordingBackground"));
    EXPECT_TRUE(app().visible("Txt_Recording"));
    EXPECT_EQ(app().textOf("Txt_Recording"), std::string(tr("capture.recording", 1)));
    // Neither the back key nor the way-out button leaves full-screen mode meanwhile.
    app().back();
    app().frames(2);
    EXPECT_EQ(editor().mode(), scene::Mode::FullScreen);
    editor().onClickFullScreenCancel();
    EXPECT_EQ(editor().mode(), scene::Mode::FullScreen);
    for (int frame = 0; frame < 60 * 30 && editor().captures().busy(); ++frame) app().frames(1);
    ASSERT_FALSE(editor().captures().busy());
    EXPECT_FALSE(app().visible("GO_RecordingBackground"));
    auto files = filesIn("Gallery/BubbleBloom/Movies");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(info().shownText(),
              std::string(tr("capture.movieSavedFolder", 1)) + "\n\nGallery \u203A BubbleBloom \u203A Movies");
    test::ReadGif gif = test::readGif(*files::readAll(files[0]));
    ASSERT_TRUE(gif.error.empty()) << gif.error;
    ASSERT_EQ(gif.frames.size(), 40u);
    // The canvas as it was, never the dark overlay or the buttons drawn over it.
    EXPECT_GT(test::psnr(gif.frames[0], before), 30.0);

    // Once it is done the back key leaves full-screen mode again.
    tap("GO_WindowInfo/GO_ButtonDone");
    app().advance(0.5);
    app().back();
    app().frames(2);
    EXPECT_EQ(editor().mode(), scene::Mode::Editing);
}

TEST_F(EditorCaptureTest, RefusedPermissionIsExplainedInTheMessageWindow) {
    BootOptions o;
    o.androidSdk = 32;
    o.galleryRefused = true;
    openScene(o);
    enterFullScreen();
    tap("GO_ButtonPicture");
    app().frames(2);
    EXPECT_FALSE(editor().captures().busy());
    EXPECT_EQ(info().shownText(), "Failed to create the image.\n\nPlease check permissions of the app and try again.");
}

} // namespace
} // namespace bb::capture
