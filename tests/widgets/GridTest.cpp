// The item picker grid on the real engine, off-screen, with the baked button pictures and row
// templates: which entries each kind of grid lists, how its rows show them, where a tap goes,
// the selection across recycled rows, and what a broken count file does.
#include "base/Files.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Node.h"
#include "engine/ScriptDriver.h"
#include "engine/ScrollView.h"
#include "platform/Platform.h"
#include "widgets/ButtonView.h"
#include "widgets/ScrollerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace bb::widgets {
namespace {

namespace fs = std::filesystem;
using engine::CanvasRect;
using engine::Node;

struct GridSetup {
    GridKind kind = GridKind::AvatarParts;
    std::string letter = "A";
    float height = 385;                // list units; the editors' grids show about four rows
    std::optional<int> checkAtStart;   // the owner restores a choice before the grid is built
    bool setUp = true;                 // false: the editor leaves the grid as the layout made it
};

// What the grid tells its owners, one line per call ("avatar item 3").
using Calls = std::vector<std::string>;

struct AvatarOwner : AvatarGridOwner {
    Calls* calls = nullptr;
    void onClickItem(int i) override { calls->push_back("avatar item " + std::to_string(i)); }
    void onClickColorItem(int i) override { calls->push_back("avatar colour " + std::to_string(i)); }
};

struct SceneOwner : SceneGridOwner {
    Calls* calls = nullptr;
    void onClickPreset(int i) override { calls->push_back("scene preset " + std::to_string(i)); }
    void onClickBackground(int i) override { calls->push_back("scene background " + std::to_string(i)); }
    void onClickItem(int i) override { calls->push_back("scene item " + std::to_string(i)); }
};

// Stands in for an editor: sets the grid up in its own bind() and may ask for a choice in its
// start(), which runs before the grid's (it comes first in the tree), as the editors' do.
class EditorStandIn : public engine::Controller {
public:
    EditorStandIn(const GridSetup& setup, AvatarGridOwner* avatar, SceneGridOwner* scene)
        : m_setup(setup), m_avatar(avatar), m_scene(scene) {}
    void bind() override {
        auto& grid = this->grid();
        if (!m_setup.setUp) return; // a grid its editor never set up
        switch (m_setup.kind) {
        case GridKind::Scene: grid.setSceneGrid(*m_scene, m_setup.letter); break;
        case GridKind::AvatarParts: grid.setAvatarPartGrid(*m_avatar, m_setup.letter); break;
        case GridKind::AvatarColours: grid.setAvatarColourGrid(*m_avatar, m_setup.letter); break;
        }
    }
    void start() override {
        if (m_setup.checkAtStart) grid().checkSelected(*m_setup.checkAtStart);
    }

private:
    // The grid is the stand-in's sibling, so it is looked up on the screen.
    ScrollerController& grid() const {
        engine::Node* n = findOnScreen("GO_Grid");
        ScrollerController* g = n ? n->get<ScrollerController>() : nullptr;
        if (!g) throw engine::BindError("the grid test's screen has no GO_Grid");
        return *g;
    }

    GridSetup m_setup;
    AvatarGridOwner* m_avatar;
    SceneGridOwner* m_scene;
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        ScrollerController::registerControllers();
        engine::ControllerRegistry::addFactory("EditorStandIn", [this] {
            return std::make_unique<EditorStandIn>(m_setup, &m_avatar, &m_scene);
        });
        m_avatar.calls = &calls;
        m_scene.calls = &calls;
        m_data = fs::temp_directory_path() / ("bb_widgets_" + std::to_string(::getpid()));
        startEngine(BB_ASSET_DIR);
    }
    void TearDown() override {
        m_driver.reset();
        m_engine.reset();
        m_platform.reset();
        fs::remove_all(m_data);
    }

