#include "engine/ScreenManager.h"

#include "base/Log.h"
#include "engine/Controller.h"
#include "engine/Engine.h"

#include <map>
#include <optional>

namespace bb::engine {

// What the worker hands to the main thread: the layout (or the code builder) and every picture
// the screen uses, decoded.
struct ScreenManager::Prepared {
    std::string name;
    std::optional<LayoutDoc> doc;
    std::function<void(Screen&)> builder;
    std::map<std::string, Picture> pictures;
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
                                                                const std::atomic<bool>* cancel,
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
    for (const auto& name : pictures) {
        if (cancel && *cancel) break;
        // A picture that is missing or broken is left out here; the image that wants it logs
        // and shows the placeholder.
        if (auto pic = assets.decodePicture(name)) out->pictures.emplace(name, std::move(*pic));
        if (decoded) ++*decoded;
    }
    out->doc = std::move(*doc);
    return out;
}

bool ScreenManager::loadNow(const std::string& name) {
    if (m_pending) {
        // A later request wins over a background load still under way.
        m_pending->cancel = true;
        if (m_pending->worker.joinable()) m_pending->worker.join();
        m_pending->failed = true;
        m_pending->error = "replaced by a load of \"" + name + "\"";
        m_pending.reset();
    }
    auto prepared = prepare(m_engine.assets(), jobFor(name), nullptr, nullptr, nullptr);
    if (!prepared->error.empty()) {
        m_lastError = prepared->error;
        log::error("cannot load " + m_lastError);
        return false;
    }
    if (m_engine.inFrame()) {
        // Inside a frame the caller may be a routine or handler of the screen being replaced;
        // the swap waits for the frame's next safe point.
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
    if (m_pending) {
        m_pending->cancel = true;
        if (m_pending->worker.joinable()) m_pending->worker.join();
        m_pending->failed = true;
        m_pending->error = "replaced by a load of \"" + name + "\"";
        m_pending.reset();
    }
    auto state = std::make_shared<AsyncLoad::State>();
    state->name = name;
    state->allow = allowActivation;
    Job job = jobFor(name);
    const AssetStore* assets = &m_engine.assets();
    AsyncLoad::State* raw = state.get();
    state->worker = std::thread([raw, assets, job = std::move(job)] {
        raw->prepared = prepare(*assets, job, &raw->cancel, &raw->decoded, &raw->total);
        raw->ready.store(true, std::memory_order_release);
    });
    m_pending = state;
    return AsyncLoad(state);
}

bool ScreenManager::loading() const { return m_pending != nullptr; }

void ScreenManager::poll() {
    // Off-screen the clock is fixed-step and frames run as fast as the machine allows, so a
    // worker racing them would make scripted runs and tests differ from run to run. There the
    // frame waits for the worker instead: a background load always takes exactly one frame.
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
    for (auto& [name, pic] : prepared.pictures) assets.adopt(name, pic);
    prepared.pictures.clear();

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
    assets.releaseUnused();
    return true;
}

Node& ScreenManager::instantiate(const std::string& templatePath, Node& parent) {
    if (!m_templates) m_templates = std::make_shared<TemplateCache>();
    auto j = layout::readTemplate(m_engine.assets(), templatePath, m_templates.get());
    if (!j) throw BindError("cannot instantiate " + j.error().message);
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
