/*
 * Ties the parts of a node tree to the controllers above them and runs a screen from building to
 * tear-down. bindControllers() calls bind() on new controllers, then bindHandlers() turns the
 * handler names of parts into callbacks; startControllers() follows with onShow and start(). A
 * caller can swap screens between these two halves. Flags on the controllers and on the screen
 * keep a step from being repeated.
 */
#include "engine/Screen.h"

#include "engine/Button.h"
#include "engine/Controller.h"
#include "engine/Dropdown.h"
#include "engine/Engine.h"
#include "engine/FrameAnimation.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"

#include <typeinfo>

namespace bb::engine {

Screen::Screen(Engine& engine, std::string name, LayerKind kind)
    : m_engine(engine), m_name(std::move(name)), m_kind(kind), m_root(std::make_unique<Node>(m_name)) {
    m_root->setSize(engine.mapping().canvasSize());
    m_root->setRootOf(&engine, this);
}

Screen::~Screen() {
    tearDown();
    m_root.reset();
}

// Runs once, though the manager calls it before deleting a screen and the destructor calls it
// again. Hiding comes before the destroy hooks. A screen that never went live, such as one whose
// binding failed, gets those hooks without a hide.
void Screen::tearDown() {
    if (m_tornDown) return;
    m_tornDown = true;
    if (m_live && m_root->activeInHierarchy()) m_root->notifyActivation(false);
    m_live = false;
    m_root->callDestroyHooks();
}

std::vector<Controller*> Screen::controllers() const {
    std::vector<Controller*> out;
    m_root->visit([&](Node& n) {
        for (std::size_t i = 0; i < n.componentCount(); ++i)
            if (auto* c = dynamic_cast<Controller*>(&n.component(i))) out.push_back(c);
    });
    return out;
}

namespace {

// Starts at the node itself and climbs to the root, so an inner controller's handler hides one of
// the same name further out. The callers copy the function they find instead of keeping this
// pointer.
const Handler* nearestHandler(Node& from, const std::string& name) {
    for (Node* n = &from; n; n = n->parent()) {
        for (std::size_t i = 0; i < n->componentCount(); ++i)
            if (auto* c = dynamic_cast<Controller*>(&n->component(i)))
                if (const Handler* h = c->handlerFor(name)) return h;
    }
    return nullptr;
}

[[noreturn]] void fail(const Screen& s, const Node& n, const std::string& handler, const std::string& why) {
    throw BindError("screen \"" + s.name() + "\": node \"" + n.path() + "\" uses handler \"" + handler + "\", " + why);
}

// Null for a missing handler and also for one with another signature: an int handler is not taken
// for a float one.
template <typename Fn>
const Fn* as(const Handler* h) {
    return h ? std::get_if<Fn>(h) : nullptr;
}

} // namespace

void Screen::bindHandlers(Node& from) {
    from.visit([&](Node& n) {
        if (auto* b = n.get<Button>(); b && !b->handler().empty()) {
            const Handler* h = nearestHandler(n, b->handler());
            if (!h) fail(*this, n, b->label(), "which no controller above it registered");
            // An argument demands an int handler and is copied now, so a click passes the value
            // from binding time. Without one, only a handler with no parameters fits.
            if (b->argument()) {
                auto* fn = as<std::function<void(int)>>(h);
                if (!fn) fail(*this, n, b->label(), "but the registered handler takes no int argument");
                int arg = *b->argument();
                auto f = *fn;
                b->onClick = [f, arg] { f(arg); };
            } else {
                auto* fn = as<std::function<void()>>(h);
                if (!fn) fail(*this, n, b->label(), "but the registered handler needs an argument");
                b->onClick = *fn;
            }
        }
        if (auto* s = n.get<Slider>(); s && !s->handler().empty()) {
            const Handler* h = nearestHandler(n, s->handler());
            if (!h) fail(*this, n, s->handler(), "which no controller above it registered");
            // A handler that wants the value is preferred; one without parameters is wrapped and
            // the value dropped. Drop-downs and text inputs below do the same with int and string.
            if (auto* f = as<std::function<void(float)>>(h))
                s->onValueChanged = *f;
            else if (auto* g = as<std::function<void()>>(h))
                s->onValueChanged = [g = *g](float) { g(); };
            else
                fail(*this, n, s->handler(), "but the registered handler does not take a float");
        }
        if (auto* d = n.get<Dropdown>(); d && !d->handler().empty()) {
            const Handler* h = nearestHandler(n, d->handler());
            if (!h) fail(*this, n, d->handler(), "which no controller above it registered");
            if (auto* f = as<std::function<void(int)>>(h))
                d->onValueChanged = *f;
            else if (auto* g = as<std::function<void()>>(h))
                d->onValueChanged = [g = *g](int) { g(); };
            else
                fail(*this, n, d->handler(), "but the registered handler does not take an int");
        }
        if (auto* t = n.get<TextInput>(); t && !t->handler().empty()) {
            const Handler* h = nearestHandler(n, t->handler());
            if (!h) fail(*this, n, t->handler(), "which no controller above it registered");
            if (auto* f = as<std::function<void(const std::string&)>>(h))
                t->onEndEdit = *f;
            else if (auto* g = as<std::function<void()>>(h))
                t->onEndEdit = [g = *g](const std::string&) { g(); };
            else
                fail(*this, n, t->handler(), "but the registered handler does not take a string");
        }
        if (auto* a = n.get<FrameAnimation>(); a && !a->handler().empty()) {
            const Handler* h = nearestHandler(n, a->handler());
            if (!h) fail(*this, n, a->handler(), "which no controller above it registered");
            auto* f = as<std::function<void()>>(h);
            if (!f) fail(*this, n, a->handler(), "but the registered handler takes an argument");
            a->onFinished = *f;
        }
    });
}

void Screen::bindAndStart(Node& from) { startControllers(from, bindControllers(from)); }

std::vector<Controller*> Screen::bindControllers(Node& from) {
    // Collected before the first bind(), so a bind() that changes the tree cannot disturb this
    // walk. A controller it adds is not in this list.
    std::vector<Controller*> fresh;
    from.visit([&](Node& n) {
        for (std::size_t i = 0; i < n.componentCount(); ++i)
            if (auto* c = dynamic_cast<Controller*>(&n.component(i)); c && !c->m_bound) fresh.push_back(c);
    });
    for (Controller* c : fresh) {
        c->m_bound = true;
        if (c->m_controllerName.empty()) c->m_controllerName = "controller";
        // Name and clock are in place before bind(), which may already start routines. Errors then
        // read like "menu on GO_Menu (screen Main)".
        c->m_routines.setName(c->m_controllerName + " on " + c->node().name() + " (screen " + m_name + ")");
        m_engine.enlistRunner(c->m_routines);
        c->bind();
    }
    bindHandlers(from);
    return fresh;
}

void Screen::startControllers(Node& from, const std::vector<Controller*>& fresh) {
    if (m_live && from.activeInHierarchy()) from.notifyActivation(true);
    for (Controller* c : fresh) {
        // An earlier start() may have removed a later controller's node, or started that
        // controller through a nested call. Controllers on inactive nodes do start here.
        if (c->m_started || c->node().goingAway()) continue;
        c->m_started = true;
        c->start();
    }
}

} // namespace bb::engine
