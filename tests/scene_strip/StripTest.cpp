// The avatar strip of the scene editor through the real screen: filling it from the avatar
// folder, placing, copying, deleting and editing avatars, and which slots hold pictures.
#include "StripFixture.h"

#include "base/Files.h"
#include "core/Singleton.h"
#include "support/DiskFaults.h"

namespace bb::testing {
namespace {

using namespace composition;

using Strip = StripFixture;

TEST_F(Strip, NamesThatAreNotNumbersAreSetAsideAndTheRestNumberedAgain) {
    writeAvatarFile("0", avatarRecord(40, 60, 1));
    writeAvatarFile("2", avatarRecord(50, 60, 2));
    writeAvatarFile("x", avatarRecord(60, 60, 3));
    openScene();

    // File 2 moves down to close the gap and becomes 1. The widths 40 and 50 checked below show
    // that it is still the same record.
    EXPECT_EQ(avatars().names(), (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(std::filesystem::exists(avatars().brokenPath() / "x")) << "moved aside, not deleted";
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Button_0", "Button_1"}));
    EXPECT_EQ(strip().avatarCount(), 2);
    // Newest first: after the add button come avatar 1, then avatar 0.
    EXPECT_EQ(strip().slots()[1]->siblingIndex(), 1u);
    EXPECT_EQ(strip().slots()[0]->siblingIndex(), 2u);
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 50}));
}

TEST_F(Strip, UnreadableRecordsAreSetAsideWithoutAMessage) {
    seedAvatars(3);
    // Overwrites the middle one of three good records, so the renumbering has something to move:
    // widths 40, 41 and 42 become 40 and 42.
    writeAvatarFile("1", std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'});
    openScene();

    EXPECT_EQ(avatars().names(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(avatars().count(), 2);
    EXPECT_EQ(std::filesystem::directory_iterator(avatars().brokenPath())->path().filename(), "1");
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 42})) << "the old avatar 2 is now 1";
    // Damaged files are cleared away at opening without the user being asked or told.
    EXPECT_FALSE(global().windowOpen(core::Window::Info));
}

TEST_F(Strip, AnAvatarWhosePictureIsOverThePixelBudgetIsSetAsideBeforeItIsDecoded) {
    // 4096 x 4096 is within the side limit, but far larger than any figure the editor crops.
    seedAvatars(3);
    // That is 16,777,216 pixels, or 64 MiB at four bytes each once decoded. The file itself is
    // small, since a single colour compresses well, so its size on disk gives no warning.
    writeAvatarFile("1", avatarRecord(4096, 4096, 7));
    openScene();

    EXPECT_EQ(avatars().names(), (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(std::filesystem::exists(avatars().brokenPath() / "1"));
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 42}));
    EXPECT_FALSE(global().windowOpen(core::Window::Info));
}

TEST_F(Strip, CopyingSlotThreeOfFiveShiftsTheFilesAndGlidesOneSlot) {
    seedAvatars(5);
    openScene();
    // The bytes are read before the copy, because the numbers 3 and 4 mean other files afterwards.
    const auto source = *avatars().read(3);
    const auto last = *avatars().read(4);
    const float x0 = content().position().x;

    tap("Button_3/Btn_AvatarCopy");
    EXPECT_EQ(info().shownText(), "The avatar was copied successfully.");
    EXPECT_EQ(avatars().names(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(*avatars().read(3), source) << "the copy takes number 3";
    EXPECT_EQ(*avatars().read(4), source) << "the source avatar moves to 4";
    EXPECT_EQ(*avatars().read(5), last);
    // Width 43 appears twice, for the copy and its source, and the former last avatar with 44
    // moves to number 5.
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 41, 42, 43, 43, 44}));
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Button_0", "Button_1", "Button_2", "Button_3", "Button_4",
                                                     "Button_5"}));
    // With six slots, slot 5 has index 1 and slot 0 has index 6; index 0 belongs to the add
    // button.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(strip().slots()[k]->siblingIndex(), static_cast<std::size_t>(6 - k));
    // The strip glides one slot to the left in 0.2 s.
    app().advance(0.3);
    // The copy at number 3 is one place further along than the source was, because there is now
    // one more avatar before it. Gliding one step left puts it where the source stood.
    EXPECT_FLOAT_EQ(content().position().x, x0 - static_cast<float>(scene::AvatarStripController::kSlotStep));
}

