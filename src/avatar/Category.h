#pragma once
// What the avatar is made of, by name: the part categories (the editor's tabs, catalogues A … N),
// the palettes (catalogues O … U), the figure's nine colours (the colour window's tabs) and the
// four parts the child may draw in front of or behind their neighbours. The numbers behind them
// are the layouts' button arguments and the catalogues' order, so they are fixed.
#include <array>
#include <cstddef>
#include <optional>

namespace bb::avatar {

/// The part categories, in the order of the editor's tabs and of catalogues A … N.
enum class Category {
    Eyebrows,
    Eyes,
    Mouth,
    Face,
    FaceAdornment,
    FrontHair,
    BackHair,
    HairExtension,
    PoseI,
    PoseJ,
    PoseK,
    Earrings,
    Hat,
    Glasses,
};
inline constexpr int kItemCategoryCount = 14;

/// The palettes, catalogues O … U, in the order of the colour window's seven grids. The pose S
/// and pose T colours share one palette, and the hat takes its colours from the pose's.
enum class Palette { Skin, Eye, EyeOdd, Hair, HairTint, Pose, PoseST };
inline constexpr int kPaletteCount = 7;

/// Every catalogue: the part categories, then the palettes.
inline constexpr int kCategoryCount = kItemCategoryCount + kPaletteCount;

/// The figure's nine colours, in the order of the colour window's tabs.
enum class ColourSlot { Skin, Eye, EyeOdd, Hair, HairTint, Pose, PoseS, PoseT, Hat };
inline constexpr int kColourSlotCount = 9;

/// The parts whose layer has a switch.
enum class LayerSwitch { Eyebrows, HairExtension, Earrings, Glasses };
inline constexpr int kLayerSwitchCount = 4;

/// Where a switchable part is drawn: in front of the part it sits by (over the hair, the front
/// hair's strands) or behind it. The record keeps the number; a number from a file that is neither
/// draws behind and is written back as it was read.
enum class Depth : int { Behind = 0, InFront = 1 };

constexpr int indexOf(Category c) { return static_cast<int>(c); }
constexpr int indexOf(Palette p) { return static_cast<int>(p); }
constexpr int indexOf(ColourSlot s) { return static_cast<int>(s); }
constexpr int indexOf(LayerSwitch s) { return static_cast<int>(s); }

/// The catalogue a category or a palette is read from (0 … 20, "Data/AvatarA" … "Data/AvatarU").
constexpr int catalogueOf(Category c) { return indexOf(c); }
constexpr int catalogueOf(Palette p) { return kItemCategoryCount + indexOf(p); }

/// The palette a colour is picked from, which is also the grid the colour window shows for it.
constexpr Palette paletteOf(ColourSlot s) {
    constexpr std::array<Palette, kColourSlotCount> kPalettes = {
        Palette::Skin, Palette::Eye,  Palette::EyeOdd, Palette::Hair, Palette::HairTint,
        Palette::Pose, Palette::PoseST, Palette::PoseST, Palette::Pose,
    };
    return kPalettes[static_cast<std::size_t>(indexOf(s))];
}

/// The three pose sets share one base layer.
constexpr bool isPose(Category c) { return c == Category::PoseI || c == Category::PoseJ || c == Category::PoseK; }

/// Whether the child may take the part off (the remove button works there).
constexpr bool removable(Category c) {
    switch (c) {
    case Category::Mouth:
    case Category::FaceAdornment:
    case Category::HairExtension:
    case Category::Earrings:
    case Category::Hat:
    case Category::Glasses: return true;
    default: return false;
    }
}

/// The category's layer switch, if it has one (the layer button works there).
constexpr std::optional<LayerSwitch> layerSwitchOf(Category c) {
    switch (c) {
    case Category::Eyebrows: return LayerSwitch::Eyebrows;
    case Category::HairExtension: return LayerSwitch::HairExtension;
    case Category::Earrings: return LayerSwitch::Earrings;
    case Category::Glasses: return LayerSwitch::Glasses;
    default: return std::nullopt;
    }
}

} // namespace bb::avatar
