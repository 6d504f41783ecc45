// A save as it runs on a device, where the jobs' delivery point takes only what is done: the
// scene's picture comes from the frame that draws the tap, the thumbnail and the file are made
// on a worker, and the row (or the failure) shows only once the file is written.
#include "storage/StorageFixture.h"

#include "base/Files.h"
#include "composition/SaveLoadOwner.h"
#include "support/DiskFaults.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace bb::testing {

namespace {

using composition::kEtc;

class SaveOnWorkerTest : public StorageFixture {
protected:
    /// The jobs as on a device: nothing waits for a worker at the delivery point.
    void asOnADevice() { engine().jobs().setOffScreen(false); }
    /// Frames until the save is in (or a few seconds of the wall clock pass).
    void untilSaved() {
        for (int i = 0; i < 2000 && window().saving(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            app().frames(1);
        }
        ASSERT_FALSE(window().saving());
    }
    Picture savedThumbnail(int k) {
        auto png = base64::decode(readScene(k).SSceneImage.value_or(""));
        if (!png) return {};
        auto picture = png::decode(*png);
        return picture ? *picture : Picture{};
    }
};

TEST_F(SaveOnWorkerTest, TheThumbnailIsTheSceneAsDrawnAndTheRowWaitsForTheFile) {
    openScene();
    addItems(kEtc, 6, 2);
    app().frames(2);
    openWindow();
    asOnADevice();
    tap("OnClickSceneAdd");
    // The tap's frame took the picture and handed the rest to a worker: no row before the file.
    EXPECT_TRUE(window().saving());
    EXPECT_EQ(window().sceneCount(), 0);
    untilSaved();
    EXPECT_EQ(window().sceneCount(), 1);
    EXPECT_EQ(sceneFolder().numbers(), (std::vector<int>{0}));
    EXPECT_EQ(readScene(0).iCountEtc, 6);

    // The frame's own pixels under the canvas, cut and resampled: what a second drawing of the
    // scene alone gives, as the save made the thumbnail before.
    auto& owner = static_cast<composition::SaveLoadOwner&>(editor());
    const Picture alone = engine().renderNode(owner.sceneCanvas(), Color{0, 0, 0, 1});
    const Picture expected = storage::resampleAndCrop(alone, storage::kThumbnailSide, storage::kThumbnailSide);
    const Picture saved = savedThumbnail(0);
    ASSERT_EQ(saved.width, expected.width);
    // Blending into the window and into an off-screen target round a few edge pixels apart.
    int apart = 0;
    for (std::size_t i = 0; i < saved.rgba.size(); ++i)
        if (std::abs(saved.rgba[i] - expected.rgba[i]) > 2) ++apart;
    EXPECT_EQ(apart, 0);
    // The row shows the very bytes the file holds.
    EXPECT_EQ(*window().thumbnailPng(0), base64::decode(*readScene(0).SSceneImage).value());

    // A title is written into the whole record the same way, and an overwrite keeps it.
    auto& field = *node("GO_SaveLoad/Button_0/IF_Title").get<engine::TextInput>();
    field.setInteractable(true);
    field.focus();
    field.typeText("Zoo");
    field.endEdit();
    untilSaved();
    EXPECT_EQ(readScene(0).sSceneTitle, "Zoo");
    tapRow(0, "Btn_Overwrite");
    answer("GO_ButtonOverwrite");
    untilSaved();
    EXPECT_EQ(sceneFolder().numbers(), (std::vector<int>{0}));
    EXPECT_EQ(window().sceneCount(), 1);
    EXPECT_EQ(readScene(0).sSceneTitle, "Zoo");
}

TEST_F(SaveOnWorkerTest, AFailedWriteIsSaidOnceTheWorkerHasTriedAndNoRowAppears) {
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a file where the folder belongs");
        // Something that is not a folder where the scene folder belongs refuses every write.
        if (!fullDisk) {
            ASSERT_TRUE(files::writeAtomic(dataDir() / "Scene", std::string("x")).ok());
        }
        openScene();
        addItems(kEtc, 2);
        openWindow();
        asOnADevice();
        const int warnings = logCount("sound warning");
        {
            std::optional<FullDisk> full;
            if (fullDisk) full.emplace();
            tap("OnClickSceneAdd");
            // Nothing is said before the write has been tried.
            EXPECT_FALSE(app().visible("GO_WindowInfo"));
            untilSaved();
        }
        app().frames(2);
        EXPECT_TRUE(app().visible("GO_WindowInfo"));
        EXPECT_EQ(infoText(), "The background could not be saved.\n\nPlease check that there is free storage space "
                              "and try again.");
        EXPECT_EQ(logCount("sound warning"), warnings + 1);
        EXPECT_EQ(window().sceneCount(), 0);
        if (fullDisk) {
            EXPECT_TRUE(sceneFolder().names().empty());
        }
        shutdown();
        std::filesystem::remove_all(dataDir() / "Scene");
    }
}

// The screen going while the file is still to be written does not lose the save.
TEST_F(SaveOnWorkerTest, ASaveAskedForIsWrittenWhenTheScreenGoesFirst) {
    openScene();
    addItems(kEtc, 3);
    openWindow();
    asOnADevice();
    tap("OnClickSceneAdd");
    shutdown();
    EXPECT_EQ(sceneFolder().numbers(), (std::vector<int>{0}));
    EXPECT_EQ(readScene(0).iCountEtc, 3);
}

} // namespace
} // namespace bb::testing