TEST_F(Strip, ScrollingByOneSlotStepMovesThePicturesAndLessDoesNothing) {
    seedAvatars(10);
    openScene();
    EXPECT_EQ(boundSlots(), (std::vector<int>{9, 8, 7, 6, 5, 4})) << "the newest six";

    engine::Node& shelf = content();
    const float step = static_cast<float>(scene::AvatarStripController::kSlotStep);
    // Scrolling towards older avatars moves the content to the left, so its x goes negative.
    shelf.setPosition(Vec3{-0.75f * step, shelf.position().y, 0});
    strip().onScrolled();
    EXPECT_EQ(boundSlots(), (std::vector<int>{9, 8, 7, 6, 5, 4})) << "within the first step";

    shelf.setPosition(Vec3{-step, shelf.position().y, 0});
    strip().onScrolled();
    EXPECT_EQ(strip().scrollStep(), -1);
    // Slot 9 has just left by one step and keeps its picture, while slot 3 gains one on the other
    // side, which makes seven.
    EXPECT_EQ(boundSlots(), (std::vector<int>{9, 8, 7, 6, 5, 4, 3}));

    shelf.setPosition(Vec3{-step * 6, shelf.position().y, 0});
    strip().onScrolled();
    // There are still seven slots in the window here; it stops at slot 0 rather than running out
    // past the oldest avatar.
    EXPECT_EQ(boundSlots(), (std::vector<int>{6, 5, 4, 3, 2, 1, 0})) << "near the oldest end";
    // Only the slots near the view hold a picture, also as textures (besides the one picture of
    // the scene's surround).
    app().frames(2);
    EXPECT_LE(engine().pictures().residentCount(), 7u + 1u);
}

TEST_F(Strip, ThumbnailsFollowTheAvatarSizingRuleAndArriveFromTheWorkers) {
    seedAvatars(2);
    // At this window size one picture pixel comes out as one scene unit, so the sizes below can be
    // compared with the file's own 41 x 60.
    openScene({.width = 1080, .height = 1920});
    // The pictures are decoded on worker threads, so a few frames must pass before the thumbnail
    // is ready.
    app().frames(3);
    engine::Image* thumb = strip().thumbnail(1);
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->pictureReady());
    EXPECT_EQ(thumb->node().size(), (Vec2{41, 60})) << "picture pixels times the scene's units per pixel";
}

TEST_F(Strip, TheTwentyFirstAvatarIsRefusedWithTheLimit) {
    seedAvatars(2);
    openScene();
    // Taps the two slots in turn, ten times each. The limit is on avatars placed in the scene, not
    // on the different files they come from.
    for (int i = 0; i < 20; ++i) tap("Button_" + std::to_string(i % 2));
    EXPECT_EQ(scene().model().objects(kAvatar).size(), 20u);
    EXPECT_FALSE(global().windowOpen(core::Window::Info));

    const int warnings = logCount("sound warning");
    tap("Button_1");
    EXPECT_EQ(scene().model().objects(kAvatar).size(), 20u);
    EXPECT_EQ(info().shownText(), "You can place up to 20 avatars at once.");
    EXPECT_EQ(logCount("sound warning"), warnings + 1);
}

TEST_F(Strip, PlacingShowsTheSlotsPictureInTheScene) {
    seedAvatars(3);
    openScene({.width = 1080, .height = 1920});
    const int clicks = logCount("sound click");
    tap("Button_2");
    ASSERT_EQ(scene().model().objects(kAvatar).size(), 1u);
    // The node's size is known at once from the record, while its pixels are only expected after
    // the frames below.
    engine::Node& placed = *scene().model().objects(kAvatar)[0];
    EXPECT_EQ(placed.name(), "Image_Avatar0");
    EXPECT_EQ(placed.size(), (Vec2{42, 60}));
    EXPECT_EQ(logCount("sound click"), clicks + 1);
    app().frames(2);
    EXPECT_TRUE(placed.get<engine::Image>()->pictureReady());
}

