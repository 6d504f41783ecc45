/*
 * Gives views only to the rows in sight and reuses their nodes as the content scrolls. reload and
 * refresh ask the delegate for the row heights and turn them into running offsets; layoutRows
 * searches those offsets for the visible range, pools the views that left it and has the delegate
 * bind the rows that entered. While binding, the delegate calls dequeueRow, which hands out a
 * pooled node of that kind or makes a new one. After a load, tick repeats the layout so that it
 * follows the scrolling.
 */
#include "engine/ListView.h"

#include "base/Log.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/ScrollView.h"

#include <algorithm>

namespace bb::engine {

void ListView::onAttach() {
    auto& sv = node().getOrAdd<ScrollView>();
    sv.setDirections(true, false);
}

ScrollView& ListView::scroll() const { return node().getOrAdd<ScrollView>(); }

static Node& contentOf(ScrollView& sv, Node& viewport) {
    if (Node* c = sv.content()) return *c;
    Node& c = viewport.createChild("Content");
    sv.setContent(c);
    return c;
}

// Heights 50 and 30 give {0, 50, 80}; no rows or no delegate gives {0}. Negative heights count as
// zero, which keeps the offsets sorted as the binary searches in layoutRows need.
void ListView::rebuildOffsets() {
    m_offsets.clear();
    int n = m_delegate ? std::max(0, m_delegate->rowCount(*this)) : 0;
    m_offsets.reserve(static_cast<std::size_t>(n) + 1);
    float y = 0;
    for (int r = 0; r < n; ++r) {
        m_offsets.push_back(y);
        y += std::max(0.0f, m_delegate->rowHeight(*this, r));
    }
    m_offsets.push_back(y);
}

float ListView::contentHeight() const { return m_offsets.empty() ? 0 : m_offsets.back(); }

// A pooled node comes back inactive and with its old contents, so the delegate must refill
// everything that depends on the row; layoutRows activates it afterwards.
Node& ListView::dequeueRow(const std::string& kind, const std::function<std::unique_ptr<Node>()>& make) {
    m_pendingKind = kind;
    auto it = m_pool.find(kind);
    if (it != m_pool.end()) {
        Node* n = it->second;
        m_pool.erase(it);
        return *n;
    }
    Node& content = contentOf(scroll(), node());
    Node& n = content.addChild(make());
    m_kindOf[&n] = kind;
    ++m_created;
    return n;
}

Node& ListView::dequeueRow(const std::string& templatePath) {
    m_pendingKind = templatePath;
    auto it = m_pool.find(templatePath);
    if (it != m_pool.end()) {
        Node* n = it->second;
        m_pool.erase(it);
        return *n;
    }
    Engine* e = engineOrNull();
    if (!e) throw BindError("a list view outside a screen cannot make rows from \"" + templatePath + "\"");
    Node& content = contentOf(scroll(), node());
    Node& n = e->screens().instantiate(templatePath, content);
    m_kindOf[&n] = templatePath;
    ++m_created;
    return n;
}

// The node stays in the tree and is only hidden; the kind noted at its creation picks the pool it
// goes to.
void ListView::recycle(int row) {
    auto it = m_active.find(row);
    if (it == m_active.end()) return;
    Node* n = it->second;
    m_active.erase(it);
    n->setActive(false);
    m_pool.emplace(m_kindOf[n], n);
}

void ListView::layoutRows(bool rebindAll) {
    ScrollView& sv = scroll();
    Node& content = contentOf(sv, node());
    Vec2 view = node().size();
    float total = contentHeight();
    // The content hangs from the viewport's top edge and is as wide as the viewport.
    content.setStretch(false);
    content.setAnchor({0.5f, 1});
    content.setPivot({0.5f, 1});
    content.setSize({view.x, total});
    content.setPosition(Vec3{0, content.position().y, content.position().z});

    // Pooling every view before binding any row lets the rebind reuse the same nodes instead of
    // creating more.
    if (rebindAll)
        while (!m_active.empty()) recycle(m_active.begin()->first);
    if (!m_delegate || m_offsets.size() < 2) {
        while (!m_active.empty()) recycle(m_active.begin()->first);
        return;
    }
    const int count = static_cast<int>(m_offsets.size()) - 1;
    const float top = content.position().y;      // how far the content is scrolled down
    const float bottom = top + view.y;
    // First row whose bottom is below the view's top, last row whose top is above its bottom.
    int first = static_cast<int>(std::upper_bound(m_offsets.begin() + 1, m_offsets.end(), top) - m_offsets.begin()) - 1;
    // With offsets {0, 50, 100, 150}, top 50 and view height 60, the first entry above 50 has
    // index 2, so first is 1; no row top reaches 110, so last is 2. A bottom of 0 or less gives
    // -1, and no row is bound.
    int last = static_cast<int>(std::lower_bound(m_offsets.begin(), m_offsets.end() - 1, bottom) - m_offsets.begin()) - 1;
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, -1, count - 1);

