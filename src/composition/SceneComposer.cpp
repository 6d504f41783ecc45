#include "composition/SceneComposer.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "composition/BubbleFit.h"
#include "composition/SceneObject.h"
#include "core/records/RecordPictures.h"
#include "core/records/Records.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/HitArea.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/TextInput.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace bb {

using engine::Node;
using namespace scene;

namespace {

/// Entry i of a stored array, or nothing when the array is absent or too short.
template <typename T>
std::optional<T> at(const std::optional<std::vector<T>>& array, int i) {
    if (!array || i < 0 || static_cast<std::size_t>(i) >= array->size()) return std::nullopt;
    return (*array)[static_cast<std::size_t>(i)];
}

/// The arrays of one item kind in a record.
struct ItemArrays {
    int count;
    const StringArray& codes;
    const IntArray &x, &y, &z;
    const BoolArray& mirrors;
};

ItemArrays itemArrays(const SSaveData& r, int c) {
    switch (c) {
    case kEtc: return {r.iCountEtc, r.sEtc, r.iEtcX, r.iEtcY, r.iEtcZ, r.bMEtc};
    case kPet: return {r.iCountPet, r.sPet, r.iPetX, r.iPetY, r.iPetZ, r.bMPet};
    case kCartoon: return {r.iCountCartoon, r.sCartoon, r.iCartoonX, r.iCartoonY, r.iCartoonZ, r.bMCartoon};
    case kSpeechBubble:
        return {r.iCountSpeechBubble, r.sSpeechBubble, r.iSpeechBubbleX, r.iSpeechBubbleY, r.iSpeechBubbleZ, r.bMSpeechBubble};
    default: return {r.iCountFont, r.sFont, r.iFontX, r.iFontY, r.iFontZ, r.bMFont};
    }
}

/// How many entries a stored array has (0 when it is absent).
template <typename T>
int length(const std::optional<std::vector<T>>& array) {
    return array ? static_cast<int>(std::min<std::size_t>(array->size(), INT32_MAX)) : 0;
}

constexpr int kItemKinds[] = {kEtc, kPet, kCartoon, kSpeechBubble, kFont};

/// Puts the owner's pointer relay aside for a rebuild without touch, and back afterwards.
class RelayAside {
public:
    RelayAside(SceneModel& model, bool touch) : m_model(model) {
        if (!touch) m_saved = std::exchange(model.attachPointerRelay, nullptr);
    }
    ~RelayAside() {
        if (m_saved) m_model.attachPointerRelay = std::move(m_saved);
    }

private:
    SceneModel& m_model;
    std::function<void(Node&)> m_saved;
};

} // namespace

SceneComposer::Report SceneComposer::Compose(const SSaveData& record) {
    m_report = {};
    RelayAside relay(m_model, m_options.touch);

    m_model.InitMultiItems();

    const int avatars = std::max(0, record.iCountAvatar);
    const int storedAvatars = std::min({avatars, length(record.SAvatarImage), length(record.iAvatarX),
                                        length(record.iAvatarY), length(record.iAvatarZ), length(record.bMAvatar)});
    for (int i = 0; i < storedAvatars; ++i) {
        m_model.AddListMAvatar(*at(record.bMAvatar, i));
        if (!LoadAvatar(record, i)) ++m_report.skipped;
    }
    leftOut("avatar", avatars, storedAvatars);

    for (int c : kItemKinds) {
        const ItemArrays a = itemArrays(record, c);
        const int count = std::max(0, a.count);
        int stored = std::min({count, length(a.codes), length(a.x), length(a.y), length(a.z), length(a.mirrors)});
        if (c == kSpeechBubble) stored = std::min(stored, length(record.sSpeechBubbleText));
        for (int i = 0; i < stored; ++i) {
            m_model.mirrors(c).push_back(*at(a.mirrors, i));
            const int entry = LoadDataMultiItem(c, at(a.codes, i)->value_or(std::string()));
            const OptString text = c == kSpeechBubble ? *at(record.sSpeechBubbleText, i) : OptString();
            if (!LoadMultiItem(c, entry, *at(a.x, i), *at(a.y, i), *at(a.z, i), text.value_or(std::string())))
                ++m_report.skipped;
        }
        leftOut(std::string(kindInfo(c).tag), count, stored);
    }

    for (int c : kItemKinds)
        if (!m_model.objects(c).empty()) LoadChangeItemsName(c);
    LoadSibling();
    applyBackdrop(record.iPresetIndex, record.iBackgroundIndex);
    return m_report;
}

