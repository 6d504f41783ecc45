#pragma once
// The rows of the studio's lists (movies, scenes, frames), each made from a template: every
// row's buttons and title field name the same handler labels. So that a handler knows which row
// was used, each row's buttons and fields first tell their row, then run the handler their layout
// names (bound when the row was made). The row is read at the moment of the press, so a list that
// renames its rows after a copy or a delete needs nothing more.
#include "base/Check.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/TextInput.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace bb::studio {

/// Makes every button and field of `row` call `pressed(row)` before its own handler.
inline void tellRowFirst(engine::Node& row, const std::function<void(engine::Node&)>& pressed) {
    engine::Node* self = &row;
    row.visit([&](engine::Node& n) {
        if (auto* b = n.get<engine::Button>(); b && !b->handler().empty()) {
            if (!BB_REQUIRE(b->onClick, "a row's button was not bound to its handler")) return;
            b->onClick = [self, pressed, bound = std::move(b->onClick)] {
                pressed(*self);
                bound();
            };
        }
        if (auto* t = n.get<engine::TextInput>(); t && !t->handler().empty()) {
            if (!BB_REQUIRE(t->onEndEdit, "a row's field was not bound to its handler")) return;
            t->onEndEdit = [self, pressed, bound = std::move(t->onEndEdit)](const std::string& text) {
                pressed(*self);
                bound(text);
            };
        }
    });
}

/// The rows of a list that hold a picture: from `first` to `last`, both included.
struct RowsInView {
    int first = 0;
    int last = -1;
};

/// The rows given a picture once a list of `count` rows (row k shows item k, the newest, the last
/// one, at the list's start) has scrolled by `older` whole rows towards the older ones: the rows
/// about the view, one more than `shown`; at the list's end, the oldest ones.
inline RowsInView rowsInView(int count, int shown, int older) {
    const int low = count - shown - older;
    if (low < 0) return {0, std::min(shown, count - 1)};
    return {low, std::min(count - older, count - 1)};
}

} // namespace bb::studio