TEST_F(Strip, ASlotWhoseFileIsGoneSaysSoAndLeaves) {
    // Placing, copying, deleting and editing all find the file gone.
    for (const char* button : {"", "/Btn_AvatarCopy", "/Btn_AvatarDelete", "/Btn_AvatarEdit"}) {
        SCOPED_TRACE(std::string("Button_1") + button);
        std::filesystem::remove_all(dataDir() / "Avatar");
        seedAvatars(3);
        openScene();
        // Removed only after the scene has opened, so the strip still shows a slot for it. Removed
        // earlier, the file would just be missing from the numbering.
        std::filesystem::remove(avatarFile("1"));
        const int warnings = logCount("sound warning");

        tap(std::string("Button_1") + button);
        EXPECT_EQ(info().shownText(), "There either is no avatar file or it is corrupted.");
        EXPECT_EQ(logCount("sound warning"), warnings + 1);
        EXPECT_EQ(slotNames(), (std::vector<std::string>{"Button_0", "Button_1"}));
        // The strip closes the gap in the folder as well: the old file 2 is now 1, as its width of
        // 42 shows.
        EXPECT_EQ(avatars().names(), (std::vector<std::string>{"0", "1"}));
        EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 42}));
        EXPECT_TRUE(scene().model().objects(kAvatar).empty());
        // Closing the message must not start the copy, delete or edit that was asked for, which
        // the checks below confirm.
        closeMessage();
        EXPECT_EQ(avatars().count(), 2) << "nothing else happens once the message is closed";
        EXPECT_EQ(screen(), "04.Scene");
    }
}

TEST_F(Strip, APictureThatDoesNotDecodeIsSetAsideWhenItsSlotIsFilled) {
    seedAvatars(3);
    // The header announces a fine picture; the pixel data behind it is broken.
    Picture picture(40, 60);
    auto png = *png::encode(picture);
    // A PNG's 8-byte signature and 25-byte IHDR chunk end at byte 33, and its closing IEND chunk
    // takes the last 12 bytes. Both stay whole, so the size can still be read and only decoding
    // shows the damage.
    for (std::size_t i = 40; i < png.size() - 12; ++i) png[i] ^= 0x5a;
    ASaveData record;
    record.sFace = "D0000";
    record.SAvatarImage = base64::encode(png);
    writeAvatarFile("2", encode(record));
    openScene();
    // The damage comes to light only when the picture is decoded, so the slot leaves a few frames
    // after the scene has opened.
    app().frames(3);

    EXPECT_EQ(avatars().count(), 2);
    EXPECT_TRUE(std::filesystem::exists(avatars().brokenPath() / "2"));
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Button_0", "Button_1"}));
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 41}));
    EXPECT_FALSE(global().windowOpen(core::Window::Info));
}