    void startEngine(const fs::path& assets) {
        m_driver.reset();
        m_engine.reset();
        m_platform.reset();
        platform::PlatformOptions o;
        o.headless = true;
        o.dataDir = m_data;
        std::string error;
        m_platform = platform::createSdlPlatform(o, error);
        ASSERT_TRUE(m_platform) << error;
        m_engine = std::make_unique<engine::Engine>(*m_platform, assets);
        m_driver = std::make_unique<engine::ScriptDriver>(*m_engine);
    }

    /// Loads a screen with the stand-in editor and one grid; null (and a test failure) when it fails.
    ScrollerController* load(const GridSetup& setup) {
        m_setup = setup;
        const float width = setup.kind == GridKind::AvatarColours ? 320 : 650;  // the editors' colour grids are narrow
        std::string name = "GridTest" + std::to_string(m_loads++);
        m_engine->screens().registerLayout(
            name, R"({"screen": ")" + name + R"(", "nodes": [
                {"name": "GO_Owner", "controller": "EditorStandIn", "size": [1, 1]},
                {"name": "GO_Grid", "controller": "ScrollerController", "size": [)" +
                      std::to_string(width) + ", " + std::to_string(setup.height) +
                      R"(], "scale": [1.6, 1.6], "scroll": {}, "list": {}}]})");
        if (!m_engine->screens().loadNow(name)) {
            ADD_FAILURE() << m_engine->screens().lastError();
            return nullptr;
        }
        m_driver->frames(2);
        Node* grid = m_engine->screens().activeScreen()->find("GO_Grid");
        return grid ? grid->get<ScrollerController>() : nullptr;
    }

    engine::Engine& engine() { return *m_engine; }
    engine::ListView& list(ScrollerController& g) { return *g.list(); }
    engine::ScriptDriver& app() { return *m_driver; }

    /// Every button of every row view the list made, shown or waiting in its pool.
    std::vector<ButtonItem*> allButtons(ScrollerController& g) {
        std::vector<ButtonItem*> out;
        Node* content = g.scrollView().content();
        for (std::size_t i = 0; content && i < content->childCount(); ++i)
            if (auto* bv = content->child(i).get<ButtonView>())
                out.insert(out.end(), bv->buttons().begin(), bv->buttons().end());
        return out;
    }
    std::vector<ButtonItem*> rowButtons(ScrollerController& g, int row) {
        Node* v = list(g).viewForRow(row);
        return v ? v->get<ButtonView>()->buttons() : std::vector<ButtonItem*>{};
    }
    static std::set<int> selectedPositions(const ScrollerController& g) {
        std::set<int> out;
        for (std::size_t i = 0; i < g.entries().size(); ++i)
            if (g.entries()[i]->selected()) out.insert(static_cast<int>(i));
        return out;
    }
    static int positionOf(const ScrollerController& g, int item) {
        for (std::size_t i = 0; i < g.entries().size(); ++i)
            if (g.entries()[i]->item() == item) return static_cast<int>(i);
        return -1;
    }
    /// A button's part by name: its card with picture and mark, the picture, the mark.
    static Node& partOf(ButtonItem& b, const char* name) { return *b.node().find(name); }
    /// Each button shows its own entry's mark, and a button without an entry shows nothing.
    void expectMarksFollowEntries(ScrollerController& g, const std::string& when) {
        for (ButtonItem* b : allButtons(g)) {
            if (b->entry()) {
                EXPECT_EQ(partOf(*b, "GO_Selected").activeSelf(), b->entry()->selected()) << when << ": " << b->node().name();
            } else {
                EXPECT_FALSE(partOf(*b, "GO_Container").activeSelf()) << when;
                EXPECT_EQ(b->node().name(), "Item_none") << when;
            }
        }
    }

    Calls calls;

private:
    GridSetup m_setup;
    AvatarOwner m_avatar;
    SceneOwner m_scene;
    fs::path m_data;
    int m_loads = 0;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::ScriptDriver> m_driver;
};

TEST_F(GridTest, EachKindOfGridListsItsCategoryInRows) {
    struct Case {
        GridKind kind;
        const char* letter;
        int entries;
        int firstIndex;
        const char* firstPicture;
        int columns;
        float rowHeight;
    };
    const Case cases[] = {
        {GridKind::AvatarParts, "M", 13, 0, "ClothesButtons/Avatar/M/000", 5, 128}, // part grids: five bigger buttons a row
        {GridKind::AvatarParts, "I", 10, 0, "ClothesButtons/Avatar/I/0000", 5, 128}, // I, J, K number their pictures in four digits
        {GridKind::AvatarParts, "L", 10, 0, "ClothesButtons/Avatar/L/000", 5, 128},
        {GridKind::AvatarColours, "Q", 17, -1, "ClothesButtons/Avatar/Q/-001", 2, 104}, // Q and S start with a "none" swatch
        {GridKind::AvatarColours, "S", 13, -1, "ClothesButtons/Avatar/S/-001", 2, 104},
        {GridKind::AvatarColours, "R", 20, 0, "ClothesButtons/Avatar/R/000", 2, 104},
        {GridKind::Scene, "B", 9, 0, "ClothesButtons/Scene/B/000", 4, 150},   // presets: as many as their pictures
        {GridKind::Scene, "C", 20, 0, "ClothesButtons/Scene/C/000", 6, 96},   // scene counts start at "C"
        {GridKind::Scene, "H", 44, 0, "ClothesButtons/Scene/H/000", 6, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + c.letter);
        ScrollerController* g = load({c.kind, c.letter});
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->built());
        EXPECT_EQ(g->columns(), c.columns);
        EXPECT_EQ(g->rowTemplate(), "Prefab/ButtonRow" + std::to_string(c.columns));
        const ButtonItemList& entries = g->entries();
        ASSERT_EQ(static_cast<int>(entries.size()), c.entries);
        EXPECT_EQ(entries.front()->item(), c.firstIndex);
        EXPECT_EQ(entries.front()->picture(), c.firstPicture);
        // Every entry's picture is in the baked tree, and the numbers run on without a gap.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->item(), c.firstIndex + static_cast<int>(i));
            EXPECT_TRUE(engine().assets().pictureExists(entries[i]->picture())) << entries[i]->picture();
        }

