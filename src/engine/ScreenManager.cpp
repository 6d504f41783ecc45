#include "engine/ScreenManager.h"

#include "base/Blocking.h"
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

// What the loader hands to the activation: the layout (or the code builder) and the pictures
// the layout names, decoded or still decoding.
struct ScreenManager::Prepared {
    std::string name;
    std::optional<LayoutDoc> doc;
    std::function<void(Screen&)> builder;
    /// The layout's pictures, decoding (a load on the main thread builds the screen meanwhile)
    /// or decoded (a background load).
    std::unique_ptr<PictureBatch> pictures;
    std::shared_ptr<TemplateCache> templates = std::make_shared<TemplateCache>();
    std::string error;
};

struct AsyncLoad::State {
    std::string name;
    std::thread worker;
    std::atomic<bool> ready{false};
    std::atomic<bool> cancel{false};
    std::atomic<int> decoded{0};
    std::atomic<int> total{0};
    std::atomic<bool> allow{true};
    std::atomic<bool> activated{false};
    std::atomic<bool> failed{false};
    std::string error;
    std::shared_ptr<ScreenManager::Prepared> prepared;

    ~State() {
        cancel = true;
        if (worker.joinable()) worker.join();
    }
};

float AsyncLoad::progress() const {
    if (!m_state) return 0;
    if (m_state->activated || m_state->failed) return 1;
    if (m_state->ready) return 0.9f;
    int total = m_state->total;
    if (total <= 0) return 0;
    return 0.9f * static_cast<float>(m_state->decoded) / static_cast<float>(total);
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
        m_pending->cancel = true;
        if (m_pending->worker.joinable()) m_pending->worker.join();
        m_pending.reset();
    }
    m_retired.clear();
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

ScreenManager::Job ScreenManager::jobFor(const std::string& name) const {
    Job job;
    job.name = name;
    if (auto it = m_builders.find(name); it != m_builders.end()) job.builder = it->second;
    if (auto it = m_layouts.find(name); it != m_layouts.end()) job.layoutText = it->second;
    return job;
}

std::shared_ptr<ScreenManager::Prepared> ScreenManager::prepare(const AssetStore& assets, const Job& job,
                                                                bool inBackground, const std::atomic<bool>* cancel,
                                                                std::atomic<int>* decoded, std::atomic<int>* total) {
    auto out = std::make_shared<Prepared>();
    out->name = job.name;
    if (job.builder) {
        out->builder = job.builder;
        return out;
    }
    auto doc = job.layoutText ? layout::parseScreen(assets, job.name, *job.layoutText, out->templates.get())
                              : layout::readScreen(assets, job.name, out->templates.get());
    if (!doc) {
        out->error = doc.error().message;
        return out;
    }
    std::set<std::string> pictures;
    for (const auto& n : doc->nodes) layout::collectPictures(assets, n, pictures);
    if (total) *total = static_cast<int>(pictures.size());
    out->pictures = std::make_unique<PictureBatch>(assets, std::vector<std::string>(pictures.begin(), pictures.end()),
                                                   inBackground, cancel, decoded);
    out->doc = std::move(*doc);
    return out;
}

void ScreenManager::dropPending(const std::string& replacedBy) {
    if (!m_pending) return;
    // A later request wins over a background load still under way.
    m_pending->cancel = true;
    if (m_pending->worker.joinable()) m_pending->worker.join();
    m_pending->failed = true;
    m_pending->error = "replaced by a load of \"" + replacedBy + "\"";
    // Where nothing may wait, pictures still decoding are kept until their threads are done. (A
    // worker still preparing owns `prepared` until it says it is ready.)
    if (m_pending->ready.load(std::memory_order_acquire)) {
        if (auto& p = m_pending->prepared; p && p->pictures && !p->pictures->done()) m_retired.push_back(p);
    }
    m_pending.reset();
}

bool ScreenManager::loadNow(const std::string& name) {
    dropPending(name);
    auto prepared = prepare(m_engine.assets(), jobFor(name), true, nullptr, nullptr, nullptr);
    if (!prepared->error.empty()) {
        m_lastError = prepared->error;
        log::error("cannot load " + m_lastError);
        return false;
    }
    if (m_engine.inFrame() || !threads::mayBlock()) {
        // Inside a frame the caller may be a routine or handler of the screen being replaced;
        // the swap waits for the frame's next safe point. Where nothing may wait for the
        // pictures, the swap waits for the first frame that finds them decoded.
        auto state = std::make_shared<AsyncLoad::State>();
        state->name = name;
        state->prepared = prepared;
        state->ready = true;
        state->allow = true;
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
    Job job = jobFor(name);
    const AssetStore* assets = &m_engine.assets();
    auto work = [assets, job = std::move(job)](AsyncLoad::State& s) {
        s.prepared = prepare(*assets, job, false, &s.cancel, &s.decoded, &s.total);
        s.ready.store(true, std::memory_order_release);
    };
    if (threads::mayBlock()) {
        AsyncLoad::State* raw = state.get();
        state->worker = std::thread([raw, work = std::move(work)] { work(*raw); });
    } else {
        // Where nothing may be joined, the worker is let go and keeps the load's state alive.
        std::thread([state, work = std::move(work)] { work(*state); }).detach();
    }
    m_pending = state;
    return AsyncLoad(state);
}

bool ScreenManager::loading() const { return m_pending != nullptr; }

void ScreenManager::poll() {
    // Off-screen the clock is fixed-step and frames run as fast as the machine allows, so a
    // worker racing them would make scripted runs and tests differ from run to run. There the
    // frame waits for the worker instead: a background load always takes exactly one frame.
    std::erase_if(m_retired, [](const auto& p) { return p->pictures->done(); });
    if (m_pending && m_engine.platform().headless() && m_pending->worker.joinable()) m_pending->worker.join();
    if (!m_pending || !m_pending->ready.load(std::memory_order_acquire)) return;
    if (m_pending->worker.joinable()) m_pending->worker.join();
    auto state = m_pending;
    if (!state->prepared->error.empty()) {
        state->error = state->prepared->error;
        m_lastError = state->error;
        log::error("cannot load " + state->error);
        state->failed = true;
        m_pending.reset();
        return;
    }
    if (!state->allow) return;
    // Where the frame may not wait for the pictures still decoding, a later frame activates.
    if (auto& p = state->prepared->pictures; p && !p->done() && !threads::mayBlock()) return;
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
        prepared.pictures->wait();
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
    PictureBatch more(assets, std::vector<std::string>(undecoded.begin(), undecoded.end()), false);
    for (std::size_t i = 0; i < more.pictures().size(); ++i)
        if (more.pictures()[i]) assets.adopt(more.names()[i], *more.pictures()[i]);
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
