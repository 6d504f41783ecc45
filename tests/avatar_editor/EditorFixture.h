#pragma once
// Opens the avatar editor the way the scene maker does (edit number set, then the screen), on
// the real app off-screen, and reads the figure and the saved files back.
#include "support/AppFixture.h"

#include "avatar/AvatarController.h"
#include "base/Base64.h"
#include "base/Picture.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"

namespace bb::testing {

class EditorFixture : public AppFixture {
protected:
    /// Boots into the scene editor, sets the edit number and opens the editor. The tutorial
    /// that opens by itself on the first visit is switched off unless asked for.
    void openEditor(int editIndex, bool firstVisit = false, BootOptions o = {}) {
        o.screen = "04.Scene";
        boot(o);
        if (!firstVisit) global().setTutorialPending(core::Book::Avatar, false);
        global().handOver().avatar = editIndex;
        ASSERT_TRUE(engine().screens().loadNow("05.Avatar")) << engine().screens().lastError();
        app().frames(2);
        ASSERT_EQ(screen(), "05.Avatar");
    }

    avatar::AvatarController& editor() {
        auto* c = engine().screens().activeScreen()->root().find("GO_Root")->get<avatar::AvatarController>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    avatar::AvatarAssembly& figure() { return editor().assembly(); }
    /// A layer of the figure by name, shown or not.
    engine::Node& layer(const std::string& name) {
        engine::Node* n = figure().layer(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    /// A node of the active screen by name, shown or not (a hidden one cannot be tapped, nor
    /// found the way scripts find nodes).
    engine::Node& anyNode(const std::string& name) {
        engine::Node* n = engine().screens().activeScreen()->root().find(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    engine::Node& node(const std::string& name) {
        auto found = app().findOne(name);
        EXPECT_TRUE(found.ok()) << name;
        return *found.value();
    }
    std::string pictureOf(const std::string& name) { return node(name).get<engine::Image>()->picture(); }

    RecordFolder avatars() { return RecordFolder(dataDir(), "Avatar"); }
    ASaveData readAvatar(int index) {
        auto bytes = avatars().read(index);
        EXPECT_TRUE(bytes.ok()) << "avatar " << index;
        if (!bytes) return {};
        auto record = decodeAvatar(*bytes);
        EXPECT_TRUE(record.ok()) << record.error().message;
        return record ? *record : ASaveData{};
    }
    /// The starting figure's record with a small picture (the scene maker's strip sets aside
    /// avatars that have none).
    static ASaveData avatarWithPicture() {
        Picture picture(8, 12);
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
        ASaveData r;
        r.sFace = "D0000";
        r.SAvatarImage = base64::encode(*png::encode(picture));
        return r;
    }
    /// Writes `n` avatar files (copies of the starting figure) as the scene maker would find them.
    void seedAvatars(int n) {
        const ASaveData r = avatarWithPicture();
        for (int i = 0; i < n; ++i) ASSERT_TRUE(avatars().write(i, encode(r)).ok());
    }
    /// Scrolls the tab strip to a category's tab, as a child's swipe would, and taps it.
    void tapCategory(int category) {
        node("GO_CategoryTabs").get<engine::ScrollView>()->setHorizontalNormalizedPosition(category / 13.0f);
        app().frames(1);
        tap("OnClickCategory(" + std::to_string(category) + ")");
    }
    /// Taps a button of a grid (the grid's node, then the item's number).
    void tapItem(const std::string& grid, int index) { tap(grid + "/Item_" + std::to_string(index)); }
    /// Answers the save question, waits for the closing, and returns when the scene maker shows.
    void saveAndLeave() {
        tap("OnClickScene");
        tap("OnClickSaveAvatar(1)");
        tap("GO_ButtonOkay");
        ASSERT_TRUE(waitForScreen("04.Scene"));
    }
};

} // namespace bb::testing
