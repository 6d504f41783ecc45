#include "core/Singleton.h"

#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Texts.h"
#include "engine/Engine.h"

namespace bb::core {

namespace {
/// The preferences store's key of each book's first-visit flag.
constexpr const char* kTutorialKeys[kBookCount] = {"STutorial", "ATutorial", "MTutorial"};
/// The screen that loads between two others, behind a progress bar.
constexpr const char* kLoadingScreen = "03.Loading";
} // namespace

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
        return;
    }
    m_isInstance = true;
    // Survive screen changes: move to the persistent layer.
    node().setParent(engine().screens().persistent().root());
    m_market = appConfig().market;
    m_debug = appConfig().debug;
    readPrefs();
    engine().addPauseListener([] {
        if (instance) instance->flushPrefs();
    });
}

platform::Prefs& Singleton::prefs() const { return engine().platform().prefs(); }

void Singleton::readPrefs() {
    auto& platform = engine().platform();
    platform.clock().setTargetFps(60);
    auto& p = prefs();
    // Values out of their range (an edited or damaged store) never reach the app.
    m_larkvaneAds = p.getInt("LarkvaneAds", 0, 0, 5);
    m_musicVolume = p.getFloat("MusicVolume", 1.0f, 0.0f, 1.0f);
    m_soundVolume = p.getFloat("SoundVolume", 1.0f, 0.0f, 1.0f);

    const Texts& texts = Texts::shared();
    const int chosen = appConfig().languageOverride;
    int deviceDefault = chosen >= 0 && chosen < texts.languageCount()
                            ? chosen
                            : texts.languageForDeviceTag(platform.device().languageTag());
    m_language = p.getInt("Language", deviceDefault, 0, texts.languageCount() - 1);

    for (std::size_t b = 0; b < kBookCount; ++b) m_tutorialPending[b] = p.getBool(kTutorialKeys[b], true);
    m_movieFade = p.getBool("MovieFade", true);
    m_moviePage = p.getBool("MoviePage", false);
    m_movieAuto = p.getInt("MovieAuto", 0, 0, 3);

    m_windowOpen.fill(false);

    // The music player keeps its own volume; the effects follow the master volume.
    m_music = &platform.audio();
    m_music->setMasterVolume(m_soundVolume);
    m_music->setMusicVolume(m_musicVolume);
}

std::string Singleton::musicFor(const std::string& screenName) {
    if (screenName == "01.Intro" || screenName == "02.Main") return "Music/Main";
    if (screenName == "04.Scene" || screenName == "06.Studio") return "Music/Scene";
    return "Music/Avatar";
}

void Singleton::playMusic() {
    std::string clip = musicFor(engine().screens().activeName());
    auto file = engine().assets().soundPath(clip);
    if (!file) {
        log::warn("music clip " + clip + " is missing");
        return;
    }
    if (auto status = m_music->playMusic(*file, clip); !status) log::warn(status.error().message);
}

void Singleton::pauseMusic() { m_music->pauseMusic(); }
void Singleton::stopMusic() { m_music->stopMusic(); }
bool Singleton::musicPlaying() const { return m_music->musicPlaying(); }

void Singleton::setMusicVolume(float value) {
    m_musicVolume = value;
    m_music->setMusicVolume(value);
    prefs().setFloat("MusicVolume", value);
}

void Singleton::setSoundVolume(float value) {
    m_soundVolume = value;
    m_music->setMasterVolume(value);
    prefs().setFloat("SoundVolume", value);
}

void Singleton::setLanguage(int value) {
    m_language = value;
    prefs().setInt("Language", value);
}

void Singleton::goTo(Destination to) {
    setDestination(to);
    engine().screens().loadAsync(kLoadingScreen, true);
}

// The settings below are saved to storage as soon as they change.
void Singleton::saveNow(const char* key, bool value) {
    prefs().setBool(key, value);
    flushPrefs();
}

void Singleton::saveNow(const char* key, int value) {
    prefs().setInt(key, value);
    flushPrefs();
}

void Singleton::setTutorialPending(Book book, bool pending) {
    m_tutorialPending[index(book)] = pending;
    saveNow(kTutorialKeys[index(book)], pending);
}

void Singleton::setMovieFade(bool value) {
    m_movieFade = value;
    saveNow("MovieFade", value);
}

void Singleton::setMoviePage(bool value) {
    m_moviePage = value;
    saveNow("MoviePage", value);
}

void Singleton::setMovieAuto(int value) {
    m_movieAuto = value;
    saveNow("MovieAuto", value);
}

void Singleton::setLarkvaneAds(int value) {
    m_larkvaneAds = value;
    saveNow("LarkvaneAds", value);
}

void Singleton::flushPrefs() {
    if (!prefs().flush()) log::warn("the settings could not be saved; they stay in memory");
}

} // namespace bb::core
