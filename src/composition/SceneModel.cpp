#include "composition/SceneModel.h"

#include "composition/BackdropSurround.h"
#include "composition/BubbleFit.h"
#include "composition/SceneObject.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PointerHandler.h"
#include "engine/TextInput.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bb {

using engine::Node;
using namespace scene;

namespace {

std::string threeDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

bool isStill(const std::string& code) { return code.size() < 5 || code[4] == '0'; }

std::string withoutClone(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    if (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.erase(name.size() - kClone.size());
    return name;
}

} // namespace

SceneModel::SceneModel(engine::Engine& engine, const Containers& containers, SceneCatalogues catalogues,
                       int maxAvatarCount, int maxItemCount)
    : iMaxAvatarCount(maxAvatarCount), iMaxItemCount(maxItemCount), SD_Data(std::move(catalogues)),
      nodes(containers), m_engine(engine) {
    measureProportion();
    showSurround();
}

void SceneModel::measureProportion() {
    // Pictures are made at the window's pixel size; these factors turn their pixels into scene
    // units, so an avatar looks the same size whatever window it was drawn in.
    const float scale = m_engine.mapping().scale();
    V_Proportion_x = V_Proportion_y = scale > 0 ? 1.0f / scale : 1.0f;
}

SceneModel::~SceneModel() = default;

std::vector<Node*>& SceneModel::objects(int c) {
    switch (c) {
    case kEtc: return L_Etc;
    case kPet: return L_Pet;
    case kCartoon: return L_Cartoon;
    case kSpeechBubble: return L_SpeechBubble;
    case kFont: return L_Font;
    default: return L_Avatar;
    }
}

const std::vector<Node*>& SceneModel::objects(int c) const { return const_cast<SceneModel*>(this)->objects(c); }

std::vector<bool>& SceneModel::mirrors(int c) {
    switch (c) {
    case kEtc: return L_MEtc;
    case kPet: return L_MPet;
    case kCartoon: return L_MCartoon;
    case kSpeechBubble: return L_MSpeechBubble;
    case kFont: return L_MFont;
    default: return L_MAvatar;
    }
}

Node& SceneModel::container(int c) const {
    if (c == kCartoon) return *nodes.GO_Cartoon;
    if (c == kFont) return *nodes.GO_Font;
    return *nodes.GO_Scene;
}

int SceneModel::limitOf(int c) const { return c == kAvatar ? iMaxAvatarCount : iMaxItemCount; }

bool SceneModel::canAdd(int c) const { return static_cast<int>(objects(c).size()) < limitOf(c); }

int SceneModel::pickCount(int c) const {
    if (c < kBackground || c >= kCategoryCount) return 0;
    const int n = static_cast<int>(SD_Data[static_cast<std::size_t>(c - kBackground)].Llist.size());
    return c == kSpeechBubble ? n / 2 : n;
}

// ---- Making objects ----

Node& SceneModel::createObject(const std::string& templatePath, Node& parent, int category) {
    Node& object = m_engine.screens().instantiate(templatePath, parent);
    object.setPosition(Vec3{0, 0, 0});
    auto& part = object.getOrAdd<SceneObject>();
    part.iKind = category;
    // A bubble's text takes no touch until the child taps the bubble itself.
    if (auto* field = SceneObject::textFieldOf(object)) field->setInteractable(false);
    if (attachPointerRelay) attachPointerRelay(object);
    return object;
}

Node& SceneModel::AddItem(int c, int i) {
    mirrors(c).push_back(false);
    Node& object = createObject(std::string(kindInfo(c).templ), container(c), c);
    objects(c).push_back(&object);
    ApplyClothes(object, c, i);
    ChangeItemsName(c);
    return object;
}

Node& SceneModel::AddAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                            std::shared_ptr<const std::string> png) {
    L_MAvatar.push_back(false);
    Node& object = createObject(std::string(kindInfo(kAvatar).templ), *nodes.GO_Scene, kAvatar);
    auto& part = *SceneObject::of(object);
    part.sShownName = "AvatarImage" + std::to_string(slot);
    part.avatarPicture = std::move(png);
    if (auto* image = object.get<engine::Image>()) image->setPictureEntry(std::move(picture));
    SizeAvatar(object, width, height);
    object.setName("Avatar" + std::to_string(L_Avatar.size()));
    L_Avatar.push_back(&object);
    ChangeItemsName(kAvatar);
    return object;
}

Vec2 SceneModel::avatarSize(int pixelWidth, int pixelHeight) const {
    return {std::trunc(V_Proportion_x * static_cast<float>(pixelWidth)),
            std::trunc(V_Proportion_y * static_cast<float>(pixelHeight))};
}

