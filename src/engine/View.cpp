/*
 * Turns slash-separated paths and screen-wide names into nodes, noting each required miss in
 * m_missing rather than stopping at it. A lookup that misses still returns null, so finish() has
 * to run before the caller relies on the pointers: it throws one BindError listing the notes, or
 * returns quietly when there are none.
 */
#include "engine/View.h"

#include "engine/Node.h"
#include "engine/Screen.h"

namespace bb::engine {

ViewBinder::ViewBinder(Controller& owner, std::string_view view) : m_owner(owner), m_root(owner.node()), m_view(view) {}

ViewBinder::ViewBinder(Controller& owner, Node& row, std::string_view view) : m_owner(owner), m_root(row), m_view(view) {}

namespace {

Node* childNamed(const Node& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i).name() == name) return &parent.child(i);
    return nullptr;
}

} // namespace

Node* ViewBinder::node(std::string_view path, bool optional) {
    Node* at = &m_root;
    std::string_view rest = path;
    while (at && !rest.empty()) {
        // For "a/b" the first turn finds "a" and leaves "b". The last name has no slash, so substr
        // takes it whole and rest becomes empty, ending the loop. An empty path gives the root
        // itself.
        const std::size_t slash = rest.find('/');
        at = childNamed(*at, rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (!at && !optional) missing(std::string(path));
    return at;
}

Node* ViewBinder::onScreen(std::string_view name, bool optional) {
    Node* found = nullptr;
    if (Screen* s = m_owner.node().screen()) found = s->root().name() == name ? &s->root() : s->root().find(name);
    if (!found && !optional) missing(std::string(name) + " (on the screen)");
    return found;
}

void ViewBinder::missing(std::string what) { m_missing.push_back(std::move(what)); }

void ViewBinder::finish() const {
    if (m_missing.empty()) return;
    std::string screen = "(no screen)";
    if (Screen* s = m_owner.node().screen()) screen = s->name();
    std::string list;
    for (const std::string& m : m_missing) list += (list.empty() ? "" : ", ") + m;
    // Compared by address: the row is named only when the paths started from a node other than the
    // owner's.
    const std::string row = &m_root == &m_owner.node() ? "" : " for row \"" + m_root.name() + "\"";
    throw BindError("screen \"" + screen + "\": " + m_owner.controllerName() + " on node \"" + m_owner.node().name() +
                    "\" binds " + m_view + row + ", which misses " + list);
}

} // namespace bb::engine