void SceneComposer::leftOut(const std::string& kind, int counted, int stored) {
    if (stored >= counted) return;
    // One line for all of them: a damaged count may be in the millions.
    log::warn("scene rebuild: " + std::to_string(counted - stored) + " " + kind + " object(s) counted but not stored in full; left out");
    m_report.skipped += static_cast<long long>(counted) - stored;
}

bool SceneComposer::LoadAvatar(const SSaveData& record, int i) {
    auto dropFlag = [this, i](const std::string& why) {
        if (!m_model.L_MAvatar.empty()) m_model.L_MAvatar.pop_back();
        log::warn("scene rebuild: avatar " + std::to_string(i) + " " + why + "; left out");
        return false;
    };
    const auto image = at(record.SAvatarImage, i);
    const auto x = at(record.iAvatarX, i), y = at(record.iAvatarY, i), z = at(record.iAvatarZ, i);
    const auto mirrored = at(record.bMAvatar, i);
    if (!image || !x || !y || !z || !mirrored) return dropFlag("is missing from the stored arrays");
    if (!*image) return dropFlag("has no picture");
    std::shared_ptr<platform::Texture> texture = m_options.madeAhead ? m_options.madeAhead(**image) : nullptr;
    if (!texture) {
        auto bytes = base64::decode(**image);
        if (!bytes) return dropFlag("picture is not Base64: " + bytes.error().message);
        auto picture = png::decode(*bytes, pictures::kAvatarMaxSide, pictures::kAvatarMaxSide);
        if (!picture) return dropFlag("picture does not decode: " + picture.error().message);
        texture = m_engine.platform().renderer().createTexture(*picture);
    }
    const int pixelWidth = texture ? texture->width() : 0, pixelHeight = texture ? texture->height() : 0;
    Node& object = m_model.createObject("Prefab/Image_LoadAvatar", *m_model.nodes.GO_Scene, kAvatar);
    object.setPosition(Vec3{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)});
    m_model.V_ItemMirror_x = *mirrored ? -1.0f : 1.0f;
    object.setScale({m_model.V_ItemMirror_x, m_model.V_ItemMirror_y});
    m_model.V_ItemMirror_x = 1;
    auto& part = *SceneObject::of(object);
    part.sShownName = "SceneImage" + std::to_string(i);
    part.avatarPicture = std::make_shared<const std::string>(**image);
    object.getOrAdd<engine::Image>().setTexture(std::move(texture));
    m_model.SizeAvatar(object, pixelWidth, pixelHeight);
    object.setName(std::string(kindInfo(kAvatar).prefix) + std::to_string(m_model.L_Avatar.size()));
    m_model.L_Avatar.push_back(&object);
    return true;
}