    // Collected first because recycle erases from m_active, which would invalidate the loop over
    // it.
    std::vector<int> out;
    for (const auto& [row, n] : m_active)
        if (row < first || row > last) out.push_back(row);
    for (int row : out) recycle(row);

    for (int row = first; row <= last; ++row) {
        if (m_active.count(row)) continue;
        m_pendingKind.clear();
        Node& v = m_delegate->rowView(*this, row);
        if (!m_kindOf.count(&v)) {
            log::warn("list view: a row view did not come from dequeueRow; it is ignored");
            continue;
        }
        float h = m_offsets[static_cast<std::size_t>(row) + 1] - m_offsets[static_cast<std::size_t>(row)];
        v.setStretch(false);
        v.setAnchor({0.5f, 1});
        v.setPivot({0.5f, 1});
        // y points up and the anchor is the content's top edge, so rows lie at negative offsets.
        v.setPosition(Vec3{0, -m_offsets[static_cast<std::size_t>(row)], v.position().z});
        v.setSize({view.x, h});
        v.setActive(true);
        m_active[row] = &v;
    }
}

void ListView::reload() {
    rebuildOffsets();
    ScrollView& sv = scroll();
    sv.stopMovement();
    Node& content = contentOf(sv, node());
    content.setPosition(Vec3{0, 0, content.position().z});
    m_loaded = true;
    layoutRows(true);
}

void ListView::refresh() {
    rebuildOffsets();
    Node& content = contentOf(scroll(), node());
    // Rows totalling 500 in a view of 200 can scroll to 300; rows shorter than the view stay at 0.
    float maxTop = std::max(0.0f, contentHeight() - node().size().y);
    content.setPosition(Vec3{0, std::clamp(content.position().y, 0.0f, maxTop), content.position().z});
    m_loaded = true;
    layoutRows(true);
}

void ListView::scrollToRow(int row) {
    if (!m_loaded) rebuildOffsets();
    if (m_offsets.size() < 2) return;
    row = std::clamp(row, 0, static_cast<int>(m_offsets.size()) - 2);
    ScrollView& sv = scroll();
    sv.stopMovement();
    Node& content = contentOf(sv, node());
    float maxTop = std::max(0.0f, contentHeight() - node().size().y);
    content.setPosition(Vec3{0, std::min(m_offsets[static_cast<std::size_t>(row)], maxTop), content.position().z});
    layoutRows(false);
}

std::vector<int> ListView::visibleRows() const {
    std::vector<int> out;
    for (const auto& [row, n] : m_active) out.push_back(row);
    return out;
}

Node* ListView::viewForRow(int row) const {
    auto it = m_active.find(row);
    return it == m_active.end() ? nullptr : it->second;
}

// Rows that kept their view are not bound again here, so changed data shows only after refresh or
// reload.
void ListView::tick(const FrameTime&) {
    if (m_loaded) layoutRows(false);
}

} // namespace bb::engine
