/*
 * Loads the saved settings into memory at start, then keeps three places in step as they change:
 * the field, the audio player where it applies, and the preferences store. bind decides which copy
 * becomes the shared instance and runs fInit, which also sets AS_Music, so the music and volume
 * methods need bind to have run first. Some setters only write to the store, while those going
 * through saveNow also flush it.
 */
#include "core/Singleton.h"

#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Texts.h"
#include "engine/Engine.h"

namespace bb {

Singleton* Singleton::instance = nullptr;

Singleton::~Singleton() {
    // A later copy that removed itself never set m_isInstance, so its end leaves the shared
    // pointer alone.
    if (m_isInstance && instance == this) instance = nullptr;
}

void Singleton::bind() {
    if (instance == nullptr) {
        instance = this;
    } else if (instance != this) {
        // A later screen's copy: the first global object goes on; this one leaves without reading anything.
        node().destroy();
        // Leaving here skips fInit, so the values held by the first object are not loaded again
        // over its current state.
        return;
    }
    m_isInstance = true;
    // Survive screen changes: move to the persistent layer.
    node().setParent(engine().screens().persistent().root());
    iMarket = appConfig().market;
    bDebug = appConfig().debug;
    fInit();
    // The listener captures nothing and checks the static pointer, so a pause after the object is
    // gone does nothing.
    engine().addPauseListener([] {
        if (instance) instance->FlushPrefs();
    });
}

platform::Prefs& Singleton::prefs() const { return engine().platform().prefs(); }

void Singleton::fInit() {
    auto& platform = engine().platform();
    platform.clock().setTargetFps(60);
    auto& p = prefs();
    // Values out of their range (an edited or damaged store) never reach the app.
    LarkvaneAds = p.getInt("LarkvaneAds", 0, 0, 5);
    fMusicVolume = p.getFloat("MusicVolume", 1.0f, 0.0f, 1.0f);
    fSoundVolume = p.getFloat("SoundVolume", 1.0f, 0.0f, 1.0f);

    const Texts& texts = Texts::shared();
    // With the default override of -1 the device tag decides. Either result is only the default
    // for the read below, so a language already stored wins.
    const int chosen = appConfig().languageOverride;
    int deviceDefault = chosen >= 0 && chosen < texts.languageCount()
                            ? chosen
                            : texts.languageForDeviceTag(platform.device().languageTag());
    iLanguage = p.getInt("Language", deviceDefault, 0, texts.languageCount() - 1);

    bSTutorial = p.getBool("STutorial", true);
    bATutorial = p.getBool("ATutorial", true);
    bMTutorial = p.getBool("MTutorial", true);
    bMovieFade = p.getBool("MovieFade", true);
    bMoviePage = p.getBool("MoviePage", false);
    iMovieAuto = p.getInt("MovieAuto", 0, 0, 3);

    bShowSettingPopup = bShowSaveLoadPopup = bShowInfoPopup = bShowTutorialPopup = false;
    bShowMoreAppsPopup = bShowReviewPopup = bShowEditPopup = false;

    // The music player keeps its own volume; the effects follow the master volume.
    AS_Music = &platform.audio();
    // Runs after the volumes are read above, so the player starts with the stored levels.
    AS_Music->setMasterVolume(fSoundVolume);
    AS_Music->setMusicVolume(fMusicVolume);
}

// Names must match exactly; any other name, even an empty one, gets the avatar clip.
std::string Singleton::MusicFor(const std::string& screenName) {
    if (screenName == "01.Intro" || screenName == "02.Main") return "Music/Main";
    if (screenName == "04.Scene" || screenName == "06.Studio") return "Music/Scene";
    return "Music/Avatar";
}

void Singleton::PlayMusic() {
    std::string clip = MusicFor(engine().screens().activeName());
    auto file = engine().assets().soundPath(clip);
    // With no file the method returns before touching the player, so music already playing is not
    // stopped here.
    if (!file) {
        log::warn("music clip " + clip + " is missing");
        return;
    }
    if (auto status = AS_Music->playMusic(*file, clip); !status) log::warn(status.error().message);
}

void Singleton::PauseMusic() { AS_Music->pauseMusic(); }
void Singleton::StopMusic() { AS_Music->stopMusic(); }
bool Singleton::IsPlayMusic() const { return AS_Music->musicPlaying(); }

void Singleton::SetMusicVolume(float value) {
    fMusicVolume = value;
    AS_Music->setMusicVolume(value);
    prefs().setFloat("MusicVolume", value);
}

void Singleton::SetSoundVolume(float value) {
    fSoundVolume = value;
    AS_Music->setMasterVolume(value);
    prefs().setFloat("SoundVolume", value);
}

// Only the number changes here; a text already on show keeps its language until it is set again.
void Singleton::SetLanguage(int value) {
    iLanguage = value;
    prefs().setInt("Language", value);
}

// The settings below are saved to storage as soon as they change.
void Singleton::saveNow(const char* key, bool value) {
    prefs().setBool(key, value);
    // The flush takes no key, so volume or language changes still waiting in the store are written
    // along with this one.
    FlushPrefs();
}

void Singleton::saveNow(const char* key, int value) {
    prefs().setInt(key, value);
    FlushPrefs();
}

void Singleton::SetSTutorial(bool value) {
    bSTutorial = value;
    saveNow("STutorial", value);
}

void Singleton::SetATutorial(bool value) {
    bATutorial = value;
    saveNow("ATutorial", value);
}

void Singleton::SetMTutorial(bool value) {
    bMTutorial = value;
    saveNow("MTutorial", value);
}

void Singleton::SetMovieFade(bool value) {
    bMovieFade = value;
    saveNow("MovieFade", value);
}

void Singleton::SetMoviePage(bool value) {
    bMoviePage = value;
    saveNow("MoviePage", value);
}

// fInit reads this back with the range 0 to 3, so callers should stay within it.
void Singleton::SetMovieAuto(int value) {
    iMovieAuto = value;
    saveNow("MovieAuto", value);
}


void Singleton::SetLarkvaneAds(int value) {
    LarkvaneAds = value;
    saveNow("LarkvaneAds", value);
}

// A failed flush is only logged; callers are not told, and the fields keep their new values.
void Singleton::FlushPrefs() {
    if (!prefs().flush()) log::warn("the settings could not be saved; they stay in memory");
}

} // namespace bb