        const int rows = (c.entries + c.columns - 1) / c.columns;
        EXPECT_FLOAT_EQ(list(*g).contentHeight(), rows * c.rowHeight);
        // The last row shows the entries left over and hides its other buttons.
        list(*g).scrollToRow(rows - 1);
        app().frames(1);
        auto buttons = rowButtons(*g, rows - 1);
        ASSERT_EQ(static_cast<int>(buttons.size()), c.columns);
        const int shown = c.entries - (rows - 1) * c.columns;
        for (int k = 0; k < c.columns; ++k) {
            ButtonItem* b = buttons[static_cast<std::size_t>(k)];
            const int p = (rows - 1) * c.columns + k;
            EXPECT_EQ(b->position(), p);
            if (k < shown) {
                EXPECT_EQ(b->entry(), entries[static_cast<std::size_t>(p)].get());
                EXPECT_EQ(b->node().name(), "Item_" + std::to_string(c.firstIndex + p));
                EXPECT_TRUE(partOf(*b, "GO_Container").activeInHierarchy());
                EXPECT_EQ(partOf(*b, "Img_ButtonSprite").get<engine::Image>()->picture(),
                          entries[static_cast<std::size_t>(p)]->picture());
            } else {
                EXPECT_EQ(b->entry(), nullptr);
                EXPECT_EQ(b->node().name(), "Item_none");
                EXPECT_FALSE(partOf(*b, "GO_Container").activeInHierarchy());
            }
        }
        // Buttons sit centred in equal cells across the row, as large as their cells allow, and
        // each takes the presses of its whole cell.
        CanvasRect row = list(*g).viewForRow(rows - 1)->worldRect();
        const float cell = row.width / static_cast<float>(c.columns);
        for (int k = 0; k < c.columns; ++k) {
            const engine::Node& button = buttons[static_cast<std::size_t>(k)]->node();
            CanvasRect r = button.worldRect();
            EXPECT_NEAR(r.center().x, row.left + (static_cast<float>(k) + 0.5f) * cell, 0.5f);
            EXPECT_LE(r.width, cell);
            EXPECT_LE(r.height, row.height);
            EXPECT_TRUE(r.height >= 0.8f * row.height || r.width >= 0.8f * cell) << r.width << " x " << r.height;
            CanvasRect hit = button.worldHitRect();
            EXPECT_NEAR(hit.width, cell, 0.5f);
            EXPECT_NEAR(hit.height, row.height, 0.5f);
            EXPECT_NEAR(hit.left, row.left + static_cast<float>(k) * cell, 0.5f);
        }
    }
}

