#pragma once
// The scene being composed, shared by the scene editor, the save/load window and the studio's
// playback: its document (SceneDocument.h), the one truth about it, and the nodes that show it.
// Every change goes to the document first and is then shown (SceneComposer does the showing);
// nothing is read back out of the nodes but where a finger let an object go and the words a
// bubble's field took.
//
// The nodes: the backdrop (`GO_CanvasBackground` with `GO_Background` and, when chosen, the
// preset `GO_Preset`) and the three object containers `GO_Scene`, `GO_Cartoon` and `GO_Font`,
// each drawn in front of the one before, with `GO_Drag` in front of them all for the object a
// finger holds. Object i of the document is shown by node i; a node is named by its kind's prefix
// and its place among its kind (`Image_Etc3`), and its local z is its stacking key.
//
// It handles no touch: whoever shows the scene gives `setPointerRelay`, which every new object
// is handed to (the editor forwards presses and drags to its drag controller; playback gives none).
#include "base/Geometry.h"
#include "composition/SceneCatalogue.h"
#include "composition/SceneDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bb::engine {
class Engine;
class Node;
class PictureEntry;
} // namespace bb::engine

namespace bb::composition {

class SceneComposer;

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
    /// backdrop itself is laid out with the screen until the first applyBackground).
    SceneModel(engine::Engine& engine, const Containers& containers, SceneCatalogues catalogues,
               Limits limits = {});
    ~SceneModel();
    SceneModel(const SceneModel&) = delete;
    SceneModel& operator=(const SceneModel&) = delete;

    // ---- The scene
    const SceneDocument& document() const { return m_document; }
    /// The document object a node shows, or null for a node that shows none.
    const PlacedObject* placedOf(const engine::Node& node) const;

    // ---- What shows it
    const Containers& containers() const { return m_containers; }
    const SceneCatalogues& catalogues() const { return m_catalogues; }
    /// The preset's node while a preset is shown.
    engine::Node* presetNode() const { return m_presetNode; }
    /// The colour of the plain backdrop last shown, and of the last bubble's words.
    Color backgroundColour() const { return m_backgroundColour; }
    Color fontColour() const { return m_fontColour; }
    /// The node of every object, in document order.
    const std::vector<engine::Node*>& shownNodes() const { return m_shown; }
    /// The nodes of one category's objects (0, 3 … 7), in its kind's order.
    std::vector<engine::Node*> objects(int category) const;
    /// Their mirror flags, from the document.
    std::vector<bool> mirrors(int category) const;
    /// The container objects of that category live in.
    engine::Node& container(int category) const;
    engine::Node& containerOf(Layer layer) const;
    /// The most objects of that category one scene holds (20 avatars, 100 of each item kind).
    int limitOf(int category) const;
    /// True while one more object of that category may be added.
    bool canAdd(int category) const;
    /// The number of catalogue entries the picker offers in category c (bubbles count pairs).
    int pickCount(int category) const;
    /// The avatar sizing rule: a picture's pixel size in scene units, truncated (the strip's
    /// thumbnails use it too).
    Vec2 avatarSize(int pixelWidth, int pixelHeight) const;
    /// Measures the pixel-to-scene factors again from the window as it is now (a resized window
    /// gives new pictures another size in pixels).
    void measureProportion();

    // ---- Changes: each goes to the document, then shows
    /// A new item of category c (3 to 7) from picker index i, in front of its layer, on its
    /// catalogue spot; null when the catalogue has no such entry. No limit is checked here.
    engine::Node* addItem(int category, int index);
    /// A new avatar showing `picture` (its pixel size given), named "AvatarImage" + slot for what
    /// it shows, sized by the avatar rule. `png` is the picture as the record stores it.
    engine::Node& addAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                            std::shared_ptr<const std::string> png);
    /// Moves an object's place (container units).
    void moveTo(engine::Node& object, Vec2 position);
    /// Puts a held object back into its container at its place in the drawing order.
    void putBack(engine::Node& object);
    /// An object let go at `position`: moved there, and its layer's keys numbered again.
    void drop(engine::Node& object, Vec2 position);
    /// Numbers the keys of the layer category c is drawn in again.
    void restack(int category);
    /// One place to the front or the back within its layer (the side menu's layer buttons).
    void raise(engine::Node& object);
    void lower(engine::Node& object);
    /// Flips an object; a bubble's words flip with it, so they read normally. A turned object
    /// turns the other way too, so it shows as its mirror image (across the upright line).
    void toggleMirror(engine::Node& object);
    /// Sizes and turns an object where it stands (0.3 .. 3 times its drawn size; degrees
    /// clockwise). A held object keeps the place the finger gives it.
    void setSizeAndTurn(engine::Node& object, float scale, float rotation);
    /// A copy of an object, `offset` (container units) from it, in front of its layer; null when
    /// the node shows none or the copy cannot be shown. No limit is checked here.
    engine::Node* duplicate(engine::Node& object, Vec2 offset);
    /// A bubble's words as its field took them (the field shows them already).
    void setBubbleText(engine::Node& bubble, std::string text);
    /// Removes one object; false when the node shows none.
    bool remove(engine::Node& object);
    /// Removes every object of one category.
    void deleteAllItems(int category);
    /// Removes every object; the backdrop stays.
    void initMultiItems();
    /// Background i (ignored when the catalogue has none such) or preset p in place of the backdrop.
    void applyBackground(int index);
    void applyPreset(int index);
    /// The limits the scene is held to; the keys stay as they are until their layer changes.
    void setLimits(Limits limits) { m_document.setLimits(limits); }

    /// Every new object is handed to this (press, release, drag start and drag).
    void setPointerRelay(std::function<void(engine::Node&)> relay) { m_pointerRelay = std::move(relay); }
    const std::function<void(engine::Node&)>& pointerRelay() const { return m_pointerRelay; }
    /// Runs when the preset backdrop is pressed (the editor closes its side menu).
    void setOnPresetPressed(std::function<void()> action) { m_onPresetPressed = std::move(action); }

    /// The name of what an object shows (its item code, or "AvatarImage3"); empty for other nodes.
    static std::string shownNameOf(const engine::Node& object);
    /// The words a speech bubble's field shows ("" for other objects).
    static std::string bubbleTextOf(const engine::Node& object);

private:
    friend class SceneComposer;

    std::optional<std::size_t> indexOf(const engine::Node& node) const;
    /// Takes a node out of the tree at once (its container's sibling indices change now) and has
    /// the engine free it at the frame's next safe point.
    void removeAtOnce(engine::Node& node);
    engine::Node& graveyard();

    engine::Engine& m_engine;
    Containers m_containers;
    SceneCatalogues m_catalogues;
    SceneDocument m_document;
    /// Node i shows document object i.
    std::vector<engine::Node*> m_shown;
    engine::Node* m_presetNode = nullptr;
    engine::Node* m_graveyard = nullptr;
    Color m_backgroundColour{0, 0, 0, 0};
    Color m_fontColour{0, 0, 0, 0};
    /// Pixels to scene units, for pictures made at the window's size.
    Vec2 m_proportion{1, 1};
    std::function<void(engine::Node&)> m_pointerRelay;
    std::function<void()> m_onPresetPressed;
};

} // namespace bb::composition
