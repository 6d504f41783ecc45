#pragma once
// What the objects of each kind share, in one table: the editor's category, the tag and name
// prefix of their nodes, the template they are made from, the layer they are drawn in, and the
// arrays the scene record keeps them in. Everything that treats kinds differently reads it here.
#include "composition/ObjectKind.h"
#include "composition/SceneCatalogue.h"
#include "core/records/Records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bb::composition {

struct KindTraits {
    ObjectKind kind;
    /// The editor's category: its tab, its picker and its catalogue (0, 3 … 7).
    int category;
    std::string_view tag;    // "Etc"
    std::string_view prefix; // "Image_Etc": a node is named prefix + its place among its kind
    std::string_view templ;  // "Prefab/Image_Etc"
    Layer layer;
    // Where the scene record keeps the kind: its count and its arrays, entry i for object i of
    // the kind. An avatar's "code" array holds its picture; only bubbles have words.
    std::int32_t SSaveData::*count;
    StringArray SSaveData::*codes;
    IntArray SSaveData::*x;
    IntArray SSaveData::*y;
    IntArray SSaveData::*z;
    BoolArray SSaveData::*mirrors;
    StringArray SSaveData::*texts;
    // Each object's size and turn, members added since the first files (absent: 1 and 0).
    FloatArray SSaveData::*scales;
    FloatArray SSaveData::*rotations;
};

inline constexpr std::array<KindTraits, kKindCount> kKinds{{
    {ObjectKind::Avatar, kAvatar, "Avatar", "Image_Avatar", "Prefab/Image_Avatar", Layer::Scene,
     &SSaveData::iCountAvatar, &SSaveData::SAvatarImage, &SSaveData::iAvatarX, &SSaveData::iAvatarY,
     &SSaveData::iAvatarZ, &SSaveData::bMAvatar, nullptr, &SSaveData::fAvatarScale, &SSaveData::fAvatarRotation},
    {ObjectKind::Item, kEtc, "Etc", "Image_Etc", "Prefab/Image_Etc", Layer::Scene, &SSaveData::iCountEtc,
     &SSaveData::sEtc, &SSaveData::iEtcX, &SSaveData::iEtcY, &SSaveData::iEtcZ, &SSaveData::bMEtc, nullptr,
     &SSaveData::fEtcScale, &SSaveData::fEtcRotation},
    {ObjectKind::Animal, kPet, "Pet", "Image_Pet", "Prefab/Image_Pet", Layer::Scene, &SSaveData::iCountPet,
     &SSaveData::sPet, &SSaveData::iPetX, &SSaveData::iPetY, &SSaveData::iPetZ, &SSaveData::bMPet, nullptr,
     &SSaveData::fPetScale, &SSaveData::fPetRotation},
    {ObjectKind::Cartoon, kCartoon, "Cartoon", "Image_Cartoon", "Prefab/Image_Cartoon", Layer::Cartoon,
     &SSaveData::iCountCartoon, &SSaveData::sCartoon, &SSaveData::iCartoonX, &SSaveData::iCartoonY,
     &SSaveData::iCartoonZ, &SSaveData::bMCartoon, nullptr, &SSaveData::fCartoonScale, &SSaveData::fCartoonRotation},
    {ObjectKind::Bubble, kSpeechBubble, "SpeechBubble", "Image_SpeechBubble", "Prefab/Image_SpeechBubble",
     Layer::Scene, &SSaveData::iCountSpeechBubble, &SSaveData::sSpeechBubble, &SSaveData::iSpeechBubbleX,
     &SSaveData::iSpeechBubbleY, &SSaveData::iSpeechBubbleZ, &SSaveData::bMSpeechBubble,
     &SSaveData::sSpeechBubbleText, &SSaveData::fSpeechBubbleScale, &SSaveData::fSpeechBubbleRotation},
    {ObjectKind::Letter, kFont, "Font", "Image_Font", "Prefab/Image_Font", Layer::Letter,
     &SSaveData::iCountFont, &SSaveData::sFont, &SSaveData::iFontX, &SSaveData::iFontY, &SSaveData::iFontZ,
     &SSaveData::bMFont, nullptr, &SSaveData::fFontScale, &SSaveData::fFontRotation},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kKinds.size(); ++i)
            if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
        return true;
    }(),
    "the table is indexed by kind");

constexpr const KindTraits& traitsOf(ObjectKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

/// The kind of an editor category (0 or 3 to 7); nothing for the backdrop categories.
constexpr std::optional<ObjectKind> kindOfCategory(int category) {
    for (const KindTraits& t : kKinds)
        if (t.category == category) return t.kind;
    return std::nullopt;
}

} // namespace bb::composition
