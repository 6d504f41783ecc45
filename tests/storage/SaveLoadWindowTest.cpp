// The save/load window over a real scene folder: the list, saving, overwriting, copying,
// deleting, titles, rows whose files vanished, damaged files and the thumbnails in view.
#include "storage/StorageFixture.h"

#include "composition/SceneComposer.h"
#include "composition/SceneObject.h"
#include "core/Singleton.h"
#include "core/records/RecordLimits.h"
#include "engine/ScrollView.h"
#include "support/DiskFaults.h"

#include <filesystem>

namespace bb::testing {

using core::Singleton;

namespace {

namespace fs = std::filesystem;
using composition::kAvatar;
using composition::kPet;
using composition::kSpeechBubble;
using composition::SceneComposer;
using composition::SceneObject;

// infoText() returns the whole text of the message label and the tests compare it exactly, so a
// reworded message in the app has to be changed here too.
constexpr const char* kListError = "There either is no background file or it is corrupted.";
constexpr const char* kAddFull = "There is no available storage space to save the background.";
constexpr const char* kCopyFull = "There is no available storage space to save the copied file.";

// Adds no state of its own. Most tests put files into the folder before openScene(), then call
// openWindow(), which ends with finishListing() so that the files are checked before anything is
// asserted. Row Button_k stands for scene k, and numbers shift when a scene goes, so petXs() and
// titleOnRow() tell which scene ended up where.
class SaveLoadWindowTest : public StorageFixture {};

TEST_F(SaveLoadWindowTest, AMissingFolderListsNothingAndTheFirstSaveWritesSceneZero) {
    openScene();
    openWindow();
    EXPECT_EQ(window().sceneCount(), 0);
    EXPECT_TRUE(rowOrder().empty());
    // Looking for scenes must not create the folder; it comes into being with the first save.
    EXPECT_FALSE(fs::exists(dataDir() / "Scene"));

    tap("OnClickSceneAdd");
    EXPECT_EQ(sceneFolder().numbers(), (std::vector<int>{0}));
    EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_0"}));
    // An empty scene: zero counts, arrays at their full lengths, every entry empty, no title.
    SSaveData r = readScene(0);
    EXPECT_EQ(r.iCountAvatar + r.iCountEtc + r.iCountPet + r.iCountCartoon + r.iCountSpeechBubble + r.iCountFont, 0);
    EXPECT_EQ(r.SAvatarImage->size(), 20u);
    EXPECT_EQ(r.bMAvatar->size(), 20u);
    EXPECT_EQ(r.sSpeechBubbleText->size(), 100u);
    EXPECT_EQ(r.iFontZ->size(), 100u);
    EXPECT_EQ(*r.sEtc, StringArray::value_type(100));
    EXPECT_FALSE(r.sSceneTitle.has_value());
    // In an untouched scene the preset is the unused kind of backdrop and is stored as -1, while
    // background 0 is the one in use.
    EXPECT_EQ(r.iPresetIndex, -1);
    EXPECT_EQ(r.iBackgroundIndex, 0);
    auto png = base64::decode(*r.SSceneImage);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png::readSize(*png).value(), (png::Size{296, 296}));
    // Byte 25 follows the 8-byte signature, the chunk's length and type (4 + 4), width and height
    // (4 + 4) and the bit depth (1): 8 + 8 + 8 + 1 = 25.
    EXPECT_EQ((*png)[25], 2);  // colour type 2: RGB, no alpha
    EXPECT_EQ(window().sceneCount(), 1);
}

// Files 0, 2 and 7 become rows 0, 1 and 2 in the same order. Each pet's x equals the file's first
// number, so the x values show that closing the gaps swapped nothing.
TEST_F(SaveLoadWindowTest, GapsCloseInOrderAndStrayFilesAreSetAsideNotDeleted) {
    writeSceneFile("0", sceneRecord("zero", 0));
    writeSceneFile("2", sceneRecord("two", 2));
    writeSceneFile("7", sceneRecord("seven", 7));
    writeSceneBytes("notes.txt", {'h', 'i'});
    // Starts with a digit but is not a number as a whole, so it must count as a stray file and not
    // as scene 3.
    writeSceneBytes("3a", {'x'});
    openScene();
    openWindow();
    EXPECT_EQ(petXs(), (std::vector<int>{0, 2, 7}));
    EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_2", "Button_1", "Button_0"}));  // newest first
    EXPECT_EQ(titleOnRow(2), "seven");
    EXPECT_EQ(titleOnRow(0), "zero");
    EXPECT_TRUE(fs::exists(dataDir() / "Broken" / "Scene" / "notes.txt"));
    EXPECT_TRUE(fs::exists(dataDir() / "Broken" / "Scene" / "3a"));
}

TEST_F(SaveLoadWindowTest, AFileThatDoesNotDecodeIsSetAsideAndTheLaterScenesMoveDown) {
    writeScenes(4);
    writeSceneBytes("1", {0, 1, 0, 0, 0, 255, 255});
    // This record decodes; only its thumbnail is no PNG. That alone is enough to set the file
    // aside, unlike a thumbnail whose header can still be read.
    SSaveData noThumbnail = sceneRecord("no picture", 99);
    noThumbnail.SSceneImage = base64::encode(std::vector<std::uint8_t>{1, 2, 3});
    writeSceneFile("2", noThumbnail);
    openScene();
    app().frames(3);  // the files are checked while the child edits
    EXPECT_FALSE(window().listing());
    // writeScenes(4) gave x 0, 10, 20 and 30. With files 1 and 2 gone, 0 and 30 remain, and the
    // former scene 3 is found as row 1 with its title "s3".
    EXPECT_EQ(petXs(), (std::vector<int>{0, 30}));
    EXPECT_EQ(window().sceneCount(), 2);
    openWindow();
    EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_1", "Button_0"}));
    EXPECT_EQ(titleOnRow(1), "s3");
    EXPECT_TRUE(fs::exists(dataDir() / "Broken" / "Scene" / "1"));
    EXPECT_TRUE(fs::exists(dataDir() / "Broken" / "Scene" / "2"));
}

// A thumbnail damaged past its header is only found when its row decodes it; the scene itself
// is sound, so it stays in the list without a picture and loads.
TEST_F(SaveLoadWindowTest, ASceneWhoseThumbnailIsDamagedStaysListedAndLoads) {
    writeScenes(2);
    SSaveData damaged = sceneRecord("damaged", 70);
    auto png = base64::decode(*damaged.SSceneImage).value();
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so changing bytes from 40 on
    // leaves the size readable and spoils what follows. XOR with a value other than zero changes
    // each byte it touches.
    for (std::size_t i = 40; i < png.size(); ++i) png[i] = static_cast<std::uint8_t>(png[i] ^ 0x5a);
    damaged.SSceneImage = base64::encode(png);
    writeSceneFile("2", damaged);
    openScene();
    openWindow();
    app().frames(3);
    EXPECT_EQ(window().sceneCount(), 3);
    EXPECT_EQ(titleOnRow(2), "damaged");
    EXPECT_FALSE(fs::exists(dataDir() / "Broken" / "Scene" / "2"));
    EXPECT_EQ(window().thumbnailImage(2).texture(), nullptr);
    tapRow(2, "Btn_Load");
    // The window takes time to close after a load, so the test lets that time pass before it asks
    // whether the window is visible.
    app().advance(0.6);
    EXPECT_FALSE(app().visible("GO_SaveLoad"));
    ASSERT_EQ(model().objects(kPet).size(), 1u);
    EXPECT_EQ(model().objects(kPet)[0]->position().x, 70);
}

TEST_F(SaveLoadWindowTest, PositionsAreTruncatedTowardZeroAndTheBackdropIsStored) {
    struct Case {
        bool preset;
        int index;
        int wantPreset, wantBackground;
    };
    // Both cases save as scene 0, which works only because each pass shuts the app down and
    // removes the folder. The kind of backdrop not in use must be stored as -1.
    for (const Case& c : {Case{true, 2, 2, -1}, Case{false, 5, -1, 5}}) {
        openScene();
        SSaveData r = emptyRecord();
        addAvatar(r, pngText(120, 160), 0, 0, 3);
        SceneComposer(engine(), model()).compose(r);
        // The fractions are chosen to tell truncation from other conversions: -12.7 gives -12,
        // where rounding down or to the nearest would give -13. 40.2 gives 40.
        model().moveTo(*model().objects(kAvatar)[0], {-12.7f, 40.2f});
        if (c.preset) model().applyPreset(c.index);
        else model().applyBackground(c.index);
        openWindow();
        tap("OnClickSceneAdd");
        SSaveData saved = readScene(0);
        EXPECT_EQ((*saved.iAvatarX)[0], -12);
        EXPECT_EQ((*saved.iAvatarY)[0], 40);
        EXPECT_EQ((*saved.iAvatarZ)[0], 3);
        EXPECT_EQ(saved.iPresetIndex, c.wantPreset);
        EXPECT_EQ(saved.iBackgroundIndex, c.wantBackground);
        shutdown();
        fs::remove_all(dataDir() / "Scene");
    }
}

TEST_F(SaveLoadWindowTest, StillItemsAreStoredByPictureAndAnimatedOnesByAnimation) {
    openScene();
    addItems(kPet, 1, 4);   // E0040, a still picture
    addItems(kPet, 1, 16);  // E0161, animated
    openWindow();
    tap("OnClickSceneAdd");
    SSaveData r = readScene(0);
    EXPECT_EQ(r.iCountPet, 2);
    EXPECT_EQ((*r.sPet)[0], "E0040");
    EXPECT_EQ((*r.sPet)[1], "E0161");
    // Slots past the count hold no value at all, which is different from an empty string.
    EXPECT_FALSE((*r.sPet)[2].has_value());
}

TEST_F(SaveLoadWindowTest, AFullFolderRefusesAddAndCopyAndOneBelowTakesOneOfEach) {
    // 1000 small files, the same bytes each.
    const auto bytes = encode(sceneRecord("many"));
    fs::create_directories(dataDir() / "Scene");
    // Files 0 to 998 leave room for exactly one more scene. They are written directly because
    // saving this many through the window would add nothing to the test.
    for (int k = 0; k < 999; ++k) writeSceneBytes(std::to_string(k), bytes);
    openScene();
    openWindow();
    ASSERT_EQ(window().sceneCount(), 999);

    tap("OnClickSceneAdd");
    EXPECT_EQ(sceneFolder().count(), 1000);
    tap("OnClickSceneAdd");
    EXPECT_EQ(infoText(), kAddFull);
    EXPECT_EQ(sceneFolder().count(), 1000);
    answer("GO_ButtonOkay");

    // Back to 999: a copy works once, then is refused.
    fs::remove(dataDir() / "Scene" / "999");
    tapRow(999, "Btn_Delete");  // its file is gone: the row goes
    answer("GO_ButtonOkay");
    ASSERT_EQ(window().sceneCount(), 999);
    // The copy goes in next to scene 997, so the former 998 becomes 999 and the folder is full.
    // The second tap on the same row then meets the limit.
    tapRow(997, "Btn_Copy");
    EXPECT_EQ(infoText(), "The background was copied successfully.");
    answer("GO_ButtonOkay");
    EXPECT_EQ(sceneFolder().count(), 1000);
    tapRow(997, "Btn_Copy");
    EXPECT_EQ(infoText(), kCopyFull);
    EXPECT_EQ(sceneFolder().count(), 1000);
    EXPECT_EQ(window().sceneCount(), 1000);
}

// A disk that takes no more bytes: every write of the window says what failed (not the limit's
// words, since the folder is far from full), and the folder, the rows and their titles stay as
// they were.
TEST_F(SaveLoadWindowTest, AWriteTheDiskRefusesSaysWhatFailedAndLeavesFolderAndRowsAsTheyWere) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"add", "The background could not be saved.\n\nPlease check that there is free storage space and try again."},
        {"overwrite", "The background could not be saved.\n\nPlease check that there is free storage space and try again."},
        {"copy", "The background could not be copied.\n\nPlease check that there is free storage space and try again."},
        {"title", "The title could not be saved.\n\nPlease check that there is free storage space and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string what = c.name;
        writeScenes(3);
        openScene();
        addItems(kPet, 2);
        openWindow();
        std::vector<RecordFolder::Bytes> before;
        // The raw bytes are kept, not decoded records, so a file that was rewritten with different
        // bytes also shows up as a change.
        for (int k = 0; k < 3; ++k) before.push_back(sceneFolder().read(k).value());
        const int warnings = logCount("sound warning");
        {
            // The fault is confined to this block, so the whole action, including the answer that
            // starts an overwrite, has to happen inside it. The checks after the block run with a
            // working disk.
            FullDisk full;
            if (what == "add") {
                tap("OnClickSceneAdd");
            } else if (what == "overwrite") {
                tapRow(1, "Btn_Overwrite");
                answer("GO_ButtonOverwrite");  // the write runs once the question has closed
            } else if (what == "copy") {
                tapRow(1, "Btn_Copy");
            } else {
                auto& field = *node("GO_SaveLoad/Button_1/IF_Title").get<engine::TextInput>();
                // A title field does not accept input until it is tapped, so it is enabled by hand
                // before it takes the focus. Ending the edit is what starts the write.
                field.setInteractable(true);
                field.focus();
                field.typeText(" Ferien");
                field.endEdit();
            }
        }
        EXPECT_TRUE(app().visible("GO_WindowInfo"));
        EXPECT_EQ(infoText(), c.text);
        // Exactly one warning sound per refused write; the count is taken relative to the value
        // before the step because the log may already hold others.
        EXPECT_EQ(logCount("sound warning"), warnings + 1);
        EXPECT_EQ(sceneFolder().names(), (std::vector<std::string>{"0", "1", "2"}));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(sceneFolder().read(k).value(), before[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(window().sceneCount(), 3);
        EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_2", "Button_1", "Button_0"}));
        // The row shows the title that is on disk, so what the child sees is what a restart shows.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(titleOnRow(k), "s" + std::to_string(k)) << k;

        // Once the disk takes writes again, the same step works.
        answer("GO_ButtonOkay");
        if (what == "title") {
            auto& field = *node("GO_SaveLoad/Button_1/IF_Title").get<engine::TextInput>();
            field.setInteractable(true);
            field.focus();
            field.typeText(" Ferien");
            field.endEdit();
            // The typed text is added to the title on disk. Had the refused attempt stayed in the
            // field, the result would carry " Ferien" twice.
            EXPECT_EQ(readScene(1).sSceneTitle, "s1 Ferien");
        } else if (what == "overwrite") {
            tapRow(1, "Btn_Overwrite");
            answer("GO_ButtonOverwrite");
            // The scene on disk had one pet and the editor holds two, so a count of 2 shows that
            // the editor's scene replaced the old one.
            EXPECT_EQ(readScene(1).iCountPet, 2);
        } else {
            tap(what == "add" ? "OnClickSceneAdd" : "GO_SaveLoad/Button_1/Btn_Copy");
            EXPECT_EQ(sceneFolder().count(), 4);
        }
        // The app goes first, then its folder, so that the next case starts from a fresh start and
        // three newly written files.
        shutdown();
        fs::remove_all(dataDir() / "Scene");
    }
}

// Deleting touches no byte of the disk's free space, so its refusal comes from the folder: the
// file cannot be removed, so its row stays and the child is told.
TEST_F(SaveLoadWindowTest, ADeleteTheFolderRefusesKeepsTheRowAndSaysSo) {
    writeScenes(3);
    openScene();
    openWindow();
    tapRow(1, "Btn_Delete");
    {
        UndeletableFile locked(dataDir() / "Scene" / "1");
        // Where the lock has no effect, the refusal cannot be brought about, so the test is
        // skipped instead of failing. The check comes before the answer, while the file still
        // exists.
        if (!locked.works()) GTEST_SKIP() << "this file system lets every user delete anything";
        answer("GO_ButtonDeleteSave");
    }
    EXPECT_EQ(infoText(), "The background could not be deleted.");
    EXPECT_EQ(petXs(), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_2", "Button_1", "Button_0"}));
    EXPECT_EQ(titleOnRow(1), "s1");
    answer("GO_ButtonOkay");
    tapRow(1, "Btn_Delete");
    answer("GO_ButtonDeleteSave");
    EXPECT_EQ(petXs(), (std::vector<int>{0, 20}));
    EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_1", "Button_0"}));
}

TEST_F(SaveLoadWindowTest, ACopySitsDirectlyBelowItsSourceWithItsThumbnailAndTitle) {
    writeScenes(5);
    openScene();
    openWindow();
    tapRow(3, "Btn_Copy");
    EXPECT_EQ(infoText(), "The background was copied successfully.");
    // Scene 3 has x 30 and now appears at 3 and 4, and the former scene 4 with x 40 has moved up
    // to 5.
    EXPECT_EQ(petXs(), (std::vector<int>{0, 10, 20, 30, 30, 40}));
    EXPECT_EQ(rowOrder(),
              (std::vector<std::string>{"Button_5", "Button_4", "Button_3", "Button_2", "Button_1", "Button_0"}));
    EXPECT_EQ(titleOnRow(3), "s3");
    EXPECT_EQ(titleOnRow(4), "s3");
    EXPECT_EQ(window().thumbnailPng(3), window().thumbnailPng(4));
    // The list glides down one row.
    const float before = listContent().position().y;
    app().advance(0.3);
    EXPECT_NEAR(listContent().position().y - before, 350, 1);
}

TEST_F(SaveLoadWindowTest, DeletingAsksThenRemovesTheFileAndRenumbers) {
    writeScenes(5);
    openScene();
    openWindow();
    tapRow(2, "Btn_Delete");
    EXPECT_EQ(infoText(), "Are you sure you want to delete the data?");
    // The tap on the button only asks; the file has to be there still until the question is
    // answered.
    EXPECT_EQ(sceneFolder().count(), 5);
    answer("GO_ButtonDeleteSave");
    EXPECT_EQ(petXs(), (std::vector<int>{0, 10, 30, 40}));
    EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_3", "Button_2", "Button_1", "Button_0"}));
    // Scene 2 with x 20 is gone, so the former scene 3 now has number 2 and brings its title
    // along.
    EXPECT_EQ(titleOnRow(2), "s3");
}

TEST_F(SaveLoadWindowTest, ARowWhoseFileVanishedSaysSoAndGoes) {
    for (const std::string button : {"Btn_Load", "Btn_Copy", "Btn_Delete", "title"}) {
        SCOPED_TRACE(button);
        writeScenes(3);
        openScene();
        openWindow();
        // The file goes while the window is open and its row is already filled in, so the window
        // can learn of the loss only when the row is used.
        fs::remove(dataDir() / "Scene" / "1");
        if (button == "title") {
            auto& field = *node("GO_SaveLoad/Button_1/IF_Title").get<engine::TextInput>();
            field.setInteractable(true);
            field.focus();
            field.typeText("x");
            field.endEdit();
        } else {
            tapRow(1, button);
        }
        // This holds for Btn_Delete as well: the missing file is reported right at the tap, in
        // place of the usual question.
        EXPECT_EQ(infoText(), kListError);
        EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_1", "Button_0"}));
        EXPECT_EQ(petXs(), (std::vector<int>{0, 20}));
        EXPECT_EQ(titleOnRow(1), "s2");
        shutdown();
        fs::remove_all(dataDir() / "Scene");
    }
}

TEST_F(SaveLoadWindowTest, AnOverwriteKeepsTheRowTheNumberAndTheTitle) {
    writeScenes(3);
    openScene();
    openWindow();
    const auto oldThumbnail = window().thumbnailPng(1);
    addItems(kPet, 2);
    tapRow(1, "Btn_Overwrite");
    EXPECT_EQ(infoText(), "There is a saved data.\n\nDo you want to overwrite it?");
    answer("GO_ButtonOverwrite");
    SSaveData r = readScene(1);
    EXPECT_EQ(r.iCountPet, 2);
    // The editor's scene brings no title with it, so an overwrite has to carry over the one
    // already stored.
    EXPECT_EQ(r.sSceneTitle, "s1");
    EXPECT_EQ(titleOnRow(1), "s1");
    EXPECT_EQ(sceneFolder().count(), 3);
    EXPECT_EQ(rowOrder(), (std::vector<std::string>{"Button_2", "Button_1", "Button_0"}));
    EXPECT_NE(window().thumbnailPng(1), oldThumbnail);
}

TEST_F(SaveLoadWindowTest, ATypedTitleIsWrittenIntoTheWholeRecord) {
    writeScenes(2);
    openScene();
    openWindow();
    const SSaveData before = readScene(0);
    auto& field = *node("GO_SaveLoad/Button_0/IF_Title").get<engine::TextInput>();
    field.setInteractable(true);
    field.focus();
    field.typeText(" Ferien");
    field.endEdit();
    SSaveData after = readScene(0);
    EXPECT_EQ(after.sSceneTitle, "s0 Ferien");
    // With the old title put back, comparing the whole records reveals a change to any other
    // field.
    after.sSceneTitle = before.sSceneTitle;
    EXPECT_EQ(after, before);
}

TEST_F(SaveLoadWindowTest, OnlyAnUntitledRowShowsTheHintAndTheHintIsNeverSaved) {
    writeSceneFile("0", sceneRecord("Zoo"));
    writeSceneFile("1", sceneRecord(""));
    openScene();
    openWindow();
    // The drawn layout is read below, so a frame has to run first; the same goes for the frame
    // after the tap.
    app().frames(1);
    auto field = [&](int k) -> engine::TextInput& {
        return *node("GO_SaveLoad/Button_" + std::to_string(k) + "/IF_Title").get<engine::TextInput>();
    };
    auto shown = [&](int k) {
        const auto& lines = field(k).drawnLayout().lines;
        return lines.empty() ? std::u32string() : lines[0].text;
    };
    EXPECT_FALSE(field(0).showsPlaceholder());
    EXPECT_EQ(shown(0), U"Zoo");
    EXPECT_TRUE(field(1).showsPlaceholder());
    EXPECT_EQ(shown(1), U"Tap to name");
    // Tapped, the hint makes way for the typing; left without a word, the scene stays untitled.
    tap("GO_SaveLoad/Button_1/IF_Title");
    app().frames(1);
    EXPECT_FALSE(field(1).showsPlaceholder());
    EXPECT_TRUE(field(1).drawnLayout().lines.empty());
    // Touching another row's button ends the typing in row 1. The question it opens is then
    // cancelled, so scene 0 is not overwritten.
    tap("GO_SaveLoad/Button_0/Btn_Overwrite");
    tap("GO_WindowInfo/GO_ButtonCancel");
    app().advance(0.6);
    EXPECT_EQ(field(1).text(), "");
    // A missing title and an empty one both count as untitled here.
    EXPECT_EQ(readScene(1).sSceneTitle.value_or(""), "");
    EXPECT_EQ(shown(1), U"Tap to name");
}

TEST_F(SaveLoadWindowTest, AFullTitleAnswersMoreTypingWithTheWarningAndKeepsWhatFits) {
    writeScenes(1);
    openScene();
    openWindow();
    tap("GO_SaveLoad/Button_0/IF_Title");
    const int warnings = logCount("sound warning");
    app().type(" at the seaside with Oma");  // two letters more than the 24 a title holds
    // The title starts as "s0", and 24 typed characters make 26. Two are refused, yet one burst of
    // typing sounds one warning; the "!" after it brings the second.
    EXPECT_EQ(logCount("sound warning"), warnings + 1);
    app().type("!");
    EXPECT_EQ(logCount("sound warning"), warnings + 2);
    tap("GO_SaveLoad/Button_0/Btn_Overwrite");
    EXPECT_EQ(readScene(0).sSceneTitle, "s0 at the seaside with O");
}

TEST_F(SaveLoadWindowTest, ScrollingBindsThumbnailsToAtMostSevenRows) {
    writeScenes(10);
    openScene();
    openWindow();
    EXPECT_EQ(boundRows(), (std::vector<int>{9, 8, 7, 6, 5, 4}));
    // Rows are 350 high, so 700 scrolls by two. The six rows bound at the top, 9 to 4, become 7 to
    // 2, and row 8 just above them stays bound, which makes seven.
    listContent().setPosition(Vec2{0, 700});
    // The position was set directly, so the window is told of the scrolling by hand; it binds the
    // thumbnails anew from there.
    window().scrollViewChanged();
    EXPECT_EQ(boundRows(), (std::vector<int>{8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(window().scrolledRows(), 2);
    // Back to the top, smoothly.
    tap("OnClickScrollReset");
    app().advance(0.3);
    EXPECT_NEAR(node("SR_SaveLoad").get<engine::ScrollView>()->normalizedPosition().y, 1, 1e-4);
    EXPECT_EQ(boundRows(), (std::vector<int>{9, 8, 7, 6, 5, 4}));
}

TEST_F(SaveLoadWindowTest, RowsScrolledIntoViewAreCheckedBeforeTheRestOfTheFolder) {
    const auto bytes = encode(sceneRecord("many"));
    fs::create_directories(dataDir() / "Scene");
    for (int k = 0; k < 400; ++k) writeSceneBytes(std::to_string(k), bytes);
    openScene();
    // The test means something only while files are still waiting, so it stops here if the folder
    // has already been checked.
    ASSERT_TRUE(window().listing());
    // The window is still closed: its rows are looked at directly.
    auto title = [&](int k) {
        return listContent().findPath("Button_" + std::to_string(k) + "/IF_Title")->get<engine::TextInput>()->text();
    };
    // Straight to the oldest scenes, while most of the folder is still to check.
    listContent().setPosition(Vec2{0, 350.0f * (400 - 6)});
    window().scrollViewChanged();
    app().frames(1);
    // Rows 0 to 5 being ready while the listing still runs shows that they were taken out of turn,
    // not that everything was finished.
    EXPECT_TRUE(window().listing());
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(title(k), "many") << k;
        EXPECT_TRUE(window().thumbnailImage(k).pictureReady()) << k;
    }
    EXPECT_EQ(title(10), "");  // still waiting its turn
    window().finishListing();
    EXPECT_EQ(title(10), "many");
}

TEST_F(SaveLoadWindowTest, AFileClaimingMoreThanTheEditorMakesLoadsWhatTheEditorCouldHaveMade) {
    // Twenty avatar pictures of 4096 x 4096 (one colour: the file stays small), a megabyte
    // title, megabyte bubble texts and 150 animals: the list shows it at once with its title cut
    // to the field's 24 characters, and loading it places the objects the editor could have placed.
    SSaveData r;
    // One avatar and fifty items more than emptyRecord() has room for. The add helpers write at
    // the current count without growing the arrays, so the lengths must be set first.
    r.Init(21, 150);
    r.SSceneImage = thumbnailText();
    const std::string megabyte(std::size_t(1) << 20, 'M');
    r.sSceneTitle = megabyte;
    const std::string giant = pngText(4096, 4096);
    for (int i = 0; i < 20; ++i) addAvatar(r, giant, 10 * i, 0, i);
    addAvatar(r, pngText(40, 80), 0, 0, 0);  // the 21st, past the limit
    for (int i = 0; i < 150; ++i) addPet(r, "E0010", i, 0, 21 + i);
    for (int i = 0; i < 3; ++i) addBubble(r, "G0010", megabyte, 0, 0, 200 + i);
    writeSceneFile("0", r);
    openScene();
    openWindow();
    ASSERT_EQ(window().sceneCount(), 1);
    EXPECT_EQ(titleOnRow(0), std::string(24, 'M'));
    // Reading cuts to what the fields and the editor allow, so the two must agree.
    EXPECT_EQ(node("GO_SaveLoad/Button_0/IF_Title").get<engine::TextInput>()->characterLimit(),
              int(limits::kSceneTitleLength));
    tapRow(0, "Btn_Load");
    app().advance(0.6);
    const auto& m = model();
    // The small 21st avatar is not placed although the pictures before it were dropped: the limit
    // goes by position in the record, and dropped pictures free no place. Of the 150 animals, 100
    // are placed.
    const struct {
        const char* what;
        std::size_t got, want;
    } placed[] = {
        {"avatars (each picture over the budget)", m.objects(kAvatar).size(), 0},
        {"animals", m.objects(kPet).size(), 100},
        {"speech bubbles", m.objects(kSpeechBubble).size(), 3},
    };
    for (const auto& c : placed) EXPECT_EQ(c.got, c.want) << c.what;
    for (engine::Node* bubble : m.objects(kSpeechBubble))
        EXPECT_EQ(SceneObject::textFieldOf(*bubble)->text(), std::string(40, 'M'));
    EXPECT_EQ(SceneObject::textFieldOf(*m.objects(kSpeechBubble)[0])->characterLimit(), int(limits::kBubbleTextLength));
    EXPECT_EQ(Singleton::instance->maxAvatarCount(), limits::kAvatarsPerScene);
    EXPECT_EQ(Singleton::instance->maxItemCount(), limits::kItemsPerKind);
    // Nothing was set aside or rewritten: the file is the child's as it was.
    EXPECT_EQ(*sceneFolder().read(0), encode(r));
}

TEST_F(SaveLoadWindowTest, LoadRebuildsTheSceneAndClosesTheWindowTheBackKeyCloses) {
    writeScenes(2);
    openScene();
    openWindow();
    tapRow(1, "Btn_Load");
    app().advance(0.6);
    EXPECT_FALSE(app().visible("GO_SaveLoad"));
    ASSERT_EQ(model().objects(kPet).size(), 1u);
    EXPECT_EQ(model().objects(kPet)[0]->position().x, 10);

    openWindow();
    // The load closed the window before, so opening it again has to bring it back to full size.
    EXPECT_EQ(node("GO_SaveLoad/GO_Window").scale(), (Vec2{1, 1}));
    app().back();
    app().advance(0.6);
    EXPECT_FALSE(app().visible("GO_SaveLoad"));
    // The shared record of open windows must be cleared too, not just the window hidden.
    EXPECT_FALSE(Singleton::instance->windowOpen(core::Window::SaveLoad));
}

TEST_F(SaveLoadWindowTest, ADragThatStartsOnATitleScrollsTheListAndATapStartsTyping) {
    writeScenes(10);
    openScene();
    openWindow();
    auto& field = *node("GO_SaveLoad/Button_8/IF_Title").get<engine::TextInput>();
    EXPECT_FALSE(field.interactable());  // a touch alone opens no keyboard
    ASSERT_TRUE(app().drag("GO_SaveLoad/Button_8/IF_Title", 0, 500).ok());
    app().advance(1);
    // The drag began on the title field yet moved the list, so the field must let the gesture
    // through and neither become interactable nor take the focus.
    EXPECT_GT(listContent().position().y, 300);
    EXPECT_FALSE(field.interactable());
    EXPECT_EQ(engine().focusedInput(), nullptr);
    // Back to the top first, so that row 8 is in view again for the tap.
    tap("OnClickScrollReset");
    app().advance(0.5);

    tap("GO_SaveLoad/Button_8/IF_Title");
    EXPECT_TRUE(field.interactable());
    EXPECT_EQ(engine().focusedInput(), &field);
    app().type("!");
    // A touch elsewhere ends the typing, and the title is stored.
    tap("GO_SaveLoad/Button_9/Btn_Overwrite");
    EXPECT_EQ(readScene(8).sSceneTitle, "s8!");
}

} // namespace
} // namespace bb::testing
