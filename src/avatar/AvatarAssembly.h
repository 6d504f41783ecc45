#pragma once
// The layered avatar figure: one sprite layer per picture of a part, all under the avatar
// root so that moving, scaling or mirroring the root moves the whole figure. The layers' own
// pictures, tints, visibility and drawing orders are the figure's whole visible state; the
// colour indices and layer depths kept here are what colours and orders are re-applied from.
//
// The extra layers of the mouth, the hairs and the hat hang under their base layer, so hiding
// the base hides the whole part. Eye and pose layers are siblings of their base, because some
// of them draw below it. Drawing orders are kept per layer and turned into the sibling order
// of the root's children (later children draw in front).
#include "avatar/AvatarCatalogue.h"
#include "base/Geometry.h"
#include "core/records/Records.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bb::engine {
class AssetStore;
class Node;
} // namespace bb::engine

namespace bb::avatar {

class AvatarAssembly {
public:
    using Node = engine::Node;

    /// Holds the asset store (pictures are looked up in it each time a part is worn) and the
    /// 21 catalogues indexed by catalogue number.
    AvatarAssembly(engine::AssetStore& assets, std::vector<AvatarData> catalogues);

    // Building.
    /// Makes every layer under `avatarRoot` (GO_Avatar) with the starting drawing orders and
    /// lists the pictures of the three pose folders. Call once.
    void build(Node& avatarRoot);
    /// Wears entry 0 of every part that cannot be removed, the mouth, the hair extension and pose
    /// set I, hides the other optional parts and applies the current colours and depths: the
    /// figure of a new avatar, the same one a reset gives.
    void wearStartingParts();
    /// Wears entry 0 of pose set I, the hair extension, both hairs, the face, the mouth, the
    /// eyes and the eyebrows, in that order.
    void wearFirstEntries();

    // Parts.
    /// Wears entry `entry` of `category` as a tap on its grid does: a face that hides the hair
    /// hides both hairs, and a hair worn under it stays hidden. An entry outside the catalogue
    /// changes nothing.
    void wear(Category category, int entry);
    /// The first entry of `category` whose code is `code` (entry 0 when none is).
    int entryOf(Category category, const std::string& code) const;
    /// The entries of a category's grid, or the colours of a palette.
    const std::vector<Contents>& entries(Category category) const;
    const std::vector<Contents>& entries(Palette palette) const;
    /// All 21 catalogues, by catalogue number.
    const std::vector<AvatarData>& catalogues() const { return m_catalogues; }

    /// The pattern colours (pose S, pose T) a pose was drawn with, which wearing it sets.
    std::pair<int, int> poseColoursOf(Category pose, const std::string& code) const;

    // Colours: each is an index into its palette; the layers take it when it is set.
    int colourIndex(ColourSlot slot) const { return m_colours[static_cast<std::size_t>(indexOf(slot))]; }
    /// Sets one colour and tints its layers. A new eye colour makes the right eye follow the
    /// left one again (the odd-eye index goes back to −1).
    void setColour(ColourSlot slot, int index);
    /// Tints every layer again from the nine indices, in the order skin, eye, odd eye, hair,
    /// hair tint, pose, pose S, pose T, hat (the odd eye stays as it is).
    void applyColours();
    /// The colours of a new avatar, applied.
    void resetColours();
    /// The colour last read from a palette: the tint whose alpha "no hair tint" sets to 0.
    Color lastPaletteColour() const { return m_lastColour; }

    // Layer depths.
    Depth depth(LayerSwitch part) const { return m_depths[static_cast<std::size_t>(indexOf(part))]; }
    /// Moves a switchable part in front or behind, and re-sorts the layers.
    void setDepth(LayerSwitch part, Depth depth);
    /// The depths of a new avatar (the hair extension in front, the others behind), applied.
    void resetDepths();

    // Mirror and the record.
    void setMirror(bool mirrored);
    bool mirrored() const { return m_mirrored; }
    /// The codes, colours, depths and mirror into a record (the picture is left alone).
    void writeTo(ASaveData& record) const;
    /// Wears a saved avatar: mirror, parts (with the face rule), colours and layer depths.
    void loadFrom(const ASaveData& record);

    // Reading the figure back.
    /// The avatar root the layers hang under.
    Node& root() const;
    /// The base layer a category is worn on (GO_PoseBase for the three pose sets).
    Node& baseLayer(Category category) const;
    /// The code worn on a layer: the name of its picture without the folder.
    static std::string codeOf(const Node& layer);
    /// The layer of that name (GO_Face, GO_HatAcc, …), or null.
    Node* layer(const std::string& name) const;
    /// A layer's drawing order; higher draws on top.
    int drawingOrder(const Node& layer) const;
    /// All layers, by name.
    const std::map<std::string, Node*>& layers() const { return m_layers; }

