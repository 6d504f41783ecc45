#pragma once
// A plain stand-in for a creative mode that is not built yet: its pull-down menu (settings,
// more games, leave), its windows and its ways onward through the loading screen, so that the
// whole flow of the app can be walked.
#include "engine/Controller.h"

namespace bb {

class Singleton;
class SoundsController;
class SettingController;
class MoreAppsController;

class PlaceholderController : public engine::Controller {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    SettingController* SC_Setting = nullptr;
    MoreAppsController* MC_MoreApps = nullptr;
    engine::Node* GO_SubMenu = nullptr;

    void OnClickMenu();
    void OnClickSetting();
    void OnClickMoreApps();
    void OnClickExit();
    void OnClickScene() { Leave(1); }
    void OnClickStudio() { Leave(3); }

    void bind() override;
    void start() override;
    void update() override;

private:
    void Leave(int loadState);
    bool anyWindowOpen() const;
    bool m_leaving = false;
};

} // namespace bb
