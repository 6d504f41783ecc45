/*
 * Drives a small screen through ScriptDriver, as a player or a script would, and compares what the
 * controller's handlers recorded with what was expected. The fixture loads the same layout for
 * each test, and the handlers append to one shared event list, so both the order and the number of
 * calls can be checked. Steps are given either as direct driver calls or as script text, whose
 * result is 0 on success and 1 on failure with a message in the given stream.
 */
#include "TestApp.h"
#include "engine/Button.h"
#include "engine/Controller.h"
#include "engine/Dropdown.h"
#include "engine/Text.h"
#include "engine/TextInput.h"

#include <sstream>

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

// Shared by the controller and the tests, because the engine creates the controller and the tests
// hold no pointer to it.
std::vector<std::string> g_events;

class DriverController : public Controller {
public:
    void bind() override {
        handle("OnClickPlay", [] { g_events.push_back("play"); });
        handleInt("OnClickAd", [](int i) { g_events.push_back("ad" + std::to_string(i)); });
        // Nothing here fills clickedRow, so this event reads "load " with a trailing space.
        handle("OnClickSceneLoad", [this] { g_events.push_back("load " + clickedRow); });
        handle("OnClickDup", [] { g_events.push_back("dup"); });
        handleString("OnEndEditTitle", [](const std::string& s) { g_events.push_back("title " + s); });
        handleInt("OnChangeLanguage", [](int i) { g_events.push_back("language" + std::to_string(i)); });
    }
    void update() override {
        // The back key is polled once per update, so a press reported for one frame gives one
        // event.
        if (engine().input().backPressed()) g_events.push_back("back");
    }
    std::string clickedRow;
};

// The names are chosen to collide: Button_3 and Button_4 each hold a child "Load" with the same
// handler, and the two ad buttons share a handler but differ in their argument. GO_Hidden has a
// handler too, so a tap that wrongly reached it would leave an event.
const char* kScreen = R"({
  "screen": "Tiny",
  "nodes": [ { "name": "GO_Root", "controller": "DriverController", "stretch": true, "children": [
    { "name": "GO_Play", "pos": [0, 600], "size": [300, 120], "image": {}, "button": { "onClick": "OnClickPlay" },
      "children": [ { "name": "Txt_Play", "text": { "text": "Play" } } ] },
    { "name": "GO_Ad1", "pos": [-300, 400], "size": [200, 100], "image": {}, "button": { "onClick": "OnClickAd", "arg": 1 } },
    { "name": "GO_Ad2", "pos": [300, 400], "size": [200, 100], "image": {}, "button": { "onClick": "OnClickAd", "arg": 2 } },
    { "name": "Button_3", "pos": [0, 200], "size": [600, 120], "image": {}, "children": [
      { "name": "Load", "pos": [200, 0], "size": [120, 80], "image": {}, "button": { "onClick": "OnClickSceneLoad" } } ] },
    { "name": "Button_4", "pos": [0, 50], "size": [600, 120], "image": {}, "children": [
      { "name": "Load", "pos": [200, 0], "size": [120, 80], "image": {}, "button": { "onClick": "OnClickSceneLoad" } } ] },
    { "name": "GO_Hidden", "active": false, "size": [100, 100], "image": {}, "button": { "onClick": "OnClickDup" } },
    { "name": "IF_Title", "pos": [0, -150], "size": [600, 100], "image": {},
      "input": { "placeholder": "Title", "charLimit": 5, "onEndEdit": "OnEndEditTitle" } },
    { "name": "D_Language", "pos": [0, -350], "size": [500, 100], "image": {},
      "dropdown": { "onChanged": "OnChangeLanguage", "options": ["English", "日本語", "한국어"], "caption": "Label", "rowHeight": 90 },
      "children": [ { "name": "Label", "stretch": true, "text": { "text": "" } } ] }
  ] } ]
})";

struct DriverFixture : ::testing::Test {
    TestApp app;
    void SetUp() override {
        g_events.clear();
        // The layout names its controller by string, so the class must be registered before the
        // screen is loaded.
        ControllerRegistry::add<DriverController>("DriverController");
        app.engine().screens().registerLayout("Tiny", kScreen);
        ASSERT_TRUE(app.engine().screens().loadNow("Tiny")) << app.engine().screens().lastError();
    }
};

} // namespace

