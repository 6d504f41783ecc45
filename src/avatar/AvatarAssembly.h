#pragma once
// The layered avatar figure: one sprite layer per picture of a part, all under the avatar
// root so that moving, scaling or mirroring the root moves the whole figure. The layers' own
// pictures, tints, visibility and drawing orders are the figure's whole visible state; the
// colour indices and layer switches here are what colours and orders are re-applied from.
//
// The extra layers of the mouth, the hairs and the hat hang under their base layer, so hiding
// the base hides the whole part. Eye and pose layers are siblings of their base, because some
// of them draw below it. Drawing orders are kept per layer and turned into the sibling order
// of the root's children (later children draw in front).
#include "avatar/AvatarCatalogue.h"
#include "base/Geometry.h"
#include "core/records/Records.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bb::engine {
class AssetStore;
class Node;
} // namespace bb::engine

namespace bb::avatar {

/// The base layer a part category is worn on and read back from.
struct CategoryInfo {
    bool removable = false;
    bool hasLayerSwitch = false;
};
CategoryInfo categoryInfo(int category);

class AvatarAssembly {
public:
    using Node = engine::Node;

    /// Holds the asset store (pictures are looked up in it each time a part is worn) and the
    /// 21 catalogues indexed by category number.
    AvatarAssembly(engine::AssetStore& assets, std::vector<AvatarData> catalogues);

    // Building.
    /// Makes every layer under `avatarRoot` (GO_Avatar) with the starting drawing orders and
    /// lists the pose folders into sPoseI, sPoseJ, sPoseK. Call once.
    void build(Node& avatarRoot);
    /// Lists the pictures of the three pose folders, in the order the store lists them.
    void buildPoseNames();
    /// Wears entry 0 of every part that cannot be removed, the mouth, the hair extension and pose
    /// set I, hides the other optional parts and applies the current colours and switches: the
    /// figure of a new avatar, the same one a reset gives.
    void wearStartingParts();
    /// Wears entry 0 of pose set I, the hair extension, both hairs, the face, the mouth, the
    /// eyes and the eyebrows, in that order; iCurrentCategory ends at 0.
    void wearFirstEntries();

    // Wearing parts.
    /// Wears entry `iClickedIndex` of `iCurrentCategory` on `GO_Category`, with the face rule.
    void ApplyClothes(Node& GO_Category, int iClickedIndex);
    /// The first entry of `iCategory` whose code is `sCode` (entry 0 when none is).
    int entryOf(int iCategory, const std::string& sCode) const;
    /// Wears the first entry of `iCategory` whose code is `sCode` (entry 0 when none is).
    void LoadData(Node& GO_Clothes, int iCategory, const std::string& sCode);
    /// Wears an entry of an explicit category, without the face rule.
    void LoadClothes(Node& GO_Category, int iCategory, int iIndex);
    /// The hair's tint, line and accessory layers; iFlag 0 front (F), 1 back (G), 2 extension (H).
    void ApplyPostHair(int iFlag, const std::string& sCode, Node& GO_HairTwo, Node& GO_HairLine, Node& GO_HairAcc);
    /// The pose layers, their default colours and drawing order; iFlag 0, 1, 2 = sets I, J, K.
    void ApplyPose(int iFlag, const std::string& sCode);
    /// The hat's line and accessory layers, its default colour and drawing order.
    void ApplyHat(const std::string& sCode);

    // Colours: each applies its index (or indices) from its palette onto its layers.
    void ApplyColorSkin();
    /// iFlag 0 first makes the right eye follow the eye colour again (odd index −1).
    void ApplyColorEye(int iFlag);
    void ApplyColorEyeOdd();
    void ApplyColorHair();
    void ApplyColorHairT();
    void ApplyColorPose();
    void ApplyColorPoseS();
    void ApplyColorPoseT();
    void ApplyColorHat();
    /// Every colour, in the order skin, eye(iFlag), odd eye, hair, tint, pose, pose S, pose T, hat.
    void LoadColors(int iFlag);
    /// Drawing orders of the hair extension, eyebrows, earrings and glasses from their switches.
    void AdjustLayer();

