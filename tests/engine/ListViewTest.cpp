#include "TestApp.h"
#include "engine/ListView.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

#include <map>

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

class Rows : public ListDelegate {
public:
    int count = 100;
    std::map<Node*, int> boundRow; // which row each view shows now
    int rowCount(ListView&) override { return count; }
    float rowHeight(ListView&, int row) override { return row == 0 ? 200.0f : 100.0f; }
    Node& rowView(ListView& list, int row) override {
        Node& v = list.dequeueRow("row", [] {
            auto n = std::make_unique<Node>("Row");
            n->add<Text>();
            return n;
        });
        v.get<Text>()->setText("row " + std::to_string(row));
        boundRow[&v] = row;
        return v;
    }
};

int activeChildren(const Node& n) {
    int k = 0;
    for (std::size_t i = 0; i < n.childCount(); ++i) k += n.child(i).activeSelf() ? 1 : 0;
    return k;
}

} // namespace

TEST(ListView, OnlyVisibleRowsExistAndViewsAreReused) {
    TestApp app;
    Rows rows;
    ListView* list = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& view = s.root().createChild("SR_Grid");
        view.setSize({600, 450});
        view.add<ScrollView>();
        list = &view.add<ListView>();
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    list->setDelegate(&rows);
    list->reload();
    // 450 units show the 200-unit first row and the next three 100-unit rows (the last in part).
    EXPECT_EQ(list->visibleRows(), (std::vector<int>{0, 1, 2, 3}));
    Node& content = *list->node().find("Content");
    EXPECT_EQ(activeChildren(content), 4);
    EXPECT_FLOAT_EQ(list->contentHeight(), 200 + 99 * 100);

    list->scrollToRow(50);
    app.frames(1);
    auto visible = list->visibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), 50);
    EXPECT_LE(visible.size(), 5u);
    // Rows scrolled out were recycled for the new ones: no more views than ever were visible.
    EXPECT_LE(list->createdViews(), 5);
    EXPECT_EQ(activeChildren(content), static_cast<int>(visible.size()));
    for (int r : visible) {
        Node* v = list->viewForRow(r);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(rows.boundRow[v], r);
        EXPECT_EQ(v->get<Text>()->text(), "row " + std::to_string(r));
    }
    // The last row can come into view but the list never scrolls past its end.
    list->scrollToRow(99);
    app.frames(1);
    EXPECT_EQ(list->visibleRows().back(), 99);
    EXPECT_NEAR(list->node().get<ScrollView>()->verticalNormalizedPosition(), 0, 1e-3);

    rows.count = 2;
    list->reload();
    EXPECT_EQ(list->visibleRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(activeChildren(content), 2);
}

namespace {

// Counts how often its node is updated and drawn.
struct Counted : Component {
    int ticks = 0, draws = 0;
    void tick(const FrameTime&) override { ++ticks; }
    void draw(DrawContext&) override { ++draws; }
};

} // namespace

// A scroll view over a long list passes over the rows far outside its viewport in the frame's
// walks (they stay active and keep their state), and takes them up again as they scroll near.
TEST(ScrollView, RowsFarOutsideTheViewportAreCulledUntilTheyComeNear) {
    TestApp app;
    std::vector<Counted*> rows;
    Node* content = nullptr;
    app.engine().screens().registerScreen("S", [&](Screen& s) {
        Node& view = s.root().createChild("SR_List");
        view.setSize({600, 400});
        view.add<ScrollView>();
        content = &view.createChild("Content");
        content->setAnchor({0.5f, 1});
        content->setPivot({0.5f, 1});
        content->setSize({600, 100 * 100});
        for (int i = 0; i < 100; ++i) {
            Node& row = content->createChild("Row_" + std::to_string(i));
            row.setAnchor({0.5f, 1});
            row.setPivot({0.5f, 1});
            row.setSize({600, 100});
            row.setPosition(bb::Vec2{0, -100.0f * static_cast<float>(i)});
            rows.push_back(&row.add<Counted>());
        }
    });
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    app.frames(1);
    // How many frames walked each row (its part ticked) over the next two.
    auto walked = [&] {
        std::vector<int> before;
        for (auto* r : rows) before.push_back(r->ticks);
        app.frames(2);
        std::vector<int> out;
        for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(rows[i]->ticks - before[i]);
        return out;
    };
    auto counts = walked();
    // On view: rows 0-3 (drawn); within a viewport's height more: rows up to 7. Far: the rest,
    // still active.
    for (int i : {0, 3, 7}) EXPECT_EQ(counts[static_cast<std::size_t>(i)], 2) << i;
    for (int i : {0, 3}) EXPECT_GT(rows[static_cast<std::size_t>(i)]->draws, 0) << i;
    for (int i : {9, 50, 99}) {
        EXPECT_EQ(counts[static_cast<std::size_t>(i)], 0) << i;
        EXPECT_EQ(rows[static_cast<std::size_t>(i)]->draws, 0) << i;
        EXPECT_TRUE(rows[static_cast<std::size_t>(i)]->node().activeInHierarchy()) << i;
    }

    content->setPosition(bb::Vec2{0, 100.0f * 50});
    app.frames(1);
    EXPECT_GT(rows[50]->draws, 0);
    EXPECT_GT(rows[53]->draws, 0);
    counts = walked();
    EXPECT_EQ(counts[50], 2);
    EXPECT_EQ(counts[0], 0);  // far away now
}