TEST_F(DriverFixture, TapsByNameHandlerLabelAndPath) {
    ScriptDriver& d = app.driver();
    EXPECT_TRUE(d.tap("GO_Play").ok());
    // Two buttons share OnClickAd; the argument in brackets tells them apart.
    EXPECT_TRUE(d.tap("OnClickAd(2)").ok());
    EXPECT_TRUE(d.tap("OnClickAd(1)").ok());
    // A path narrows the search to one row, and its last part may be a handler as well as a node
    // name.
    EXPECT_TRUE(d.tap("Button_4/OnClickSceneLoad").ok());
    EXPECT_TRUE(d.tap("GO_Root/Button_3/Load").ok());
    EXPECT_EQ(g_events, (std::vector<std::string>{"play", "ad2", "ad1", "load ", "load "}));
    // GO_Play has no text of its own; the answer comes from its child Txt_Play.
    EXPECT_EQ(d.textOf("GO_Play"), "Play");
    // The label is empty in the layout, so "English" shows that the dropdown wrote its first
    // option there while loading.
    EXPECT_EQ(d.textOf("D_Language/Label"), "English");
}

TEST_F(DriverFixture, TapRefusesAmbiguousHiddenAndUnknownNames) {
    ScriptDriver& d = app.driver();
    struct Case { const char* name; const char* why; };
    // The first two rows are ambiguous by handler and by node name. The last has a real final part
    // under a parent that does not exist, so it must not fall back to a bare "Load".
    const Case cases[] = {
        {"OnClickSceneLoad", "matches 2 visible nodes"},
        {"Load", "matches 2 visible nodes"},
        {"GO_Hidden", "is hidden"},
        {"GO_Nothing", "no node matches"},
        {"Button_9/Load", "no node matches"},
    };
    for (const auto& c : cases) {
        auto s = d.tap(c.name);
        ASSERT_FALSE(s.ok()) << c.name;
        EXPECT_NE(s.error().message.find(c.why), std::string::npos) << s.error().message;
    }
    // A refused tap must not press one of the candidates anyway.
    EXPECT_TRUE(g_events.empty());
}

TEST_F(DriverFixture, ScriptsRunLineByLineAndReportTheFailingLine) {
    const std::string shot = (app.dir() / "shots" / "tiny.png").string();
    // The drag starts on GO_Play, which spans y 540 to 660, and ends 200 lower at y 400, in the
    // gap between the two ad buttons. It therefore clicks nothing, and "play" is absent from the
    // events below.
    std::string script = "# a comment, then a blank line\n\n"
                         "screen Tiny\n"
                         "tap OnClickAd(2)\n"
                         "wait 0.5\n"
                         "frames 3\n"
                         "back\n"
                         "expect-visible GO_Play\n"
                         "expect-hidden GO_Hidden\n"
                         "expect-text Txt_Play Play\n"
                         "drag GO_Play 0 -200\n"
                         "shot " + shot + "\n";
    std::ostringstream err;
    EXPECT_EQ(app.driver().runScriptText(script, err), 0) << err.str();
    EXPECT_EQ(g_events, (std::vector<std::string>{"ad2", "back"}));
    // The sum is 0.5 + 17/60, about 0.783 seconds. The wait and three frames are written in the
    // script; the other 14 frames are run by the commands themselves, so a command that starts to
    // take more or fewer frames fails here.
    EXPECT_NEAR(app.engine().time().realTime, 0.5 + 2.0 / 60 + 3.0 / 60 + 1.0 / 60 + 10.0 / 60 + 1.0 / 60, 1e-9);
    auto bytes = bb::files::readAll(shot);
    ASSERT_TRUE(bytes.ok());
    auto pic = bb::png::decode(*bytes);
    ASSERT_TRUE(pic.ok());
    // A shot has the window's size, here TestApp's default.
    EXPECT_EQ(pic->width, 540);
    EXPECT_EQ(pic->height, 960);

    std::ostringstream err2;
    // The name given as the last argument heads the message, and lines count from 1, so the wrong
    // text on the second line is reported as s.txt:2.
    EXPECT_EQ(app.driver().runScriptText("tap GO_Play\nexpect-text Txt_Play Stop\ntap GO_Play\n", err2, "s.txt"), 1);
    EXPECT_NE(err2.str().find("s.txt:2: expect-text Txt_Play Stop"), std::string::npos) << err2.str();
    EXPECT_NE(err2.str().find("shows \"Play\""), std::string::npos) << err2.str();
    std::ostringstream err3;
    // This test neither registers 02.Main nor writes a file for it, so the command itself is known
    // but its load fails.
    EXPECT_EQ(app.driver().runScriptText("screen 02.Main\n", err3), 1);
    EXPECT_EQ(app.driver().runScriptText("jump GO_Play\n", err3), 1);
    EXPECT_NE(err3.str().find("unknown command"), std::string::npos);
}

