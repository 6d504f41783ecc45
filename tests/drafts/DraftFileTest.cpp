// The draft files: a scene's and an avatar's draft come back exactly as they were written, and a
// draft that is cut short, changed or not a draft at all is set aside into Broken/Drafts under
// its name (a counter added when the name is taken) and not offered.
#include "core/records/Draft.h"

#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;
using namespace bb;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

Bytes smallPng() {
    Picture p(24, 16);
    for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i * 7);
    return *png::encode(p);
}

Draft sceneDraft() {
    Draft d;
    d.kind = DraftKind::Scene;
    d.source = 4;
    d.scene.Init(20, 100);
    d.scene.InitScaleRotation(20, 100);
    d.scene.iCountEtc = 2;
    d.scene.iBackgroundIndex = 3;
    (*d.scene.sEtc)[0] = "E_3";
    (*d.scene.sEtc)[1] = "E_7";
    (*d.scene.iEtcX)[1] = -215;
    (*d.scene.iEtcY)[1] = 330;
    (*d.scene.fEtcScale)[1] = 1.75f;
    (*d.scene.fEtcRotation)[1] = -30.5f;
    (*d.scene.bMEtc)[0] = true;
    d.scene.iCountSpeechBubble = 1;
    (*d.scene.sSpeechBubble)[0] = "S_1";
    (*d.scene.sSpeechBubbleText)[0] = "Hi ♥ ไทย";
    d.picture = smallPng();
    return d;
}

Draft avatarDraft() {
    Draft d;
    d.kind = DraftKind::Avatar;
    d.source = -1;
    d.avatar.sFace = "D_2";
    d.avatar.sHat = "K_5";
    d.avatar.iColorHairIndex = 6;
    d.avatar.bMirror = true;
    d.avatar.iLayerGlass = 1;
    return d;
}

/// The CRC-32 a draft ends with, so that a test can make a draft whose checksum holds over a
/// record that does not decode.
std::uint32_t crc32(const Bytes& bytes, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void resealed(Bytes& bytes) {
    const std::uint32_t c = crc32(bytes, bytes.size() - 4);
    for (int k = 0; k < 4; ++k) bytes[bytes.size() - 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c >> (8 * k));
}

} // namespace

TEST(DraftFile, SceneAndAvatarComeBackExactly) {
    test::TempDir dir;
    DraftStore store(dir.path());
    for (const Draft& written : {sceneDraft(), avatarDraft()}) {
        SCOPED_TRACE(draftName(written.kind));
        ASSERT_TRUE(store.write(written));
        EXPECT_EQ(store.fileOf(written.kind).parent_path(), dir.path() / "Drafts");
        std::optional<Draft> read = store.read(written.kind);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->kind, written.kind);
        EXPECT_EQ(read->source, written.source);
        EXPECT_EQ(read->picture, written.picture);
        if (written.kind == DraftKind::Scene) EXPECT_EQ(read->scene, written.scene);
        else EXPECT_EQ(read->avatar, written.avatar);
        // Written again unchanged, the file keeps its bytes.
        const Bytes before = readBytes(store.fileOf(written.kind));
        ASSERT_TRUE(store.write(*read));
        EXPECT_EQ(readBytes(store.fileOf(written.kind)), before);
    }
    EXPECT_EQ(store.offered().size(), 2u);
    // Nothing but the two drafts was written: no record folder, no scratch file.
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) names.push_back(fs::relative(e.path(), dir.path()).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Drafts", "Drafts/Avatar.draft", "Drafts/Scene.draft"}));

    // A write killed in another process left its scratch file: the next look removes it, and
    // only it.
    const fs::path scratch = dir.path() / "Drafts" / "Scene.draft.tmp999999_1";
    writeBytes(scratch, {1, 2, 3});
    EXPECT_EQ(store.offered().size(), 2u);
    EXPECT_FALSE(fs::exists(scratch));

    EXPECT_TRUE(store.remove(DraftKind::Scene));
    EXPECT_FALSE(store.has(DraftKind::Scene));
    ASSERT_EQ(store.offered().size(), 1u);
    EXPECT_EQ(store.offered()[0].kind, DraftKind::Avatar);
}

TEST(DraftFile, DamagedDraftIsSetAsideAndNotOffered) {
    const Bytes good = encodeDraft(sceneDraft());
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        DraftKind under = DraftKind::Scene;
    };
    const Case cases[] = {
        {"cut in the middle", [](Bytes& b) { b.resize(b.size() / 2); }},
        {"cut by its last byte", [](Bytes& b) { b.pop_back(); }},
        {"cut after the header", [](Bytes& b) { b.resize(12); }},
        {"empty", [](Bytes& b) { b.clear(); }},
        {"one byte of the record changed", [](Bytes& b) { b[40] ^= 0x5A; }},
        {"a record that does not decode, checksum intact",
         [](Bytes& b) {
             for (std::size_t i = 20; i < 60; ++i) b[i] = 0xEE;
             resealed(b);
         }},
        {"a length past the end, checksum intact",
         [](Bytes& b) {
             b[16] = 0xFF;
             b[17] = 0xFF;
             resealed(b);
         }},
        {"not a draft", [](Bytes& b) { b.assign({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!', '!', '!', '!', '!', '!', '!', '!'}); }},
        {"a scene's draft under the avatar's name", [](Bytes&) {}, DraftKind::Avatar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        DraftStore store(dir.path());
        Bytes bad = good;
        c.damage(bad);
        writeBytes(store.fileOf(c.under), bad);
        EXPECT_TRUE(store.offered().empty());
        EXPECT_FALSE(store.has(c.under));
        const fs::path aside = dir.path() / "Broken" / "Drafts" / store.fileOf(c.under).filename();
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readBytes(aside), bad);
        // A second damaged one keeps the first: it takes a counter.
        writeBytes(store.fileOf(c.under), bad);
        EXPECT_FALSE(store.read(c.under));
        EXPECT_TRUE(fs::exists(aside.string() + ".1"));
        // The next draft of that kind is written and read as usual.
        Draft next = c.under == DraftKind::Scene ? sceneDraft() : avatarDraft();
        ASSERT_TRUE(store.write(next));
        EXPECT_TRUE(store.read(c.under));
    }
}
