#pragma once
// The base of the app's screen and window controllers. A controller sits on a node and binds
// once in bind(): its typed view (generated from the layouts, see View.h) looks up the nodes below
// it and registers a handler for every label they use; the screen then binds every button,
// slider, drop-down, field and animation to the nearest controller that registered the label,
// and calls start() on every controller in tree order.
#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace bb::engine {

class Engine;
class Node;
class Screen;

/// A screen that cannot be built: a missing node, an unknown handler or controller, a bad layout.
/// The message names the screen and the node.
class BindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Handler = std::variant<std::function<void()>, std::function<void(int)>, std::function<void(float)>,
                             std::function<void(const std::string&)>>;

class Controller : public Component {
public:
    Controller();
    ~Controller() override;

    // Hooks, in the order they run: bind() once when the screen is built, onShow() when the node
    // is shown (also at load when it starts shown), start() once after all bindings, update()
    // every frame while the node is active in hierarchy, onHide(), onDestroy() with the screen.
    virtual void bind() {}
    virtual void start() {}
    virtual void update() {}

    /// A node below this controller's node by name (the first in tree order). Throws BindError
    /// naming the screen and the node when there is none. A controller reaches only its own
    /// subtree this way; what it needs from elsewhere on the screen it asks for by findOnScreen.
    Node& find(std::string_view name) const;
    Node* findOptional(std::string_view name) const;
    /// A node anywhere on this controller's screen (the root included), or null: the explicit
    /// way to a node outside the controller's subtree, such as the screen's sound player.
    Node* findOnScreen(std::string_view name) const;
    /// Another controller below this one, on the node of that name. Throws BindError when missing.
    template <typename T>
    T& controller(std::string_view nodeName) const {
        if (T* t = findController<T>(nodeName)) return *t;
        throw BindError(describeMissing(nodeName, "controller"));
    }
    template <typename T>
    T* findController(std::string_view nodeName) const;

    // Handlers by name, bound by the screen after bind().
    void handle(std::string name, std::function<void()> fn);
    void handleInt(std::string name, std::function<void(int)> fn);
    void handleFloat(std::string name, std::function<void(float)> fn);
    void handleString(std::string name, std::function<void(const std::string&)> fn);
    const Handler* handlerFor(std::string_view name) const;

    /// This controller's routines; they stop when the controller goes.
    RoutineRunner& routines();
    /// Starts a routine on this controller's runner (shorthand for routines().start()).
    RoutineHandle startRoutine(Routine r) { return routines().start(std::move(r)); }

    Engine& engine() const;
    Screen& screen() const;
    /// The registered name this controller was created under ("MenuController"), or its type's.
    const std::string& controllerName() const { return m_controllerName; }
    void setControllerName(std::string n) { m_controllerName = std::move(n); }
    bool started() const { return m_started; }

    void onDestroy() override;

private:
    friend class Screen;
    friend class ScreenManager;
    std::string describeMissing(std::string_view name, std::string_view what) const;

    std::map<std::string, Handler, std::less<>> m_handlers;
    RoutineRunner m_routines;
    std::string m_controllerName;
    bool m_started = false;
    bool m_bound = false;
};

/// Makes controllers by the names layouts use.
class ControllerRegistry {
public:
    using Factory = std::function<std::unique_ptr<Controller>()>;
    template <typename T>
    static void add(const std::string& name) {
        addFactory(name, [] { return std::make_unique<T>(); });
    }
    static void addFactory(const std::string& name, Factory factory);
    static bool has(std::string_view name);
    /// A new controller of that name, or null when none is registered.
    static std::unique_ptr<Controller> create(std::string_view name);

private:
    static std::map<std::string, Factory, std::less<>>& table();
};

} // namespace bb::engine

#include "engine/Node.h"

namespace bb::engine {
template <typename T>
T* Controller::findController(std::string_view nodeName) const {
    Node* n = findOptional(nodeName);
    return n ? n->get<T>() : nullptr;
}
} // namespace bb::engine
