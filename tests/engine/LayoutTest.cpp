/*
 * Runs JSON layouts and node templates through the screen loader inside a TestApp and looks at the
 * resulting node tree, the handlers it calls and the error text when a load fails. A test writes
 * or registers its layout first, then calls loadNow, which builds the nodes, binds the controller
 * and starts it. The controller reports back through the global g_calls, since the loader creates
 * it by name and the test never holds it. The template tests count file reads to show when cached
 * templates are reused and when they are dropped.
 */
#include "TestApp.h"
#include "engine/Button.h"
#include "engine/Controller.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

// The -1 defaults are values no handler here reports, so a check can tell "never called" from a
// real 0, such as the volume after the drag.
struct Calls {
    int play = 0;
    int ad = -1;
    float volume = -1;
    bool started = false;
    bool destroyed = false;
};
// Shared by the whole process, so a test that reads it has to reset it before loading.
Calls g_calls;

class TestMenuController : public Controller {
public:
    Node* title = nullptr;
    // The names given here must match the strings in the layout, because a button whose handler is
    // not registered fails the load. A missing Txt_Title fails it too, through find.
    void bind() override {
        title = &find("Txt_Title");
        handle("OnClickPlay", [] { ++g_calls.play; });
        handleInt("OnClickAd", [](int i) { g_calls.ad = i; });
        handleFloat("Slider_MusicVolume", [](float v) { g_calls.volume = v; });
    }
    // Records true only if bind ran first and set the title, so the flag checks the order of the
    // two calls.
    void start() override { g_calls.started = title != nullptr; }
    void onDestroy() override {
        Controller::onDestroy();
        g_calls.destroyed = true;
    }
};

const char* kBadge = R"({
  "name": "Badge", "size": [300, 120],
  "image": { "picture": "UI/Badge", "mode": "sliced", "border": 20, "color": "#ff0000" },
  "children": [ { "name": "Txt_Label", "text": { "text": "template", "size": 40 } } ]
})";

// GO_Play overrides only part of kBadge: it gives a colour, a button and one more child, but no
// size or picture, which must then come from the template. Slider and buttons name their handlers
// by the strings bound in TestMenuController.
const char* kScreen = R"({
  "screen": "T", "background": "#102030",
  "nodes": [
    { "name": "GO_Menu", "controller": "TestMenuController", "stretch": true,
      "children": [
        { "name": "Txt_Title", "pos": [0, 700], "size": [800, 120], "text": { "text": "Bubble", "align": "left" } },
        { "name": "GO_Play", "template": "Prefab/Badge", "pos": [0, -100],
          "image": { "color": "#00ff00" }, "button": { "onClick": "OnClickPlay" },
          "children": [ { "name": "Extra" } ] },
        { "name": "GO_Ad2", "pos": [0, -400], "size": [200, 100], "image": {}, "button": { "onClick": "OnClickAd", "arg": 2 } },
        { "name": "S_MusicVolume", "pos": [0, -600], "size": [600, 40], "image": {},
          "slider": { "onChanged": "Slider_MusicVolume", "value": 0.5 },
          "children": [ { "name": "Fill", "size": [10, 40], "image": {} }, { "name": "Knob", "size": [60, 60], "image": {} } ] },
        { "name": "GO_Missing", "pos": [300, 300], "size": [100, 100], "image": { "picture": "Nope/Absent" } }
      ] }
  ]
})";

} // namespace

