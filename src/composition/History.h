#pragma once
// The undo history of an editor whose state is a value: a row of whole snapshots with the one
// shown now among them. A snapshot is the simplest step that cannot go wrong: an undo shows an
// earlier value whole, so no change needs its own inverse, and a scene's snapshots share their
// avatars' pictures (PlacedObject::picture), so a hundred of them cost little more than the
// objects' codes and places.
//
// `record` makes a new value the shown one and drops what could have been redone; a value equal
// to the shown one is no step (a layer button on the front-most object, a drop where it was).
// The history keeps at most `capacity` steps back; older ones are forgotten first.
#include <cstddef>
#include <deque>
#include <utility>

namespace bb::composition {

template <class State>
class History {
public:
    /// Enough for a child's afternoon, and the least every editor offers.
    static constexpr std::size_t kDefaultCapacity = 100;

    explicit History(State start = {}, std::size_t capacity = kDefaultCapacity) : m_capacity(capacity) {
        m_states.push_back(std::move(start));
    }

    /// The value shown now.
    const State& current() const { return m_states[m_at]; }
    bool canUndo() const { return m_at > 0; }
    bool canRedo() const { return m_at + 1 < m_states.size(); }
    /// How many steps back and forth there are.
    std::size_t undoCount() const { return m_at; }
    std::size_t redoCount() const { return m_states.size() - 1 - m_at; }
    std::size_t capacity() const { return m_capacity; }
    /// The value one redo would show; only while canRedo().
    const State& next() const { return m_states[m_at + 1]; }

    /// A new history starting at `start` (a new scene).
    void reset(State start) {
        m_states.clear();
        m_states.push_back(std::move(start));
        m_at = 0;
    }
    /// One step to `state`; false (and nothing kept) when it equals the value shown.
    bool record(State state) {
        if (state == current()) return false;
        m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(m_at + 1), m_states.end());
        m_states.push_back(std::move(state));
        ++m_at;
        while (m_at > m_capacity) {
            m_states.pop_front();
            --m_at;
        }
        return true;
    }
    /// One step back or forth; false when there is none. The value to show is current().
    bool undo() {
        if (!canUndo()) return false;
        --m_at;
        return true;
    }
    bool redo() {
        if (!canRedo()) return false;
        ++m_at;
        return true;
    }

private:
    std::size_t m_capacity;
    std::deque<State> m_states;
    std::size_t m_at = 0;
};

} // namespace bb::composition
