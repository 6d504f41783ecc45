/*
 * Ties a controller to the nodes around it and to the labels its screen binds, and builds
 * controllers from registered names. Lookups start at the controller's own node or at the screen
 * root, and a failed required lookup becomes a BindError whose text comes from describeMissing.
 * Handlers of four signatures share one map, from which handlerFor hands out a pointer. The
 * registry keeps factories in one shared table.
 */
#include "engine/Controller.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"

#include <stdexcept>
#include <typeinfo>

namespace bb::engine {

Controller::Controller() = default;
Controller::~Controller() = default;

// Reads node(), so the controller must already be attached; a missing screen or controller name
// gets a substitute word.
std::string Controller::describeMissing(std::string_view name, std::string_view what) const {
    std::string screenName = "(no screen)";
    if (Screen* s = node().screen()) screenName = s->name();
    std::string who = m_controllerName.empty() ? std::string("controller") : m_controllerName;
    return "screen \"" + screenName + "\": " + who + " on node \"" + node().name() + "\" needs a " +
           std::string(what) + " named \"" + std::string(name) + "\", which is missing";
}

Node* Controller::findOptional(std::string_view name) const { return node().find(name); }

Node* Controller::findOnScreen(std::string_view name) const {
    Screen* s = node().screen();
    if (!s) return nullptr;
    // The root is compared first, so it wins over a node of the same name below it.
    return s->root().name() == name ? &s->root() : s->root().find(name);
}

Node& Controller::find(std::string_view name) const {
    if (Node* n = findOptional(name)) return *n;
    throw BindError(describeMissing(name, "node"));
}

// The exact function type picks the variant's alternative. A label holds one handler: registering
// it again replaces the earlier one, even with another signature.
void Controller::handle(std::string name, std::function<void()> fn) { m_handlers[std::move(name)] = std::move(fn); }
void Controller::handleInt(std::string name, std::function<void(int)> fn) { m_handlers[std::move(name)] = std::move(fn); }
void Controller::handleFloat(std::string name, std::function<void(float)> fn) {
    m_handlers[std::move(name)] = std::move(fn);
}
void Controller::handleString(std::string name, std::function<void(const std::string&)> fn) {
    m_handlers[std::move(name)] = std::move(fn);
}

const Handler* Controller::handlerFor(std::string_view name) const {
    auto it = m_handlers.find(name);
    return it == m_handlers.end() ? nullptr : &it->second;
}

RoutineRunner& Controller::routines() {
    // Enlisting is repeated on each call, so a runner first asked for outside an engine is
    // enlisted by the next call inside one.
    if (Engine* e = engineOrNull()) e->enlistRunner(m_routines);
    return m_routines;
}

Engine& Controller::engine() const {
    Engine* e = engineOrNull();
    // A logic_error, which a catch for BindError does not take.
    if (!e) throw std::logic_error("controller " + m_controllerName + " is not on a screen");
    return *e;
}

Screen& Controller::screen() const {
    Screen* s = node().screen();
    if (!s) throw std::logic_error("controller " + m_controllerName + " is not on a screen");
    return *s;
}

// An override must call this one too, or the routines are not stopped at this point.
void Controller::onDestroy() { m_routines.stopAll(); }

std::map<std::string, ControllerRegistry::Factory, std::less<>>& ControllerRegistry::table() {
    // Built on first use, so registrations made during static initialisation work in whatever
    // order they run.
    static std::map<std::string, Factory, std::less<>> t;
    return t;
}

void ControllerRegistry::addFactory(const std::string& name, Factory factory) { table()[name] = std::move(factory); }

bool ControllerRegistry::has(std::string_view name) { return table().find(name) != table().end(); }

std::unique_ptr<Controller> ControllerRegistry::create(std::string_view name) {
    auto it = table().find(name);
    if (it == table().end()) return nullptr;
    auto c = it->second();
    // The name is set after construction, so a controller's constructor still sees it empty.
    if (c) c->setControllerName(std::string(name));
    return c;
}

} // namespace bb::engine
