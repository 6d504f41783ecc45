/*
 * Turns a scene document into nodes and keeps those nodes in step with it. The model's m_shown
 * runs parallel to the document's objects: index i means the same object in both, so what adds to
 * one must add to the other at the same place. A whole scene goes through compose, which makes the
 * objects, names them, orders them in their layers and then shows the backdrop; single edits go
 * through the showNew functions, showCopy, update and updateLayer. Background and preset replace
 * each other, and either one ends by refreshing the surround.
 */
#include "composition/SceneComposer.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "composition/BackdropSurround.h"
#include "composition/BubbleFit.h"
#include "composition/KindTraits.h"
#include "composition/SceneCodec.h"
#include "composition/SceneObject.h"
#include "core/records/RecordPictures.h"
#include "core/records/Records.h"
#include "engine/AssetStore.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PointerHandler.h"
#include "engine/TextInput.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace bb::composition {

using engine::Node;

namespace {

/// Puts the owner's pointer relay aside for a rebuild without touch, and back afterwards.
class RelayAside {
public:
    // With touch off the model has no relay while the scene is built, so createObject finds none
    // to call for the nodes it makes.
    RelayAside(SceneModel& model, bool touch) : m_model(model) {
        if (!touch) {
            m_saved = model.pointerRelay();
            model.setPointerRelay(nullptr);
        }
    }
    ~RelayAside() {
        // This also runs when the rebuild ends in an exception. If touch was on, or there was no
        // relay to begin with, m_saved is empty and the model is left as it is.
        if (m_saved) m_model.setPointerRelay(std::move(m_saved));
    }
    RelayAside(const RelayAside&) = delete;
    RelayAside& operator=(const RelayAside&) = delete;

private:
    SceneModel& m_model;
    std::function<void(Node&)> m_saved;
};

const std::vector<Contents>& entriesOf(const SceneModel& model, int category) {
    return model.catalogues()[static_cast<std::size_t>(category - kBackground)].Llist;
}

} // namespace

// ---- Whole scenes ----

SceneComposer::Report SceneComposer::compose(const SSaveData& record) {
    // The limits come from the document the model holds now, since the record is read before that
    // document is replaced.
    ReadScene read = fromRecord(record, m_model.document().limits());
    Report report = compose(std::move(read.document));
    // Two losses add up here: objects the record counted but did not hold in full, and objects
    // that were read but could not be made. Only the returned copy has the sum; m_report keeps the
    // second number alone.
    report.skipped += read.leftOut;
    return report;
}

SceneComposer::Report SceneComposer::compose(SceneDocument document) {
    m_report = {};
    RelayAside relay(m_model, m_options.touch);

    m_model.initMultiItems();
    SceneDocument& shown = m_model.m_document;
    shown = SceneDocument(document.limits());
    if (document.preset() != -1) shown.setPreset(document.preset());
    else shown.setBackground(document.background());

    // Places count the incoming objects of each kind, skipped ones included, so a log line's
    // number points at the object's place in the given document.
    std::array<int, kKindCount> places{};
    // Each object is taken by copy because its code and text may be changed below before it moves
    // into the shown document.
    for (PlacedObject object : document.objects()) {
        const int place = places[static_cast<std::size_t>(object.kind)]++;
        int entry = -1;
        if (object.kind != ObjectKind::Avatar) {
            // The document holds the code of what shows, as a save has always stored it.
            const int category = traitsOf(object.kind).category;
            // An unknown code becomes entry 0, and the object then carries that entry's code, so
            // the document agrees with the picture on screen. With an empty catalogue entry 0 does
            // not exist either, and makeItem turns the object down.
            entry = entryOfCode(m_model.catalogues(), category, object.code);
            object.code = shownCodeOf(m_model.catalogues(), category, entry);
        }
        Node* node = make(object, place, entry, nullptr);
        if (!node) {
            ++m_report.skipped;
            continue;
        }
        // The text is read back from the field, so the document holds what the field really kept
        // of it.
        if (const auto* field = SceneObject::textFieldOf(*node)) object.text = field->text();
        // Object and node are added together, and only after the node was made; a skipped object
        // leaves no gap in either list.
        shown.append(std::move(object));
        m_model.m_shown.push_back(node);
    }
    // Naming waits until all objects are in, because skipped ones close up the numbers: if the
    // second of three avatars fails, the third becomes Image_Avatar1, although its shown name
    // remains SceneImage2.
    name(std::nullopt);
    // The keys stay as they came; only the drawing order follows them.
    for (Layer layer : {Layer::Cartoon, Layer::Letter, Layer::Scene}) {
        const std::vector<std::size_t> order = shown.drawOrder(layer);
        // Indexes are given from 0 upwards, so a node put in its place is not pushed on by a later
        // one.
        for (std::size_t k = 0; k < order.size(); ++k) m_model.m_shown[order[k]]->setSiblingIndex(k);
    }
    showStoredBackdrop();
    return m_report;
}

