/*
 * Sets up the menu for the stored language and market and keeps it moving until another screen is
 * chosen. start() fills the view, starts two endless routines that advance once a frame, and ends
 * by offering unsaved drafts. Presses arrive through the onClick methods, and update() turns a
 * back press into the exit button's action. Play and the answer about drafts share m_leaving, so
 * whichever comes first decides the destination.
 */
#include "shell/MenuController.h"

#include "assets/Pictures.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "drafts/DraftQuestionController.h"
#include "shell/ReviewController.h"

#include <array>
#include <utility>
#include <vector>
#include <cmath>
#include <string>

namespace bb::shell {

using bb::Draft;
using bb::DraftKind;
using bb::DraftStore;

namespace {
// Height at which a star's rise ends and starEffect() gives it a new start.
constexpr float kStarTop = 1000;
constexpr std::array<const char*, 3> kStarPictures = {pic::menu::kStarL, pic::menu::kStarM, pic::menu::kStarS};
/// How many house banners there are; the menu shows them in turn, one a visit.
constexpr int kBannerCount = 5;
/// The height the layout gives the round buttons, clear of the privacy link's target below them.
constexpr float kRoundButtonsY = 240;
} // namespace

void MenuController::bind() { m_view = views::MenuView::bind(*this, *this); }

void MenuController::start() {
    m_global = core::Singleton::instance;
    // From the menu the scene editor opens on a new scene.
    m_global->handOver().sceneKept = false;
    m_links = windows::Links::load(engine().assets());
    auto& platform = engine().platform();

    platform.device().setKeepAwake(true);
    // Music the intro started goes on; music the loading screen stopped starts again.
    if (!m_global->musicPlaying()) m_global->playMusic();

    m_view.GO_WindowReview->node().setActive(false);
    m_view.GO_WindowDraft->node().setActive(false);
    const int language = m_global->language();
    // A language without a title of its own falls back to the first title.
    if (language >= 0 && language < static_cast<int>(m_view.GO_Title.size()))
        m_view.GO_Title[static_cast<std::size_t>(language)]->setActive(true);
    else m_view.GO_Title[0]->setActive(true);

    // Market 0 keeps the layout's button places and gets neither the other-games button nor a
    // banner.
    if (m_global->market() != 0) {
        m_view.GO_ButtonExit->setPosition(Vec2{-230, kRoundButtonsY});
        m_view.GO_ButtonReview->setPosition(Vec2{0, kRoundButtonsY});
        m_view.GO_ButtonOtherGames->setActive(true);

        // The stored number runs from 0 to 5: 1 shows the first banner, 5 the last, and after 5 it
        // returns to 0, a visit without a banner.
        const int n = m_global->larkvaneAds();
        if (n >= 1 && n <= kBannerCount) m_view.GO_LarkvaneAd[static_cast<std::size_t>(n - 1)]->setActive(true);
        m_global->setLarkvaneAds(n + 1 > kBannerCount ? 0 : n + 1);
    }

    m_view.Txt_Privacy->setText(std::string(core::tr("shell.privacyPolicy", language)));
    m_global->setAndroidSdk(platform.device().androidSdk());

    startRoutine(stockAnimation());
    startRoutine(starEffect());
    askAboutDrafts();
}

void MenuController::askAboutDrafts() {
    // Once a run, at its start: work an editor left unsaved when the app last ended (killed,
    // crashed, or quit with it unsaved) is offered back before anything else.
    core::HandOver& handOver = m_global->handOver();
    // The flag is set before the store is read, so coming back to the menu in the same run does
    // not ask again, even if nothing was found this time.
    if (std::exchange(handOver.draftsAsked, true)) return;
    const auto dataDir = engine().platform().device().dataDir();
    std::vector<Draft> drafts = DraftStore(dataDir).offered();
    if (drafts.empty()) return;
    m_view.GO_WindowDraft->ask(std::move(drafts), dataDir, [this](const std::vector<DraftKind>& kept) {
        core::HandOver& h = m_global->handOver();
        // The conditional picks which flag to set. This comes before the m_leaving check, so a
        // kept draft is recorded even when Play has already been pressed.
        for (DraftKind kind : kept) (kind == DraftKind::Scene ? h.sceneDraft : h.avatarDraft) = true;
        if (kept.empty() || m_leaving) return;
        m_leaving = true;
        // With both kept the avatar editor opens first; its way back leads to the scene's draft.
        m_global->goTo(h.avatarDraft ? core::Destination::Avatar : core::Destination::Scene);
    });
}

void MenuController::update() {
    // While either window is marked open, a back press must not quit the app.
    if (engine().input().backPressed() && !m_global->windowOpen(core::Window::Review) &&
        !m_global->windowOpen(core::Window::Draft))
        onClickExit();
}

void MenuController::onClickPlay() {
    if (m_leaving) return;
    // Set before the half-second wait in callLoading(), so a second press in that time starts
    // nothing.
    m_leaving = true;
    m_view.GO_Sounds->playGame();
    startRoutine(callLoading());
}

engine::Routine MenuController::callLoading() {
    co_await engine::waitSeconds(0.5);
    m_global->goTo(core::Destination::Scene);
}

void MenuController::onClickWindowReview() {
    m_view.GO_Sounds->playClick();
    // update() reads this mark, not the node's active state, so the two must change together.
    m_global->setWindowOpen(core::Window::Review, true);
    m_view.GO_WindowReview->node().setActive(true);
}

void MenuController::onClickExit() {
    m_view.GO_Sounds->playClick();
    engine().platform().device().quit();
}

void MenuController::onClickOtherGames() {
    m_view.GO_Sounds->playClick();
    const std::string& url = windows::Links::byMarket(m_links.makerPage, m_global->market());
    // An empty address means there is no page to open; the press then only clicks.
    if (!url.empty()) engine().platform().device().openUrl(url);
}

void MenuController::onClickAd(int app) {
    m_view.GO_Sounds->playClick();
    const std::string& url = m_links.appPage(m_global->market(), app);
    if (!url.empty()) engine().platform().device().openUrl(url);
}

void MenuController::onClickPrivacy() {
    m_view.GO_Sounds->playClick();
    if (!m_links.privacy.empty()) engine().platform().device().openUrl(m_links.privacy);
}

void MenuController::respawnStar(std::size_t i, float& speed) {
    auto& device = engine().platform().device();
    int band = static_cast<int>(i);
    // Each star keeps to its own strip, 90 units wide, counted from the right: star 0 starts
    // between 450 and 540, star 1 between 360 and 450.
    float x = static_cast<float>(device.randomInt(540 - 90 * (band + 1), 540 - 90 * band));
    float y = static_cast<float>(device.randomInt(-800, 0));
    // Units per second: from y = -800 at speed 60, the 1800 units up to kStarTop take 30 seconds.
    speed = static_cast<float>(device.randomInt(30, 60));
    engine::Node& star = *m_view.GO_Star[i];
    star.setPosition(Vec3{x, y, 0});
    if (auto* image = star.get<engine::Image>()) {
        // Valid indices are 0 to 2, so this relies on randomInt leaving out its upper bound.
        image->setPicture(kStarPictures[static_cast<std::size_t>(device.randomInt(0, 3))]);
        image->setNativeSize();
    }
}

engine::Routine MenuController::starEffect() {
    auto& stars = m_view.GO_Star;
    // Sized before the first respawn, which writes each star's speed through a reference into this
    // vector.
    m_starSpeed.assign(stars.size(), 0);
    for (std::size_t i = 0; i < stars.size(); ++i) respawnStar(i, m_starSpeed[i]);
    for (;;) {
        float dt = engine().time().delta;
        for (std::size_t i = 0; i < stars.size(); ++i) {
            Vec3 p = stars[i]->position();
            if (std::fabs(p.y - kStarTop) < 1) {
                respawnStar(i, m_starSpeed[i]);
            } else {
                // The target keeps the star's own x, so it rises straight up; scaling by the frame
                // time keeps its pace the same at any frame rate.
                Vec2 next = moveTowards({p.x, p.y}, {p.x, kStarTop}, m_starSpeed[i] * dt);
                stars[i]->setPosition(Vec3{next.x, next.y, 0});
            }
        }
        // Hands control back once a frame; without it this endless loop would never let the frame
        // finish.
        co_await engine::endOfFrame();
    }
}

engine::Routine MenuController::stockAnimation() {
    auto& device = engine().platform().device();
    // Draws the next point to drift to, around the parent's origin, and a new speed for the way
    // there.
    auto draw = [&](Vec2& dest, float& speed) {
        dest = {static_cast<float>(device.randomInt(-100, 100)), static_cast<float>(device.randomInt(-50, 50))};
        speed = static_cast<float>(device.randomInt(10, 20));
    };
    Vec2 dest;
    float speed = 0;
    draw(dest, speed);
    engine::Node& stock = *m_view.RT_Stock;
    for (;;) {
        Vec2 p = stock.position2();
        // Arrival is judged on x alone. The frame that draws a new point does not move the
        // picture; movement resumes on the next one.
        if (std::fabs(p.x - dest.x) < 1) {
            draw(dest, speed);
        } else {
            stock.setPosition(moveTowards(p, dest, speed * engine().time().delta));
        }
        co_await engine::endOfFrame();
    }
}

} // namespace bb::shell