TEST(Layout, BuildsNodesMergesTemplatesAndBindsHandlers) {
    TestApp app;
    g_calls = {};
    // The layout refers to the controller by this string, so it has to be registered before
    // loadNow.
    ControllerRegistry::add<TestMenuController>("TestMenuController");
    app.writePicture("Images/UI/Badge", 64, 64);
    app.writeAsset("Prefab/Badge.json", kBadge);
    app.writeAsset("Screens/T.json", kScreen);
    ASSERT_TRUE(app.engine().screens().loadNow("T")) << app.engine().screens().lastError();
    EXPECT_EQ(app.engine().screens().activeName(), "T");
    EXPECT_TRUE(g_calls.started);

    // The screen and the node pointers taken from it are used only until "Empty" is loaded below,
    // which tears this screen down.
    Screen& s = *app.engine().screens().activeScreen();
    Node* play = s.find("GO_Play");
    ASSERT_NE(play, nullptr);
    // The instance keeps the template's size and slicing, takes its own colour, and adds its
    // children after the template's.
    EXPECT_EQ(play->size(), (bb::Vec2{300, 120}));
    Image* img = play->get<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->mode(), ImageMode::Sliced);
    EXPECT_EQ(img->color(), (bb::Color{0, 1, 0, 1}));
    ASSERT_EQ(play->childCount(), 2u);
    EXPECT_EQ(play->child(0).name(), "Txt_Label");
    EXPECT_EQ(play->child(1).name(), "Extra");
    EXPECT_EQ(play->findPath("Txt_Label")->get<Text>()->text(), "template");
    // A path from the root and a search from the badge must reach the same node, not two copies.
    EXPECT_EQ(s.root().findPath("GO_Menu/GO_Play/Extra"), play->find("Extra"));

    // The driver accepts a handler name here and a node name on the next line. The second tap also
    // carries the layout's "arg", so the handler receives 2.
    EXPECT_TRUE(app.driver().tap("OnClickPlay").ok());
    EXPECT_TRUE(app.driver().tap("GO_Ad2").ok());
    EXPECT_EQ(g_calls.play, 1);
    EXPECT_EQ(g_calls.ad, 2);
    // Setting the value in code does not report; the user moving it does.
    s.find("S_MusicVolume")->get<Slider>()->setValue(0.25f);
    EXPECT_FLOAT_EQ(g_calls.volume, -1);
    // The slider stands at 0.25 and is 600 wide, so dragging 1000 to the left runs past its end
    // and the reported value stops at 0.
    ASSERT_TRUE(app.driver().drag("S_MusicVolume", -1000, 0).ok());
    EXPECT_FLOAT_EQ(g_calls.volume, 0);
    // A missing picture draws a placeholder and nothing breaks.
    app.frames(2);
    ASSERT_TRUE(app.driver().shot(app.dir() / "t.png").ok());

    app.engine().screens().registerScreen("Empty", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("Empty"));
    EXPECT_TRUE(g_calls.destroyed);
}

// Each case breaks one link: a handler nobody bound, a plain handler used with an argument, a node
// the controller looks for, an unknown controller and an absent template. The message must name
// the pieces needed to find the mistake in the layout.
TEST(Layout, AnUnboundHandlerFailsTheLoadNamingScreenNodeAndHandler) {
    TestApp app;
    ControllerRegistry::add<TestMenuController>("TestMenuController");
    struct Case { const char* layout; std::vector<std::string> mentions; };
    const Case cases[] = {
        {R"({"nodes": [{"name": "GO_Menu", "controller": "TestMenuController", "children": [
              {"name": "Txt_Title"}, {"name": "GO_Exit", "button": {"onClick": "OnClickExit"}}]}]})",
         {"\"Bad\"", "GO_Exit", "OnClickExit"}},
        {R"({"nodes": [{"name": "GO_Menu", "controller": "TestMenuController", "children": [
              {"name": "Txt_Title"}, {"name": "GO_Ad", "button": {"onClick": "OnClickPlay", "arg": 3}}]}]})",
         {"\"Bad\"", "GO_Ad", "OnClickPlay(3)"}},
        {R"({"nodes": [{"name": "GO_Menu", "controller": "TestMenuController"}]})",
         {"\"Bad\"", "GO_Menu", "Txt_Title"}},
        {R"({"nodes": [{"name": "GO_Menu", "controller": "NoSuchController"}]})",
         {"\"Bad\"", "GO_Menu", "NoSuchController"}},
        {R"({"nodes": [{"name": "GO_X", "template": "Prefab/Absent"}]})", {"\"Bad\"", "Prefab/Absent"}},
    };
    // A working screen is loaded first so that each failed load has something to leave in place.
    app.engine().screens().registerScreen("Old", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("Old"));
    for (const auto& c : cases) {
        // Registering "Bad" again replaces the previous layout, so each pass loads its own case.
        app.engine().screens().registerLayout("Bad", c.layout);
        EXPECT_FALSE(app.engine().screens().loadNow("Bad"));
        const std::string& err = app.engine().screens().lastError();
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << err << " lacks " << m;
        // The screen that was there stays.
        EXPECT_EQ(app.engine().screens().activeName(), "Old");
    }
}