void SceneComposer::showStoredBackdrop() {
    SceneDocument& document = m_model.m_document;
    if (document.preset() == -1) {
        const int background = document.background();
        if (background < 0 || static_cast<std::size_t>(background) >= m_model.catalogues()[0].Llist.size()) {
            // Otherwise the previous scene's backdrop would stay behind this one.
            log::warn("scene rebuild: there is no background " + std::to_string(background) + "; background 0 shown");
            document.setBackground(0);
        }
        showBackground();
        return;
    }
    // showPreset hides the background and drops the old preset before it makes the new one, so a
    // failure leaves no backdrop at all. Showing background 0 brings one back. Only a BindError is
    // handled this way; other exceptions pass on to the caller.
    try {
        showPreset();
    } catch (const engine::BindError& e) {
        log::warn("scene rebuild: preset " + std::to_string(document.preset()) + " cannot be shown (" + e.what() +
                  "); background 0 shown");
        document.setBackground(0);
        showBackground();
    }
}

// ---- Objects ----

Node* SceneComposer::showNewItem(std::size_t i, int entry) {
    // The object must already be in the document at i. The place is passed as 0 because items do
    // not use it; update gives the node its real number.
    Node* node = make(m_model.m_document.object(i), 0, entry, nullptr);
    // The entry goes in even when it is null, to keep the indexes aligned with the document. A
    // caller that gets null has to take object and entry out again before the next naming or
    // ordering pass, which uses the nodes without a check.
    m_model.m_shown.insert(m_model.m_shown.begin() + static_cast<std::ptrdiff_t>(i), node);
    if (node) update(i);
    return node;
}

Node& SceneComposer::showNewAvatar(std::size_t i, const StripPicture& picture) {
    // With a strip picture makeAvatar has no way to return null, which is why the result is used
    // below without a check.
    Node* node = make(m_model.m_document.object(i), 0, -1, &picture);
    m_model.m_shown.insert(m_model.m_shown.begin() + static_cast<std::ptrdiff_t>(i), node);
    update(i);
    return *node;
}

// Expects the copy to be in the document at i already. An avatar takes its picture, shown name and
// size from the original's node; an item is made afresh from the catalogue entry its code names.
Node* SceneComposer::showCopy(std::size_t i, Node& original) {
    const PlacedObject& object = m_model.m_document.object(i);
    Node* node = nullptr;
    if (object.kind == ObjectKind::Avatar) {
        // The copy shows the very picture the original shows; nothing is decoded again.
        node = &createObject(ObjectKind::Avatar);
        showPlace(*node, object);
        auto& image = node->getOrAdd<engine::Image>();
        if (auto* from = original.get<engine::Image>()) {
            if (auto entry = from->sharedPictureEntry()) image.setPictureEntry(std::move(entry));
            else image.setTexture(from->texture());
        }
        if (const SceneObject* shown = SceneObject::of(original))
            SceneObject::of(*node)->setShown(shown->shownName(), shown->animated());
        const Vec2 size = original.size();
        node->setSize(size);
        node->getOrAdd<engine::HitArea>().setBox({std::max(0.0f, size.x - 100), std::max(0.0f, size.y - 100)});
    } else {
        const int category = traitsOf(object.kind).category;
        node = makeItem(object, entryOfCode(m_model.catalogues(), category, object.code));
    }
    m_model.m_shown.insert(m_model.m_shown.begin() + static_cast<std::ptrdiff_t>(i), node);
    if (node) update(i);
    return node;
}

