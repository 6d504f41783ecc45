#pragma once
// A weak handle to a node or to a part on a node: it reads as null once the node is destroyed.
// Code that keeps a node across frames (pointer dispatch, the focused text field, the queue of
// nodes to destroy) holds one of these instead of a raw pointer and an alive token side by side,
// so the pointer can never be read without the check.
#include "engine/Component.h"
#include "engine/Node.h"

#include <type_traits>

namespace bb::engine {

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) : m_target(target), m_alive(target ? nodeOf(*target).aliveToken() : AliveToken()) {}

    /// The target while its node lives, else null.
    T* get() const { return m_alive.alive() ? m_target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Weak(); }
    /// True when this handle holds `other` and it is alive (null matches an empty or dead handle).
    bool is(const T* other) const { return get() == other; }

private:
    static const Node& nodeOf(const T& t) {
        static_assert(std::is_base_of_v<Node, T> || std::is_base_of_v<Component, T>, "a node or a part");
        if constexpr (std::is_base_of_v<Node, T>) return t;
        else return t.node();
    }

    T* m_target = nullptr;
    AliveToken m_alive;
};

using NodeHandle = Weak<Node>;

} // namespace bb::engine
