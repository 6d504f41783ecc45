#pragma once
// A screen (or one of the engine's layers): a root node the size of the canvas, the controllers
// on its nodes, and its background colour.
#include "base/Geometry.h"
#include "engine/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace bb::engine {

class Controller;
class Engine;

enum class LayerKind { Screen, Persistent, Overlay };

class Screen {
public:
    Screen(Engine& engine, std::string name, LayerKind kind = LayerKind::Screen);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& name() const { return m_name; }
    LayerKind kind() const { return m_kind; }
    Node& root() const { return *m_root; }
    Engine& engine() const { return m_engine; }
    /// Cleared to this colour before the screen is drawn.
    Color background() const { return m_background; }
    void setBackground(Color c) { m_background = c; }

    /// A node of this screen by name (depth-first, first match), or null.
    Node* find(std::string_view name) const { return m_root->find(name); }

    /// Runs bind() on every controller below `from` that has not bound yet, binds the handler
    /// names of every part below it to the nearest controller, then start() on the new
    /// controllers in tree order. Throws BindError naming screen, node and handler.
    void bindAndStart(Node& from);
    /// Binds handler names below `from` only (no controller hooks).
    void bindHandlers(Node& from);
    /// The two halves of bindAndStart: bind() on new controllers plus handler binding (returns
    /// the new controllers), then onShow for the shown nodes (on a live screen) and start().
    std::vector<Controller*> bindControllers(Node& from);
    void startControllers(Node& from, const std::vector<Controller*>& fresh);

    /// Every controller on this screen, in tree order.
    std::vector<Controller*> controllers() const;

    /// A live screen is built and shown: its nodes get onShow/onHide as their activity changes.
    bool live() const { return m_live; }
    void setLive(bool live) { m_live = live; }
    /// Calls onDestroy on every part of the tree (the screen is going); the nodes stay until the
    /// screen is deleted.
    void tearDown();

private:
    Engine& m_engine;
    std::string m_name;
    LayerKind m_kind;
    Color m_background = Color::black();
    bool m_live = false;
    bool m_tornDown = false;
    std::unique_ptr<Node> m_root;
};

} // namespace bb::engine