TEST_F(GridTest, ATapMarksTheChoiceWhereGridsShowOneAndTellsTheOwner) {
    struct Case {
        GridKind kind;
        const char* letter;
        int first, second; // item numbers tapped, in that order
        bool marks;
        const char* call;
    };
    const Case cases[] = {
        {GridKind::AvatarParts, "A", 3, 5, true, "avatar item"},
        {GridKind::AvatarColours, "Q", -1, 4, true, "avatar colour"},
        {GridKind::Scene, "B", 2, 0, true, "scene preset"},
        {GridKind::Scene, "C", 4, 1, true, "scene background"},
        {GridKind::Scene, "E", 4, 1, false, "scene item"}, // each tap places another object: no choice to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + c.letter);
        calls.clear();
        ScrollerController* g = load({c.kind, c.letter});
        ASSERT_NE(g, nullptr);
        for (int tapped : {c.first, c.second}) {
            ASSERT_TRUE(app().tap("GO_Grid/Item_" + std::to_string(tapped)).ok());
            EXPECT_EQ(selectedPositions(*g), c.marks ? std::set<int>{positionOf(*g, tapped)} : std::set<int>{});
            EXPECT_EQ(app().visible("GO_Grid/Item_" + std::to_string(tapped) + "/GO_Selected"), c.marks);
            expectMarksFollowEntries(*g, "after a tap");
        }
        EXPECT_EQ(calls, (Calls{std::string(c.call) + " " + std::to_string(c.first),
                                std::string(c.call) + " " + std::to_string(c.second)}));
    }
}

