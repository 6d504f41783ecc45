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

using K = ObjectKind;

PlacedObject avatar(std::string picture, Vec2 at, int z, bool mirrored = false) {
    return {.kind = K::Avatar,
            .picture = std::make_shared<const std::string>(std::move(picture)),
            .position = at,
            .z = z,
            .mirrored = mirrored};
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
             d.append({.kind = K::Item, .code = "D0050", .position = {10, 20}});
             d.append({.kind = K::Animal, .code = "E0161", .position = {-5, 7}, .z = 2, .mirrored = true});
             d.append({.kind = K::Cartoon, .code = "F0020", .position = {1, 2}, .z = 300});
             d.append({.kind = K::Bubble,
                       .code = "G0010",
                       .position = {30, 50},
                       .z = 3,
                       .mirrored = true,
                       .text = "Hello, Oma!"});
             d.append({.kind = K::Letter, .code = "H0000", .position = {0, -900}, .z = 400});
         })},
        {"stacking keys as stored, even ones that number nothing", documentOf([](SceneDocument& d) {
             d.append({.kind = K::Item, .code = "D0000", .z = 7});
             d.append({.kind = K::Item, .code = "D0010", .z = -3});
             d.append({.kind = K::Letter, .code = "H0000", .z = 402});
             d.append({.kind = K::Letter, .code = "H0010", .z = 400});
         })},
        {"words: none, a whole bubble's and not only ASCII", documentOf([](SceneDocument& d) {
             d.append({.kind = K::Bubble, .code = "G0000"});
             d.append({.kind = K::Bubble, .code = "G0010", .z = 1, .text = std::string(40, 'M')});
             d.append({.kind = K::Bubble, .code = "G0020", .z = 2, .mirrored = true, .text = "Мы идём в парк!"});
         })},
        {"sized and turned objects of every kind, mirrored ones too", documentOf([](SceneDocument& d) {
             PlacedObject a = avatar("iVBOR-avatar", {-120, 300}, 0, true);
             a.scale = 0.3f;
             a.rotation = -90;
             d.append(a);
             d.append({.kind = K::Item, .code = "D0050", .scale = 3, .rotation = 180});
             d.append({.kind = K::Animal, .code = "E0161", .z = 1, .mirrored = true, .scale = 1.25f, .rotation = 12.5f});
             d.append({.kind = K::Cartoon, .code = "F0020", .z = 300, .rotation = -179.5f});
             d.append({.kind = K::Bubble, .code = "G0010", .z = 2, .text = "Hi", .scale = 2});
             d.append({.kind = K::Letter, .code = "H0000", .z = 400, .scale = 0.5f, .rotation = 45});
         })},
        {"a full scene at the limits", documentOf([](SceneDocument& d) {
             for (int i = 0; i < 20; ++i)
                 d.append(avatar("picture " + std::to_string(i), {float(i), float(-i)}, i, i % 2 == 1));
             for (const KindTraits& t : kKinds) {
                 if (t.kind == K::Avatar) continue;
                 for (int i = 0; i < 100; ++i)
                     d.append({.kind = t.kind,
                               .code = std::string(1, char('A' + t.category)) + std::to_string(i),
                               .position = {float(i), 1},
                               .z = i,
                               .mirrored = i % 3 == 0,
                               .text = t.kind == K::Bubble ? "words " + std::to_string(i) : ""});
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

TEST(SceneCodec, SizesAndTurnsAreWrittenOnlyWhenThereAreAnyAndReadAsOneAndNoneWithout) {
    // A scene nobody sized or turned is written as the first files were: no added members.
    SceneDocument plain;
    plain.append({.kind = K::Item, .code = "D0050"});
    const SSaveData old = toRecord(plain);
    EXPECT_FALSE(old.fEtcScale || old.fEtcRotation || old.fAvatarScale || old.fFontRotation);

    SceneDocument sized = plain;
    sized.setSizeAndTurn(0, 2, 30);
    const SSaveData grown = toRecord(sized);
    ASSERT_TRUE(grown.fEtcScale && grown.fFontRotation && grown.fAvatarScale);
    EXPECT_EQ(grown.fEtcScale->size(), 100u);
    EXPECT_EQ(grown.fAvatarRotation->size(), 20u);
    EXPECT_EQ((*grown.fEtcScale)[0], 2.0f);
    EXPECT_EQ((*grown.fEtcRotation)[0], 30.0f);
    EXPECT_EQ((*grown.fEtcScale)[1], 1.0f);

    // A record without them (or with arrays too short) gives 1 and 0; values out of range, as
    // a hand-made record may hold, come back within it.
    SSaveData record = old;
    record.iCountEtc = 3;
    (*record.sEtc)[1] = "D0010";
    (*record.sEtc)[2] = "D0020";
    record.fEtcScale.emplace(std::vector<float>{7, 0.01f});
    record.fEtcRotation.emplace(std::vector<float>{270});
    const ReadScene read = fromRecord(record);
    ASSERT_EQ(read.document.size(), 3u);
    EXPECT_EQ(read.document.object(0).scale, 3.0f);
    EXPECT_EQ(read.document.object(0).rotation, -90.0f);
    EXPECT_EQ(read.document.object(1).scale, 0.3f);
    EXPECT_EQ(read.document.object(1).rotation, 0.0f);
    EXPECT_EQ(read.document.object(2).scale, 1.0f);
    const ReadScene first = fromRecord(old);
    EXPECT_EQ(first.document.object(0).scale, 1.0f);
    EXPECT_EQ(first.document.object(0).rotation, 0.0f);
}

TEST(SceneCodec, PositionsAreTruncatedAndWhatTheArraysCannotHoldIsLeftOut) {
    SceneDocument d;
    d.append({.kind = K::Animal, .code = "E0010", .position = {-12.7f, 40.2f}});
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
    const std::size_t etc0 = d.place({.kind = K::Item, .code = "D0000"});
    const std::size_t pet0 = d.place({.kind = K::Animal, .code = "E0000"});
    const std::size_t fx0 = d.place({.kind = K::Cartoon, .code = "F0000"});
    const std::size_t etc1 = d.place({.kind = K::Item, .code = "D0010"});
    const std::size_t fx1 = d.place({.kind = K::Cartoon, .code = "F0010"});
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

    // A copy stands in front of its layer, offset, with everything else of the original.
    d.setSizeAndTurn(etc1, 5, 200);
    EXPECT_EQ(d.object(etc1).scale, kMaxScale);
    EXPECT_EQ(d.object(etc1).rotation, -160.0f);
    const std::size_t copy = d.duplicate(etc1, {60, -60});
    EXPECT_EQ(d.object(copy).code, "D0010");
    EXPECT_EQ(d.object(copy).position, (d.object(etc1).position + Vec2{60, -60}));
    EXPECT_EQ(d.object(copy).rotation, -160.0f);
    EXPECT_EQ(d.drawOrder(Layer::Scene).back(), copy);
    d.remove(copy);

    d.remove(etc0);  // indices after it move down by one
    EXPECT_EQ(d.drawOrder(Layer::Scene), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(keys({0, 2}), (std::vector<int>{0, 1}));
    d.removeKind(ObjectKind::Animal);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(keys({0, 1, 2}), (std::vector<int>{300, 0, 301}));

    // Keys as a record from elsewhere may hold them: the drawing order they have always made,
    // kept until their layer changes.
    SceneDocument stored;
    stored.append({.kind = K::Letter, .code = "H0000", .z = 400});
    stored.append({.kind = K::Letter, .code = "H0010", .z = 402});
    stored.append({.kind = K::Letter, .code = "H0020", .z = 401});
    stored.append({.kind = K::Letter, .code = "H0030", .z = 9000});
    EXPECT_EQ(stored.drawOrder(Layer::Letter), (std::vector<std::size_t>{0, 2, 1, 3}));
    stored.place({.kind = K::Letter, .code = "H0040"});
    EXPECT_EQ(stored.drawOrder(Layer::Letter), (std::vector<std::size_t>{0, 2, 1, 3, 4}));
    EXPECT_EQ(stored.object(3).z, 403);
    EXPECT_EQ(stored.object(4).z, 404);
}

} // namespace
} // namespace bb::composition
