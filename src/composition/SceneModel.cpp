/*
 * Turns edits of the scene into a change of the document followed by a SceneComposer call that
 * shows it. Nodes and document objects are paired by index: m_shown[i] shows object i, so whatever
 * adds or removes an entry in one must do the same in the other before a layer is updated. Edits
 * that take a node look up its index first and do nothing when the scene does not show it.
 * Category numbers from callers are mapped to kinds, and kinds to the layer whose container holds
 * their nodes.
 */
#include "composition/SceneModel.h"

#include "composition/KindTraits.h"
#include "composition/SceneComposer.h"
#include "composition/SceneObject.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/TextInput.h"

#include <algorithm>
#include <cmath>

namespace bb::composition {

using engine::Node;

namespace {

// A category that stands for no kind falls back to Avatar, so callers that list or delete objects
// check isObjectKind first; container() and limitOf() do not, and answer for avatars.
ObjectKind kindOf(int category) { return kindOfCategory(category).value_or(ObjectKind::Avatar); }

} // namespace

SceneModel::SceneModel(engine::Engine& engine, const Containers& containers, SceneCatalogues catalogues,
                       Limits limits)
    : m_engine(engine), m_containers(containers), m_catalogues(std::move(catalogues)), m_document(limits) {
    measureProportion();
    SceneComposer(m_engine, *this).showSurround();
}

SceneModel::~SceneModel() = default;

void SceneModel::measureProportion() {
    // Pictures are made at the window's pixel size; these factors turn their pixels into scene
    // units, so an avatar looks the same size whatever window it was drawn in.
    const float scale = m_engine.mapping().scale();
    // A mapping scale of 2 gives 0.5, so 300 pixels become 150 units; a scale of zero or below
    // falls back to 1 instead of dividing by it.
    m_proportion.x = m_proportion.y = scale > 0 ? 1.0f / scale : 1.0f;
}

// ---- Reading ----

std::optional<std::size_t> SceneModel::indexOf(const Node& node) const {
    // Nodes are matched by address. A removal shifts the later entries, so an index must not be
    // kept across one.
    const auto at = std::find(m_shown.begin(), m_shown.end(), &node);
    if (at == m_shown.end()) return std::nullopt;
    return static_cast<std::size_t>(at - m_shown.begin());
}

const PlacedObject* SceneModel::placedOf(const Node& node) const {
    const auto i = indexOf(node);
    return i ? &m_document.object(*i) : nullptr;
}

std::vector<Node*> SceneModel::objects(int category) const {
    std::vector<Node*> out;
    if (!isObjectKind(category)) return out;
    for (std::size_t i : m_document.indicesOf(kindOf(category))) out.push_back(m_shown[i]);
    return out;
}

std::vector<bool> SceneModel::mirrors(int category) const {
    std::vector<bool> out;
    if (!isObjectKind(category)) return out;
    // Walks the same indices as objects(), so entry n here belongs to node n there.
    for (std::size_t i : m_document.indicesOf(kindOf(category))) out.push_back(m_document.object(i).mirrored);
    return out;
}

Node& SceneModel::container(int category) const { return containerOf(SceneDocument::layerOf(kindOf(category))); }

Node& SceneModel::containerOf(Layer layer) const {
    // The Layer value is the index into this array, so the order must follow the enum, and the
    // container asked for must be set.
    Node* const byLayer[kLayerCount] = {m_containers.GO_Scene, m_containers.GO_Cartoon,
                                                     m_containers.GO_Font};
    return *byLayer[static_cast<std::size_t>(layer)];
}

int SceneModel::limitOf(int category) const { return m_document.limitOf(kindOf(category)); }

bool SceneModel::canAdd(int category) const { return isObjectKind(category) && m_document.canAdd(kindOf(category)); }

int SceneModel::pickCount(int c) const {
    if (c < kBackground || c >= kCategoryCount) return 0;
    // The catalogues start at kBackground, so category c sits at c - kBackground.
    const int n = static_cast<int>(m_catalogues[static_cast<std::size_t>(c - kBackground)].Llist.size());
    // Two entries make one bubble pick: 10 entries offer 5, and an odd last entry is not counted.
    return c == kSpeechBubble ? n / 2 : n;
}

Vec2 SceneModel::avatarSize(int pixelWidth, int pixelHeight) const {
    // Truncated, not rounded: with a factor of 0.5, 301 pixels give 150 units.
    return {std::trunc(m_proportion.x * static_cast<float>(pixelWidth)),
            std::trunc(m_proportion.y * static_cast<float>(pixelHeight))};
}

std::string SceneModel::shownNameOf(const Node& object) {
    const SceneObject* part = SceneObject::of(object);
    return part ? part->shownName() : std::string();
}

std::string SceneModel::bubbleTextOf(const Node& object) {
    const auto* field = SceneObject::textFieldOf(object);
    return field ? field->text() : std::string();
}

// ---- Adding ----

Node* SceneModel::addItem(int c, int index) {
    if (c < kEtc || c >= kCategoryCount) return nullptr;
    // A picker index is not a catalogue position, since bubbles count in pairs; it is translated
    // first, and the result is then checked against the list.
    const int e = entryOfPick(c, index);
    const auto& list = m_catalogues[static_cast<std::size_t>(c - kBackground)].Llist;
    if (e < 0 || static_cast<std::size_t>(e) >= list.size()) return nullptr;
    const Contents& entry = list[static_cast<std::size_t>(e)];
    PlacedObject object;
    object.kind = kindOf(c);
    object.code = shownCodeOf(m_catalogues, c, e);
    // A new item stands on its catalogue spot until its owner moves it.
    object.position = {static_cast<float>(entry.iXPosition), static_cast<float>(entry.iYPosition)};
    const Layer layer = SceneDocument::layerOf(object.kind);
    // The object goes into the document before it has a node, because the composer is given only
    // its index.
    const std::size_t i = m_document.place(std::move(object));
    SceneComposer composer(m_engine, *this);
    Node* node = composer.showNewItem(i, e);
    if (!node) {
        // Without a node the object is taken back out of both lists so that they stay paired. The
        // erase relies on slot i existing in m_shown even though showing failed.
        m_document.remove(i);
        m_shown.erase(m_shown.begin() + static_cast<std::ptrdiff_t>(i));
    }
    composer.updateLayer(layer);
    return node;
}

Node& SceneModel::addAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                            std::shared_ptr<const std::string> png) {
    PlacedObject object;
    object.kind = ObjectKind::Avatar;
    // The document gets only the stored png; the engine's picture and its pixel size go to the
    // composer alone.
    object.picture = std::move(png);
    const std::size_t i = m_document.place(std::move(object));
    SceneComposer composer(m_engine, *this);
    Node& node = composer.showNewAvatar(i, {std::move(picture), width, height, slot});
    composer.updateLayer(Layer::Scene);
    return node;
}