TEST_F(Strip, AddingAndEditingAskFirstAndStopTheMusicBeforeTheAvatarEditor) {
    struct Case {
        const char* button;
        const char* accept;
        const char* question;
        int editNumber;
    };
    // Adding hands over 4, the next free number after avatars 0 to 3; editing hands over the
    // number of the slot itself.
    const Case cases[] = {
        {"Btn_AvatarAdd", "GO_WindowInfo/OnClickAvatarAdd",
         "Would you like to add the Avatar?\n\n※ Current data you haven't saved will be deleted.", 4},
        {"Button_2/Btn_AvatarEdit", "GO_WindowInfo/OnClickAvatarEdit",
         "Would you like to use Edit Avatar?\n\n※ Current data you haven't saved will be deleted.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove_all(dataDir() / "Avatar");
        seedAvatars(4);
        openScene();
        const int stops = logCount("music stop");
        tap(c.button);
        EXPECT_EQ(info().shownText(), c.question);
        // The number is handed over when the question opens, before the user has answered it.
        EXPECT_EQ(global().handOver().avatar, c.editNumber);

        // Cancel leaves everything as it was; accepting stops the music, then leaves.
        closeMessage();
        EXPECT_EQ(screen(), "04.Scene");
        EXPECT_EQ(logCount("music stop"), stops);
        // The cancel closed the question, so it has to be asked again before it can be accepted.
        tap(c.button);
        tap(c.accept);
        EXPECT_EQ(logCount("music stop"), stops + 1);
        EXPECT_EQ(screen(), "04.Scene") << "the window closes first";
        // The editor is reached by way of the loading screen, which carries the destination and
        // the number checked below.
        ASSERT_TRUE(waitForScreen("03.Loading", 2));
        EXPECT_EQ(global().destination(), core::Destination::Avatar);
        EXPECT_EQ(global().handOver().avatar, c.editNumber);
    }
}

TEST_F(Strip, DeletingAsksFirstThenRemovesTheFileAndItsSlot) {
    seedAvatars(4);
    openScene();
    tap("Button_2/Btn_AvatarDelete");
    EXPECT_EQ(info().shownText(), "Do you wish to delete the Avatar?");
    EXPECT_EQ(global().handOver().avatar, 2);
    EXPECT_EQ(avatars().count(), 4) << "nothing happens before the answer";

    // The delete may wait for the window to close, so the folder is looked at only after 0.6 s.
    info().onClickAvatarDelete();
    app().advance(0.6);
    EXPECT_EQ(avatars().count(), 3);
    // Unlike damaged files, an avatar deleted on request is not kept in the folder for broken
    // ones.
    EXPECT_FALSE(std::filesystem::exists(avatars().brokenPath() / "2")) << "the user asked: deleted";
    // Width 42 is gone, and the avatar with 43 moves from number 3 to 2.
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 41, 43}));
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Button_0", "Button_1", "Button_2"}));
}

TEST_F(Strip, AddingIsRefusedWhenTheFolderIsFull) {
    seedAvatars(3);
    openScene();
    // Lowers the limit to the three files already there, so the folder counts as full without
    // being filled.
    strip().setFileLimit(3);
    tap("Btn_AvatarAdd");
    EXPECT_EQ(info().shownText(), "There is no available storage space to save the avatar.");
    closeMessage();
    // Copying meets the same limit as adding but has a message of its own.
    tap("Button_0/Btn_AvatarCopy");
    EXPECT_EQ(info().shownText(), "There is no available storage space to save the copied file.");
    EXPECT_EQ(avatars().count(), 3);
}

// A copy the disk has no room for, and a delete the folder refuses: the strip stays as the
// folder is, and the message says what failed rather than that the folder is full.
TEST_F(Strip, ACopyOrDeleteTheDiskRefusesLeavesTheStripAsTheFolderIsAndSaysSo) {
    seedAvatars(3);
    openScene();
    // The names and the bytes are both kept: a copy that shifted the files first and then failed
    // could leave the right names on the wrong avatars.
    const auto before = avatars().names();
    const auto bytes = *avatars().read(1);
    {
        // The fault lasts only to the end of this block, so the message and the folder are checked
        // with the disk working again.
        FullDisk full;
        tap("Button_1/Btn_AvatarCopy");
    }
    EXPECT_EQ(info().shownText(),
              "The avatar could not be copied.\n\nPlease check that there is free storage space and try again.");
    EXPECT_EQ(avatars().names(), before);
    EXPECT_EQ(*avatars().read(1), bytes);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Button_0", "Button_1", "Button_2"}));
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 41, 42}));
    closeMessage();

    // The question opens before the file is locked; only the answer has to meet the refusal.
    tap("Button_1/Btn_AvatarDelete");
    {
        UndeletableFile locked(avatarFile("1"));
        // Where the lock has no effect the delete would succeed and the checks below would fail
        // for no good reason. The copy half of the test has already run by then.
        if (!locked.works()) GTEST_SKIP() << "this file system lets every user delete anything";
        info().onClickAvatarDelete();
        // Time passes while the lock still holds, so a delete that runs only once the window has
        // closed meets it too.
        app().advance(0.6);
    }
    EXPECT_EQ(info().shownText(), "The avatar could not be deleted.");
    EXPECT_EQ(avatars().names(), before);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Button_0", "Button_1", "Button_2"}));
    EXPECT_EQ(strip().pictureWidths(), (std::vector<int>{40, 41, 42}));
}