void SceneModel::SizeAvatar(Node& object, int pixelWidth, int pixelHeight) const {
    const Vec2 size = avatarSize(pixelWidth, pixelHeight);
    object.setSize(size);
    // A picture narrower than the margin keeps an empty hit area rather than an inverted one.
    object.getOrAdd<engine::HitArea>().setBox({std::max(0.0f, size.x - 100), std::max(0.0f, size.y - 100)});
}

void SceneModel::ApplyClothes(Node& object, int c, int i) {
    const int e = entryOfPick(c, i);
    const auto& list = SD_Data[static_cast<std::size_t>(c - kBackground)].Llist;
    if (e < 0 || static_cast<std::size_t>(e) >= list.size()) return;
    const Contents& entry = list[static_cast<std::size_t>(e)];
    object.setSize({static_cast<float>(entry.iWidth), static_cast<float>(entry.iHeight)});
    object.getOrAdd<engine::HitArea>().setBox(
        {static_cast<float>(entry.iWidthCollider), static_cast<float>(entry.iHeightCollider)},
        {static_cast<float>(entry.iOffsetX), static_cast<float>(entry.iOffsetY)});
    object.setPosition(Vec3{static_cast<float>(entry.iXPosition), static_cast<float>(entry.iYPosition), 0});
    if (c == kSpeechBubble && static_cast<std::size_t>(e + 1) < list.size()) {
        const Contents& field = list[static_cast<std::size_t>(e + 1)];
        if (auto* input = SceneObject::textFieldOf(object)) {
            Node& fieldNode = input->node();
            fieldNode.setSize({static_cast<float>(field.iWidth), static_cast<float>(field.iHeight)});
            fieldNode.setPosition(Vec3{static_cast<float>(field.iXPosition), static_cast<float>(field.iYPosition), 0});
            parseHtmlColor(field.sCode.c_str(), C_Font);
            input->setTextStyle(input->textSize(), C_Font);
        }
        BubbleFit::settle(object, entry, field);
    }
    showItemPicture(object, c, e, entry.sCode);
    object.setActive(true);
}

void SceneModel::showItemPicture(Node& object, int c, int e, const std::string& code) {
    auto& part = object.getOrAdd<SceneObject>();
    auto& image = object.getOrAdd<engine::Image>();
    const char letter = categoryLetter(c);
    if (isStill(code)) {
        object.remove<engine::FrameAnimation>();
        std::string name = c == kSpeechBubble ? withoutClone(code) : withoutClone(std::string(1, letter) + threeDigits(e) + "0");
        image.setPicture("Scene/" + std::string(1, letter) + "/" + name);
        part.sShownName = std::move(name);
        part.bAnimated = false;
    } else {
        auto& animation = object.getOrAdd<engine::FrameAnimation>();
        animation.setFrames("ImagesAni/" + std::string(1, letter) + "/" + code);
        animation.setPlayOnStart(true);
        animation.play();
        part.sShownName = code;
        part.bAnimated = true;
    }
}

// ---- Names and stacking ----

void SceneModel::ChangeItemsName(int c) {
    if (!isObjectKind(c)) return;
    const std::string prefix(kindInfo(c).prefix);
    auto& list = objects(c);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->setName(prefix + std::to_string(i));
    ChangeZ(c);
}

void SceneModel::ChangeZ(int c) {
    Node& parent = container(c);
    const float offset = c == kFont ? 4.0f * static_cast<float>(iMaxItemCount)
                         : c == kCartoon ? 3.0f * static_cast<float>(iMaxItemCount)
                                         : 0.0f;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        Node& child = parent.child(i);
        Vec3 p = child.position();
        p.z = static_cast<float>(i) + offset;
        child.setPosition(p);
    }
}

// ---- The backdrop ----

void SceneModel::ApplyBackground(int i) {
    const auto& list = SD_Data[0].Llist;
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return;
    const std::string& s = list[static_cast<std::size_t>(i)].sCode;
    Node& background = *nodes.GO_Background;
    background.remove<engine::FrameAnimation>();
    auto& image = background.getOrAdd<engine::Image>();
    if (!s.empty() && s.front() == '#') {
        image.setCover(false);
        image.setPicture("SA_UI/093");
        parseHtmlColor(s.c_str(), C_Background);
        image.setColor(C_Background);
        image.setMode(engine::ImageMode::Filled);
        image.setFillAmount(1);
    } else {
        image.setColor(Color::white());
        // A background is one whole picture at the reference shape; it covers the screen,
        // trimmed evenly where the screen is wider or taller, so no strip of it repeats.
        image.setMode(engine::ImageMode::Simple);
        image.setCover(true);
        if (isStill(s)) {
            image.setPicture("Scene/C/" + s);
        } else {
            auto& animation = background.add<engine::FrameAnimation>();
            animation.setFrames("ImagesAni/C/" + s);
            animation.setPlayOnStart(true);
            animation.play();
        }
    }
    if (iPresetIndex != -1) {
        background.setActive(true);
        if (GO_Preset) removeAtOnce(*GO_Preset);
        GO_Preset = nullptr;
        iPresetIndex = -1;
    }
    iBackgroundIndex = i;
    showSurround();
}

