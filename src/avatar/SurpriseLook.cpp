#include "avatar/SurpriseLook.h"

#include <algorithm>
#include <array>

namespace bb::avatar {

namespace {

/// A part's entry: one of its grid's, or none when the catalogue is empty.
const Contents* pick(const AvatarAssembly& figure, Category category, const Chance& chance) {
    const auto& list = figure.entries(category);
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(chance(static_cast<int>(list.size())))];
}

/// A colour of a palette, or the fallback when the palette offers none.
int pickColour(const AvatarAssembly& figure, Palette palette, const Chance& chance, int fallback) {
    const int n = paletteChoices(figure, palette);
    return n > 0 ? chance(n) : fallback;
}

void wearInto(OptString& slot, const Contents* entry) {
    if (entry) slot = entry->sCode;
}

} // namespace

bool isHood(const std::string& faceCode) { return faceCode.size() > 4 && faceCode[4] == 'D'; }

int paletteChoices(const AvatarAssembly& figure, Palette palette) {
    const int entries = static_cast<int>(figure.entries(palette).size());
    switch (palette) {
    case Palette::HairTint:
    case Palette::PoseST: return entries;
    default: return entries / 2;
    }
}

ASaveData surpriseLook(const AvatarAssembly& figure, const Chance& chance) {
    ASaveData look; // a new avatar's depths and colours, until chance sets them
    look.bMirror = figure.mirrored();

    wearInto(look.sEyebrow, pick(figure, Category::Eyebrows, chance));
    wearInto(look.sEye, pick(figure, Category::Eyes, chance));
    wearInto(look.sMouth, pick(figure, Category::Mouth, chance));
    wearInto(look.sHairFront, pick(figure, Category::FrontHair, chance));
    wearInto(look.sHairBack, pick(figure, Category::BackHair, chance));

    // A face that is not a hood, so the hair chosen shows.
    std::vector<const Contents*> faces;
    for (const Contents& face : figure.entries(Category::Face))
        if (!isHood(face.sCode)) faces.push_back(&face);
    if (!faces.empty()) look.sFace = faces[static_cast<std::size_t>(chance(static_cast<int>(faces.size())))]->sCode;

    // One pose of one of the three sets, with the pattern colours it was drawn with.
    std::vector<Category> poseSets;
    for (Category set : {Category::PoseI, Category::PoseJ, Category::PoseK})
        if (!figure.entries(set).empty()) poseSets.push_back(set);
    if (!poseSets.empty()) {
        const Category set = poseSets[static_cast<std::size_t>(chance(static_cast<int>(poseSets.size())))];
        const Contents* pose = pick(figure, set, chance);
        look.sPose = pose->sCode;
        const auto [s, t] = figure.poseColoursOf(set, pose->sCode);
        look.iColorPoseSIndex = s;
        look.iColorPoseTIndex = t;
    }

    // The extras: a hair extension half the time, and up to two of the small ones.
    look.sHairAdd = std::string(ASaveData::kNone);
    if (chance(2) == 0) wearInto(look.sHairAdd, pick(figure, Category::HairExtension, chance));
    std::array<std::pair<Category, OptString*>, 4> extras = {{{Category::FaceAdornment, &look.sFaceAdorment},
                                                               {Category::Earrings, &look.sEarring},
                                                               {Category::Glasses, &look.sGlass},
                                                               {Category::Hat, &look.sHat}}};
    for (auto& [category, slot] : extras) *slot = std::string(ASaveData::kNone);
    const int extraCount = chance(3);
    for (int k = 0; k < extraCount; ++k) {
        // A draw among the extras not yet chosen (the first k are the chosen ones).
        const int at = k + chance(static_cast<int>(extras.size()) - k);
        std::swap(extras[static_cast<std::size_t>(k)], extras[static_cast<std::size_t>(at)]);
        auto& [category, slot] = extras[static_cast<std::size_t>(k)];
        wearInto(*slot, pick(figure, category, chance));
    }

    // Colours from the palettes their tabs show; the hat matches the clothes.
    look.iColorSkinIndex = pickColour(figure, Palette::Skin, chance, 0);
    look.iColorEyeIndex = pickColour(figure, Palette::Eye, chance, 0);
    look.iColorEyeOddIndex = -1;
    look.iColorHairIndex = pickColour(figure, Palette::Hair, chance, 0);
    look.iColorHairTIndex = chance(3) == 0 ? -1 : pickColour(figure, Palette::HairTint, chance, -1);
    look.iColorPoseIndex = pickColour(figure, Palette::Pose, chance, look.iColorPoseIndex);
    look.iColorHatIndex = look.iColorPoseIndex;
    return look;
}

} // namespace bb::avatar
