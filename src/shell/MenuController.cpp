#include "shell/MenuController.h"

#include "core/Texts.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/ReviewController.h"

#include <cmath>
#include <string>

namespace bb {

namespace {
constexpr float kStarTop = 1000;
const char* const kStarPictures[] = {"Main/STAR_L", "Main/STAR_M", "Main/STAR_S"};
} // namespace

void MenuController::bind() {
    SC_Sounds = &controller<SoundsController>("GO_Sounds");
    GO_WindowReview = &find("GO_WindowReview");
    GO_ButtonReview = &find("GO_ButtonReview");
    GO_ButtonExit = &find("GO_ButtonExit");
    GO_ButtonOtherGames = &find("GO_ButtonOtherGames");
    Txt_Privacy = find("Txt_Privacy").get<engine::Text>();
    RT_Stock = &find("RT_Stock");
    for (int i = 0;; ++i) {
        engine::Node* star = findOptional("GO_Star" + std::to_string(i));
        if (!star) break;
        GO_Star.push_back(star);
    }
    for (int i = 0; i < 14; ++i) GO_Title.push_back(&find("GO_Title" + std::to_string(i)));
    for (int i = 0; i < 5; ++i) GO_LarkvaneAd[i] = &find("GO_LarkvaneAd" + std::to_string(i + 1));
    if (!Txt_Privacy) throw engine::BindError("02.Main: Txt_Privacy has no text");

    handle("OnClickPlay", [this] { OnClickPlay(); });
    handle("OnClickWindowReview", [this] { OnClickWindowReview(); });
    handle("OnClickExit", [this] { OnClickExit(); });
    handle("OnClickOtherGames", [this] { OnClickOtherGames(); });
    handleInt("OnClickAd", [this](int flag) { OnClickAd(flag); });
    handle("OnClickPrivacy", [this] { OnClickPrivacy(); });
}

void MenuController::start() {
    S_Singleton = Singleton::instance;
    m_links = Links::load(engine().assets());
    auto& platform = engine().platform();

    platform.device().setKeepAwake(true);
    // Music the intro started goes on; music the loading screen stopped starts again.
    if (!S_Singleton->IsPlayMusic()) S_Singleton->PlayMusic();

    GO_WindowReview->setActive(false);
    int language = S_Singleton->GetLanguage();
    if (language >= 0 && language < static_cast<int>(GO_Title.size())) GO_Title[language]->setActive(true);
    else GO_Title[0]->setActive(true);

    // The height the layout gives the round buttons, clear of the privacy link's target below them.
    V_Position = {0, 240};
    if (S_Singleton->GetMarket() != 0) {
        GO_ButtonExit->setPosition(Vec2{-230, V_Position.y});
        GO_ButtonReview->setPosition(V_Position);
        GO_ButtonOtherGames->setActive(true);

        int n = S_Singleton->GetLarkvaneAds();
        if (n >= 1 && n <= 5) GO_LarkvaneAd[n - 1]->setActive(true);
        S_Singleton->SetLarkvaneAds(n + 1 > iLarkvaneAdsMax ? 0 : n + 1);
    }

    Txt_Privacy->setText(std::string(tr("shell.privacyPolicy", language)));
    S_Singleton->SetAndroidSDK(platform.device().androidSdk());

    startRoutine(StockAnimation());
    startRoutine(StarEffect());
}

void MenuController::update() {
    if (engine().input().backPressed() && !S_Singleton->GetShowReviewPopup()) OnClickExit();
}

void MenuController::OnClickPlay() {
    if (m_leaving) return;
    m_leaving = true;
    SC_Sounds->PlayGame();
    startRoutine(CallLoading());
}

engine::Routine MenuController::CallLoading() {
    co_await engine::waitSeconds(0.5);
    S_Singleton->SetLoadState(1);
    engine().screens().loadAsync("03.Loading", true);
}

void MenuController::OnClickWindowReview() {
    SC_Sounds->PlayClick();
    S_Singleton->SetShowReviewPopup(true);
    GO_WindowReview->setActive(true);
}

void MenuController::OnClickExit() {
    SC_Sounds->PlayClick();
    engine().platform().device().quit();
}

void MenuController::OnClickOtherGames() {
    SC_Sounds->PlayClick();
    const std::string& url = Links::byMarket(m_links.makerPage, S_Singleton->GetMarket());
    if (!url.empty()) engine().platform().device().openUrl(url);
}

void MenuController::OnClickAd(int iFlag) {
    SC_Sounds->PlayClick();
    const std::string& url = m_links.appPage(S_Singleton->GetMarket(), iFlag);
    if (!url.empty()) engine().platform().device().openUrl(url);
}

void MenuController::OnClickPrivacy() {
    SC_Sounds->PlayClick();
    if (!m_links.privacy.empty()) engine().platform().device().openUrl(m_links.privacy);
}

void MenuController::respawnStar(std::size_t i, float& speed) {
    auto& device = engine().platform().device();
    int band = static_cast<int>(i);
    float x = static_cast<float>(device.randomInt(540 - 90 * (band + 1), 540 - 90 * band));
    float y = static_cast<float>(device.randomInt(-800, 0));
    speed = static_cast<float>(device.randomInt(30, 60));
    GO_Star[i]->setPosition(Vec3{x, y, 0});
    if (auto* image = GO_Star[i]->get<engine::Image>()) {
        image->setPicture(kStarPictures[device.randomInt(0, 3)]);
        image->setNativeSize();
    }
}

engine::Routine MenuController::StarEffect() {
    m_starSpeed.assign(GO_Star.size(), 0);
    for (std::size_t i = 0; i < GO_Star.size(); ++i) respawnStar(i, m_starSpeed[i]);
    for (;;) {
        float dt = engine().time().delta;
        for (std::size_t i = 0; i < GO_Star.size(); ++i) {
            Vec3 p = GO_Star[i]->position();
            if (std::fabs(p.y - kStarTop) < 1) {
                respawnStar(i, m_starSpeed[i]);
            } else {
                Vec2 next = moveTowards({p.x, p.y}, {p.x, kStarTop}, m_starSpeed[i] * dt);
                GO_Star[i]->setPosition(Vec3{next.x, next.y, 0});
            }
        }
        co_await engine::endOfFrame();
    }
}

engine::Routine MenuController::StockAnimation() {
    auto& device = engine().platform().device();
    auto draw = [&](Vec2& dest, float& speed) {
        dest = {static_cast<float>(device.randomInt(-100, 100)), static_cast<float>(device.randomInt(-50, 50))};
        speed = static_cast<float>(device.randomInt(10, 20));
    };
    Vec2 dest;
    float speed = 0;
    draw(dest, speed);
    for (;;) {
        Vec2 p = RT_Stock->position2();
        if (std::fabs(p.x - dest.x) < 1) {
            draw(dest, speed);
        } else {
            RT_Stock->setPosition(moveTowards(p, dest, speed * engine().time().delta));
        }
        co_await engine::endOfFrame();
    }
}

} // namespace bb