// Avatars ignore the entry, and items ignore the place and the strip, so callers pass fillers for
// the ones that do not apply.
Node* SceneComposer::make(const PlacedObject& object, int place, int entry, const StripPicture* strip) {
    return object.kind == ObjectKind::Avatar ? makeAvatar(object, place, strip) : makeItem(object, entry);
}

// The relay is called last, when the node has its kind and a bubble's field is already shut to
// touch. Place, size and picture are not set yet at that point, so a relay cannot rely on them.
Node& SceneComposer::createObject(ObjectKind kind) {
    const KindTraits& t = traitsOf(kind);
    Node& object = m_engine.screens().instantiate(std::string(t.templ), m_model.containerOf(t.layer));
    object.setPosition(Vec3{0, 0, 0});
    object.getOrAdd<SceneObject>().setKind(kind);
    // A bubble's text takes no touch until the child taps the bubble itself.
    if (auto* field = SceneObject::textFieldOf(object)) field->setInteractable(false);
    if (m_model.m_pointerRelay) m_model.m_pointerRelay(object);
    return object;
}

// All the checks that can turn an avatar down come before createObject, so a refused one leaves no
// node behind to remove.
Node* SceneComposer::makeAvatar(const PlacedObject& object, int place, const StripPicture* strip) {
    auto leftOut = [place](const std::string& why) -> Node* {
        log::warn("scene rebuild: avatar " + std::to_string(place) + " " + why + "; left out");
        return nullptr;
    };
    std::shared_ptr<platform::Texture> texture;
    int pixelWidth = 0, pixelHeight = 0;
    if (strip) {
        pixelWidth = strip->width;
        pixelHeight = strip->height;
    } else {
        if (!object.picture) return leftOut("has no picture");
        // A texture prepared beforehand saves the decoding; when there is none for this picture,
        // it is decoded here as usual.
        if (m_options.madeAhead) texture = m_options.madeAhead(*object.picture);
        if (!texture) {
            auto bytes = base64::decode(*object.picture);
            if (!bytes) return leftOut("picture is not Base64: " + bytes.error().message);
            auto picture = png::decode(*bytes, pictures::kAvatarMaxSide, pictures::kAvatarMaxSide);
            if (!picture) return leftOut("picture does not decode: " + picture.error().message);
            texture = m_engine.platform().renderer().createTexture(*picture);
        }
        // Without a texture both sides are 0, and sizeAvatar still gets a defined value.
        pixelWidth = texture ? texture->width() : 0;
        pixelHeight = texture ? texture->height() : 0;
    }
    Node& node = createObject(ObjectKind::Avatar);
    showPlace(node, object);
    auto& part = *SceneObject::of(node);
    auto& image = node.getOrAdd<engine::Image>();
    if (strip) {
        part.setShown("AvatarImage" + std::to_string(strip->slot), false);
        image.setPictureEntry(strip->entry);
    } else {
        part.setShown("SceneImage" + std::to_string(place), false);
        image.setTexture(std::move(texture));
    }
    sizeAvatar(node, pixelWidth, pixelHeight);
    return &node;
}

