#include "shell/IntroController.h"

#include "core/Singleton.h"
#include "engine/Engine.h"

namespace bb::shell {

void IntroController::bind() { m_view = views::IntroView::bind(*this, *this); }

void IntroController::start() {
    core::Singleton::instance->playMusic();
    if (m_view.GO_LoadingText->activeSelf()) m_view.GO_LoadingText->setActive(false);
}

void IntroController::callbackShowLoading() {
    if (m_loading) return;
    m_loading = true;
    startRoutine(showLoading());
}

engine::Routine IntroController::showLoading() {
    m_view.GO_LoadingText->setActive(true);
    m_load = engine().screens().loadAsync("02.Main", true);
    // The menu replaces this screen (and this routine with it) as soon as the load is done.
    // The handle is a member and the condition captures only `this`: waitUntil accepts no
    // owning capture (see the engine's notes on routines and owning temporaries).
    co_await engine::waitUntil([this] { return m_load && m_load->isDone(); });
}

} // namespace bb::shell
