#include "windows/SettingController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Dropdown.h"
#include "engine/Slider.h"
#include "engine/Text.h"

namespace bb::windows {

void SettingController::bind() {
    bindWindow();
    m_view = views::SettingView::bind(*this, *this);
    // The list offers every language of the texts, each under its own name.
    std::vector<std::string> names;
    for (int language = 0; language < core::Texts::shared().languageCount(); ++language)
        names.emplace_back(core::tr("language.name", language));
    m_view.D_Language->setOptions(std::move(names));
}

bool SettingController::backKeyApplies() const {
    // A message window over the settings takes the back key first.
    return openFlag() && !global()->windowOpen(core::Window::Info);
}

void SettingController::onBackKey() {
    // An open language list lies in front of the window: the key closes the list, as a tap
    // beside it would, and the window stays.
    if (m_view.D_Language->isOpen()) {
        m_view.D_Language->close();
        return;
    }
    onClickClose();
}

void SettingController::onWindowShown() {
    // The caption names the list in the language the app speaks as the window opens.
    m_view.Txt_Label->setText(std::string(core::tr("windows.setting.language")));
    if (!m_configLoaded) {
        m_configLoaded = true;
        loadConfig();
    }
}

void SettingController::loadConfig() {
    m_view.S_MusicVolume->setValue(global()->musicVolume());
    m_view.S_SoundVolume->setValue(global()->soundVolume());
    m_view.D_Language->setValueWithoutNotify(global()->language());
}

void SettingController::sliderMusicVolume(float value) { core::Singleton::instance->setMusicVolume(value); }

void SettingController::sliderSoundVolume(float value) { core::Singleton::instance->setSoundVolume(value); }

void SettingController::onChangeLanguage(int language) { core::Singleton::instance->setLanguage(language); }

void SettingController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    global()->flushPrefs();
    closeWindow();
}

} // namespace bb::windows