// ---- Changing ----

void SceneModel::moveTo(Node& object, Vec2 position) {
    const auto i = indexOf(object);
    if (!i) return;
    m_document.moveTo(*i, position);
    SceneComposer(m_engine, *this).update(*i);
}

void SceneModel::putBack(Node& object) {
    // The document is left as it is; showing the layer again is what returns the held node to its
    // container.
    if (const auto i = indexOf(object))
        SceneComposer(m_engine, *this).updateLayer(SceneDocument::layerOf(m_document.object(*i).kind));
}

void SceneModel::drop(Node& object, Vec2 position) {
    const auto i = indexOf(object);
    if (!i) return;
    const Layer layer = SceneDocument::layerOf(m_document.object(*i).kind);
    m_document.moveTo(*i, position);
    // Place and keys are both settled before anything is shown. Index i is used again below, so
    // restack() may renumber keys but must not reorder the objects.
    m_document.restack(layer);
    SceneComposer composer(m_engine, *this);
    composer.updateLayer(layer);
    composer.update(*i);
}

void SceneModel::restack(int category) {
    if (!isObjectKind(category)) return;
    const Layer layer = SceneDocument::layerOf(kindOf(category));
    m_document.restack(layer);
    SceneComposer(m_engine, *this).updateLayer(layer);
}

void SceneModel::raise(Node& object) {
    const auto i = indexOf(object);
    if (!i) return;
    m_document.raise(*i);
    SceneComposer(m_engine, *this).updateLayer(SceneDocument::layerOf(m_document.object(*i).kind));
}

void SceneModel::lower(Node& object) {
    const auto i = indexOf(object);
    // When the document reports no change, the layer is not shown again.
    if (!i || !m_document.lower(*i)) return;
    SceneComposer(m_engine, *this).updateLayer(SceneDocument::layerOf(m_document.object(*i).kind));
}

