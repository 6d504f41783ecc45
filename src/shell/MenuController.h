#pragma once
// The main menu: play, review, exit, the maker's other games, house promotion banners on some
// markets, the privacy link, rising stars and a drifting decoration.
#include "base/Geometry.h"
#include "engine/Controller.h"
#include "windows/Links.h"

#include <vector>

namespace bb {

class Singleton;
class SoundsController;
class ReviewController;

namespace engine {
class Text;
}

class MenuController : public engine::Controller {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    engine::Node* GO_WindowReview = nullptr;
    engine::Node* GO_ButtonReview = nullptr;
    engine::Node* GO_ButtonExit = nullptr;
    engine::Node* GO_ButtonOtherGames = nullptr;
    engine::Text* Txt_Privacy = nullptr;
    engine::Node* RT_Stock = nullptr;
    std::vector<engine::Node*> GO_Star;
    std::vector<engine::Node*> GO_Title;
    engine::Node* GO_LarkvaneAd[5] = {};
    int iLarkvaneAdsMax = 5;
    Vec2 V_Position{0, 240};

    void OnClickPlay();
    void OnClickWindowReview();
    void OnClickExit();
    void OnClickOtherGames();
    void OnClickAd(int iFlag);
    void OnClickPrivacy();

    void bind() override;
    void start() override;
    void update() override;

private:
    engine::Routine CallLoading();
    engine::Routine StarEffect();
    engine::Routine StockAnimation();
    void respawnStar(std::size_t i, float& speed);

    Links m_links;
    std::vector<float> m_starSpeed;
    bool m_leaving = false;
};

} // namespace bb
