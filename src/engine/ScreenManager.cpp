#include "engine/ScreenManager.h"

#include "base/Log.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/PictureBatch.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <vector>

namespace bb::engine {

namespace {

// The named pictures the active part of a tree draws that are not uploaded yet.
void collectUndecoded(const Node& node, const AssetStore& assets, std::set<std::string>& out) {
    if (!node.activeSelf()) return;
    if (const auto* image = node.get<Image>()) {
        const std::string& name = image->picture();
        if (!name.empty() && !assets.isCached(name)) out.insert(name);
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) collectUndecoded(node.child(i), assets, out);
}

} // namespace

// What reading a screen hands to the activation: the layout (or the code builder), the pictures
// the layout names in the order to decode them, and, once started, their decoding.
struct ScreenManager::Prepared {
    std::string name;
    std::optional<LayoutDoc> doc;
    std::function<void(Screen&)> builder;
    std::vector<std::string> pictureNames;
    std::vector<std::size_t> decodeOrder;
    /// The layout's pictures, decoding or decoded.
    std::unique_ptr<PictureBatch> pictures;
    std::shared_ptr<TemplateCache> templates = std::make_shared<TemplateCache>();
    std::string error;
};

// Touched on the interface thread only: the jobs hand their results over there.
struct AsyncLoad::State {
    std::string name;
    /// A load in the background activates only once every picture has arrived; a swap asked for
    /// inside a frame (or where nothing may wait) finishes its pictures as it activates.
    bool inBackground = true;
    bool allow = true;
    bool activated = false;
    bool failed = false;
    std::string error;
    /// Set once the layout is read.
    std::shared_ptr<ScreenManager::Prepared> prepared;
    JobId reading = 0;  // the job reading the layout, until it is delivered
    JobOwner owner;     // the reading's; the pictures answer to their batch

