#pragma once
// A virtualised vertical list on a scroll view: a delegate gives the row count, each row's height
// and binds row views; only the rows in view exist as active nodes, and rows that scroll out are
// recycled for the rows that scroll in.
#include "engine/Component.h"
#include "engine/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bb::engine {

class ListView;
class ScrollView;

class ListDelegate {
public:
    virtual ~ListDelegate() = default;
    virtual int rowCount(ListView& list) = 0;
    /// Height of a row in canvas units.
    virtual float rowHeight(ListView& list, int row) = 0;
    /// The view for a row: take one from list.dequeueRow(…) and fill it for `row`.
    virtual Node& rowView(ListView& list, int row) = 0;
};

class ListView : public Component {
public:
    /// The delegate must outlive the list or be cleared first.
    void setDelegate(ListDelegate* delegate) { m_delegate = delegate; }
    ListDelegate* delegate() const { return m_delegate; }

    /// A row view made from a template file ("Prefab/Row"): a recycled one when free, else a new
    /// instance. Only valid inside ListDelegate::rowView.
    Node& dequeueRow(const std::string& templatePath);
    /// The same with a factory for rows built in code; `kind` keys the recycling pool.
    Node& dequeueRow(const std::string& kind, const std::function<std::unique_ptr<Node>()>& make);

    /// Asks the delegate again for every row and scrolls back to the start (the top).
    void reload();
    /// Asks the delegate again for every row and keeps the scroll position (clamped).
    void refresh();
    /// Scrolls so that a row's top is at the viewport's top (clamped at the end of the list).
    void scrollToRow(int row);

    /// The rows that currently have views, in order.
    std::vector<int> visibleRows() const;
    /// The view showing a row, or null when the row is out of view.
    Node* viewForRow(int row) const;
    /// Total height of all rows in canvas units.
    float contentHeight() const;
    /// Views created so far (visible plus pooled), for tests of the recycling.
    int createdViews() const { return m_created; }

    void onAttach() override;
    void tick(const FrameTime&) override;

private:
    ScrollView& scroll() const;
    void rebuildOffsets();
    void layoutRows(bool rebindAll);
    void recycle(int row);

    ListDelegate* m_delegate = nullptr;
    std::vector<float> m_offsets; // top offset of each row, plus the total at the end
    std::map<int, Node*> m_active;  // row -> view
    std::map<Node*, std::string> m_kindOf;
    std::multimap<std::string, Node*> m_pool;
    std::string m_pendingKind;
    int m_created = 0;
    bool m_loaded = false;
};

} // namespace bb::engine