void SceneModel::ApplyPreset(int p) {
    nodes.GO_Background->setActive(false);
    if (GO_Preset) removeAtOnce(*GO_Preset);
    GO_Preset = nullptr;
    iPresetIndex = p;
    iBackgroundIndex = -1;
    Node& preset = m_engine.screens().instantiate("Prefab/Theme/Image_" + std::to_string(p), *nodes.GO_CanvasBackground);
    preset.setPosition(Vec3{0, 0, 0});
    // A preset is drawn at the reference shape; it grows to cover a wider or taller screen,
    // keeping its proportions, so no edge of the screen shows through.
    const Vec2 size = preset.size();
    const engine::CanvasRect area = nodes.GO_CanvasBackground->worldRect();
    const Vec2 scale = nodes.GO_CanvasBackground->worldScale();
    if (size.x > 0 && size.y > 0 && scale.x != 0 && scale.y != 0) {
        const float grow = std::max({1.0f, area.width / std::abs(scale.x) / size.x, area.height / std::abs(scale.y) / size.y});
        preset.setSize(size * grow);
    }
    preset.setAsFirstSibling();
    preset.setName("GO_Preset");
    auto& press = preset.add<engine::PointerHandler>();
    press.down = [this](engine::PointerData&) {
        if (onPresetPressed) onPresetPressed();
    };
    GO_Preset = &preset;
    showSurround();
}

void SceneModel::showSurround() {
    Node* surround = nodes.GO_CanvasSurround;
    if (!surround) return;
    if (GO_Preset) {
        // A preset is a template; its picture is the first one found in it.
        std::string picture;
        GO_Preset->visit([&](Node& n) {
            if (const auto* image = n.get<engine::Image>(); image && picture.empty()) picture = image->picture();
        });
        surround::showFile(m_engine, *surround, m_engine.assets().picturePath(picture));
        return;
    }
    const Node& background = *nodes.GO_Background;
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
        surround::showColour(*surround, C_Background);
        return;
    }
    surround::showFile(m_engine, *surround, m_engine.assets().picturePath(image->picture()));
}

// ---- Removing objects ----

Node& SceneModel::graveyard() {
    if (!m_graveyard) {
        // Objects taken out wait here, hidden, until the engine frees them; the containers'
        // children and sibling indices are right at once.
        m_graveyard = &nodes.GO_CanvasBackground->parent()->createChild("GO_Removed");
        m_graveyard->setActive(false);
    }
    return *m_graveyard;
}

void SceneModel::removeAtOnce(Node& node) {
    node.destroy();
    node.setParent(graveyard());
}

void SceneModel::InitMultiItems() {
    for (int c : {kAvatar, kEtc, kPet, kCartoon, kSpeechBubble, kFont}) {
        auto found = objects(c);
        objects(c).clear();
        mirrors(c).clear();
        for (Node* n : found) removeAtOnce(*n);
    }
}

void SceneModel::DeleteAllItems(int c) {
    if (!isObjectKind(c)) return;
    auto found = objects(c);
    objects(c).clear();
    mirrors(c).clear();
    for (Node* n : found) removeAtOnce(*n);
    ChangeItemsName(c);
}

bool SceneModel::Remove(Node& object) {
    const SceneObject* part = SceneObject::of(object);
    if (!part) return false;
    const int c = kindOfShownName(part->sShownName);
    if (c < 0) return false;
    auto& list = objects(c);
    auto& flags = mirrors(c);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->name() != object.name()) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < flags.size()) flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
        removeAtOnce(object);
        ChangeItemsName(c);
        return true;
    }
    return false;
}

// ---- Reading objects ----

std::string SceneModel::shownNameOf(const Node& object) {
    const SceneObject* part = SceneObject::of(object);
    return part ? part->sShownName : std::string();
}

int SceneModel::storedZ(const Node& object) { return static_cast<int>(std::trunc(object.position().z)); }

std::string SceneModel::bubbleTextOf(const Node& object) {
    const auto* field = SceneObject::textFieldOf(object);
    return field ? field->text() : std::string();
}

} // namespace bb
