/*
 * Writes five titles and button labels in the current language whenever the window is shown, and
 * opens the store page that the loaded links give for a tapped button.
 */
#include "windows/MoreAppsController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"

#include <string>

namespace bb {

void MoreAppsController::bind() {
    bindWindow();
    for (int i = 0; i < 5; ++i) {
        // Node names count from 1 and the arrays from 0: "Txt_Title1" goes to slot 0.
        Txt_Title[i] = find("Txt_Title" + std::to_string(i + 1)).get<engine::Text>();
        Txt_Button[i] = find("Txt_Button" + std::to_string(i + 1)).get<engine::Text>();
        if (!Txt_Title[i] || !Txt_Button[i]) throw engine::BindError("more-apps window: a title or button has no text");
    }
    m_links = Links::load(engine().assets());
    handleInt("OnClickAd", [this](int flag) { OnClickAd(flag); });
    handle("OnClickClose", [this] { OnClickClose(); });
}

bool MoreAppsController::openFlag() const { return S_Singleton && S_Singleton->GetShowMoreAppsPopup(); }
void MoreAppsController::setOpenFlag(bool open) { Singleton::instance->SetShowMoreAppsPopup(open); }

void MoreAppsController::ChangeTitle() {
    int language = S_Singleton->GetLanguage();
    for (int i = 0; i < 5; ++i) {
        Txt_Title[i]->setText(std::string(tr("windows.moreApps.app" + std::to_string(i + 1), language)));
        Txt_Button[i]->setText(std::string(tr("windows.moreApps.playNow", language)));
    }
}

void MoreAppsController::OnClickAd(int iFlag) {
    if (SC_Sounds) SC_Sounds->PlayClick();
    // OnClickAd gets the number 1 to 5 that appPage() expects. An app without a link still clicks
    // but opens nothing.
    const std::string& url = m_links.appPage(S_Singleton->GetMarket(), iFlag);
    if (!url.empty()) engine().platform().device().openUrl(url);
}

void MoreAppsController::OnClickClose() {
    // The back key comes here too; while the window is closing, a second request neither clicks
    // nor closes again.
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    CloseWindow();
}

} // namespace bb
