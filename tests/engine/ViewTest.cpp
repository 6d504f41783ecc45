#include "TestApp.h"
#include "engine/Controller.h"
#include "engine/Text.h"
#include "engine/View.h"

#include <string>
#include <vector>

using namespace bb::engine;
using bb::engine::test::TestApp;

namespace {

// Binds as a generated view does: exact paths below the controller, one name from the screen.
class ViewedController : public Controller {
public:
    static inline Text* label = nullptr;
    static inline Node* maybe = nullptr;
    static inline Node* sibling = nullptr;
    static inline Node* siblingByFind = nullptr;
    static inline Node* siblingOnScreen = nullptr;

    void bind() override {
        ViewBinder b(*this, "TestView");
        b.node("GO_Panel");
        label = b.part<Text>("GO_Panel/Txt_Label", "Text");
        maybe = b.node("GO_Maybe", true);
        sibling = b.onScreen("GO_Sibling");
        b.finish();
        siblingByFind = findOptional("GO_Sibling");
        siblingOnScreen = findOnScreen("GO_Sibling");
    }
};

} // namespace

TEST(Views, AViewBindsTheLayoutPathsBelowItsControllerAndOnlyWhatItNamesFromTheScreen) {
    TestApp app;
    ControllerRegistry::add<ViewedController>("ViewedController");
    // A label of the same name lies deeper, and first in tree order: the view takes the one at
    // its path, where find would have taken the other.
    app.engine().screens().registerLayout("Good", R"({"nodes": [
        {"name": "GO_Root", "controller": "ViewedController", "children": [
            {"name": "GO_Deep", "children": [{"name": "Txt_Label", "text": {"text": "deep"}}]},
            {"name": "GO_Panel", "children": [{"name": "Txt_Label", "text": {"text": "panel"}}]}]},
        {"name": "GO_Sibling"}]})");
    ASSERT_TRUE(app.engine().screens().loadNow("Good")) << app.engine().screens().lastError();
    ASSERT_NE(ViewedController::label, nullptr);
    EXPECT_EQ(ViewedController::label->text(), "panel");
    EXPECT_EQ(ViewedController::maybe, nullptr);
    ASSERT_NE(ViewedController::sibling, nullptr);
    EXPECT_EQ(ViewedController::sibling->name(), "GO_Sibling");
    // A controller finds below its own node only; the screen is asked explicitly.
    EXPECT_EQ(ViewedController::siblingByFind, nullptr);
    EXPECT_EQ(ViewedController::siblingOnScreen, ViewedController::sibling);
}

TEST(Views, AStaleLayoutFailsTheLoadNamingEveryNodeTheViewMisses) {
    TestApp app;
    ControllerRegistry::add<ViewedController>("ViewedController");
    struct Case {
        const char* layout;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        // The label lost its text and the sibling is gone: both are named, in one message.
        {R"({"nodes": [{"name": "GO_Root", "controller": "ViewedController", "children": [
              {"name": "GO_Panel", "children": [{"name": "Txt_Label"}]}]}]})",
         {"\"Stale\"", "TestView", "GO_Panel/Txt_Label (it has no Text)", "GO_Sibling (on the screen)"}},
        // The label moved out of its panel: the path no longer leads to it.
        {R"({"nodes": [{"name": "GO_Root", "controller": "ViewedController", "children": [
              {"name": "GO_Panel"}, {"name": "Txt_Label", "text": {}}]}, {"name": "GO_Sibling"}]})",
         {"\"Stale\"", "TestView", "misses GO_Panel/Txt_Label"}},
        {R"({"nodes": [{"name": "GO_Root", "controller": "ViewedController"}, {"name": "GO_Sibling"}]})",
         {"\"Stale\"", "misses GO_Panel, GO_Panel/Txt_Label"}},
    };
    app.engine().screens().registerScreen("Old", [](Screen&) {});
    ASSERT_TRUE(app.engine().screens().loadNow("Old"));
    for (const auto& c : cases) {
        app.engine().screens().registerLayout("Stale", c.layout);
        EXPECT_FALSE(app.engine().screens().loadNow("Stale"));
        const std::string& err = app.engine().screens().lastError();
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << err << " lacks " << m;
        EXPECT_EQ(app.engine().screens().activeName(), "Old");
    }
}

TEST(Views, ARowViewBindsThePathsBelowItsRowAndAStaleRowIsNamedInTheFailure) {
    TestApp app;
    ControllerRegistry::add<ViewedController>("ViewedController");
    app.engine().screens().registerLayout("Good", R"({"nodes": [
        {"name": "GO_Root", "controller": "ViewedController", "children": [
            {"name": "GO_Panel", "children": [{"name": "Txt_Label", "text": {}}]}]},
        {"name": "GO_Sibling"}]})");
    ASSERT_TRUE(app.engine().screens().loadNow("Good")) << app.engine().screens().lastError();
    Node& root = *app.engine().screens().activeScreen()->root().find("GO_Root");
    auto& owner = *root.get<ViewedController>();
    // A row the controller made, holding a label of the same path as one of the controller's.
    Node& row = root.createChild("Button_3");
    Text& name = row.createChild("GO_Panel").createChild("Txt_Label").add<Text>();

    ViewBinder good(owner, row, "RowView");
    EXPECT_EQ(good.part<Text>("GO_Panel/Txt_Label", "Text"), &name);
    EXPECT_NO_THROW(good.finish());

    ViewBinder stale(owner, row, "RowView");
    EXPECT_EQ(stale.node("GO_Gone"), nullptr);
    try {
        stale.finish();
        ADD_FAILURE() << "a row without its node binds";
    } catch (const BindError& e) {
        const std::string err = e.what();
        EXPECT_NE(err.find("RowView for row \"Button_3\", which misses GO_Gone"), std::string::npos) << err;
    }
}
