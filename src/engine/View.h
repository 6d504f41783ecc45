#pragma once
// What the typed views bind through. A view is a struct generated from the layouts (one per
// controller, see the engine's README): a field for every node below the controller, typed by
// what the node is, and an interface with one virtual function per handler label the nodes use.
// The generated `bind` walks the layout's own paths with a ViewBinder, which collects every node
// that is missing or lacks its part and reports them all in one BindError at the end, so a stale
// asset tree names everything that no longer matches instead of the first miss.
#include "engine/Controller.h"

#include <string>
#include <string_view>
#include <vector>

namespace bb::engine {

class Node;

class ViewBinder {
public:
    /// Binds the view named `view` for `owner` (the controller whose node the paths start from).
    ViewBinder(Controller& owner, std::string_view view);
    /// Binds the row view named `view` of `row`, a row `owner` made from a template: the paths
    /// start from the row.
    ViewBinder(Controller& owner, Node& row, std::string_view view);

    /// The node at `path` below the controller's node (or the row): child names joined by '/', each the
    /// direct child of the one before, exactly as the layout nests them. Null (and noted) when
    /// there is none; null without complaint when `optional` (a node only some layouts have).
    Node* node(std::string_view path, bool optional = false);
    /// The part (or controller) `T` on the node at `path`; `kind` names T in the report.
    template <class T>
    T* part(std::string_view path, std::string_view kind, bool optional = false) {
        return partOf<T>(node(path, optional), path, kind, optional);
    }

    /// A node the controller needs from elsewhere on its screen, by name (the first in tree
    /// order, the screen's root included). Only what the view declares as outside its subtree
    /// comes this way.
    Node* onScreen(std::string_view name, bool optional = false);
    template <class T>
    T* partOnScreen(std::string_view name, std::string_view kind, bool optional = false) {
        return partOf<T>(onScreen(name, optional), name, kind, optional);
    }

    /// Throws BindError naming the screen, the controller, the view and every node missed.
    void finish() const;

private:
    template <class T>
    T* partOf(Node* n, std::string_view where, std::string_view kind, bool optional) {
        if (!n) return nullptr;
        T* t = n->get<T>();
        if (!t && !optional) missing(std::string(where) + " (it has no " + std::string(kind) + ")");
        return t;
    }
    void missing(std::string what);

    Controller& m_owner;
    Node& m_root;
    std::string m_view;
    std::vector<std::string> m_missing;
};

} // namespace bb::engine
