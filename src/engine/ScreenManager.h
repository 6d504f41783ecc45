#pragma once
// Screens by name: loaded at once or in the background (jobs read the layout and decode every
// picture it uses; the interface thread uploads, builds, binds and swaps when allowed). Also the
// persistent layer, which survives screen changes, and the overlay layer drawn on top.
#include "engine/Layout.h"
#include "engine/Screen.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace bb::engine {

class Engine;

/// A background load, polled once per frame by its owner.
class AsyncLoad {
public:
    /// 0..0.9 while loading; 0.9 when ready but held back; 1 once activated.
    float progress() const;
    /// True once the new screen is active (or the load failed).
    bool isDone() const;
    bool failed() const;
    const std::string& error() const;
    const std::string& screenName() const;
    /// Whether the screen may replace the current one as soon as it is ready.
    void allowActivation(bool allow);
    bool activationAllowed() const;

    struct State;
    explicit AsyncLoad(std::shared_ptr<State> s) : m_state(std::move(s)) {}

private:
    std::shared_ptr<State> m_state;
};

class ScreenManager {
public:
    explicit ScreenManager(Engine& engine);
    ~ScreenManager();

    /// Loads, builds and activates a screen at once. Returns false (and logs why) when it fails;
    /// the current screen then stays.
    bool loadNow(const std::string& name);
    /// Starts loading a screen in the background.
    AsyncLoad loadAsync(const std::string& name, bool allowActivation = true);
    /// Called by the engine at the frame's safe points: activates a load that is ready and
    /// allowed. Off-screen it first finishes the load in place (Jobs::deterministic), so a
    /// background load always activates at the first safe point after it was asked for.
    void poll();
    /// True while a background load is under way.
    bool loading() const;

    /// A screen defined in code: the builder fills the root (and may set the background).
    void registerScreen(const std::string& name, std::function<void(Screen&)> builder);
    /// A screen defined by layout text instead of a file (tests).
    void registerLayout(const std::string& name, std::string jsonText);

    Screen* activeScreen() const { return m_active.get(); }
    std::string activeName() const { return m_active ? m_active->name() : std::string(); }
    Screen& persistent() const { return *m_persistent; }
    Screen& overlay() const { return *m_overlay; }

    /// Builds a template under `parent` (on the main thread), binds its handlers and starts its
    /// controllers. Throws BindError when the template is missing or does not bind.
    Node& instantiate(const std::string& templatePath, Node& parent);

    /// The parsed templates of the active screen (each file read once per screen).
    const TemplateCache* templates() const { return m_templates.get(); }

    /// What the last failed loadNow/loadAsync said.
    const std::string& lastError() const { return m_lastError; }

    /// Destroys every layer (the engine calls it before it goes).
    void shutdown();

    struct Prepared;

private:
    /// What a screen is made from: its layout (a file, or text given) or a builder in code.
    struct Source {
        std::string name;
        std::optional<std::string> layoutText;
        std::function<void(Screen&)> builder;
    };
    Source sourceFor(const std::string& name) const;
    /// Reads the layout and puts its pictures in the order to decode them; safe on a worker
    /// (touches only files and its own copies).
    static std::shared_ptr<Prepared> prepare(const AssetStore& assets, const Source& source);
    /// Starts decoding the pictures of a layout just read (interface thread).
    void startPictures(Prepared& prepared);
    /// Off-screen: the load's jobs, finished here.
    void finishInPlace(AsyncLoad::State& state);
    bool activate(Prepared& prepared);
    /// Ends the background load under way, if any, for a load of `replacedBy`.
    void dropPending(const std::string& replacedBy);

    Engine& m_engine;
    std::unique_ptr<Screen> m_active;
    std::unique_ptr<Screen> m_persistent;
    std::unique_ptr<Screen> m_overlay;
    std::map<std::string, std::function<void(Screen&)>> m_builders;
    std::map<std::string, std::string> m_layouts;
    std::shared_ptr<AsyncLoad::State> m_pending;
    std::shared_ptr<TemplateCache> m_templates; // the active screen's
    std::string m_lastError;
};

} // namespace bb::engine
