#pragma once
// The settings window of the editors and the studio: music volume, sound-effect volume, language.
#include "core/WindowController.h"

namespace bb {

namespace engine {
class Slider;
class Dropdown;
class Text;
}

class SettingController : public WindowController {
public:
    float fMusicVolume = 1.0f;
    float fSoundVolume = 1.0f;
    engine::Slider* S_MusicVolume = nullptr;
    engine::Slider* S_SoundVolume = nullptr;
    engine::Dropdown* D_Language = nullptr;
    engine::Text* Txt_Label = nullptr;  // the list's caption, set in the app's language as the window opens

    void Slider_MusicVolume(float value);
    void Slider_SoundVolume(float value);
    void OnChangeLanguage(int iParam);
    void OnClickClose();
    void LoadConfig();

    void bind() override;

protected:
    bool openFlag() const override;
    void setOpenFlag(bool open) override;
    bool backKeyApplies() const override;
    void OnBackKey() override;
    void onWindowShown() override;

private:
    bool m_configLoaded = false;
};

} // namespace bb
