#pragma once
// The settings window of the editors and the studio: music volume, sound-effect volume, language,
// and the parents' page behind its gate: backing up every creation into one file and restoring
// from such a file (core/records/Backup.h), each on a job with a progress bar.
#include "core/WindowController.h"
#include "engine/Jobs.h"
#include "views/windows/SettingView.h"

#include <atomic>
#include <memory>
#include <string>

namespace bb::windows {

class SettingController : public core::WindowController, private views::SettingView::Handlers {
public:
    /// How long the parents' gate button is held before the page opens.
    static constexpr float kGateSeconds = 3.0f;

    void bind() override;
    void update() override;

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
    void onClickParents() override;
    void onClickParentsBack() override;
    void onClickBackup() override;
    void onClickRestore() override;
    void onClickRestoreCopies() override;
    void onClickRestoreOnlyNew() override;
    /// Sets the sliders and the list from the global object (once, at the first opening).
    void loadConfig();
    /// Shows the parents' page at its gate, or the settings again.
    void showParents(bool shown);
    void holdGate(bool held);
    void openGate();
    /// Restores `file` into the data folder; `duplicates` is a backup::Duplicates.
    void startRestore(std::string file, int duplicates);
    void say(const std::string& message);

    views::SettingView m_view;
    bool m_configLoaded = false;
    bool m_holding = false;
    float m_held = 0;
    // A backup or a restore under way: its progress, written by the job's worker.
    bool m_busy = false;
    std::shared_ptr<std::atomic<double>> m_progress;
    // The file of a restore that found its records here already, while the page asks.
    std::string m_asking;
    engine::JobOwner m_jobs;
};

} // namespace bb::windows
