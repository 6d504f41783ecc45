#pragma once
// The scene editor off-screen, with helpers that make scene records and pictures by hand.
#include "scene/SceneFixture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/Records.h"
#include "engine/TextInput.h"
#include "storage/SSaveLoadController.h"
#include "storage/Thumbnail.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace bb::testing {

class StorageFixture : public SceneFixture {
protected:
    /// A w x h RGBA picture of one colour, as the record carries it (Base64 PNG).
    static std::string pngText(int w, int h, std::uint8_t r = 200, std::uint8_t g = 80, std::uint8_t b = 40) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* px = p.pixel(x, y);
                px[0] = r, px[1] = g, px[2] = b, px[3] = 255;
            }
        return base64::encode(png::encode(p).value());
    }
    /// An empty record at the lengths the app writes.
    static SSaveData emptyRecord() {
        SSaveData r;
        r.Init(20, 100);
        return r;
    }
    /// A thumbnail of one colour, as a saved scene carries it.
    static std::string thumbnailText(std::uint8_t shade = 90) {
        Picture p(storage::kThumbnailSide, storage::kThumbnailSide);
        for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : shade + i % 4 * 40);
        return base64::encode(storage::encodeThumbnailPng(p).value());
    }
    /// A small saved scene with a title and one animal (its x tells scenes apart).
    static SSaveData sceneRecord(const std::string& title, int petX = 0) {
        SSaveData r = emptyRecord();
        r.SSceneImage = thumbnailText();
        if (!title.empty()) r.sSceneTitle = title;
        addPet(r, "E0010", petX, 0, 0);
        return r;
    }
    /// Writes file `name` of the scene folder before the app starts (or behind its back).
    void writeSceneFile(const std::string& name, const SSaveData& r) { writeSceneBytes(name, encode(r)); }
    void writeSceneBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(dataDir() / "Scene");
        std::ofstream(dataDir() / "Scene" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// Scenes 0 … n − 1 with titles "s0" … and animals at x 0, 10, 20 …
    void writeScenes(int n) {
        for (int k = 0; k < n; ++k) writeSceneFile(std::to_string(k), sceneRecord("s" + std::to_string(k), 10 * k));
    }
    RecordFolder sceneFolder() { return RecordFolder(dataDir(), "Scene"); }
    /// The scene file `k` as the app reads it.
    SSaveData readScene(int k) {
        auto bytes = sceneFolder().read(k);
        EXPECT_TRUE(bytes.ok()) << "scene " << k;
        if (!bytes) return {};
        auto r = decodeScene(*bytes);
        EXPECT_TRUE(r.ok()) << "scene " << k;
        return r ? *r : SSaveData{};
    }
    /// The animal x of each scene file, in file order (tells which scene went where).
    std::vector<int> petXs() {
        std::vector<int> out;
        for (int k : sceneFolder().numbers()) out.push_back((*readScene(k).iPetX)[0]);
        return out;
    }

    /// The save/load window on the editor's screen (found open or closed).
    storage::SSaveLoadController& window() {
        engine::Node* n = engine().screens().activeScreen()->root().find("GO_SaveLoad");
        auto* w = n ? n->get<storage::SSaveLoadController>() : nullptr;
        EXPECT_NE(w, nullptr);
        return *w;
    }
    /// The list's content: the head element, then the rows.
    engine::Node& listContent() { return *window().node().findPath("GO_Window/SR_SaveLoad/Content"); }
    /// Opens the window from the menu, as a child does, with every file checked.
    void openWindow() {
        tap("OnClickMenu");
        tap("OnClickSaveLoad");
        app().advance(0.5);
        window().finishListing();
    }
    /// Taps a row's button: "Btn_Load", "Btn_Overwrite", "Btn_Copy", "Btn_Delete".
    void tapRow(int k, const std::string& button) { tap("GO_SaveLoad/Button_" + std::to_string(k) + "/" + button); }
    std::string titleOnRow(int k) {
        return node("GO_SaveLoad/Button_" + std::to_string(k) + "/IF_Title").get<engine::TextInput>()->text();
    }
    /// The row names in child order after the list's head.
    std::vector<std::string> rowOrder() {
        auto names = childNames(listContent());
        names.erase(names.begin());
        return names;
    }
    /// The scene numbers whose rows show a thumbnail, newest first.
    std::vector<int> boundRows() {
        std::vector<int> out;
        auto& w = window();
        for (int k = w.sceneCount() - 1; k >= 0; --k)
            if (w.thumbnailImage(k).node().activeSelf()) out.push_back(k);
        return out;
    }
    std::string infoText() { return app().textOf("Txt_Info").value_or(""); }

    static void addAvatar(SSaveData& r, std::string picture, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountAvatar++);
        (*r.SAvatarImage)[i] = std::move(picture);
        (*r.iAvatarX)[i] = x, (*r.iAvatarY)[i] = y, (*r.iAvatarZ)[i] = z;
        (*r.bMAvatar)[i] = mirrored;
    }
    static void addPet(SSaveData& r, std::string code, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountPet++);
        (*r.sPet)[i] = std::move(code);
        (*r.iPetX)[i] = x, (*r.iPetY)[i] = y, (*r.iPetZ)[i] = z;
        (*r.bMPet)[i] = mirrored;
    }
    static void addFont(SSaveData& r, std::string code, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountFont++);
        (*r.sFont)[i] = std::move(code);
        (*r.iFontX)[i] = x, (*r.iFontY)[i] = y, (*r.iFontZ)[i] = z;
        (*r.bMFont)[i] = mirrored;
    }
    static void addBubble(SSaveData& r, std::string code, std::string text, int x, int y, int z, bool mirrored = false) {
        const auto i = static_cast<std::size_t>(r.iCountSpeechBubble++);
        (*r.sSpeechBubble)[i] = std::move(code);
        (*r.sSpeechBubbleText)[i] = std::move(text);
        (*r.iSpeechBubbleX)[i] = x, (*r.iSpeechBubbleY)[i] = y, (*r.iSpeechBubbleZ)[i] = z;
        (*r.bMSpeechBubble)[i] = mirrored;
    }
};

} // namespace bb::testing
