// Saving and loading avatars through the editor: the file written at the end of the tap's
// frame, its codes and picture, the same figure loaded back, and the scene maker's avatar strip.
#include "EditorFixture.h"

#include "avatar/AvatarCapture.h"
#include "base/Base64.h"
#include "base/Files.h"
#include "base/Png.h"
#include "engine/Engine.h"

#include <cmath>

namespace bb::testing {
namespace {

using engine::Node;

class AvatarSaving : public EditorFixture {
protected:
    static Picture savedPicture(const ASaveData& r) {
        if (!r.SAvatarImage) return {};
        auto png = base64::decode(*r.SAvatarImage);
        if (!png) return {};
        auto pic = png::decode(*png);
        return pic ? *pic : Picture{};
    }
};

TEST_F(AvatarSaving, ANewAvatarIsWrittenAfterTheOthersAtTheEndOfTheTapsFrame) {
    seedAvatars(4);
    openEditor(4);
    tapCategory(2);
    tap("GO_ButtonDelete"); // mouth
    tapCategory(11);
    tap("GO_Category11/Item_3");
    tap("GO_ButtonDelete"); // earrings
    tapCategory(13);
    tap("GO_Category13/Item_2"); // glasses

    tap("OnClickScene");
    EXPECT_EQ(app().textOf("Txt_Info"), "Return to Decorate Background.\n\nDo you want to save the current Avatar?");
    tap("OnClickSaveAvatar(1)");
    // The tap's frame has ended: the file is there while the report still shows.
    ASSERT_TRUE(avatars().has(4));
    EXPECT_EQ(app().textOf("Txt_Info"), "Avatar Saved.");
    EXPECT_EQ(logCount("avatar saved 4"), 1);
    ASaveData saved = readAvatar(4);
    EXPECT_EQ(saved.sMouth, "none");
    EXPECT_EQ(saved.sEarring, "none");
    EXPECT_EQ(saved.sGlass, figure().entries(avatar::Category::Glasses)[2].sCode);
    EXPECT_EQ(saved.sFace, avatar::AvatarAssembly::codeOf(layer("GO_Face")));
    EXPECT_EQ(saved.sPose, avatar::AvatarAssembly::codeOf(layer("GO_PoseBase")));

    // The picture is the figure alone: transparent corners, no window, small beside the screen.
    Picture pic = savedPicture(saved);
    ASSERT_FALSE(pic.empty());
    EXPECT_LT(pic.width, 540);
    EXPECT_LT(pic.height, 960);
    EXPECT_EQ(pic.pixel(0, 0)[3], 0);
    EXPECT_EQ(pic.pixel(pic.width - 1, pic.height - 1)[3], 0);

    tap("GO_ButtonOkay");
    ASSERT_TRUE(waitForScreen("04.Scene"));
    EXPECT_EQ(avatars().count(), 5);
    EXPECT_TRUE(app().visible("Button_4"));
}

TEST_F(AvatarSaving, ASavedAvatarLoadsBackIntoTheSameFigure) {
    openEditor(0);
    tapCategory(3);
    tap("GO_Category3/Item_4");
    tapCategory(9); // pose set J
    tap("GO_Category9/Item_2");
    tapCategory(12);
    tap("GO_Category12/Item_5");
    tapCategory(7);
    tap("GO_ButtonLayer");
    tap("GO_ButtonMirror");
    tap("GO_ButtonColor");
    tap("OnClickColorTab(0)");
    tap("GO_CategoryColorSkin/Item_6");
    tap("OnClickColorTab(2)");
    tap("GO_CategoryColorEyeOdd/Item_3");
    tap("OnClickColorTab(7)");
    tap("GO_CategoryColorPoseT/Item_5");
    tap("GO_ButtonColor");
    app().advance(0.3);
    saveAndLeave();
    const ASaveData first = readAvatar(0);
    EXPECT_TRUE(first.bMirror);
    EXPECT_EQ(first.iLayerHairAdd, 0);
    EXPECT_EQ(first.iColorSkinIndex, 6);
    EXPECT_EQ(first.iColorEyeOddIndex, 3);
    EXPECT_EQ(first.iColorPoseTIndex, 5);
    EXPECT_EQ(first.sPose->substr(0, 1), "J");

    tap("Button_0/Btn_AvatarEdit");
    tap("GO_WindowInfo/OnClickAvatarEdit");
    ASSERT_TRUE(waitForScreen("05.Avatar"));
    app().frames(2);
    EXPECT_EQ(editor().editIndex(), 0);
    EXPECT_TRUE(editor().mirrored());
    EXPECT_EQ(pictureOf("GO_ButtonMirror"), "SA_UI/046");
    EXPECT_EQ(figure().root().scale(), (Vec2{-1, 1}));
    // Saved again unchanged: the same record, picture included, written in the same place.
    saveAndLeave();
    EXPECT_EQ(avatars().count(), 1);
    const ASaveData second = readAvatar(0);
    EXPECT_EQ(second, first);
}

TEST_F(AvatarSaving, CaptureCropsToTheFigureAndRecoversAlphaAndColour) {
    openEditor(0);
    Node& root = figure().root();
    for (std::size_t i = 0; i < root.childCount(); ++i) root.child(i).setActive(false);
    // A half-transparent orange box over window columns 100 … 299 and rows 50 … 449 (from the
    // bottom) of the 540 × 960 window, where one window pixel is two canvas units.
    root.setScale({1, 1});
    Node& box = root.createChild("Box");
    box.add<engine::Image>().setColor(Color{0.8f, 0.4f, 0.2f, 0.5f});
    box.setSize({400, 800});
    const Vec2 centre{(200 - 270) * 2.0f, (250 - 480) * 2.0f};
    const Vec2 at = centre - root.worldPosition();
    box.setPosition(Vec3{at.x, at.y, 0});
    // The message window open over the figure stays out of the picture.
    tap("OnClickScene");
    app().advance(0.3);

    Picture pic = editor().capture(RectI{0, 0, 540, 960});
    ASSERT_EQ(pic.width, 203);
    ASSERT_EQ(pic.height, 403);
    // Two transparent pixels before the box (left, bottom), one after (right, top); rows are
    // stored from the top.
    EXPECT_EQ(pic.pixel(1, 200)[3], 0);
    EXPECT_EQ(pic.pixel(202, 200)[3], 0);
    EXPECT_EQ(pic.pixel(100, 0)[3], 0);
    EXPECT_EQ(pic.pixel(100, 401)[3], 0);
    for (auto [x, y] : {std::pair{2, 1}, {100, 200}, {201, 400}}) {
        const std::uint8_t* p = pic.pixel(x, y);
        EXPECT_NEAR(p[3], 128, 2) << x << "," << y;
        EXPECT_NEAR(p[0], 204, 3);
        EXPECT_NEAR(p[1], 102, 3);
        EXPECT_NEAR(p[2], 51, 3);
    }
}

TEST_F(AvatarSaving, AFailedWriteIsReportedAndTheChildStaysWithTheAvatar) {
    // Something that is not a folder stands where the avatar folder belongs.
    ASSERT_TRUE(files::writeAtomic(dataDir() / "Avatar", std::string("x")).ok());
    openEditor(0);
    tap("GO_ButtonMirror");
    tap("OnClickScene");
    tap("OnClickSaveAvatar(1)");
    EXPECT_FALSE(editor().lastSaveError().empty());
    EXPECT_EQ(app().textOf("Txt_Info"), "The Avatar could not be saved.\n\nPlease try again.");
    tap("GO_ButtonOkay");
    app().advance(1);
    EXPECT_EQ(screen(), "05.Avatar");
    EXPECT_TRUE(editor().mirrored());
}

TEST_F(AvatarSaving, AnUnreadableAvatarStartsFreshAndIsKeptAside) {
    seedAvatars(2);
    ASSERT_TRUE(avatars().write(1, {1, 2, 3}).ok());
    openEditor(1);
    EXPECT_EQ(figure().colourIndex(avatar::ColourSlot::Skin), 0);
    EXPECT_FALSE(avatars().has(1));
    EXPECT_TRUE(std::filesystem::exists(avatars().brokenPath() / "1"));
    saveAndLeave();
    EXPECT_EQ(avatars().count(), 2);
    EXPECT_TRUE(readAvatar(1).SAvatarImage.has_value());
}

TEST_F(AvatarSaving, TheStripOpensEachSavedAvatarAndANewOne) {
    seedAvatars(3);
    ASSERT_TRUE(avatars().write(2, {9, 9}).ok()); // unreadable: set aside by the strip
    boot({.screen = "04.Scene"});
    global().setTutorialPending(core::Book::Avatar, false);
    app().frames(3);
    EXPECT_TRUE(app().visible("Button_1"));
    EXPECT_FALSE(app().visible("Button_2"));
    EXPECT_EQ(avatars().count(), 2);
    tap("Button_1/Btn_AvatarEdit");
    tap("GO_WindowInfo/OnClickAvatarEdit");
    ASSERT_TRUE(waitForScreen("05.Avatar"));
    EXPECT_EQ(global().handOver().avatar, 1);
    tap("OnClickScene");
    tap("OnClickSaveAvatar(0)");
    tap("GO_ButtonOkay");
    ASSERT_TRUE(waitForScreen("04.Scene"));
    tap("Btn_AvatarAdd");
    tap("GO_WindowInfo/OnClickAvatarAdd");
    ASSERT_TRUE(waitForScreen("05.Avatar"));
    EXPECT_EQ(global().handOver().avatar, 2);
}

// Declining to save deletes no file; for an avatar already on the shelf the choice and the
// report say so, while a new avatar keeps the delete wording (nothing of it is kept).
TEST_F(AvatarSaving, DecliningSaysWhatHappensToANewAndToASavedAvatar) {
    struct Case {
        int edit;
        const char* choice;
        const char* icon;
        const char* report;
    };
    for (const Case& c : {Case{2, "Delete", "UI/Icon_Trash", "Avatar Deleted."},
                          Case{1, "Don't save", "UI/Icon_Close", "The changes were not saved.\n\nThe saved Avatar stays as it was."}}) {
        SCOPED_TRACE(c.edit);
        seedAvatars(2);
        const auto before = avatars().read(1);
        ASSERT_TRUE(before.ok());
        openEditor(c.edit);
        tapCategory(3);
        tap("GO_Category3/Item_4");
        tap("OnClickScene");
        EXPECT_EQ(app().textOf("Txt_DeleteAvatar"), c.choice);
        EXPECT_EQ(pictureOf("Btn_DeleteAvatar_Icon"), c.icon);
        tap("OnClickSaveAvatar(0)");
        EXPECT_EQ(app().textOf("Txt_Info"), c.report);
        tap("GO_ButtonOkay");
        ASSERT_TRUE(waitForScreen("04.Scene"));
        EXPECT_EQ(avatars().count(), 2);
        EXPECT_EQ(*avatars().read(1), *before);
    }
}

// The audit's case: a folder named "3" beside avatars 0, 1, 2 and 5, and no way to create the
// broken folder, so nothing can be moved aside. Every avatar stays listed, and a new one is
// written to a free number instead of over an existing file.
TEST_F(AvatarSaving, ANewAvatarNeverReplacesOneWhenTheFolderCannotBeTidied) {
    for (int i : {0, 1, 2, 5}) {
        ASaveData r = avatarWithPicture();
        r.sFace = "D000" + std::to_string(i);
        ASSERT_TRUE(avatars().write(i, encode(r)).ok());
    }
    std::filesystem::create_directories(avatars().path() / "3");
    ASSERT_TRUE(files::writeAtomic(dataDir() / "Broken", std::string("not a folder")).ok());
    boot({.screen = "04.Scene"});
    global().setTutorialPending(core::Book::Avatar, false);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(app().visible("Button_" + std::to_string(i))) << i;
    EXPECT_EQ(avatars().numbers(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(*readAvatar(4).sFace, "D0005");

    tap("Btn_AvatarAdd");
    tap("GO_WindowInfo/OnClickAvatarAdd");
    ASSERT_TRUE(waitForScreen("05.Avatar"));
    app().frames(2);
    EXPECT_EQ(global().handOver().avatar, 5);
    saveAndLeave();
    EXPECT_EQ(avatars().numbers(), (std::vector<int>{0, 1, 2, 4, 5}));
    for (int i : {0, 1, 2}) EXPECT_EQ(*readAvatar(i).sFace, "D000" + std::to_string(i));
    EXPECT_EQ(*readAvatar(4).sFace, "D0005");
    EXPECT_TRUE(readAvatar(5).SAvatarImage.has_value());
    EXPECT_TRUE(std::filesystem::is_directory(avatars().path() / "3"));
}

// An unreadable avatar that cannot be set aside stays where it is; saving the fresh avatar the
// editor starts with takes a free number.
TEST_F(AvatarSaving, AnUnreadableAvatarThatCannotMoveIsNeverReplaced) {
    seedAvatars(2);
    ASSERT_TRUE(avatars().write(1, {1, 2, 3}).ok());
    ASSERT_TRUE(files::writeAtomic(dataDir() / "Broken", std::string("not a folder")).ok());
    openEditor(1);
    EXPECT_TRUE(avatars().has(1));
    saveAndLeave();
    EXPECT_EQ(*avatars().read(1), (RecordFolder::Bytes{1, 2, 3}));
    EXPECT_TRUE(readAvatar(2).SAvatarImage.has_value());
}

} // namespace
} // namespace bb::testing