TEST(Templates, AHundredInstantiationsReadTheTemplateOnce) {
    TestApp app;
    app.writeAsset("Prefab/Badge.json", R"({"name": "Badge", "size": [40, 40], "image": {"color": "#FF0000"},
        "children": [{"name": "Icon", "template": "Prefab/Icon"}]})");
    app.writeAsset("Prefab/Icon.json", R"({"name": "Icon", "size": [10, 10], "image": {"color": "#00FF00"}})");
    app.writeAsset("Screens/S.json", R"({"screen": "S", "nodes": [
        {"name": "A", "template": "Prefab/Badge"},
        {"name": "B", "template": "Prefab/Badge", "size": [80, 80], "image": {"color": "#0000FF"}}]})");
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    const TemplateCache* cache = app.engine().screens().templates();
    ASSERT_NE(cache, nullptr);
    // The screen used the badge twice and the icon inside it: each file was read once.
    EXPECT_EQ(cache->fileReads(), 2);
    Node& root = app.engine().screens().activeScreen()->root();
    // Each badge also contains an icon, so these calls build two hundred nodes without another
    // read.
    for (int i = 0; i < 100; ++i) app.engine().screens().instantiate("Prefab/Badge", root);
    EXPECT_EQ(app.engine().screens().templates()->fileReads(), 2);
    // Each instance is built from its own copy: the override on B changed neither the cached
    // template nor the instances made after it.
    Node* b = root.find("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size().x, 80);
    // The last child is the newest instance. It must have the template's width of 40, not the 80
    // set on B.
    EXPECT_EQ(root.child(root.childCount() - 1).size().x, 40);
    // The template is pure red and B is pure blue, so a blue part above 0 would mean B's override
    // had leaked into the cache.
    EXPECT_EQ(root.child(root.childCount() - 1).get<Image>()->color().b, 0);
    // The next screen starts with its own templates: a changed file is read again.
    app.writeAsset("Prefab/Icon.json", R"({"name": "Icon", "size": [12, 12]})");
    ASSERT_TRUE(app.engine().screens().loadNow("S"));
    // The count is 2 again, not 4, because it belongs to the new screen's cache. The old cache
    // pointer is not used after this load.
    EXPECT_EQ(app.engine().screens().templates()->fileReads(), 2);
    EXPECT_EQ(app.engine().screens().activeScreen()->root().find("Icon")->size().x, 12);
}

// Expanding L needs Loop, whose child needs Loop again, without end. The loader has to stop at a
// depth limit and report it instead of recursing until the stack is exhausted.
TEST(Templates, ATemplateThatIncludesItselfFailsWithAMessage) {
    TestApp app;
    app.writeAsset("Prefab/Loop.json", R"({"name": "Loop", "children": [{"name": "Again", "template": "Prefab/Loop"}]})");
    app.writeAsset("Screens/S.json", R"({"screen": "S", "nodes": [{"name": "L", "template": "Prefab/Loop"}]})");
    EXPECT_FALSE(app.engine().screens().loadNow("S"));
    EXPECT_NE(app.engine().screens().lastError().find("nest too deep"), std::string::npos);
}
