#pragma once
// The main menu: play, review, exit, the maker's other games, house promotion banners on some
// markets, the privacy link, rising stars and a drifting decoration.
#include "base/Geometry.h"
#include "engine/Controller.h"
#include "views/shell/MenuView.h"
#include "windows/Links.h"

#include <vector>

namespace bb::core {
class Singleton;
}

namespace bb::shell {

class MenuController : public engine::Controller, private views::MenuView::Handlers {
public:
    void bind() override;
    void start() override;
    void update() override;

    /// Leaves for the scene editor by the loading screen, after the play sound.
    void onClickPlay() override;

private:
    void onClickWindowReview() override;
    void onClickExit() override;
    void onClickOtherGames() override;
    /// The store page of promoted app `app` (1 … 5).
    void onClickAd(int app) override;
    void onClickPrivacy() override;

    /// At the run's start, the question about drafts left behind (drafts/DraftQuestionController.h).
    void askAboutDrafts();
    engine::Routine callLoading();
    engine::Routine starEffect();
    engine::Routine stockAnimation();
    void respawnStar(std::size_t i, float& speed);

    views::MenuView m_view;
    core::Singleton* m_global = nullptr;
    windows::Links m_links;
    std::vector<float> m_starSpeed;
    bool m_leaving = false;
};

} // namespace bb::shell
