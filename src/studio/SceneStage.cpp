#include "studio/SceneStage.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "composition/SceneCodec.h"
#include "composition/SceneComposer.h"
#include "composition/SceneModel.h"
#include "engine/Engine.h"
#include "engine/HitArea.h"
#include "engine/Node.h"
#include "engine/PictureCache.h"
#include "studio/MovieRecord.h"

#include <string_view>
#include <unordered_map>

namespace bb::studio {

using composition::SceneCatalogues;
using composition::SceneComposer;
using composition::SceneModel;
using composition::loadSceneCatalogues;

namespace {

/// The scene canvas of the studio screen: each frame's record read into a scene document and
/// composed with touch handling off. The avatar pictures of the frame to come are decoded on the job workers
/// while the current one shows, so a frame change only places objects.
class SceneStage : public PlaybackStage {
public:
    SceneStage(engine::Engine& engine, const SceneModel::Containers& containers) : m_engine(engine) {
        auto catalogues = loadSceneCatalogues(engine.assets());
        if (!catalogues) {
            // Playback then shows avatars and backdrops of colour only; it never stops the studio.
            log::error("studio: " + catalogues.error().message);
            catalogues = SceneCatalogues{};
        }
        m_model = std::make_unique<SceneModel>(engine, containers, std::move(*catalogues));
    }

    void show(const FrameList::Frame& frame) override {
        if (!frame) return;
        // Avatar pictures are sized by the window as it is now: a desktop window resized during
        // playback has another proportion than the one the studio started with.
        m_model->measureProportion();
        SceneComposer::Options options;
        options.touch = false;
        options.madeAhead = [this](const std::string& stored) -> std::shared_ptr<platform::Texture> {
            // The rebuild hands over its own copy of the text: found by length, then by content.
            auto [from, to] = m_prepared.equal_range(stored.size());
            for (auto it = from; it != to; ++it)
                if (it->second.text == stored) return it->second.entry->ready() ? it->second.entry->texture() : nullptr;
            return nullptr;
        };
        SceneComposer(m_engine, *m_model, options).compose(composition::fromRecord(*frame).document);
        // Playback objects take no touch at all: without hit areas nothing can catch a finger.
        for (engine::Node* object : m_model->shownNodes()) object->remove<engine::HitArea>();
        // What was made for this frame stays held while it shows; what another frame needed goes.
        const std::vector<const std::string*> held = avatarPicturesOf(*frame);
        std::erase_if(m_prepared, [&](const auto& e) { return !holds(held, e.second.text); });
        m_frames.clear();
        m_frames.push_back(frame);
    }

    void prepare(const FrameList::Frame& frame) override {
        if (!frame) return;
        const std::vector<const std::string*> pictures = avatarPicturesOf(*frame);
        if (pictures.empty()) return;
        m_frames.push_back(frame);
        for (const std::string* text : pictures) {
            if (prepared(*text)) continue;
            // The key names the text held by this frame record, which stays alive (m_frames) as
            // long as the entry does, so the same key can never mean another picture.
            auto entry = m_engine.pictures().entryFromPng(
                "studio-avatar/" + std::to_string(reinterpret_cast<std::uintptr_t>(text)) + "/" +
                    std::to_string(text->size()),
                [frame, text]() -> Result<std::vector<std::uint8_t>> { return base64::decode(*text); });
            m_engine.pictures().prefetch(*entry);
            m_prepared.emplace(text->size(), Prepared{*text, std::move(entry)});
        }
    }

    void clear() override {
        m_model->initMultiItems();
        m_prepared.clear();
        m_frames.clear();
    }

private:
    struct Prepared {
        std::string_view text;  // held by a frame record in m_frames
        std::shared_ptr<engine::PictureEntry> entry;
    };

    bool prepared(const std::string& text) const {
        auto [from, to] = m_prepared.equal_range(text.size());
        for (auto it = from; it != to; ++it)
            if (it->second.text.data() == text.data()) return true;
        return false;
    }
    static bool holds(const std::vector<const std::string*>& pictures, std::string_view text) {
        for (const std::string* s : pictures)
            if (s->data() == text.data()) return true;
        return false;
    }

    engine::Engine& m_engine;
    std::unique_ptr<SceneModel> m_model;
    std::unordered_multimap<std::size_t, Prepared> m_prepared;
    std::vector<FrameList::Frame> m_frames;
};

} // namespace

std::unique_ptr<PlaybackStage> makeSceneStage(engine::Engine& engine, const SceneModel::Containers& containers) {
    return std::make_unique<SceneStage>(engine, containers);
}

} // namespace bb::studio
