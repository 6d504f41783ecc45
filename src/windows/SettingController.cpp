#include "windows/SettingController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Dropdown.h"
#include "engine/Slider.h"
#include "engine/Text.h"

namespace bb {

void SettingController::bind() {
    bindWindow();
    S_MusicVolume = find("S_MusicVolume").get<engine::Slider>();
    S_SoundVolume = find("S_SoundVolume").get<engine::Slider>();
    D_Language = find("D_Language").get<engine::Dropdown>();
    Txt_Label = find("Txt_Label").get<engine::Text>();
    if (!S_MusicVolume || !S_SoundVolume || !D_Language)
        throw engine::BindError("settings window: its sliders or language list are missing their parts");
    // The list offers every language of the texts, each under its own name.
    std::vector<std::string> names;
    for (int language = 0; language < Texts::shared().languageCount(); ++language)
        names.emplace_back(tr("language.name", language));
    D_Language->setOptions(std::move(names));
    handleFloat("Slider_MusicVolume", [this](float v) { Slider_MusicVolume(v); });
    handleFloat("Slider_SoundVolume", [this](float v) { Slider_SoundVolume(v); });
    handleInt("OnChangeLanguage", [this](int i) { OnChangeLanguage(i); });
    handle("OnClickClose", [this] { OnClickClose(); });
}

bool SettingController::openFlag() const { return S_Singleton && S_Singleton->GetShowSettingPopup(); }
void SettingController::setOpenFlag(bool open) { Singleton::instance->SetShowSettingPopup(open); }
bool SettingController::backKeyApplies() const {
    // A message window over the settings takes the back key first.
    return openFlag() && !S_Singleton->GetShowInfoPopup();
}

void SettingController::OnBackKey() {
    // An open language list lies in front of the window: the key closes the list, as a tap
    // beside it would, and the window stays.
    if (D_Language->isOpen()) {
        D_Language->close();
        return;
    }
    OnClickClose();
}

void SettingController::onWindowShown() {
    // The caption names the list in the language the app speaks as the window opens.
    if (Txt_Label) Txt_Label->setText(std::string(tr("windows.setting.language")));
    if (!m_configLoaded) {
        m_configLoaded = true;
        LoadConfig();
    }
}

void SettingController::LoadConfig() {
    fMusicVolume = S_Singleton->fMusicVolume;
    S_MusicVolume->setValue(fMusicVolume);
    fSoundVolume = S_Singleton->fSoundVolume;
    S_SoundVolume->setValue(fSoundVolume);
    D_Language->setValueWithoutNotify(S_Singleton->GetLanguage());
}

void SettingController::Slider_MusicVolume(float value) {
    fMusicVolume = value;
    Singleton::instance->SetMusicVolume(value);
}

void SettingController::Slider_SoundVolume(float value) {
    fSoundVolume = value;
    Singleton::instance->SetSoundVolume(value);
}

void SettingController::OnChangeLanguage(int iParam) { Singleton::instance->SetLanguage(iParam); }

void SettingController::OnClickClose() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    S_Singleton->FlushPrefs();
    CloseWindow();
}

} // namespace bb