TEST_F(Strip, EditingKeepsTheStripPositionForTheWayBack) {
    seedAvatars(12);
    openScene();
    // Halfway along, so that the restored position can be told apart from the start of the strip,
    // which is 0.
    strip().scrollView().setHorizontalNormalizedPosition(0.5f);
    app().frames(1);
    tap("Button_6/Btn_AvatarEdit");
    EXPECT_EQ(info().shownText(),
              "Would you like to use Edit Avatar?\n\n※ Current data you haven't saved will be deleted.");
    info().onClickAvatarEdit();
    app().advance(0.6);
    EXPECT_EQ(global().handOver().avatar, 6);
    EXPECT_NEAR(global().handOver().stripScroll, 0.5f, 0.01f);

    // Back from the avatar editor, the strip stands where it was and the saved place is used up.
    ASSERT_TRUE(engine().screens().loadNow("04.Scene")) << engine().screens().lastError();
    app().frames(2);
    EXPECT_NEAR(strip().normalizedScrollX(), 0.5f, 0.01f);
    // Back at 0, the saved place cannot move the strip on a later visit.
    EXPECT_EQ(global().handOver().stripScroll, 0.0f);
}

// Many avatars: only the slots near the view have nodes, and every node shows its own file.
class ManyAvatars : public StripFixture {
protected:
    /// Every slot with a node is named after its file, shows that file's picture at its size,
    /// and stands where that file's slot stands; the others have no node a script could find.
    void expectWindowShowsItsFiles() {
        // Holds a width for each avatar, also for those without a node, so each node can be
        // compared with the file it should stand for.
        const auto widths = strip().pictureWidths();
        ASSERT_EQ(widths.size(), static_cast<std::size_t>(strip().avatarCount()));
        for (int j = 0; j < strip().avatarCount(); ++j) {
            SCOPED_TRACE("slot " + std::to_string(j));
            engine::Node* s = strip().slot(j);
            engine::Node* named = engine().screens().activeScreen()->find("Button_" + std::to_string(j));
            if (!s) {
                // A node that is not in use may still carry an old name, so being found is allowed
                // as long as it is not active.
                EXPECT_TRUE(named == nullptr || !named->activeInHierarchy());
                continue;
            }
            EXPECT_EQ(named, s);
            EXPECT_EQ(s->name(), "Button_" + std::to_string(j));
            EXPECT_FLOAT_EQ(strip().thumbnail(j)->node().size().x, static_cast<float>(widths[static_cast<std::size_t>(j)]));
            const float step = static_cast<float>(scene::AvatarStripController::kSlotStep);
            // Gives the middle of the slot after a margin of 20. With 60 avatars slot 59 stands at
            // 1.5 steps and slot 0 at 60.5; the first place, at half a step, is left to the add
            // button.
            EXPECT_FLOAT_EQ(s->position().x, 20 + step * (static_cast<float>(strip().avatarCount() - j) + 0.5f));
        }
        // However many avatars there are, eight nodes at most are made and then reused as the
        // strip scrolls.
        EXPECT_LE(strip().nodesMade(), 8u) << "the nodes do not grow with the avatars";
    }
    // 0 is the newest end and 1 the oldest. The handler is called directly, and the frame
    // afterwards lets the changes take effect.
    void scrollTo(float normalized) {
        strip().scrollView().setHorizontalNormalizedPosition(normalized);
        strip().onScrolled();
        app().frames(1);
    }
};