// Bubbles take two neighbouring entries: e for the bubble and e + 1 for its text field. Picker
// index 3, for example, means entry 6 with its field in entry 7. A bubble entry at the very end of
// the list has no partner and is shown without field settings or growth.
Node* SceneComposer::makeItem(const PlacedObject& object, int e) {
    const int c = traitsOf(object.kind).category;
    const auto& list = entriesOf(m_model, c);
    if (e < 0 || static_cast<std::size_t>(e) >= list.size()) {
        log::warn("scene rebuild: category " + std::to_string(c) + " has no catalogue entry " + std::to_string(e) +
                  "; item left out");
        return nullptr;
    }
    Node& node = createObject(object.kind);
    showPlace(node, object);
    const bool bubble = object.kind == ObjectKind::Bubble && static_cast<std::size_t>(e + 1) < list.size();
    if (bubble) {
        const Contents& field = list[static_cast<std::size_t>(e + 1)];
        if (auto* input = SceneObject::textFieldOf(node)) {
            Node& fieldNode = input->node();
            fieldNode.setSize({static_cast<float>(field.iWidth), static_cast<float>(field.iHeight)});
            fieldNode.setPosition(Vec3{static_cast<float>(field.iXPosition), static_cast<float>(field.iYPosition), 0});
            // Flipped with its bubble, the two flips cancel and the words read normally.
            fieldNode.setScale({object.mirrored ? -1.0f : 1.0f, 1.0f});
            // The text has to be in the field before BubbleFit::settle below, which measures it to
            // size the bubble.
            input->setText(object.text);
            parseHtmlColor(field.sCode.c_str(), m_model.m_fontColour);
            input->setTextStyle(input->textSize(), m_model.m_fontColour);
        }
    }
    const Contents& entry = list[static_cast<std::size_t>(e)];
    // The catalogue size and hit area go in before the bubble is settled; set afterwards, they
    // would undo its growth.
    node.setSize({static_cast<float>(entry.iWidth), static_cast<float>(entry.iHeight)});
    node.getOrAdd<engine::HitArea>().setBox(
        {static_cast<float>(entry.iWidthCollider), static_cast<float>(entry.iHeightCollider)},
        {static_cast<float>(entry.iOffsetX), static_cast<float>(entry.iOffsetY)});
    // The bubble grows for its words, from its text alone, wherever it is shown.
    if (bubble) BubbleFit::settle(node, entry, list[static_cast<std::size_t>(e + 1)]);
    showItemPicture(node, c, e, entry.sCode);
    node.setActive(true);
    return &node;
}

// Category 3, entry 5 with a still code loads "Scene/D/D0050", while the code "D0161" plays the
// frames in "ImagesAni/D/D0161". The shown name is recorded with each, so it matches the picture
// and tells whether it moves.
void SceneComposer::showItemPicture(Node& object, int c, int e, const std::string& code) {
    auto& part = object.getOrAdd<SceneObject>();
    auto& image = object.getOrAdd<engine::Image>();
    if (isStillCode(code)) {
        // A node that was animated before must lose its animation, or the frames would go on
        // replacing the still picture.
        object.remove<engine::FrameAnimation>();
        std::string name = shownCodeOf(m_model.catalogues(), c, e);
        image.setPicture("Scene/" + std::string(1, categoryLetter(c)) + "/" + name);
        part.setShown(std::move(name), false);
    } else {
        auto& animation = object.getOrAdd<engine::FrameAnimation>();
        animation.setFrames("ImagesAni/" + std::string(1, categoryLetter(c)) + "/" + code);
        animation.setPlayOnStart(true);
        animation.play();
        part.setShown(code, true);
    }
}

// The hit area is 100 units smaller than the picture on each axis: a picture of 300 by 80 gets a
// box of 200 by 0.
void SceneComposer::sizeAvatar(Node& object, int pixelWidth, int pixelHeight) const {
    const Vec2 size = m_model.avatarSize(pixelWidth, pixelHeight);
    object.setSize(size);
    // A picture narrower than the margin keeps an empty hit area rather than an inverted one.
    object.getOrAdd<engine::HitArea>().setBox({std::max(0.0f, size.x - 100), std::max(0.0f, size.y - 100)});
}

// The stacking key travels as the node's z; the drawing order itself comes from the sibling
// indexes.
void SceneComposer::showPlace(Node& node, const PlacedObject& object) {
    node.setPosition(Vec3{object.position.x, object.position.y, static_cast<float>(object.z)});
    showSizeAndTurn(node, object);
}