bool SceneComposer::LoadMultiItem(int c, int e, int x, int y, int z, const std::string& text) {
    if (c < kEtc || c >= kCategoryCount) {
        log::warn("scene rebuild: there is no item category " + std::to_string(c));
        return false;
    }
    auto& flags = m_model.mirrors(c);
    const auto& list = m_model.SD_Data[static_cast<std::size_t>(c - kBackground)].Llist;
    if (e < 0 || static_cast<std::size_t>(e) >= list.size()) {
        if (!flags.empty()) flags.pop_back();
        log::warn("scene rebuild: category " + std::to_string(c) + " has no catalogue entry " + std::to_string(e) +
                  "; item left out");
        return false;
    }
    const bool mirrored = !flags.empty() && flags.back();
    const float scaleX = mirrored ? -1.0f : 1.0f;
    const float scaleY = m_model.V_ItemMirror_y;
    m_model.V_ItemMirror_x = 1;

    Node& object = m_model.createObject(std::string(kindInfo(c).templ), m_model.container(c), c);
    object.setScale({scaleX, scaleY});
    object.setPosition(Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    m_model.objects(c).push_back(&object);

    if (c == kSpeechBubble && static_cast<std::size_t>(e + 1) < list.size()) {
        const Contents& field = list[static_cast<std::size_t>(e + 1)];
        if (auto* input = SceneObject::textFieldOf(object)) {
            Node& fieldNode = input->node();
            fieldNode.setSize({static_cast<float>(field.iWidth), static_cast<float>(field.iHeight)});
            fieldNode.setPosition(Vec3{static_cast<float>(field.iXPosition), static_cast<float>(field.iYPosition), 0});
            // Flipped with its bubble, the two flips cancel and the words read normally.
            fieldNode.setScale({scaleX, scaleY});
            input->setText(text);
            parseHtmlColor(field.sCode.c_str(), m_model.C_Font);
            input->setTextStyle(input->textSize(), m_model.C_Font);
        }
    }
    const Contents& entry = list[static_cast<std::size_t>(e)];
    object.setSize({static_cast<float>(entry.iWidth), static_cast<float>(entry.iHeight)});
    object.getOrAdd<engine::HitArea>().setBox(
        {static_cast<float>(entry.iWidthCollider), static_cast<float>(entry.iHeightCollider)},
        {static_cast<float>(entry.iOffsetX), static_cast<float>(entry.iOffsetY)});
    // The bubble grows for its words, from its text alone, as it did in the editor.
    if (c == kSpeechBubble && static_cast<std::size_t>(e + 1) < list.size())
        BubbleFit::settle(object, entry, list[static_cast<std::size_t>(e + 1)]);
    m_model.showItemPicture(object, c, e, entry.sCode);
    object.setActive(true);
    return true;
}

void SceneComposer::LoadChangeItemsName(int c) {
    if (!isObjectKind(c)) return;
    const std::string prefix(kindInfo(c).prefix);
    auto& list = m_model.objects(c);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->setName(prefix + std::to_string(i));
}

void SceneComposer::LoadSibling() {
    const float n = static_cast<float>(m_model.iMaxItemCount);
    const std::pair<Node*, float> containers[] = {
        {m_model.nodes.GO_Cartoon, 3 * n}, {m_model.nodes.GO_Font, 4 * n}, {m_model.nodes.GO_Scene, 0}};
    for (const auto& [parent, offset] : containers) {
        const std::size_t count = parent->childCount();
        for (std::size_t k = 0; k < count; ++k) {
            for (std::size_t j = 0; j < parent->childCount(); ++j) {
                Node& child = parent->child(j);
                if (child.position().z - offset != static_cast<float>(k)) continue;
                child.setSiblingIndex(k);
                break;
            }
        }
    }
}

int SceneComposer::LoadDataMultiItem(int c, const std::string& code) const {
    if (c < kBackground || c >= kCategoryCount) return 0;
    const auto& list = m_model.SD_Data[static_cast<std::size_t>(c - kBackground)].Llist;
    for (std::size_t e = 0; e < list.size(); ++e)
        if (list[e].sCode == code) return static_cast<int>(e);
    return 0;
}

void SceneComposer::applyBackdrop(int preset, int background) {
    const auto& backgrounds = m_model.SD_Data[0].Llist;
    if (preset == -1) {
        if (background < 0 || static_cast<std::size_t>(background) >= backgrounds.size()) {
            // Otherwise the previous scene's backdrop would stay behind this one.
            log::warn("scene rebuild: there is no background " + std::to_string(background) + "; background 0 shown");
            background = 0;
        }
        m_model.ApplyBackground(background);
        return;
    }
    try {
        m_model.ApplyPreset(preset);
    } catch (const engine::BindError& e) {
        log::warn("scene rebuild: preset " + std::to_string(preset) + " cannot be shown (" + e.what() +
                  "); background 0 shown");
        m_model.ApplyBackground(0);
    }
}

} // namespace bb
