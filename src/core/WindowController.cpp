/*
 * Takes a window from opening to closing: open() sets its flag and activates the node, onShow()
 * pops the frame in, and closeWindow() shrinks it and ends in hide(). bindWindow() has to run
 * first, since the panel and frame used here come from it.
 */
#include "core/WindowController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"

namespace bb::core {

namespace {
constexpr float kCloseSeconds = 0.4f;
constexpr float kOpenSeconds = 0.25f;
} // namespace

void WindowController::bindWindow() { m_frame = views::WindowFrameView::bind(*this); }

void WindowController::open() {
    Singleton::instance->setWindowOpen(flag(), true);
    node().setActive(true);
}

bool WindowController::isOpen() const { return node().activeSelf(); }

bool WindowController::openFlag() const { return m_global && m_global->windowOpen(flag()); }

void WindowController::takeGlobal() {
    if (!m_global) m_global = Singleton::instance;
}

void WindowController::onShow() {
    takeGlobal();
    m_frame.GO_Panel->setActive(true);
    // The appearance: the frame swells from a little smaller back to full size.
    engine::Node& window = frame();
    auto& tweens = engine().tweens();
    // A window shown again while it shrinks must drop that tween, or two would drive one scale;
    // with m_closing left set, the back key and closeWindow() would do nothing.
    tweens.kill(window);
    m_closing = false;
    window.setScale({0.7f, 0.7f});
    tweens.scale(window, {0.7f, 0.7f}, {1, 1},
                 {.duration = kOpenSeconds, .ease = engine::Ease::OutBack, .time = engine::TimeKind::Real});
    onWindowShown();
}

void WindowController::onHide() {
    m_frame.GO_Panel->setActive(false);
    onWindowHidden();
}

void WindowController::update() {
    if (m_closing || !m_global) return;
    if (backKeyApplies() && engine().input().backPressed()) onBackKey();
}

void WindowController::hide() {
    Singleton::instance->setWindowOpen(flag(), false);
    node().setActive(false);
}

void WindowController::closeWindow(std::function<void()> after) {
    // A second call while the window shrinks is ignored together with its `after`; the first one
    // counts.
    if (m_closing) return;
    m_closing = true;
    engine::Node& window = frame();
    auto& tweens = engine().tweens();
    tweens.kill(window);
    tweens.scaleTo(window, {0, 0},
                   {.duration = kCloseSeconds,
                    .ease = engine::Ease::InBack,
                    .time = engine::TimeKind::Real,
                    .onComplete = [this, after = std::move(after)] {
                        // `after` runs last, so it finds the flag cleared and can open another
                        // window.
                        m_closing = false;
                        hide();
                        if (after) after();
                    }});
}

} // namespace bb::core
