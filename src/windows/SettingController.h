#pragma once
// The settings window of the editors and the studio: music volume, sound-effect volume, language.
#include "core/WindowController.h"
#include "views/windows/SettingView.h"

namespace bb::windows {

class SettingController : public core::WindowController, private views::SettingView::Handlers {
public:
    void bind() override;

protected:
    core::Window flag() const override { return core::Window::Setting; }
    bool backKeyApplies() const override;
    void onBackKey() override;
    void onWindowShown() override;

private:
    void sliderMusicVolume(float value) override;
    void sliderSoundVolume(float value) override;
    void onChangeLanguage(int language) override;
    void onClickClose() override;
    /// Sets the sliders and the list from the global object (once, at the first opening).
    void loadConfig();

    views::SettingView m_view;
    bool m_configLoaded = false;
};

} // namespace bb::windows
