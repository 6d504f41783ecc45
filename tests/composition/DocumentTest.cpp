// The scene document and the record: every kind, mirror flags, words and stacking keys go there
// and back unchanged, at the limits too; and the editor's changes keep each layer's keys a
// numbering of its drawing order.
#include "composition/KindTraits.h"
#include "composition/SceneCodec.h"
#include "composition/SceneDocument.h"
#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bb::composition {
namespace {

PlacedObject item(ObjectKind kind, std::string code, Vec2 at, int z, bool mirrored = false, std::string text = {}) {
    PlacedObject o;
    o.kind = kind;
    o.code = std::move(code);
    o.position = at;
    o.z = z;
    o.mirrored = mirrored;
    o.text = std::move(text);
    return o;
}

PlacedObject avatar(std::string picture, Vec2 at, int z, bool mirrored = false) {
    PlacedObject o = item(ObjectKind::Avatar, {}, at, z, mirrored);
    o.picture = std::make_shared<const std::string>(std::move(picture));
    return o;
}

/// A document built up with `fill`, on background 3 unless it sets a preset. Its objects come in
/// the record's order (kind by kind), the one order a record can give back.
SceneDocument documentOf(const std::function<void(SceneDocument&)>& fill) {
    SceneDocument d;
    d.setBackground(3);
    fill(d);
    return d;
}

TEST(SceneCodec, DocumentsGoToTheRecordAndBackUnchanged) {
    struct Case {
        const char* name;
        SceneDocument document;
    };
    const Case cases[] = {
        {"an empty scene", documentOf([](SceneDocument&) {})},
        {"one of every kind, some mirrored, under a preset", documentOf([](SceneDocument& d) {
             d.setPreset(2);
             d.append(avatar("iVBOR-avatar", {-120, 300}, 1, true));
             d.append(item(ObjectKind::Item, "D0050", {10, 20}, 0));
             d.append(item(ObjectKind::Animal, "E0161", {-5, 7}, 2, true));
             d.append(item(ObjectKind::Cartoon, "F0020", {1, 2}, 300));
             d.append(item(ObjectKind::Bubble, "G0010", {30, 50}, 3, true, "Hello, Oma!"));
             d.append(item(ObjectKind::Letter, "H0000", {0, -900}, 400));
         })},
        {"stacking keys as stored, even ones that number nothing", documentOf([](SceneDocument& d) {
             d.append(item(ObjectKind::Item, "D0000", {0, 0}, 7));
             d.append(item(ObjectKind::Item, "D0010", {0, 0}, -3));
             d.append(item(ObjectKind::Letter, "H0000", {0, 0}, 402));
             d.append(item(ObjectKind::Letter, "H0010", {0, 0}, 400));
         })},
        {"words: none, a whole bubble's and not only ASCII", documentOf([](SceneDocument& d) {
             d.append(item(ObjectKind::Bubble, "G0000", {0, 0}, 0));
             d.append(item(ObjectKind::Bubble, "G0010", {0, 0}, 1, false, std::string(40, 'M')));
             d.append(item(ObjectKind::Bubble, "G0020", {0, 0}, 2, true, "Мы идём в парк!"));
         })},
        {"a full scene at the limits", documentOf([](SceneDocument& d) {
             for (int i = 0; i < 20; ++i) d.append(avatar("picture " + std::to_string(i), {float(i), float(-i)}, i, i % 2));
             for (const KindTraits& t : kKinds) {
                 if (t.kind == ObjectKind::Avatar) continue;
                 for (int i = 0; i < 100; ++i)
                     d.append(item(t.kind, std::string(1, char('A' + t.category)) + std::to_string(i), {float(i), 1}, i,
                                   i % 3 == 0, t.kind == ObjectKind::Bubble ? "words " + std::to_string(i) : ""));
             }
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SSaveData record = toRecord(c.document);
        // The arrays always have their full lengths, as the app has always written them.
        EXPECT_EQ(record.SAvatarImage->size(), 20u);
        EXPECT_EQ(record.sFont->size(), 100u);
        EXPECT_EQ(record.iCountPet, static_cast<int>(c.document.count(ObjectKind::Animal)));
        EXPECT_FALSE(record.SSceneImage || record.sSceneTitle);
        // Through the file's bytes too.
        const auto decoded = decodeScene(encode(record));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(*decoded, record);
        const ReadScene back = fromRecord(*decoded);
        EXPECT_EQ(back.leftOut, 0);
        EXPECT_EQ(back.document, c.document);
    }
}

TEST(SceneCodec, PositionsAreTruncatedAndWhatTheArraysCannotHoldIsLeftOut) {
    SceneDocument d;
    d.append(item(ObjectKind::Animal, "E0010", {-12.7f, 40.2f}, 0));
    SSaveData record = toRecord(d);
    EXPECT_EQ((*record.iPetX)[0], -12);
    EXPECT_EQ((*record.iPetY)[0], 40);
    EXPECT_EQ(record.iBackgroundIndex, 0);
    EXPECT_EQ(record.iPresetIndex, -1);

    record.iCountPet = 3;         // two more counted than stored in full
    record.iPetZ->resize(2);
    record.iCountFont = -4;       // no object
    record.sSpeechBubbleText.reset();
    record.iCountSpeechBubble = 1;
    (*record.SAvatarImage)[0].reset();
    record.iCountAvatar = 1;      // an avatar without its picture comes without one
    const ReadScene read = fromRecord(record);
    EXPECT_EQ(read.leftOut, 1 + 1);
    ASSERT_EQ(read.document.size(), 3u);
    EXPECT_EQ(read.document.object(0).kind, ObjectKind::Avatar);
    EXPECT_EQ(read.document.object(0).picture, nullptr);
    EXPECT_EQ(read.document.count(ObjectKind::Animal), 2u);
}

TEST(SceneDocument, ChangesKeepEveryLayersKeysANumberingOfItsDrawingOrder) {
    SceneDocument d;
    const std::size_t etc0 = d.place(item(ObjectKind::Item, "D0000", {}, 0));
    const std::size_t pet0 = d.place(item(ObjectKind::Animal, "E0000", {}, 0));
    const std::size_t fx0 = d.place(item(ObjectKind::Cartoon, "F0000", {}, 0));
    const std::size_t etc1 = d.place(item(ObjectKind::Item, "D0010", {}, 0));
    const std::size_t fx1 = d.place(item(ObjectKind::Cartoon, "F0010", {}, 0));
    auto keys = [&d](std::vector<std::size_t> objects) {
        std::vector<int> out;
        for (std::size_t i : objects) out.push_back(d.object(i).z);
        return out;
    };
    EXPECT_EQ(keys({etc0, pet0, etc1, fx0, fx1}), (std::vector<int>{0, 1, 2, 300, 301}));
    EXPECT_EQ(d.placeInKind(etc1), 1u);

    d.raise(etc0);
    EXPECT_EQ(d.drawOrder(Layer::Scene), (std::vector<std::size_t>{pet0, etc0, etc1}));
    EXPECT_FALSE(d.lower(pet0)) << "the back-most stays";
    d.raise(fx1);  // the front-most stays, numbered again
    EXPECT_EQ(keys({pet0, etc0, etc1, fx0, fx1}), (std::vector<int>{0, 1, 2, 300, 301}));

    d.remove(etc0);  // indices after it move down by one
    EXPECT_EQ(d.drawOrder(Layer::Scene), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(keys({0, 2}), (std::vector<int>{0, 1}));
    d.removeKind(ObjectKind::Animal);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(keys({0, 1, 2}), (std::vector<int>{300, 0, 301}));

    // Keys as a record from elsewhere may hold them: the drawing order they have always made,
    // kept until their layer changes.
    SceneDocument stored;
    stored.append(item(ObjectKind::Letter, "H0000", {}, 400));
    stored.append(item(ObjectKind::Letter, "H0010", {}, 402));
    stored.append(item(ObjectKind::Letter, "H0020", {}, 401));
    stored.append(item(ObjectKind::Letter, "H0030", {}, 9000));
    EXPECT_EQ(stored.drawOrder(Layer::Letter), (std::vector<std::size_t>{0, 2, 1, 3}));
    stored.place(item(ObjectKind::Letter, "H0040", {}, 0));
    EXPECT_EQ(stored.drawOrder(Layer::Letter), (std::vector<std::size_t>{0, 2, 1, 3, 4}));
    EXPECT_EQ(stored.object(3).z, 403);
    EXPECT_EQ(stored.object(4).z, 404);
}

} // namespace
} // namespace bb::composition