TEST_F(DriverFixture, PressHoldsThePointerUntilReleaseAndFailedStepsLetItGo) {
    ScriptDriver& d = app.driver();
    // Held and let go where it was pressed: a click.
    ASSERT_TRUE(d.press("GO_Play").ok());
    // The click belongs to the release, not to the press.
    EXPECT_TRUE(g_events.empty());
    ASSERT_TRUE(d.release().ok());
    // Held, moved away and let go over another button: neither clicks.
    ASSERT_TRUE(d.press("GO_Play").ok());
    ASSERT_TRUE(d.moveTo("OnClickAd(1)").ok());
    ASSERT_TRUE(d.release().ok());
    // Still the single "play" of the first press: the second one ended over another button.
    EXPECT_EQ(g_events, (std::vector<std::string>{"play"}));

    struct Case { const char* script; const char* error; };
    // The cases cover steps that need a held pointer, a second press while one is held, and drags
    // that fail on their target or their arguments. The bad drag targets matter most, since the
    // start node is valid and could already have been pressed.
    const Case cases[] = {
        {"release\n", "release needs a held pointer"},
        {"move-to GO_Play\n", "move-to needs a held pointer"},
        {"press GO_Play\npress GO_Ad1\n", "already held down"},
        {"drag-to GO_Play GO_Nowhere\n", "no node matches \"GO_Nowhere\""},
        {"drag-to GO_Play GO_Hidden\n", "\"GO_Hidden\" is hidden"},
        {"drag-to GO_Play\n", "drag-to needs NAME TARGET"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(d.runScriptText(c.script, err), 1) << c.script;
        EXPECT_NE(err.str().find(c.error), std::string::npos) << c.script << err.str();
        // Whatever failed, the pointer is up again (the failing press of the third case aside).
        (void)d.release();
        // The driver is asked for a release it must refuse, which shows that no pointer is held.
        EXPECT_FALSE(d.release().ok()) << c.script;
    }
}

TEST_F(DriverFixture, TextFieldTakesValidTextUpToItsLimitAndReportsTheEdit) {
    ScriptDriver& d = app.driver();
    ASSERT_TRUE(d.tap("IF_Title").ok());
    auto* field = app.engine().screens().activeScreen()->find("IF_Title")->get<TextInput>();
    EXPECT_TRUE(field->focused());
    // Focusing the field must also switch on the platform's text input.
    EXPECT_TRUE(app.platform().input().textInputActive());
    d.type("h\xc3\xa9");      // "hé"
    d.type("\xff\xfe");       // not UTF-8: refused whole
    // The limit counts characters, not bytes: "hé" is two characters in three bytes, so three more
    // fit and "llo" is kept. The result has five characters in six bytes.
    d.type("llo world");      // cut at the five-character limit
    EXPECT_EQ(field->text(), "h\xc3\xa9llo");
    d.enter();
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(g_events, (std::vector<std::string>{"title h\xc3\xa9llo"}));
    // A tap elsewhere also ends editing.
    ASSERT_TRUE(d.tap("IF_Title").ok());
    ASSERT_TRUE(d.tap("GO_Play").ok());
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(g_events.back(), "play");
    // The edit ends before the other button's click arrives, so "title" comes just before "play".
    // It is reported although the text did not change this time.
    EXPECT_EQ(g_events[g_events.size() - 2], "title h\xc3\xa9llo");
}

TEST_F(DriverFixture, DropdownOpensInFrontPicksAndClosesOnATapOutside) {
    ScriptDriver& d = app.driver();
    auto* dd = app.engine().screens().activeScreen()->find("D_Language")->get<Dropdown>();
    ASSERT_TRUE(d.tap("D_Language").ok());
    ASSERT_TRUE(dd->isOpen());
    // Items count from zero, so Item2 is the third option, and value() gives the same number.
    ASSERT_TRUE(d.tap("Item2").ok());
    EXPECT_FALSE(dd->isOpen());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(d.textOf("D_Language/Label"), "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4");
    EXPECT_EQ(g_events, (std::vector<std::string>{"language2"}));
    // Open again and tap far away: the blocker closes the list and nothing behind it is hit.
    ASSERT_TRUE(d.tap("D_Language").ok());
    // This is the centre of GO_Play, so a tap that went through the blocker would add "play".
    d.tapAt({0, 600});
    EXPECT_FALSE(dd->isOpen());
    EXPECT_EQ(g_events.size(), 1u);
    // Setting the value from code this way must not call the handler.
    dd->setValueWithoutNotify(0);
    EXPECT_EQ(g_events.size(), 1u);
}