void SceneModel::toggleMirror(Node& object) {
    const auto i = indexOf(object);
    if (!i) return;
    const PlacedObject& o = m_document.object(*i);
    m_document.setMirrored(*i, !o.mirrored);
    // The turn is negated together with the flag: an object turned by 30 degrees is stored with
    // -30.
    m_document.setSizeAndTurn(*i, o.scale, -o.rotation);
    SceneComposer(m_engine, *this).update(*i);
}

void SceneModel::setSizeAndTurn(Node& object, float scale, float rotation) {
    const auto i = indexOf(object);
    if (!i) return;
    m_document.setSizeAndTurn(*i, scale, rotation);
    // Shown from the document rather than from the arguments, so a value the document adjusts is
    // the one seen.
    SceneComposer::showSizeAndTurn(object, m_document.object(*i));
}

Node* SceneModel::duplicate(Node& object, Vec2 offset) {
    const auto i = indexOf(object);
    if (!i) return nullptr;
    const Layer layer = SceneDocument::layerOf(m_document.object(*i).kind);
    // The copy has the source's kind, so the layer read above serves both.
    const std::size_t j = m_document.duplicate(*i, offset);
    SceneComposer composer(m_engine, *this);
    Node* copy = composer.showCopy(j, object);
    if (!copy) {
        // Same step back as in addItem(): object and slot j go together, and the source stays
        // untouched.
        m_document.remove(j);
        m_shown.erase(m_shown.begin() + static_cast<std::ptrdiff_t>(j));
    }
    composer.updateLayer(layer);
    return copy;
}

void SceneModel::setBubbleText(Node& bubble, std::string text) {
    if (const auto i = indexOf(bubble)) m_document.setText(*i, std::move(text));
}

// ---- The backdrop ----

void SceneModel::applyBackground(int index) {
    // Catalogue 0 is the background list; an index outside it leaves both document and backdrop
    // unchanged.
    if (index < 0 || static_cast<std::size_t>(index) >= m_catalogues[0].Llist.size()) return;
    m_document.setBackground(index);
    SceneComposer(m_engine, *this).showBackground();
}

void SceneModel::applyPreset(int index) {
    m_document.setPreset(index);
    SceneComposer(m_engine, *this).showPreset();
}

// ---- Removing ----

Node& SceneModel::graveyard() {
    // Made on the first removal as a sibling of GO_CanvasBackground, which must be set and have a
    // parent; later removals reuse it.
    if (!m_graveyard) {
        // Objects taken out wait here, hidden, until the engine frees them; the containers'
        // children and sibling indices are right at once.
        m_graveyard = &m_containers.GO_CanvasBackground->parent()->createChild("GO_Removed");
        m_graveyard->setActive(false);
    }
    return *m_graveyard;
}

void SceneModel::removeAtOnce(Node& node) {
    // The engine frees the node later, so it can still be moved after destroy(); the move is what
    // takes it out of its container's children now.
    node.destroy();
    node.setParent(graveyard());
}

bool SceneModel::remove(Node& object) {
    const auto i = indexOf(object);
    if (!i) return false;
    // Read before the removal, while index i still names this object.
    const Layer layer = SceneDocument::layerOf(m_document.object(*i).kind);
    m_document.remove(*i);
    m_shown.erase(m_shown.begin() + static_cast<std::ptrdiff_t>(*i));
    // The node leaves its container before the layer is updated, so the update does not meet it
    // among the children.
    removeAtOnce(object);
    SceneComposer(m_engine, *this).updateLayer(layer);
    return true;
}

void SceneModel::deleteAllItems(int category) {
    if (!isObjectKind(category)) return;
    const ObjectKind kind = kindOf(category);
    // Sorted while the indices still match the document. The kept nodes hold their order, which
    // must be the order removeKind() leaves: with kinds A, B, A and A deleted, node 1 becomes node
    // 0 for the one object left.
    std::vector<Node*> kept, gone;
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        (m_document.object(i).kind == kind ? gone : kept).push_back(m_shown[i]);
    m_document.removeKind(kind);
    m_shown = std::move(kept);
    for (Node* n : gone) removeAtOnce(*n);
    SceneComposer(m_engine, *this).updateLayer(SceneDocument::layerOf(kind));
}

void SceneModel::initMultiItems() {
    // The list is emptied together with the document before the nodes go. No layer update follows,
    // as no objects remain to be ordered.
    const std::vector<Node*> gone = std::exchange(m_shown, {});
    m_document.clearObjects();
    for (Node* n : gone) removeAtOnce(*n);
}

} // namespace bb::composition
