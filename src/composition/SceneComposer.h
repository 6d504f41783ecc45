#pragma once
// Shows a scene document on a scene canvas: the document's objects become nodes, and a change to
// the document becomes a change to its nodes. The editor's load, the studio's playback and the
// GIF export build whole scenes with it (`compose`); the model shows each of the editor's
// changes with the steps below.
//
// A whole build clears the canvas, makes every object's node (avatars from their stored pictures,
// items from the catalogue entry their code names), names them by their places in their kinds,
// orders each container by the stacking keys and shows the backdrop. The document is not
// trusted: an avatar without a picture or whose picture does not decode, and an item the
// catalogue cannot show, are left out (of the canvas and of the model's document) with a log
// line, and the rest is built. A code the catalogue no longer holds shows the kind's first
// entry, and the document then holds that entry's code; a bubble's words are what its field
// takes of them (no control characters, at most its length). A backdrop the app has nothing for
// shows background 0.
#include "composition/SceneModel.h"
#include "platform/Renderer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bb::engine {
class Engine;
class Node;
class PictureEntry;
} // namespace bb::engine

namespace bb {
struct SSaveData;
}

namespace bb::composition {

class SceneComposer {
public:
    struct Options {
        /// False for playback: the objects get no pointer relay (nothing can be dragged or typed).
        bool touch = true;
        /// Avatar pictures made ahead of the rebuild (playback has the next frame's decoded while
        /// one shows): the texture of a stored picture text, or null to decode it here.
        std::function<std::shared_ptr<platform::Texture>(const std::string& storedPicture)> madeAhead;
    };
    /// What a rebuild left out.
    struct Report {
        long long skipped = 0;
    };
    /// An avatar placed from the strip: the strip's picture, its pixel size and the strip's slot.
    struct StripPicture {
        std::shared_ptr<engine::PictureEntry> entry;
        int width = 0, height = 0;
        int slot = 0;
    };

    SceneComposer(engine::Engine& engine, SceneModel& model) : m_engine(engine), m_model(model) {}
    SceneComposer(engine::Engine& engine, SceneModel& model, Options options)
        : m_engine(engine), m_model(model), m_options(std::move(options)) {}

    /// The whole rebuild: afterwards the model holds `document` (less what could not be shown)
    /// as if the scene had been built by hand. The caller refreshes its own pickers afterwards
    /// (the editor's SelectedItem).
    Report compose(SceneDocument document);
    /// A record read into a document (SceneCodec.h) at the model's limits, then composed; the
    /// objects the record counts but does not hold count as left out too.
    Report compose(const SSaveData& record);

    // Showing one change to the model's document.
    /// Makes the node of item i, just added, from catalogue entry `entry`; null (and no node)
    /// when the catalogue has no such entry.
    engine::Node* showNewItem(std::size_t i, int entry);
    /// Makes the node of avatar i, just added, showing the strip's picture.
    engine::Node& showNewAvatar(std::size_t i, const StripPicture& picture);
    /// Makes the node of object i, just added as a copy of the object `original` shows: an
    /// item from its catalogue entry, an avatar sharing the original's picture. Null (and no
    /// node) when it cannot be shown.
    engine::Node* showCopy(std::size_t i, engine::Node& original);
    /// Brings object i's node in line with the document: its place and key, its mirror flag, its
    /// words (unless the child is typing them) and its name.
    void update(std::size_t i);
    /// Shows the mirror flag, size and turn of `object` on its node, and not its place (a held
    /// object stands where the finger has it).
    static void showSizeAndTurn(engine::Node& node, const PlacedObject& object);
    /// Brings a layer's nodes in line: each in its container, in the drawing order, with its key
    /// and its name; their places are left as they are.
    void updateLayer(Layer layer);
    /// Shows the document's background in place of the backdrop (and of any preset).
    void showBackground();
    /// Shows the document's preset in place of the backdrop. Throws a BindError when the app
    /// has no such preset.
    void showPreset();
    /// Shows the backdrop now shown (a still picture, an animation, a colour, or the preset's
    /// picture) blurred around the scene.
    void showSurround();

    /// The catalogue entry of a stored code: the first whose code is the same text, else entry 0.
    int loadDataMultiItem(int category, const std::string& code) const;

private:
    /// A node showing `object`, without its name; null when it cannot be shown. `place` is its
    /// place among its kind (a rebuilt avatar's shown name), `entry` an item's catalogue entry.
    engine::Node* make(const PlacedObject& object, int place, int entry, const StripPicture* strip);
    engine::Node* makeAvatar(const PlacedObject& object, int place, const StripPicture* strip);
    engine::Node* makeItem(const PlacedObject& object, int entry);
    /// A node from a kind's template at the origin of its container, handed to the pointer relay.
    engine::Node& createObject(ObjectKind kind);
    /// Shows catalogue entry e's picture (or animation, for an animated code) on an item's node.
    void showItemPicture(engine::Node& object, int category, int entry, const std::string& code);
    /// Sizes an avatar by its picture's pixel size, with a hit area 100 units smaller on each axis.
    void sizeAvatar(engine::Node& object, int pixelWidth, int pixelHeight) const;
    /// Shows the place, key, mirror flag, size and turn of `object` on its node.
    static void showPlace(engine::Node& node, const PlacedObject& object);
    /// Names the nodes (of one layer, or all) by their places among their kinds.
    void name(std::optional<Layer> only);
    /// A stored backdrop that names nothing the app has falls back to background 0.
    void showStoredBackdrop();

    engine::Engine& m_engine;
    SceneModel& m_model;
    Options m_options;
    Report m_report;
};

} // namespace bb::composition
