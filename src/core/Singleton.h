#pragma once
// The app's one global object: persisted settings, values handed from one screen to the next,
// the window-open flags, the fixed limits and the background music. It is a controller on a node
// that every screen layout carries first; the first one made moves to the persistent layer and
// lives until the app ends, later copies remove themselves.
#include "base/Scrambled.h"
#include "engine/Controller.h"

#include <string>

namespace bb {

namespace platform {
class Audio;
class Prefs;
}

class Singleton : public engine::Controller {
public:
    static Singleton* instance;

    ~Singleton() override;

    // Fields, in the order the app's other screens know them.
    int LarkvaneAds = 0;
    Scrambled<int> iMarket = 0;
    Scrambled<float> fMusicVolume = 1.0f;
    Scrambled<float> fSoundVolume = 1.0f;
    platform::Audio* AS_Music = nullptr;
    Scrambled<int> iLanguage = 0;
    Scrambled<int> iAndroidSDK = 0;
    Scrambled<int> iMovieData = 0;
    Scrambled<int> iLoadState = 0;
    Scrambled<bool> bSTutorial = true;
    Scrambled<bool> bATutorial = true;
    Scrambled<bool> bMTutorial = true;
    Scrambled<bool> bDebug = false;
    Scrambled<int> iAvatarEditData = -1;
    Scrambled<int> iAvatarSaveMax = 1000;
    Scrambled<int> iSceneSaveMax = 1000;
    Scrambled<int> iMovieSaveMax = 1000;
    Scrambled<bool> bShowSettingPopup = false;
    Scrambled<bool> bShowSaveLoadPopup = false;
    Scrambled<bool> bShowInfoPopup = false;
    Scrambled<bool> bShowTutorialPopup = false;
    Scrambled<bool> bShowMoreAppsPopup = false;
    Scrambled<bool> bShowReviewPopup = false;
    Scrambled<bool> bShowEditPopup = false;
    int iMaxAvatarCount = 20;
    int iMaxItemCount = 100;
    int iMaxFrameCount = 30;
    Scrambled<bool> bMovieFade = true;
    Scrambled<bool> bMoviePage = false;
    Scrambled<int> iMovieAuto = 0;
    float fAvatarScrollX = 0.0f;

    // Music: the clip follows the active screen.
    void PlayMusic();
    void PauseMusic();
    void StopMusic();
    bool IsPlayMusic() const;

    // Settings written to the preferences store; volumes and language are flushed later.
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void SetLanguage(int value);
    float GetMusicVolume() const { return fMusicVolume; }
    float GetSoundVolume() const { return fSoundVolume; }
    int GetLanguage() const { return iLanguage; }

    // Settings flushed at once.
    void SetSTutorial(bool value);
    void SetATutorial(bool value);
    void SetMTutorial(bool value);
    bool GetSTutorial() const { return bSTutorial; }
    bool GetATutorial() const { return bATutorial; }
    bool GetMTutorial() const { return bMTutorial; }
    void SetMovieFade(bool value);
    void SetMoviePage(bool value);
    void SetMovieAuto(int value);
    bool GetMovieFade() const { return bMovieFade; }
    bool GetMoviePage() const { return bMoviePage; }
    int GetMovieAuto() const { return iMovieAuto; }
    void SetLarkvaneAds(int value);
    int GetLarkvaneAds() const { return LarkvaneAds; }

    // Hand-over values between screens; not persisted.
    void SetLoadState(int value) { iLoadState = value; }
    int GetLoadState() const { return iLoadState; }
    void SetAvatarEdit(int value) { iAvatarEditData = value; }
    int GetAvatarEdit() const { return iAvatarEditData; }
    void SetMovieData(int value) { iMovieData = value; }
    int GetMovieData() const { return iMovieData; }
    void SetAndroidSDK(int value) { iAndroidSDK = value; }
    int GetAndroidSDK() const { return iAndroidSDK; }
    void SetScrollX(float value) { fAvatarScrollX = value; }
    float GetScrollX() const { return fAvatarScrollX; }

    // Window-open flags.
    void SetShowSettingPopup(bool v) { bShowSettingPopup = v; }
    void SetShowSaveLoadPopup(bool v) { bShowSaveLoadPopup = v; }
    void SetShowInfoPopup(bool v) { bShowInfoPopup = v; }
    void SetShowTutorialPopup(bool v) { bShowTutorialPopup = v; }
    void SetShowMoreAppsPopup(bool v) { bShowMoreAppsPopup = v; }
    void SetShowReviewPopup(bool v) { bShowReviewPopup = v; }
    void SetShowEditPopup(bool v) { bShowEditPopup = v; }
    bool GetShowSettingPopup() const { return bShowSettingPopup; }
    bool GetShowSaveLoadPopup() const { return bShowSaveLoadPopup; }
    bool GetShowInfoPopup() const { return bShowInfoPopup; }
    bool GetShowTutorialPopup() const { return bShowTutorialPopup; }
    bool GetShowMoreAppsPopup() const { return bShowMoreAppsPopup; }
    bool GetShowReviewPopup() const { return bShowReviewPopup; }
    bool GetShowEditPopup() const { return bShowEditPopup; }

    // Fixed values.
    int GetMarket() const { return iMarket; }
    int GetAvatarSaveMax() const { return iAvatarSaveMax; }
    int GetSceneSaveMax() const { return iSceneSaveMax; }
    int GetMovieSaveMax() const { return iMovieSaveMax; }
    int GetMaxAvatarCount() const { return iMaxAvatarCount; }
    int GetMaxItemCount() const { return iMaxItemCount; }
    int GetMaxFrameCount() const { return iMaxFrameCount; }

    /// Saves the preferences store (the settings window's close and the app's pause call it).
    void FlushPrefs();

    /// The music clip for a screen name.
    static std::string MusicFor(const std::string& screenName);

    void bind() override;

private:
    void fInit();
    platform::Prefs& prefs() const;
    /// Writes a setting and saves the store at once.
    void saveNow(const char* key, bool value);
    void saveNow(const char* key, int value);
    bool m_isInstance = false;
};

} // namespace bb