    bool ready() const {
        if (!prepared) return false;
        return !inBackground || !prepared->pictures || prepared->pictures->done();
    }
    /// Ends the load's work: nothing of it arrives any more.
    void drop() {
        owner.renew();
        if (prepared) prepared->pictures.reset();
    }
};

float AsyncLoad::progress() const {
    if (!m_state) return 0;
    if (m_state->activated || m_state->failed) return 1;
    if (m_state->ready()) return 0.9f;
    const PictureBatch* pictures = m_state->prepared ? m_state->prepared->pictures.get() : nullptr;
    if (!pictures || pictures->size() == 0) return 0;
    return 0.9f * static_cast<float>(pictures->arrived()) / static_cast<float>(pictures->size());
}

bool AsyncLoad::isDone() const { return !m_state || m_state->activated || m_state->failed; }
bool AsyncLoad::failed() const { return m_state && m_state->failed; }
const std::string& AsyncLoad::error() const {
    static const std::string none;
    return m_state ? m_state->error : none;
}
const std::string& AsyncLoad::screenName() const {
    static const std::string none;
    return m_state ? m_state->name : none;
}
void AsyncLoad::allowActivation(bool allow) {
    if (m_state) m_state->allow = allow;
}
bool AsyncLoad::activationAllowed() const { return m_state && m_state->allow; }

ScreenManager::ScreenManager(Engine& engine) : m_engine(engine) {
    m_persistent = std::make_unique<Screen>(engine, "(persistent)", LayerKind::Persistent);
    m_overlay = std::make_unique<Screen>(engine, "(overlay)", LayerKind::Overlay);
    m_persistent->setLive(true);
    m_overlay->setLive(true);
}

ScreenManager::~ScreenManager() { shutdown(); }

void ScreenManager::shutdown() {
    if (m_pending) {
        m_pending->drop();
        m_pending.reset();
    }
    m_overlay.reset();
    m_active.reset();
    m_persistent.reset();
    m_templates.reset();
}

void ScreenManager::registerScreen(const std::string& name, std::function<void(Screen&)> builder) {
    m_builders[name] = std::move(builder);
    m_layouts.erase(name);
}

void ScreenManager::registerLayout(const std::string& name, std::string jsonText) {
    m_layouts[name] = std::move(jsonText);
    m_builders.erase(name);
}

ScreenManager::Source ScreenManager::sourceFor(const std::string& name) const {
    Source source;
    source.name = name;
    if (auto it = m_builders.find(name); it != m_builders.end()) source.builder = it->second;
    if (auto it = m_layouts.find(name); it != m_layouts.end()) source.layoutText = it->second;
    return source;
}

std::shared_ptr<ScreenManager::Prepared> ScreenManager::prepare(const AssetStore& assets, const Source& source) {
    auto out = std::make_shared<Prepared>();
    out->name = source.name;
    if (source.builder) {
        out->builder = source.builder;
        return out;
    }
    auto doc = source.layoutText ? layout::parseScreen(assets, source.name, *source.layoutText, out->templates.get())
                                 : layout::readScreen(assets, source.name, out->templates.get());
    if (!doc) {
        out->error = doc.error().message;
        return out;
    }
    std::set<std::string> pictures;
    for (const auto& n : doc->nodes) layout::collectPictures(assets, n, pictures);
    out->pictureNames.assign(pictures.begin(), pictures.end());
    out->decodeOrder = PictureBatch::largestFirst(assets, out->pictureNames);
    out->doc = std::move(*doc);
    return out;
}

void ScreenManager::startPictures(Prepared& prepared) {
    if (!prepared.error.empty() || !prepared.doc) return;
    prepared.pictures = std::make_unique<PictureBatch>(m_engine.jobs(), m_engine.assets(),
                                                       std::move(prepared.pictureNames),
                                                       std::move(prepared.decodeOrder));
}

void ScreenManager::finishInPlace(AsyncLoad::State& state) {
    Jobs& jobs = m_engine.jobs();
    if (state.reading) jobs.finish({state.reading});
    if (state.inBackground && state.prepared && state.prepared->pictures) state.prepared->pictures->finish();
}

void ScreenManager::dropPending(const std::string& replacedBy) {
    if (!m_pending) return;
    // A later request wins over a background load still under way.
    m_pending->drop();
    m_pending->failed = true;
    m_pending->error = "replaced by a load of \"" + replacedBy + "\"";
    m_pending.reset();
}

bool ScreenManager::loadNow(const std::string& name) {
    dropPending(name);
    auto prepared = prepare(m_engine.assets(), sourceFor(name));
    if (!prepared->error.empty()) {
        m_lastError = prepared->error;
        log::error("cannot load " + m_lastError);
        return false;
    }
    // The pictures decode on the workers while the screen is built, bound and started.
    startPictures(*prepared);
    if (m_engine.inFrame() || !m_engine.jobs().mayWait()) {
        // Inside a frame the caller may be a routine or handler of the screen being replaced;
        // the swap waits for the frame's next safe point. Where nothing may wait for the
        // pictures, the swap waits for the first frame that finds them arrived.
        auto state = std::make_shared<AsyncLoad::State>();
        state->name = name;
        state->prepared = prepared;
        state->inBackground = false;
        m_pending = state;
        return true;
    }
    return activate(*prepared);
}

AsyncLoad ScreenManager::loadAsync(const std::string& name, bool allowActivation) {
    dropPending(name);
    auto state = std::make_shared<AsyncLoad::State>();
    state->name = name;
    state->allow = allowActivation;
    const AssetStore* assets = &m_engine.assets();
    // The owner token lives in the state, so a reading delivered reaches a state that exists.
    AsyncLoad::State* raw = state.get();
    state->reading = m_engine.jobs().submit(
        state->owner, [assets, source = sourceFor(name)] { return prepare(*assets, source); },
        [this, raw](Result<std::shared_ptr<Prepared>> read) {
            raw->reading = 0;
            if (read) {
                raw->prepared = std::move(*read);
            } else {
                raw->prepared = std::make_shared<Prepared>();
                raw->prepared->name = raw->name;
                raw->prepared->error = read.error().message;
            }
            startPictures(*raw->prepared);
        });
    m_pending = state;
    return AsyncLoad(state);
}

bool ScreenManager::loading() const { return m_pending != nullptr; }

void ScreenManager::poll() {
    if (!m_pending) return;
    auto state = m_pending;
    // Off-screen the clock is fixed-step and frames run as fast as the machine allows, so jobs
    // racing them would make scripted runs and tests differ from run to run. There the load is
    // finished here: a background load always takes exactly one frame.
    if (m_engine.jobs().deterministic()) finishInPlace(*state);
    if (!state->prepared) return;
    if (!state->prepared->error.empty()) {
        state->error = state->prepared->error;
        m_lastError = state->error;
        log::error("cannot load " + state->error);
        state->failed = true;
        m_pending.reset();
        return;
    }
    if (!state->ready() || !state->allow) return;
    // Where the frame may not wait for the pictures still decoding, a later frame activates.
    if (auto& p = state->prepared->pictures; p && !p->done() && !m_engine.jobs().mayWait()) return;
    m_pending.reset();
    if (activate(*state->prepared)) {
        state->activated = true;
    } else {
        state->error = m_lastError;
        state->failed = true;
    }
}

bool ScreenManager::activate(Prepared& prepared) {
    AssetStore& assets = m_engine.assets();

    auto screen = std::make_unique<Screen>(m_engine, prepared.doc ? prepared.doc->screen : prepared.name);
    std::vector<Controller*> fresh;
    try {
        if (prepared.doc) {
            Color bg;
            if (parseHtmlColor(prepared.doc->background.c_str(), bg)) screen->setBackground(bg);
            const std::string context = "screen \"" + screen->name() + "\"";
            for (const auto& n : prepared.doc->nodes) screen->root().addChildQuiet(layout::build(n, context, &assets));
        } else if (prepared.builder) {
            prepared.builder(*screen);
        }
        fresh = screen->bindControllers(screen->root());
    } catch (const std::exception& e) {
        m_lastError = e.what();
        log::error(std::string("cannot load ") + e.what());
        screen->tearDown();
        return false;
    }

    // The old screen goes before the new one starts: its controllers' onDestroy, routines and
    // tweens end here, and drop-down lists it opened close.
    m_engine.setFocusedInput(nullptr);
    m_overlay->root().destroyChildren();
    if (m_active) {
        m_active->tearDown();
        m_active.reset();
    }
    // A controller that removed its own node while binding (a later copy of a kept object)
    // never starts: its node goes with the flush below.
    std::erase_if(fresh, [](Controller* c) { return c->node().goingAway(); });
    m_engine.flushDestroyed();
    m_active = std::move(screen);
    m_active->setLive(true);
    // Templates the new screen builds from code come from what its layout already parsed.
    m_templates = prepared.templates ? prepared.templates : std::make_shared<TemplateCache>();
    try {
        m_active->startControllers(m_active->root(), fresh);
    } catch (const std::exception& e) {
        m_lastError = e.what();
        log::error("screen \"" + m_active->name() + "\" failed to start: " + e.what());
        assets.releaseUnused();
        return false;
    }
    // The layout's pictures have been decoding while the screen was built and started. They are
    // held until the old screen's are released: the new screen's images look their textures up
    // when they first draw, so until then nothing else holds them.
    std::vector<std::shared_ptr<platform::Texture>> uploaded;
    if (prepared.pictures) {
        prepared.pictures->finish();
        auto& pictures = prepared.pictures->pictures();
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i]) uploaded.push_back(assets.adopt(prepared.pictures->names()[i], *pictures[i]));
        prepared.pictures.reset();
    }
    assets.releaseUnused();
    // What the controllers built from templates and code draws in the first frame is decoded
    // here side by side too, instead of one picture after the other as the frame meets them.
    std::set<std::string> undecoded;
    collectUndecoded(m_active->root(), assets, undecoded);
    const std::vector<std::string> more(undecoded.begin(), undecoded.end());
    auto decoded = PictureBatch::decodeNow(m_engine.jobs(), assets, more);
    for (std::size_t i = 0; i < decoded.size(); ++i)
        if (decoded[i]) assets.adopt(more[i], *decoded[i]);
    return true;
}

Node& ScreenManager::instantiate(const std::string& templatePath, Node& parent) {
    if (!m_templates) m_templates = std::make_shared<TemplateCache>();
    // Built straight from the parsed template the cache keeps: a list of a thousand rows
    // copies no JSON.
    std::string error;
    const nlohmann::json* j = m_templates->get(m_engine.assets(), templatePath, 0, error);
    if (!j) throw BindError("cannot instantiate template \"" + templatePath + "\": " + error);
    Screen* screen = parent.screen();
    std::string context = "template \"" + templatePath + "\"" + (screen ? " on screen \"" + screen->name() + "\"" : "");
    Node& node = parent.addChildQuiet(layout::build(*j, context, &m_engine.assets()));
    if (!screen) return node;
    try {
        auto fresh = screen->bindControllers(node);
        screen->startControllers(node, fresh);
    } catch (...) {
        parent.detachChild(node);
        throw;
    }
    return node;
}

} // namespace bb::engine
