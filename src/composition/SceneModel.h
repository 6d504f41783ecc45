#pragma once
// The scene being composed, shared by the scene editor, the save/load window and the studio's
// playback: the backdrop (`GO_CanvasBackground` with `GO_Background` and, when chosen, the
// preset `GO_Preset`), the three object containers `GO_Scene`, `GO_Cartoon` and `GO_Font` (each
// drawn in front of the one before), the six object lists with their parallel mirror lists,
// the naming rule, the stacking keys and the limits.
//
// It handles no touch: whoever shows the scene gives `attachPointerRelay`, which every new object
// is handed to (the editor forwards presses and drags to its drag controller; playback gives none).
#include "base/Geometry.h"
#include "composition/SceneCatalogue.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bb::engine {
class Engine;
class Node;
class PictureEntry;
} // namespace bb::engine

namespace bb {

class SceneModel {
public:
    /// The nodes the scene lives in, all from the screen's layout. The four object containers
    /// share one coordinate frame, so an object keeps its place when it moves between them.
    struct Containers {
        engine::Node* GO_CanvasBackground = nullptr;
        engine::Node* GO_Background = nullptr;
        engine::Node* GO_Scene = nullptr;
        engine::Node* GO_Cartoon = nullptr;
        engine::Node* GO_Font = nullptr;
        engine::Node* GO_Drag = nullptr;
        /// Behind the scene, covering the screen: the backdrop blurred and dimmed, where the
        /// screen's shape leaves room around the scene (BackdropSurround.h). May be missing.
        engine::Node* GO_CanvasSurround = nullptr;
    };

    /// An empty scene over `containers`: no objects, no preset, background entry 0's index (the
    /// backdrop itself is laid out with the screen until the first ApplyBackground).
    SceneModel(engine::Engine& engine, const Containers& containers, scene::SceneCatalogues catalogues,
               int maxAvatarCount, int maxItemCount);
    ~SceneModel();
    SceneModel(const SceneModel&) = delete;
    SceneModel& operator=(const SceneModel&) = delete;

    // The model's fields.
    std::vector<engine::Node*> L_Avatar, L_Etc, L_Pet, L_Cartoon, L_SpeechBubble, L_Font;
    std::vector<bool> L_MAvatar, L_MEtc, L_MPet, L_MCartoon, L_MSpeechBubble, L_MFont;
    int iMaxAvatarCount = 20;
    int iMaxItemCount = 100;
    int iPresetIndex = -1;
    int iBackgroundIndex = 0;
    Color C_Background{0, 0, 0, 0};
    Color C_Font{0, 0, 0, 0};
    scene::SceneCatalogues SD_Data;
    float V_Proportion_x = 1, V_Proportion_y = 1;
    float V_ItemMirror_x = 1, V_ItemMirror_y = 1;
    engine::Node* GO_Preset = nullptr;
    Containers nodes;

    /// Every new object is handed to this (press, release, drag start and drag).
    std::function<void(engine::Node&)> attachPointerRelay;
    /// Runs when the preset backdrop is pressed (the editor closes its side menu).
    std::function<void()> onPresetPressed;

    // Lists by category (0 and 3 to 7).
    std::vector<engine::Node*>& objects(int category);
    const std::vector<engine::Node*>& objects(int category) const;
    std::vector<bool>& mirrors(int category);
    /// The container objects of that kind live in.
    engine::Node& container(int category) const;
    /// The most objects of that kind one scene holds (20 avatars, 100 of each item kind).
    int limitOf(int category) const;
    /// True while one more object of that kind may be added.
    bool canAdd(int category) const;
    /// The number of catalogue entries the picker offers in category c (bubbles count pairs).
    int pickCount(int category) const;