TEST_F(ManyAvatars, ScrollingDressesTheFewNodesForTheSlotsInView) {
    seedAvatars(60);
    openScene({.width = 1080, .height = 1920});
    expectWindowShowsItsFiles();
    EXPECT_EQ(boundSlots(), (std::vector<int>{59, 58, 57, 56, 55, 54}));
    // Jumps about rather than moving evenly, so nodes change to slots far from their last ones,
    // and ends at 0 for the check after the loop.
    for (float at : {0.3f, 0.7f, 1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(at);
        scrollTo(at);
        expectWindowShowsItsFiles();
        const std::vector<int> bound = boundSlots();
        ASSERT_FALSE(bound.empty());
        // The pictures arrive from the workers, one texture per slot near the view.
        app().frames(3);
        for (int j : bound) {
            EXPECT_TRUE(strip().thumbnail(j)->pictureReady()) << j;
            // Avatar j is 40 + j pixels wide, so the width shows that the node did not keep the
            // picture of the slot it served before.
            EXPECT_EQ(strip().thumbnail(j)->pictureEntry()->width(), 40 + j) << "the file's own picture, decoded";
        }
        // (Besides the avatars placed, which keep theirs, and the scene's surround.)
        const std::size_t placed = scene().model().objects(kAvatar).size();
        EXPECT_LE(engine().pictures().residentCount(), bound.size() + placed + 1);
        // A tap on the slot at the view's middle places that slot's avatar.
        const float middle = -content().position().x + strip().scrollView().node().size().x / 2;
        // Turns the slot position formula around for 60 avatars and a step of 300. For example, a
        // middle at 470 gives 60.5 - 450 / 300 = 59, the newest slot.
        const int j = static_cast<int>(std::lround(60.5f - (middle - 20) / 300));
        ASSERT_TRUE(strip().bound(j)) << j;
        tap("Button_" + std::to_string(j));
        ASSERT_EQ(scene().model().objects(kAvatar).size(), placed + 1);
        engine::Node& avatar = *scene().model().objects(kAvatar).back();
        // Shows that the tap used the file the node stands for now, not the one it stood for
        // before scrolling.
        EXPECT_EQ(avatar.size().x, static_cast<float>(40 + j));
        // Also a slot that came back into view, its picture read from its file again.
        app().frames(2);
        EXPECT_TRUE(avatar.get<engine::Image>()->pictureReady()) << j;
    }
    EXPECT_EQ(boundSlots().front(), 59) << "back at the start";
}

TEST_F(ManyAvatars, APictureFoundBrokenOnlyWhenItsSlotScrollsIntoViewIsSetAsideThen) {
    seedAvatars(30);
    Picture picture(40, 60);
    auto png = *png::encode(picture);
    for (std::size_t i = 40; i < png.size() - 12; ++i) png[i] ^= 0x5a;
    ASaveData record;
    record.sFace = "D0000";
    record.SAvatarImage = base64::encode(png);
    writeAvatarFile("2", encode(record));
    openScene({.width = 1080, .height = 1920});
    app().frames(3);
    // The broken picture still has a sound header, so nothing is noticed until a decode is tried,
    // and slot 2 is too far from the newest end for that.
    EXPECT_EQ(avatars().count(), 30) << "not looked at while far from the view";

    // The oldest end brings slot 2 near the view, its picture is decoded, and the failure sets the
    // file aside.
    scrollTo(1.0f);
    app().frames(3);
    EXPECT_EQ(avatars().count(), 29);
    EXPECT_TRUE(std::filesystem::exists(avatars().brokenPath() / "2"));
    std::vector<int> widths;
    for (int i = 0; i < 30; ++i)
        if (i != 2) widths.push_back(40 + i);
    // The 27 avatars after it each move down one number, which these widths follow: 40, 41, 43 and
    // so on.
    EXPECT_EQ(strip().pictureWidths(), widths);
    expectWindowShowsItsFiles();
    EXPECT_FALSE(global().windowOpen(core::Window::Info));
}

TEST_F(ManyAvatars, CopyAndDeleteAtBothEndsKeepTheNodesOnTheirFiles) {
    struct Case {
        const char* name;
        float at;  // where the strip stands
        int j;     // the slot used
        bool copy;
    };
    // Each slot used stands at the end the strip is scrolled to, so it has a node and its buttons
    // can be tapped.
    const Case cases[] = {
        {"copy the newest", 0.0f, 29, true},
        {"copy the oldest", 1.0f, 0, true},
        {"delete the newest", 0.0f, 29, false},
        {"delete the oldest", 1.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir() / "Avatar");
        seedAvatars(30);
        openScene({.width = 1080, .height = 1920});
        scrollTo(c.at);
        // Kept from before the change and then edited by hand below, so the strip's own list is
        // compared with an independent one.
        std::vector<int> widths = strip().pictureWidths();
        const auto bytes = *avatars().read(c.j);
        if (c.copy) {
            tap("Button_" + std::to_string(c.j) + "/Btn_AvatarCopy");
            EXPECT_EQ(info().shownText(), "The avatar was copied successfully.");
            // The copy takes number j and pushes its source to j + 1, so the same width stands
            // twice in a row.
            widths.insert(widths.begin() + c.j, widths[static_cast<std::size_t>(c.j)]);
            EXPECT_EQ(*avatars().read(c.j), bytes);
            EXPECT_EQ(*avatars().read(c.j + 1), bytes);
        } else {
            tap("Button_" + std::to_string(c.j) + "/Btn_AvatarDelete");
            info().onClickAvatarDelete();
            widths.erase(widths.begin() + c.j);
        }
        app().advance(0.6);
        EXPECT_EQ(avatars().count(), c.copy ? 31 : 29);
        EXPECT_EQ(strip().pictureWidths(), widths);
        expectWindowShowsItsFiles();
        EXPECT_FALSE(boundSlots().empty());
        closeMessage();
    }
}

TEST_F(ManyAvatars, RecordsAwayFromTheViewAreCheckedOverTheFirstFramesAndTheDamagedOnesLeaveThen) {
    struct Case {
        const char* name;
        bool copyMeanwhile;  // a copy while records still wait checks them all first
    };
    for (const Case c : {Case{"left to the frames", false}, Case{"a copy meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir() / "Avatar");
        // The first case leaves a broken file 10 here. Without clearing it, the second case would
        // pass its check on that file even if nothing had been set aside.
        std::filesystem::remove_all(avatars().brokenPath());
        // Enough records that opening the scene does not get through them all, with the damaged
        // one far from the newest end.
        seedAvatars(200);
        writeAvatarFile("10", std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'});
        openScene({.width = 1080, .height = 1920});
        ASSERT_TRUE(strip().checking()) << "the oldest records wait";
        // The damaged file is still counted, because its turn has not come yet.
        EXPECT_EQ(avatars().count(), 200);
        // The slots near the view must be right from the start, while the rest are still being
        // checked.
        expectWindowShowsItsFiles();
        std::vector<int> widths;
        for (int i = 0; i < 200; ++i)
            if (i != 10) widths.push_back(40 + i);
        if (c.copyMeanwhile) {
            const auto bytes = *avatars().read(198);
            tap("Button_198/Btn_AvatarCopy");
            // The copy finishes the waiting checks first. Otherwise file 10 would leave afterwards
            // and shift the numbers the copy had just used.
            EXPECT_FALSE(strip().checking());
            EXPECT_EQ(info().shownText(), "The avatar was copied successfully.");
            // The copied avatar was file 198 before the damaged one left; it is 197 now.
            EXPECT_EQ(*avatars().read(197), bytes);
            EXPECT_EQ(*avatars().read(198), bytes);
            // With file 10 gone, width 238 of the old avatar 198 stands at index 197. Putting a
            // second one there brings the list back to 200 entries.
            widths.insert(widths.begin() + 197, 40 + 198);
            app().advance(0.3);
            closeMessage();
        } else {
            app().frames(5);
            EXPECT_FALSE(strip().checking());
        }
        // 199 when only the damaged record has left, and 200 when the copy makes up for it.
        EXPECT_EQ(avatars().count(), static_cast<int>(widths.size()));
        EXPECT_TRUE(std::filesystem::exists(avatars().brokenPath() / "10"));
        EXPECT_EQ(strip().pictureWidths(), widths);
        expectWindowShowsItsFiles();
        EXPECT_FALSE(global().windowOpen(core::Window::Info));
    }
}

} // namespace
} // namespace bb::testing
