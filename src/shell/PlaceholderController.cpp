#include "shell/PlaceholderController.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "core/SharedTexts.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/MoreAppsController.h"
#include "shell/SettingController.h"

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
    handle("OnClickAvatar", [this] { OnClickAvatar(); });
    handleInt("OnClickEditAvatar", [this](int i) { OnClickEditAvatar(i); });
    handle("OnClickStudio", [this] { OnClickStudio(); });
}

void PlaceholderController::start() {
    S_Singleton = Singleton::instance;
    S_Singleton->PlayMusic();
    if (engine::Node* shelf = findOptional("GO_AvatarShelf")) FillAvatarShelf(*shelf);
}

void PlaceholderController::FillAvatarShelf(engine::Node& shelf) {
    RecordFolder folder(engine().platform().device().dataDir(), "Avatar");
    // The numbering is put right first; a file that cannot be read is set aside (kept in the
    // broken folder, not deleted) and the rest are numbered again without it.
    std::vector<ASaveData> avatars;
    for (int attempt = 0; attempt < 2; ++attempt) {
        avatars.clear();
        auto count = folder.renumber();
        if (!count) {
            log::error("avatar shelf: " + count.error().message);
            break;
        }
        bool setAside = false;
        for (int i = 0; i < *count; ++i) {
            auto bytes = folder.read(i);
            auto record = bytes ? decodeAvatar(*bytes) : Result<ASaveData>(bytes.error());
            if (record) {
                avatars.push_back(std::move(*record));
                continue;
            }
            log::warn("avatar shelf: avatar " + std::to_string(i) + " set aside: " + record.error().message);
            if (folder.quarantine(i)) setAside = true;
        }
        if (!setAside) break;
    }
    m_avatarCount = static_cast<int>(avatars.size());

    engine::Node* contentNode = shelf.find("Content");
    engine::Node& content = contentNode ? *contentNode : shelf;
    auto& renderer = engine().platform().renderer();
    const float cell = 190;
    content.setSize({std::max(shelf.size().x, 20 + cell * static_cast<float>(avatars.size())), content.size().y});
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        engine::Node& button = content.createChild("Btn_Avatar" + std::to_string(i));
        button.setAnchor({0, 0.5f});
        button.setPosition(Vec3{20 + cell * (static_cast<float>(i) + 0.5f), 0, 0});
        button.setSize({cell - 20, cell - 20});
        auto& card = button.add<engine::Image>("UI/Window");
        card.setMode(engine::ImageMode::Sliced);
        card.setBorder(60, 60, 60, 60);
        button.add<engine::Button>().onClick = [this, i] { OnClickEditAvatar(static_cast<int>(i)); };
        engine::Node& face = button.createChild("Img_Avatar");
        face.setSize({cell - 50, cell - 50});
        auto& picture = face.add<engine::Image>();
        picture.setRaycast(false);
        picture.setPreserveAspect(true);
        const auto& text = avatars[i].SAvatarImage;
        auto png = text ? base64::decode(*text) : Result<std::vector<std::uint8_t>>(Error{"no picture"});
        auto pixels = png ? png::decode(*png) : Result<Picture>(png.error());
        if (pixels) picture.setTexture(renderer.createTexture(*pixels));
        else picture.setColor(Color{0, 0, 0, 0});
    }
}

void PlaceholderController::OnClickAvatar() {
    if (m_avatarCount >= S_Singleton->GetAvatarSaveMax()) {
        log::warn("avatar shelf: the shelf is full");
        return;
    }
    S_Singleton->SetAvatarEdit(m_avatarCount);
    Leave(2);
}

void PlaceholderController::OnClickEditAvatar(int index) {
    if (index < 0 || index >= m_avatarCount) return;
    S_Singleton->SetAvatarEdit(index);
    Leave(2);
}

bool PlaceholderController::anyWindowOpen() const {
    const Singleton& s = *S_Singleton;
    return s.GetShowSettingPopup() || s.GetShowMoreAppsPopup() || s.GetShowInfoPopup() ||
           s.GetShowTutorialPopup() || s.GetShowSaveLoadPopup() || s.GetShowEditPopup();
}

void PlaceholderController::update() {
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
        auto label = [&](const char* name, const Localized& text) {
            if (auto* node = findOptional(name))
                if (auto* t = node->get<engine::Text>()) t->setText(std::string(text(language)));
        };
        label("Txt_Settings", texts::kSetting);
        label("Txt_MoreApps", texts::kMoreGames);
        label("Txt_Exit", texts::kLeaveGame);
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
    if (m_leaving) return;
    SC_Sounds->PlayClick();
    m_leaving = true;
    S_Singleton->SetLoadState(loadState);
    engine().screens().loadAsync("03.Loading", true);
}

} // namespace bb
