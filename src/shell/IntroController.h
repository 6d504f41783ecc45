#pragma once
// The first screen: plays the maker's intro animation, then loads the menu in the background.
#include "engine/Controller.h"
#include "engine/ScreenManager.h"
#include "views/shell/IntroView.h"

#include <optional>

namespace bb::shell {

class IntroController : public engine::Controller, private views::IntroView::Handlers {
public:
    void bind() override;
    void start() override;

private:
    /// Called by the intro animation when it ends.
    void callbackShowLoading() override;
    engine::Routine showLoading();

    views::IntroView m_view;
    bool m_loading = false;
    std::optional<engine::AsyncLoad> m_load;
};

} // namespace bb::shell
