#pragma once
// The first screen: plays the maker's intro animation, then loads the menu in the background.
#include "engine/Controller.h"
#include "engine/ScreenManager.h"

#include <optional>

namespace bb {

class Singleton;

class IntroController : public engine::Controller {
public:
    Singleton* S_Singleton = nullptr;
    engine::Node* GO_LoadingText = nullptr;

    /// Called by the intro animation when it ends.
    void CallbackShowLoading();

    void bind() override;
    void start() override;

private:
    engine::Routine ShowLoading();
    bool m_loading = false;
    std::optional<engine::AsyncLoad> m_load;
};

} // namespace bb
