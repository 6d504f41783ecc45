#pragma once
// A plain stand-in for a creative mode that is not built yet: its pull-down menu (settings,
// more games, leave), its windows and its ways onward through the loading screen, so that the
// whole flow of the app can be walked. The scene maker's stand-in also lists the saved avatars,
// each a button that opens it in the avatar editor, beside a button for a new avatar.
#include "engine/Controller.h"

#include <vector>

namespace bb::engine {
class Image;
}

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
    /// A new avatar: the editor will save it after the last saved one.
    void OnClickAvatar();
    /// Saved avatar `index` in the avatar editor.
    void OnClickEditAvatar(int index);
    void OnClickStudio() { Leave(3); }

    void bind() override;
    void start() override;
    void update() override;

    /// Avatars listed on the shelf; card i shows file number avatarNumber(i), normally i.
    int avatarCount() const { return m_avatarCount; }
    int avatarNumber(int index) const { return m_avatarNumbers[static_cast<std::size_t>(index)]; }

private:
    void Leave(int loadState);
    void FillAvatarShelf(engine::Node& shelf);
    /// Sets aside the avatars whose record the picture workers found unreadable, and lists again.
    void SetAsideUnreadable();
    bool anyWindowOpen() const;
    bool m_leaving = false;
    int m_avatarCount = 0;
    engine::Node* m_shelf = nullptr;
    engine::Node* m_shelfContent = nullptr;
    std::vector<engine::Image*> m_faces; // the cards' pictures, in card order
    std::vector<int> m_avatarNumbers;    // the file number of each card
    std::vector<bool> m_faceChecked;     // the card's failure has been dealt with
    int m_newAvatarNumber = 0;           // above every avatar file, so a new avatar takes no one's place
};

} // namespace bb