    // Mirror and the record.
    void setMirror(bool mirrored);
    bool mirrored() const { return bMirror; }
    /// The codes, colours, switches and mirror into a record (the picture is left alone).
    void writeTo(ASaveData& record) const;
    /// Wears a saved avatar: mirror, parts (with the face rule), colours and layer switches.
    void loadFrom(const ASaveData& record);

    // Reading the figure back.
    /// The base layer of a part category (GO_PoseBase for 8 … 10).
    Node& baseLayer(int category) const;
    /// The code worn on a layer: the name of its picture without the folder.
    static std::string codeOf(const Node& layer);
    /// The layer of that name (GO_Face, GO_HatAcc, …), or null.
    Node* layer(const std::string& name) const;
    /// A layer's drawing order; higher draws on top.
    int drawingOrder(const Node& layer) const;
    /// All layers, by name.
    const std::map<std::string, Node*>& layers() const { return m_layers; }

    /// Called at the end of ApplyPose and ApplyHat, which change colour indices (the screen
    /// refreshes its colour grid's mark there).
    std::function<void()> onColorIndicesChanged;

    // State, named as the editor's fields.
    Color C_Color{0, 0, 0, 0};
    int iColorSkinIndex = 0;
    int iColorEyeIndex = 0;
    int iColorEyeOddIndex = -1;
    int iColorHairIndex = 0;
    int iColorHairTIndex = 0;
    int iColorPoseIndex = 3;
    int iColorPoseSIndex = 0;
    int iColorPoseTIndex = 0;
    int iColorHatIndex = 0;
    int iLayerHairAdd = 1;
    int iLayerEyebrow = 0;
    int iLayerEarring = 0;
    int iLayerGlass = 0;
    bool bMirror = false;
    int iCurrentCategory = 0;
    const int iCategoryCount = kCategoryCount;
    std::vector<AvatarData> AD_Data;
    std::vector<std::string> sPoseI, sPoseJ, sPoseK;

    // The layers (owned by the node tree under the avatar root).
    Node* GO_Avatar = nullptr;
    Node *GO_HairBackBase = nullptr, *GO_HairBackT = nullptr, *GO_HairBackLine = nullptr, *GO_HairBackAcc = nullptr;
    Node *GO_Face = nullptr, *GO_FaceAdorment = nullptr, *GO_Eyebrow = nullptr;
    Node *GO_EyeLBase = nullptr, *GO_EyeLT = nullptr, *GO_EyeRBase = nullptr, *GO_EyeRT = nullptr, *GO_EyeLine = nullptr;
    Node *GO_MouthBase = nullptr, *GO_MouthLine = nullptr;
    Node *GO_PoseBase = nullptr, *GO_PoseSkin = nullptr, *GO_PoseS = nullptr, *GO_PoseT = nullptr,
         *GO_PoseLine = nullptr, *GO_PoseAcc = nullptr;
    Node *GO_HairFrontBase = nullptr, *GO_HairFrontT = nullptr, *GO_HairFrontLine = nullptr, *GO_HairFrontAcc = nullptr;
    Node *GO_HairAddBase = nullptr, *GO_HairAddT = nullptr, *GO_HairAddLine = nullptr, *GO_HairAddAcc = nullptr;
    Node* GO_Glass = nullptr;
    Node *GO_HatBase = nullptr, *GO_HatLine = nullptr, *GO_HatAcc = nullptr;
    Node* GO_Earring = nullptr;

private:
    void wear(Node& base, int category, int index, bool faceRule);
    /// Gives a layer a picture, or none (nothing drawn) when the picture does not exist.
    void setPicture(Node& layer, const std::string& path);
    /// Gives an optional layer its picture and shows it, or hides it when the picture is missing.
    void setOptionalPicture(Node& layer, const std::string& path);
    void tint(Node& layer, Color c);
    /// Parses palette entry `entry` of category `palette` into C_Color; false when out of range.
    bool paletteColor(int palette, int entry);
    void setOrder(Node& layer, int order);
    /// Puts the root's children in drawing order.
    void sortLayers();
    bool faceHidesHair() const;
    /// Makes the hair extension and the earrings invisible while a hood is worn.
    void coverUnderHood();
    Node& make(Node& parent, const std::string& name, int order);

    engine::AssetStore& m_assets;
    std::map<std::string, Node*> m_layers;
    std::map<const Node*, int> m_orders;
};

} // namespace bb::avatar
