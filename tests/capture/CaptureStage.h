/*
 * Builds a small node tree under the active screen and connects it to a SceneCapture, for which
 * the stage also acts as host. build() adds the controller and then runs make(), which creates the
 * nodes, records them in the shared CaptureNodes and constructs the capture from them. During a
 * capture the host overrides supply the scene's area and its rendered picture, and take the
 * messages, which tests then read from the public vectors. The accessors dereference pointers that
 * make() sets, so a stage has to come from build().
 */
#pragma once
// A stand-in for the scene editor's full-screen mode on the real app off-screen: a scene (the
// meadow backdrop and an animated item) that its camera renders, the capture buttons, the flash,
// the recording overlay and the cancel button, with the captures on top and the messages kept.
#include "capture/SceneCapture.h"
#include "core/SoundsController.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/FrameAnimation.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Text.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bb::capture::test {

class CaptureStage final : public engine::Controller, public CaptureHost {
public:
    /// Builds the stage on the active screen and its captures; call Start() like the editor does.
    static CaptureStage& build(engine::Engine& engine) {
        engine::Node& root = engine.screens().activeScreen()->root().createChild("CaptureStage");
        root.setStretch(true);
        auto& stage = root.add<CaptureStage>();
        stage.make();
        return stage;
    }

    // Area and picture both come from the Scene node, whose siblings are the buttons, flash and
    // recording panel, so only the backdrop and the item belong to the rendered node.
    RectI sceneArea() override { return engine().pixelArea(*m_scene); }
    Picture renderSceneCamera() override { return engine().renderNode(*m_scene, Color::black()); }
    void showCaptureMessage(CaptureMessage message, const std::string& text, const std::string& folderLink) override {
        // Both vectors grow together, so folderLinks[i] belongs to messages[i].
        messages.emplace_back(message, text);
        folderLinks.push_back(folderLink);
    }

    SceneCapture& capture() { return *m_capture; }
    engine::Node& scene() { return *m_scene; }
    engine::Node& item() { return *m_item; }

    std::vector<std::pair<CaptureMessage, std::string>> messages;
    std::vector<std::string> folderLinks;
    CaptureNodes nodes;

private:
    engine::Node& box(engine::Node& parent, const std::string& name, Vec2 pos, Vec2 size, Color color) {
        engine::Node& n = parent.createChild(name);
        n.setPosition(pos);
        n.setSize(size);
        n.add<engine::Image>().setColor(color);
        return n;
    }

    void make() {
        engine::Node& self = node();
        m_scene = &self.createChild("Scene");
        m_scene->setStretch(true);
        m_scene->add<engine::Image>("Images/Scene/C/C0000");
        m_item = &m_scene->createChild("Item");
        m_item->setPosition(Vec2{0, 300});
        m_item->setSize(Vec2{300, 300});
        m_item->add<engine::Image>();
        // The playing animation sits inside the scene, so frames recorded at different times can
        // differ.
        m_item->add<engine::FrameAnimation>("ImagesAni/D/D0311").play();

        nodes.cancelButton = &box(self, "GO_ButtonCancel", {440, 860}, {120, 120}, Color{0.9f, 0.2f, 0.6f, 1});
        for (const char* name : {"GO_ButtonPicture", "GO_ButtonMovie", "GO_ButtonShare"})
            nodes.buttons.push_back(&box(self, name, {440, 600 - 160.0f * static_cast<float>(nodes.buttons.size())},
                                         {120, 120}, Color{0.2f, 0.5f, 0.9f, 1}));
        nodes.recordingBackground = &box(self, "GO_RecordingBackground", {0, 0}, {1080, 1920}, Color{0, 0, 0, 0.6f});
        // The background, the recording panel and the flash start inactive; the buttons and the
        // cancel button stay active.
        nodes.recordingBackground->setActive(false);
        nodes.recording = &box(self, "GO_Recording", {0, 0}, {800, 500}, Color{1, 1, 1, 1});
        nodes.recordingText = &nodes.recording->createChild("Txt_Recording");
        nodes.recordingText->setSize(Vec2{760, 300});
        nodes.recordingText->setPosition(Vec2{0, 60});
        nodes.recordingText->add<engine::Text>().setFontSize(44);
        nodes.progressText = &nodes.recording->createChild("Txt_Progress");
        nodes.progressText->setSize(Vec2{400, 100});
        nodes.progressText->setPosition(Vec2{0, -160});
        nodes.progressText->add<engine::Text>().setFontSize(60);
        nodes.recording->setActive(false);
        nodes.flash = &box(self, "GO_Flash", {0, 0}, {1080, 1920}, Color{1, 1, 1, 1});
        nodes.flash->setActive(false);

        // The stage sits beside the screen's sound player, not above it.
        engine::Node* player = findOnScreen("GO_Sounds");
        auto* sounds = player ? player->get<core::SoundsController>() : nullptr;
        // The stage is passed twice because it is both a Controller and the CaptureHost. The
        // sounds pointer is null when the screen has no GO_Sounds node or that node has no
        // SoundsController.
        m_capture = std::make_unique<SceneCapture>(*this, *this, nodes, sounds);
    }

    engine::Node* m_scene = nullptr;
    engine::Node* m_item = nullptr;
    // Declared last, so it is destroyed first, while nodes and the message vectors still exist.
    std::unique_ptr<SceneCapture> m_capture;
};

} // namespace bb::capture::test