// A mirrored object at scale 2 gets (-2, 2) on its node. A bubble's field gets (-1, 1), which
// multiplies out to (2, 2): the words grow with the bubble but are not reversed. Giving the field
// the scale as well would apply it twice.
void SceneComposer::showSizeAndTurn(Node& node, const PlacedObject& object) {
    const Vec2 flip{object.mirrored ? -1.0f : 1.0f, 1.0f};
    // Flipped first, then turned: the node's turn is the one the child sees.
    node.setScale(flip * object.scale);
    node.setRotation(object.rotation);
    // The text field flips with its bubble, so the two flips cancel and the words read normally.
    if (auto* field = SceneObject::textFieldOf(node)) field->node().setScale(flip);
}

// Needs a node at i. Only this node is renamed, so after an insertion the later objects of the
// kind keep their old numbers until updateLayer or name runs.
void SceneComposer::update(std::size_t i) {
    const PlacedObject& object = m_model.m_document.object(i);
    Node& node = *m_model.m_shown[i];
    showPlace(node, object);
    // A focused field is left alone so that the child's typing is not overwritten, and an equal
    // text is not set again.
    if (auto* field = SceneObject::textFieldOf(node); field && !field->focused() && field->text() != object.text)
        field->setText(object.text);
    node.setName(std::string(traitsOf(object.kind).prefix) + std::to_string(m_model.m_document.placeInKind(i)));
}

void SceneComposer::updateLayer(Layer layer) {
    const SceneDocument& document = m_model.m_document;
    Node& container = m_model.containerOf(layer);
    const std::vector<std::size_t> order = document.drawOrder(layer);
    for (std::size_t k = 0; k < order.size(); ++k) {
        Node& node = *m_model.m_shown[order[k]];
        // The parent comes first, because a sibling index counts among the children of the parent
        // the node has at that moment.
        node.setParent(container);
        node.setSiblingIndex(k);
        const Vec3 p = node.position();
        node.setPosition(Vec3{p.x, p.y, static_cast<float>(document.object(order[k]).z)});
    }
    name(layer);
}

// Without a layer all objects are named. Item, bubble, item become Image_Etc0, Image_SpeechBubble0
// and Image_Etc1: the numbers run per kind, whatever stands between.
void SceneComposer::name(std::optional<Layer> only) {
    const SceneDocument& document = m_model.m_document;
    std::array<std::size_t, kKindCount> places{};
    for (std::size_t i = 0; i < document.size(); ++i) {
        const ObjectKind kind = document.object(i).kind;
        const std::size_t place = places[static_cast<std::size_t>(kind)]++;
        if (!only || SceneDocument::layerOf(kind) == *only)
            m_model.m_shown[i]->setName(std::string(traitsOf(kind).prefix) + std::to_string(place));
    }
}

int SceneComposer::loadDataMultiItem(int c, const std::string& code) const {
    return entryOfCode(m_model.catalogues(), c, code);
}

// ---- The backdrop ----

void SceneComposer::showBackground() {
    const int i = m_model.m_document.background();
    const auto& list = m_model.catalogues()[0].Llist;
    // An index outside the catalogue changes nothing, so the former backdrop stays;
    // showStoredBackdrop corrects the index before it calls this.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return;
    const std::string& s = list[static_cast<std::size_t>(i)].sCode;
    Node& background = *m_model.m_containers.GO_Background;
    // The animation goes first in every case. showSurround looks for one before it looks at the
    // picture, so a leftover would give a still or plain background the wrong surround.
    background.remove<engine::FrameAnimation>();
    auto& image = background.getOrAdd<engine::Image>();
    if (!s.empty() && s.front() == '#') {
        image.setCover(false);
        // This picture, tinted with the colour, is also how showSurround recognises a plain
        // background; the name must be the same in both places.
        image.setPicture("SA_UI/093");
        parseHtmlColor(s.c_str(), m_model.m_backgroundColour);
        image.setColor(m_model.m_backgroundColour);
        image.setMode(engine::ImageMode::Filled);
        image.setFillAmount(1);
    } else {
        // Takes away the tint a plain-colour background may have left on the same image.
        image.setColor(Color::white());
        // A background is one whole picture at the reference shape; it covers the screen,
        // trimmed evenly where the screen is wider or taller, so no strip of it repeats.
        image.setMode(engine::ImageMode::Simple);
        image.setCover(true);
        if (isStillCode(s)) {
            image.setPicture("Scene/C/" + s);
        } else {
            auto& animation = background.add<engine::FrameAnimation>();
            animation.setFrames("ImagesAni/C/" + s);
            animation.setPlayOnStart(true);
            animation.play();
        }
    }
    // The background shows again where a preset stood (or was to stand).
    background.setActive(true);
    if (m_model.m_presetNode) m_model.removeAtOnce(*m_model.m_presetNode);
    // Cleared before showSurround, which prefers the preset's node and would otherwise follow one
    // that has been removed.
    m_model.m_presetNode = nullptr;
    showSurround();
}