    /// Called when wearing a pose or a hat has set colour indices of its own (the screen marks
    /// its colour grid's choice again).
    void setOnColoursChanged(std::function<void()> changed) { m_coloursChanged = std::move(changed); }

private:
    void wearEntry(Node& base, Category category, int index, bool faceRule);
    /// Wears the first entry of `category` whose code is `code`, without the face rule.
    void wearCode(Category category, const std::string& code);
    /// A hair's tint, line and accessory layers, from the hair category's folder.
    void dressHair(Category hair, const std::string& code, Node& tint, Node& line, Node& accessory);
    /// The colour digits of a pose's S, T and line pictures, from the pose folder's names.
    struct PoseDigits {
        std::string s, t, line;
    };
    PoseDigits poseDigits(Category pose, const std::string& code) const;
    /// The pose layers, their default colours and drawing order.
    void dressPose(Category pose, const std::string& code);
    /// The hat's line and accessory layers, its default colour and drawing order.
    void dressHat(const std::string& code);
    void applyColour(ColourSlot slot);
    void setColourIndex(ColourSlot slot, int index) { m_colours[static_cast<std::size_t>(indexOf(slot))] = index; }
    void setDepthOnly(LayerSwitch part, Depth depth) { m_depths[static_cast<std::size_t>(indexOf(part))] = depth; }
    /// Drawing orders of the hair extension, eyebrows, earrings and glasses from their depths.
    void applyDepths();
    /// Gives a layer a picture, or none (nothing drawn) when the picture does not exist.
    void setPicture(Node& layer, const std::string& path);
    /// Gives an optional layer its picture and shows it, or hides it when the picture is missing.
    void setOptionalPicture(Node& layer, const std::string& path);
    void tint(Node& layer, Color c);
    /// Reads entry `entry` of a palette into the last palette colour; false when out of range.
    bool paletteColour(Palette palette, int entry);
    void setOrder(Node& layer, int order);
    /// Puts the root's children in drawing order.
    void sortLayers();
    bool faceHidesHair() const;
    /// Makes the hair extension and the earrings invisible while a hood is worn.
    void coverUnderHood();
    Node& make(Node& parent, const std::string& name, int order);

    engine::AssetStore& m_assets;
    std::vector<AvatarData> m_catalogues;
    /// A new avatar's colours (the odd eye follows the eyes; pose colour 3) and depths (only the
    /// hair extension in front).
    static constexpr std::array<int, kColourSlotCount> kNewColours = {0, 0, -1, 0, 0, 3, 0, 0, 0};
    static constexpr std::array<Depth, kLayerSwitchCount> kNewDepths = {Depth::Behind, Depth::InFront, Depth::Behind,
                                                                        Depth::Behind};

    std::array<int, kColourSlotCount> m_colours = kNewColours;
    std::array<Depth, kLayerSwitchCount> m_depths = kNewDepths;
    bool m_mirrored = false;
    Color m_lastColour{0, 0, 0, 0};
    /// The picture names of the pose folders I, J and K.
    std::array<std::vector<std::string>, 3> m_poseNames;
    std::function<void()> m_coloursChanged;
    std::map<std::string, Node*> m_layers;
    std::map<const Node*, int> m_orders;

    // The layers (owned by the node tree under the avatar root), named as their nodes.
    Node* m_root = nullptr;
    Node *m_hairBackBase = nullptr, *m_hairBackT = nullptr, *m_hairBackLine = nullptr, *m_hairBackAcc = nullptr;
    Node *m_face = nullptr, *m_faceAdornment = nullptr, *m_eyebrow = nullptr;
    Node *m_eyeLBase = nullptr, *m_eyeLT = nullptr, *m_eyeRBase = nullptr, *m_eyeRT = nullptr, *m_eyeLine = nullptr;
    Node *m_mouthBase = nullptr, *m_mouthLine = nullptr;
    Node *m_poseBase = nullptr, *m_poseSkin = nullptr, *m_poseS = nullptr, *m_poseT = nullptr, *m_poseLine = nullptr,
         *m_poseAcc = nullptr;
    Node *m_hairFrontBase = nullptr, *m_hairFrontT = nullptr, *m_hairFrontLine = nullptr, *m_hairFrontAcc = nullptr;
    Node *m_hairAddBase = nullptr, *m_hairAddT = nullptr, *m_hairAddLine = nullptr, *m_hairAddAcc = nullptr;
    Node* m_glass = nullptr;
    Node *m_hatBase = nullptr, *m_hatLine = nullptr, *m_hatAcc = nullptr;
    Node* m_earring = nullptr;
};

} // namespace bb::avatar
