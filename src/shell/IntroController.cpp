#include "shell/IntroController.h"

#include "core/Singleton.h"
#include "engine/Engine.h"

namespace bb {

void IntroController::bind() {
    GO_LoadingText = &find("GO_LoadingText");
    handle("CallbackShowLoading", [this] { CallbackShowLoading(); });
}

void IntroController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->PlayMusic();
    if (GO_LoadingText->activeSelf()) GO_LoadingText->setActive(false);
}

void IntroController::CallbackShowLoading() {
    if (m_loading) return;
    m_loading = true;
    startRoutine(ShowLoading());
}

engine::Routine IntroController::ShowLoading() {
    GO_LoadingText->setActive(true);
    m_load = engine().screens().loadAsync("02.Main", true);
    // The menu replaces this screen (and this routine with it) as soon as the load is done.
    // The handle is a member and the condition captures only `this`: waitUntil accepts no
    // owning capture (see the engine's notes on routines and owning temporaries).
    co_await engine::waitUntil([this] { return m_load && m_load->isDone(); });
}

} // namespace bb