void SceneComposer::showPreset() {
    const SceneModel::Containers& nodes = m_model.m_containers;
    nodes.GO_Background->setActive(false);
    if (m_model.m_presetNode) m_model.removeAtOnce(*m_model.m_presetNode);
    // Cleared before the new preset is made, so that if making it throws, the model does not point
    // at the removed node.
    m_model.m_presetNode = nullptr;
    const int p = m_model.m_document.preset();
    Node& preset = m_engine.screens().instantiate("Prefab/Theme/Image_" + std::to_string(p), *nodes.GO_CanvasBackground);
    preset.setPosition(Vec3{0, 0, 0});
    // A preset is drawn at the reference shape; it grows to cover a wider or taller screen,
    // keeping its proportions, so no edge of the screen shows through.
    const Vec2 size = preset.size();
    const engine::CanvasRect area = nodes.GO_CanvasBackground->worldRect();
    const Vec2 scale = nodes.GO_CanvasBackground->worldScale();
    if (size.x > 0 && size.y > 0 && scale.x != 0 && scale.y != 0) {
        // The area is in world units and the size in the container's own, hence the division by
        // its scale. An area of 2400 by 1200 at scale 2 is 1200 by 600; a preset of 1000 by 600
        // then needs 1.2 across and 1 down, and becomes 1200 by 720. The leading 1 keeps a larger
        // preset from shrinking.
        const float grow = std::max({1.0f, area.width / std::abs(scale.x) / size.x, area.height / std::abs(scale.y) / size.y});
        preset.setSize(size * grow);
    }
    preset.setAsFirstSibling();
    preset.setName("GO_Preset");
    auto& press = preset.add<engine::PointerHandler>();
    SceneModel* model = &m_model;
    // The handler holds the model, not this composer, and looks up the callback at each press, so
    // one set later still takes effect. The model has to outlive the preset's node.
    press.down = [model](engine::PointerData&) {
        if (model->m_onPresetPressed) model->m_onPresetPressed();
    };
    m_model.m_presetNode = &preset;
    showSurround();
}

// The order of the checks matters: a preset stands in front of a hidden background whose image
// still holds older settings, and an animated background is known by its animation, not by its
// image's picture. A scene without a surround node is left alone.
void SceneComposer::showSurround() {
    Node* surround = m_model.m_containers.GO_CanvasSurround;
    if (!surround) return;
    if (Node* preset = m_model.m_presetNode) {
        // A preset is a template; its picture is the first one found in it.
        std::string picture;
        preset->visit([&](Node& n) {
            if (const auto* image = n.get<engine::Image>(); image && picture.empty()) picture = image->picture();
        });
        surround::showFile(m_engine, *surround, m_engine.assets().picturePath(picture));
        return;
    }
    const Node& background = *m_model.m_containers.GO_Background;
    if (const auto* animation = background.get<engine::FrameAnimation>()) {
        // An animated backdrop's surround holds still on its first frame: moving colours at the
        // edges of the screen would only pull the eye away from the scene.
        auto folder = m_engine.assets().frameSetFolder(animation->frames());
        surround::showFile(m_engine, *surround, folder ? std::optional(*folder / "0.png") : std::nullopt);
        return;
    }
    const auto* image = background.get<engine::Image>();
    if (!image) return;
    if (image->picture() == "SA_UI/093") {
        surround::showColour(*surround, m_model.m_backgroundColour);
        return;
    }
    surround::showFile(m_engine, *surround, m_engine.assets().picturePath(image->picture()));
}

} // namespace bb::composition
