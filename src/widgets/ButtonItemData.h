#pragma once
// One entry of an item picker grid: the item's number in its category, its button picture and
// whether it is the chosen one. The grid owns its entries; the buttons that show them listen to
// their selection, so a recycled row always shows the marks of the entries it is given.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bb::widgets {

/// A change notification that several listeners attach to and detach from by id.
template <typename... Args>
class Notifier {
public:
    using Listener = std::function<void(Args...)>;

    Notifier() = default;
    // Listeners hold pointers to whoever attached; a copy would call them twice.
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    /// Returns the id to detach with (never 0, so 0 can mean "not attached").
    int attach(Listener fn) {
        int id = m_next++;
        m_listeners.emplace_back(id, std::move(fn));
        return id;
    }
    /// Unknown ids (and 0) are ignored.
    void detach(int id) {
        std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
    }
    /// Calls every listener. A listener may detach itself (or others) while being called: the
    /// list is copied first, and listeners detached meanwhile are skipped.
    void raise(Args... args) const {
        auto snapshot = m_listeners;
        for (const auto& [id, fn] : snapshot)
            if (attached(id)) fn(args...);
    }
    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    bool attached(int id) const {
        for (const auto& l : m_listeners)
            if (l.first == id) return true;
        return false;
    }

    std::vector<std::pair<int, Listener>> m_listeners;
    int m_next = 1;
};

class ButtonItemData {
public:
    ButtonItemData(int item, std::string picture) : m_item(item), m_picture(std::move(picture)) {}
    ButtonItemData(const ButtonItemData&) = delete;
    ButtonItemData& operator=(const ButtonItemData&) = delete;

    /// The item's number in its category; -1 for the extra first entry of the "Q" and "S" colour grids.
    int item() const { return m_item; }
    /// The button picture ("ClothesButtons/Avatar/A/003").
    const std::string& picture() const { return m_picture; }

    bool selected() const { return m_selected; }
    /// Stores a new value and raises selectedChanged with it; the same value does nothing.
    void setSelected(bool selected);
    /// Raised with the new value whenever the selection changes.
    Notifier<bool>& selectedChanged() { return m_selectedChanged; }
    const Notifier<bool>& selectedChanged() const { return m_selectedChanged; }

private:
    int m_item;
    std::string m_picture;
    bool m_selected = false;
    Notifier<bool> m_selectedChanged;
};

/// A grid's entries, in grid order. Entries stay at one address while the grid lives, because
/// buttons keep pointers to the entries they show.
using ButtonItemList = std::vector<std::unique_ptr<ButtonItemData>>;

} // namespace bb::widgets
