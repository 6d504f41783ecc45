#include "core/WindowController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"

namespace bb {

namespace {
constexpr float kCloseSeconds = 0.4f;
constexpr float kOpenSeconds = 0.25f;
} // namespace

void WindowController::bindWindow() {
    GO_Panel = &find("GO_Panel");
    GO_Window = &find("GO_Window");
    // The screen's sound player sits beside the window, not below it.
    if (engine::Node* player = findOnScreen("GO_Sounds")) SC_Sounds = player->get<SoundsController>();
}

void WindowController::Open() {
    setOpenFlag(true);
    node().setActive(true);
}

bool WindowController::isOpen() const { return node().activeSelf(); }

void WindowController::onShow() {
    if (!S_Singleton) S_Singleton = Singleton::instance;
    GO_Panel->setActive(true);
    // The appearance: the frame swells from a little smaller back to full size.
    auto& tweens = engine().tweens();
    tweens.kill(*GO_Window);
    m_closing = false;
    GO_Window->setScale({0.7f, 0.7f});
    tweens.scale(*GO_Window, {0.7f, 0.7f}, {1, 1},
                 {.duration = kOpenSeconds, .ease = engine::Ease::OutBack, .time = engine::TimeKind::Real});
    onWindowShown();
}

void WindowController::onHide() {
    GO_Panel->setActive(false);
    onWindowHidden();
}

void WindowController::update() {
    if (m_closing || !S_Singleton) return;
    if (backKeyApplies() && engine().input().backPressed()) OnBackKey();
}

void WindowController::CallbackShowOff() {
    setOpenFlag(false);
    node().setActive(false);
}

void WindowController::CloseWindow(std::function<void()> after) {
    if (m_closing) return;
    m_closing = true;
    auto& tweens = engine().tweens();
    tweens.kill(*GO_Window);
    tweens.scaleTo(*GO_Window, {0, 0},
                   {.duration = kCloseSeconds,
                    .ease = engine::Ease::InBack,
                    .time = engine::TimeKind::Real,
                    .onComplete = [this, after = std::move(after)] {
                        m_closing = false;
                        CallbackShowOff();
                        if (after) after();
                    }});
}

} // namespace bb