TEST_F(GridTest, ADragOnAButtonScrollsTheListAndTapsNothing) {
    ScrollerController* g = load({GridKind::Scene, "H"});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(app().drag("GO_Grid/Item_0", 0, 300).ok());
    app().frames(30);
    EXPECT_LT(g->scrollView().verticalNormalizedPosition(), 0.99f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(selectedPositions(*g).empty());
}

TEST_F(GridTest, CheckSelectedWaitsForTheGridAndFallsBackToTheFirstEntry) {
    // Asked for in the editor's start(), before this grid had built its entries.
    ScrollerController* g = load({GridKind::AvatarColours, "Q", 440, 4});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(selectedPositions(*g), std::set<int>{positionOf(*g, 4)});
    EXPECT_TRUE(app().visible("GO_Grid/Item_4/GO_Selected"));

    g->checkSelected(99); // no such item: the first entry (the "none" swatch)
    EXPECT_EQ(selectedPositions(*g), std::set<int>{0});
    EXPECT_TRUE(app().visible("GO_Grid/Item_-1/GO_Selected"));
    EXPECT_FALSE(app().visible("GO_Grid/Item_4/GO_Selected"));

    g->clearSelected();
    EXPECT_TRUE(selectedPositions(*g).empty());
    expectMarksFollowEntries(*g, "after clearing");
}

TEST_F(GridTest, RecycledRowsShowTheMarksOfTheEntriesTheyAreGiven) {
    // 44 entries in 8 rows, about two in view: scrolling recycles the row views many times.
    ScrollerController* g = load({GridKind::Scene, "H", 200, 2});
    ASSERT_NE(g, nullptr);
    auto scrollThrough = [&] {
        for (int step = 0; step < 16; ++step) {
            const int r = step < 8 ? step : 15 - step; // down to the end and back up
            list(*g).scrollToRow(r);
            app().frames(1);
            expectMarksFollowEntries(*g, "scrolled to row " + std::to_string(r));
        }
    };
    scrollThrough();
    g->checkSelected(40);
    scrollThrough();
    ASSERT_LT(list(*g).createdViews(), 8) << "the rows were not recycled, so this test shows nothing";
    // Every button listens to the entry it shows and to nothing else: flipping each entry moves
    // exactly the marks of the buttons showing it.
    for (std::size_t i = 0; i < g->entries().size(); ++i) {
        g->entries()[i]->setSelected(true);
        expectMarksFollowEntries(*g, "entry " + std::to_string(i) + " selected");
        g->entries()[i]->setSelected(false);
    }
    std::size_t listeners = 0, showing = 0;
    for (const auto& e : g->entries()) listeners += e->selectedChanged().listenerCount();
    for (ButtonItem* b : allButtons(*g)) showing += b->entry() ? 1 : 0;
    EXPECT_EQ(listeners, showing);

    // The rows go with their screen while the entries still exist; nothing listens afterwards.
    engine().screens().registerScreen("Empty", [](engine::Screen&) {});
    ASSERT_TRUE(engine().screens().loadNow("Empty"));
    app().frames(1);
}

TEST_F(GridTest, ABrokenCountLeavesAnEmptyGridAndSaysWhy) {
    struct Case {
        GridKind kind;
        const char* letter;
        const char* says;
        bool setUp = true; // false: the editor never says what the grid lists
    };
    const Case cases[] = {
        {GridKind::AvatarParts, "Z", "Data/AvatarItemCount lists 21 categories"},
        {GridKind::Scene, "A", "Data/SceneItemCount lists 6 categories"},
        {GridKind::AvatarColours, "q", "not one capital letter"},
        {GridKind::Scene, "", "not one capital letter", false}, // no owner, no kind of its own, no letter
    };
    auto expectEmpty = [&](const Case& c) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + c.letter + (c.setUp ? "" : " (never set up)"));
        ::testing::internal::CaptureStderr();
        GridSetup setup{c.kind, c.letter};
        setup.setUp = c.setUp;
        ScrollerController* g = load(setup);
        std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->built());
        EXPECT_TRUE(g->entries().empty());
        EXPECT_TRUE(list(*g).visibleRows().empty());
        EXPECT_NE(err.find("on GO_Grid"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        g->checkSelected(0); // nothing to mark, and nothing breaks
    };
    for (const Case& c : cases) expectEmpty(c);

    // A tree whose avatar count file is damaged and whose scene count file is missing.
    fs::path tree = fs::temp_directory_path() / ("bb_widgets_tree_" + std::to_string(::getpid()));
    fs::create_directories(tree / "Data");
    fs::create_directories(tree / "Prefab");
    fs::copy_file(fs::path(BB_ASSET_DIR) / "Prefab" / "ButtonRow6.json", tree / "Prefab" / "ButtonRow6.json",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(files::writeAtomic(tree / "Data" / "AvatarItemCount.json", R"({"iItemCount": "ten"})").ok());
    startEngine(tree);
    expectEmpty({GridKind::AvatarParts, "A", "has no \"iItemCount\" list"});
    expectEmpty({GridKind::Scene, "D", "data \"Data/SceneItemCount\" not found"});
    fs::remove_all(tree);
}

} // namespace
} // namespace bb::widgets
