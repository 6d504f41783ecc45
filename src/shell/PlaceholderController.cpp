/*
 * Runs a pull-down menu and leaves the scene through the loading screen. The click handlers toggle
 * the menu, swap it for a window or go to Leave(), which records where to go next and starts the
 * load. The back key takes the same ways from update(). start() has to set S_Singleton first,
 * since the other methods use it unchecked.
 */
#include "shell/PlaceholderController.h"

#include "base/Log.h"
#include "core/Texts.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "windows/MoreAppsController.h"
#include "windows/SettingController.h"

namespace bb {

void PlaceholderController::bind() {
    SC_Sounds = &controller<SoundsController>("GO_Sounds");
    SC_Setting = &controller<SettingController>("GO_WindowSetting");
    MC_MoreApps = &controller<MoreAppsController>("GO_WindowMoreApps");
    GO_SubMenu = &find("GO_SubMenu");
    handle("OnClickMenu", [this] { OnClickMenu(); });
    handle("OnClickSetting", [this] { OnClickSetting(); });
    handle("OnClickMoreApps", [this] { OnClickMoreApps(); });
    handle("OnClickExit", [this] { OnClickExit(); });
    handle("OnClickScene", [this] { OnClickScene(); });
    handle("OnClickStudio", [this] { OnClickStudio(); });
}

void PlaceholderController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->PlayMusic();
}

bool PlaceholderController::anyWindowOpen() const {
    const Singleton& s = *S_Singleton;
    return s.GetShowSettingPopup() || s.GetShowMoreAppsPopup() || s.GetShowInfoPopup() ||
           s.GetShowTutorialPopup() || s.GetShowSaveLoadPopup() || s.GetShowEditPopup();
}

void PlaceholderController::update() {
    // An open window keeps the back key to itself; otherwise one press could close the window and
    // act on the menu too. With no window open, the first press folds the menu and the next one
    // leaves.
    if (!engine().input().backPressed() || anyWindowOpen()) return;
    if (GO_SubMenu->activeSelf()) GO_SubMenu->setActive(false);
    else OnClickExit();
}

void PlaceholderController::OnClickMenu() {
    SC_Sounds->PlayClick();
    bool open = !GO_SubMenu->activeSelf();
    if (open) {
        // The labels take the current language every time the menu opens.
        int language = S_Singleton->GetLanguage();
        auto label = [&](const char* name, std::string_view id) {
            // A label that the scene does not have is skipped.
            if (auto* node = findOptional(name))
                if (auto* t = node->get<engine::Text>()) t->setText(std::string(tr(id, language)));
        };
        label("Txt_Settings", "menu.setting");
        label("Txt_MoreApps", "menu.moreGames");
        label("Txt_Exit", "menu.leaveGame");
    }
    GO_SubMenu->setActive(open);
}

void PlaceholderController::OnClickSetting() {
    SC_Sounds->PlayClick();
    GO_SubMenu->setActive(false);
    SC_Setting->Open();
}

void PlaceholderController::OnClickMoreApps() {
    SC_Sounds->PlayClick();
    GO_SubMenu->setActive(false);
    MC_MoreApps->Open();
}

void PlaceholderController::OnClickExit() { Leave(0); }

void PlaceholderController::Leave(int loadState) {
    // m_leaving is not cleared again here, so of several quick taps just the first clicks and
    // starts a load.
    if (m_leaving) return;
    SC_Sounds->PlayClick();
    m_leaving = true;
    // Stored before the load starts, so that it is in place for the next screen: 0 from exit, 1
    // from scene, 3 from studio.
    S_Singleton->SetLoadState(loadState);
    engine().screens().loadAsync("03.Loading", true);
}

} // namespace bb