    // Adding objects.
    /// A new item of category c (3 to 7) from picker index i, in front of its kind: mirror flag
    /// appended, object made from the kind's template, dressed and named. No limit is checked here.
    engine::Node& AddItem(int category, int index);
    /// A new avatar showing `picture` (pixel size from the texture), named "AvatarImage" + slot for
    /// what it shows, sized by the avatar rule. `png` is the picture as the record stores it.
    engine::Node& AddAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                            std::shared_ptr<const std::string> png);
    /// Dresses a new item object of category c from picker index i.
    void ApplyClothes(engine::Node& object, int category, int index);
    /// Sizes an avatar object by its picture's pixel size: scene units, truncated, with a hit area
    /// 100 units smaller on each axis.
    void SizeAvatar(engine::Node& object, int pixelWidth, int pixelHeight) const;
    /// The avatar sizing rule alone (the strip's thumbnails use it too).
    Vec2 avatarSize(int pixelWidth, int pixelHeight) const;

    // Names and stacking.
    void ChangeItemsName(int category);
    void ChangeZ(int category);

    // The backdrop (and the surround, which follows it).
    void ApplyBackground(int index);
    void ApplyPreset(int index);

    /// Measures the pixel-to-scene factors again from the window as it is now (a resized window
    /// gives new pictures another size in pixels).
    void measureProportion();

    // Removing objects.
    /// Removes every object and empties every list; the backdrop stays.
    void InitMultiItems();
    /// Removes every object of one kind and renames the rest of nothing (the kind is empty after).
    void DeleteAllItems(int category);
    /// Removes one object (by its name within its kind's list) with its mirror flag, then renames
    /// its kind. False when the object is in no list.
    bool Remove(engine::Node& object);
    /// Takes a node out of the tree at once (its container's sibling indices change now) and has
    /// the engine free it at the frame's next safe point.
    void removeAtOnce(engine::Node& node);

    // What the save reads.
    const std::vector<engine::Node*>& GetListAvatar() const { return L_Avatar; }
    const std::vector<engine::Node*>& GetListEtc() const { return L_Etc; }
    const std::vector<engine::Node*>& GetListPet() const { return L_Pet; }
    const std::vector<engine::Node*>& GetListCartoon() const { return L_Cartoon; }
    const std::vector<engine::Node*>& GetListSpeechBubble() const { return L_SpeechBubble; }
    const std::vector<engine::Node*>& GetListFont() const { return L_Font; }
    bool GetListMAvatar(int i) const { return flagAt(L_MAvatar, i); }
    bool GetListMEtc(int i) const { return flagAt(L_MEtc, i); }
    bool GetListMPet(int i) const { return flagAt(L_MPet, i); }
    bool GetListMCartoon(int i) const { return flagAt(L_MCartoon, i); }
    bool GetListMSpeechBubble(int i) const { return flagAt(L_MSpeechBubble, i); }
    bool GetListMFont(int i) const { return flagAt(L_MFont, i); }
    void AddListMAvatar(bool b) { L_MAvatar.push_back(b); }
    void AddListMEtc(bool b) { L_MEtc.push_back(b); }
    void AddListMPet(bool b) { L_MPet.push_back(b); }
    void AddListMCartoon(bool b) { L_MCartoon.push_back(b); }
    void AddListMSpeechBubble(bool b) { L_MSpeechBubble.push_back(b); }
    void AddListMFont(bool b) { L_MFont.push_back(b); }
    int GetPresetIndex() const { return iPresetIndex; }
    int GetBackgroundIndex() const { return iBackgroundIndex; }

    /// The name of what an object shows (its item code, or "AvatarImage3"); empty for other nodes.
    static std::string shownNameOf(const engine::Node& object);
    /// An object's stacking key written as the record stores it (truncated toward zero).
    static int storedZ(const engine::Node& object);
    /// A speech bubble's text ("" for other objects).
    static std::string bubbleTextOf(const engine::Node& object);

    /// Shows catalogue entry e's picture (or animation, for an animated code) on an item object.
    void showItemPicture(engine::Node& object, int category, int entry, const std::string& code);
    /// Creates an object from a template at the origin in `parent`, handed to the pointer relay.
    engine::Node& createObject(const std::string& templatePath, engine::Node& parent, int category);

private:
    static bool flagAt(const std::vector<bool>& flags, int i) {
        return i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)];
    }
    engine::Node& graveyard();
    /// Shows the backdrop now applied (a still picture, an animation, a colour, or the preset's
    /// picture) around the scene.
    void showSurround();

    engine::Engine& m_engine;
    engine::Node* m_graveyard = nullptr;
};

} // namespace bb
