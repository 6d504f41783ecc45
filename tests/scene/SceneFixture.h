#pragma once
// Opens the scene editor on the real app off-screen and reads its scene back.
#include "support/AppFixture.h"

#include "base/Picture.h"
#include "composition/SceneModel.h"
#include "composition/SceneObject.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/TextInput.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "scene/DragDropController.h"
#include "scene/SInfoController.h"
#include "scene/SceneController.h"
#include "scene/Trash.h"

namespace bb::testing {

class SceneFixture : public AppFixture {
protected:
    /// Boots straight into the scene editor (its first-visit tutorial switched off unless asked).
    void openScene(BootOptions o = {}) {
        o.screen = "04.Scene";
        boot(o);
        app().frames(2);
        ASSERT_EQ(screen(), "04.Scene");
    }

    scene::SceneController& editor() {
        auto* c = engine().screens().activeScreen()->root().find("GO_Root")->get<scene::SceneController>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    composition::SceneModel& model() { return editor().model(); }
    scene::SInfoController& info() { return *part<scene::SInfoController>("GO_WindowInfo"); }
    /// A node shown on the screen, by name or path, as scripts find it.
    engine::Node& node(const std::string& name) {
        auto found = app().findOne(name);
        EXPECT_TRUE(found.ok()) << name << ": " << (found ? "" : found.error().message);
        return *found.value();
    }
    /// The part T of the screen's node `name`, shown or hidden (a window, the trash).
    template <typename T>
    T* part(const std::string& name) {
        engine::Node* n = engine().screens().activeScreen()->find(name);
        T* found = n ? n->get<T>() : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    /// Shows a category and taps item `index` of its grid, as a child does.
    void addItem(int category, int index) {
        if (scene::number(editor().selectedCategory()) != category) tap("OnClickCategory(" + std::to_string(category) + ")");
        tap("GO_Category" + std::to_string(category) + "/Item_" + std::to_string(index));
    }
    /// Adds `count` items of one kind straight through the editor (the grid's tap, without the
    /// frames a tap runs), for the tests that need many.
    void addItems(int category, int count, int index = 0) {
        for (int i = 0; i < count; ++i) editor().addItem(*scene::categoryOf(category), index);
    }
    /// The names of a container's children, in sibling order.
    std::vector<std::string> childNames(const engine::Node& parent) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < parent.childCount(); ++i) out.push_back(parent.child(i).name());
        return out;
    }
    std::vector<std::string> names(const std::vector<engine::Node*>& list) {
        std::vector<std::string> out;
        for (const auto* n : list) out.push_back(n->name());
        return out;
    }
    /// Places an avatar of w × h picture pixels, as the strip does with a saved avatar's picture.
    engine::Node& placeAvatar(int w = 300, int h = 400, int slot = 0) {
        Picture picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) picture.pixel(x, y)[3] = 255;
        static int made = 0;
        auto entry = engine().pictures().entry("test/avatar/" + std::to_string(made++),
                                               [picture]() -> Result<Picture> { return picture; });
        engine::Node* placed = editor().placeAvatar(entry, w, h, slot, std::make_shared<const std::string>("png"));
        EXPECT_NE(placed, nullptr);
        return *placed;
    }
    /// One pointer event at a canvas point, then a frame.
    void pointer(platform::PointerPhase phase, Vec2 at) {
        platform::InputFrame f;
        const Vec2 w = engine().mapping().toWindow(at);
        f.pointer.push_back({phase, w});
        f.pointerPosition = w;
        platform().inject(f);
        engine().runFrame();
    }
    /// The object the finger holds now, or null.
    engine::Node* held() { return editor().heldObject(); }
    /// Selects an object as a tap on it does (held, then let go without moving).
    void select(engine::Node& object) {
        editor().dragBegin(object);
        editor().dragEnd(object, scene::Release::Tapped);
    }
    /// Moves an object so that its centre sits at a canvas point.
    void putAt(engine::Node& object, Vec2 at) { object.setWorldPosition(at); }
    /// Types words into a bubble as the child does: the field taken, the words, the edit ended.
    void typeInto(engine::Node& bubble, const std::string& text) {
        engine::TextInput* field = composition::SceneObject::textFieldOf(bubble);
        ASSERT_NE(field, nullptr);
        field->setInteractable(true);
        field->focus();
        field->typeText(text);
        field->endEdit();
    }
    std::vector<float> zs(const engine::Node& parent) {
        std::vector<float> out;
        for (std::size_t i = 0; i < parent.childCount(); ++i) out.push_back(parent.child(i).position().z);
        return out;
    }

    /// Answers the message window with one of its buttons and lets it finish closing.
    void answer(const std::string& button) {
        tap("GO_WindowInfo/" + button);
        app().advance(0.5);
    }
};

} // namespace bb::testing
