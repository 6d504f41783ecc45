#pragma once
// The scene editor's avatar strip on the real app off-screen: avatar files are written into the
// private data folder as the avatar editor leaves them, then the scene editor opens on them.
#include "support/AppFixture.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Picture.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "scene/AvatarStripController.h"
#include "scene/SInfoController.h"
#include "scene/SceneController.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bb::testing {

class StripFixture : public AppFixture {
protected:
    RecordFolder avatars() { return RecordFolder(dataDir(), "Avatar"); }
    std::filesystem::path avatarFile(const std::string& name) { return dataDir() / "Avatar" / name; }

    /// A small avatar record whose picture is w x h pixels of one colour (the colour tells
    /// avatars apart after copies and renumbering).
    static std::vector<std::uint8_t> avatarRecord(int w, int h, std::uint8_t shade) {
        Picture picture(w, h);
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            picture.rgba[i] = shade;
            picture.rgba[i + 1] = 80;
            picture.rgba[i + 2] = 160;
            picture.rgba[i + 3] = 255;
        }
        ASaveData record;
        record.sFace = "D0000";
        record.SAvatarImage = base64::encode(*png::encode(picture));
        return encode(record);
    }
    /// Writes a file into the avatar folder under any name.
    void writeAvatarFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(dataDir() / "Avatar");
        ASSERT_TRUE(files::writeAtomic(avatarFile(name), bytes).ok());
    }
    /// Avatars 0 … n − 1; avatar i is 40 + i pixels wide, so every one has its own picture.
    void seedAvatars(int n) {
        for (int i = 0; i < n; ++i) writeAvatarFile(std::to_string(i), avatarRecord(40 + i, 60, static_cast<std::uint8_t>(i)));
    }

    /// Boots into the scene editor with its tutorial already seen.
    void openScene(BootOptions o = {}) {
        o.screen = "02.Main";
        boot(o);
        global().setTutorialPending(core::Book::Scene, false);
        ASSERT_TRUE(engine().screens().loadNow("04.Scene")) << engine().screens().lastError();
        app().frames(2);
        ASSERT_EQ(screen(), "04.Scene");
    }

    scene::SceneController& scene() {
        auto* c = engine().screens().activeScreen()->root().find("GO_Root")->get<scene::SceneController>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    /// The screen's node `name`, shown or hidden.
    engine::Node& node(const std::string& name) {
        engine::Node* n = engine().screens().activeScreen()->find(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    scene::AvatarStripController& strip() {
        auto* s = node("GO_AvatarStrip").get<scene::AvatarStripController>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    scene::SInfoController& info() { return *node("GO_WindowInfo").get<scene::SInfoController>(); }
    /// The strip's moving content: the add button first, then the slots, newest first.
    engine::Node& content() { return node("GO_ScrollContentA"); }
    /// The slot names of the strip, in list order.
    std::vector<std::string> slotNames() {
        std::vector<std::string> names;
        for (auto* s : strip().slots()) names.push_back(s->name());
        return names;
    }
    /// The slots that hold their picture, newest first.
    std::vector<int> boundSlots() {
        std::vector<int> out;
        for (int j = strip().avatarCount() - 1; j >= 0; --j)
            if (strip().bound(j)) out.push_back(j);
        return out;
    }
    /// Closes the message window with its Okay or Cancel and waits until it has shrunk away.
    void closeMessage() {
        info().onClickClose();
        app().advance(0.6);
    }
};

} // namespace bb::testing
