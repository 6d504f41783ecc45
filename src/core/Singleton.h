#pragma once
// The app's one global object: the settings kept in the preferences store, where the app goes
// next and what it hands over (Navigation.h), the window-open flags, the fixed limits and the
// background music. It is a controller on a node that every screen layout carries first; the
// first one made moves to the persistent layer and lives until the app ends, later copies remove
// themselves.
#include "base/Scrambled.h"
#include "core/Navigation.h"
#include "engine/Controller.h"

#include <array>
#include <cstddef>
#include <string>

namespace bb::platform {
class Audio;
class Prefs;
} // namespace bb::platform

namespace bb::core {

/// The windows whose open flag the global object keeps: a screen asks whether one is open (the
/// back key goes to the window in front) and each window sets its own flag.
enum class Window { Setting, SaveLoad, Info, Tutorial, MoreApps, Review, Edit, Draft };

/// The creative screens' tutorial books; each opens by itself on its screen's first visit.
enum class Book { Scene, Avatar, Studio };

inline constexpr std::size_t kWindowCount = static_cast<std::size_t>(Window::Draft) + 1;
inline constexpr std::size_t kBookCount = static_cast<std::size_t>(Book::Studio) + 1;

class Singleton : public engine::Controller {
public:
    static Singleton* instance;

    ~Singleton() override;
    void bind() override;

    // ---- Settings, kept in the preferences store ----
    // The volumes and the language are written at once and saved with the next flush (the
    // settings window's close, the app's pause); the others are saved as soon as they change.
    float musicVolume() const { return m_musicVolume; }
    void setMusicVolume(float value);
    float soundVolume() const { return m_soundVolume; }
    void setSoundVolume(float value);
    /// The language number the app speaks (Texts).
    int language() const { return m_language; }
    void setLanguage(int value);
    /// Whether a book still opens by itself on the next visit of its screen.
    bool tutorialPending(Book book) const { return m_tutorialPending[index(book)]; }
    void setTutorialPending(Book book, bool pending);
    // The studio's playback options: the fade between frames, the page number, the auto advance
    // (0 off, 1, 2, 3: after 1, 3, 6 s).
    bool movieFade() const { return m_movieFade; }
    void setMovieFade(bool value);
    bool moviePage() const { return m_moviePage; }
    void setMoviePage(bool value);
    int movieAuto() const { return m_movieAuto; }
    void setMovieAuto(int value);
    /// The house banner the menu shows next (1 … 5; 0 none), on markets that show them.
    int larkvaneAds() const { return m_larkvaneAds; }
    void setLarkvaneAds(int value);
    /// Saves the preferences store.
    void flushPrefs();

    // ---- Where the app goes, and what it hands over ----
    /// Leaves the screen for `to` by the loading screen, which then loads `to`'s screen.
    void goTo(Destination to);
    /// Where the loading screen leads (the menu before anything chose). goTo sets it; a run that
    /// loads the loading screen itself (a bench) sets it alone.
    Destination destination() const { return m_destination; }
    void setDestination(Destination to) { m_destination = to; }
    /// What this screen hands the next one; it is kept until it is changed.
    HandOver& handOver() { return m_handOver; }
    const HandOver& handOver() const { return m_handOver; }

    // ---- Window-open flags ----
    bool windowOpen(Window window) const { return m_windowOpen[index(window)]; }
    void setWindowOpen(Window window, bool open) { m_windowOpen[index(window)] = open; }

    // ---- Fixed for the run ----
    /// 0 Google Play, 1 ONE store, 2 Apple App Store (AppConfig); 3 … 9 builds without a store.
    int market() const { return m_market; }
    /// Another market for the rest of the run: the screen tests try every store in one run.
    void setMarket(int market) { m_market = market; }
    /// Shows the avatar editor's debug button.
    bool debug() const { return m_debug; }
    /// The Android API level of the device (0 elsewhere), which says where captures are saved.
    int androidSdk() const { return m_androidSdk; }
    void setAndroidSdk(int level) { m_androidSdk = level; }
    // What the folders keep and what a scene or a movie holds.
    int avatarSaveMax() const { return m_avatarSaveMax; }
    int sceneSaveMax() const { return m_sceneSaveMax; }
    int movieSaveMax() const { return m_movieSaveMax; }
    int maxAvatarCount() const { return kMaxAvatarCount; }
    int maxItemCount() const { return kMaxItemCount; }
    int maxFrameCount() const { return kMaxFrameCount; }

    // ---- Music: the clip follows the active screen ----
    void playMusic();
    void pauseMusic();
    void stopMusic();
    bool musicPlaying() const;
    /// The music clip for a screen name.
    static std::string musicFor(const std::string& screenName);

private:
    static constexpr int kMaxAvatarCount = 20;
    static constexpr int kMaxItemCount = 100;
    static constexpr int kMaxFrameCount = 30;
    template <class E>
    static constexpr std::size_t index(E e) { return static_cast<std::size_t>(e); }

    void readPrefs();
    platform::Prefs& prefs() const;
    /// Writes a setting and saves the store at once.
    void saveNow(const char* key, bool value);
    void saveNow(const char* key, int value);

    bool m_isInstance = false;
    platform::Audio* m_music = nullptr;
    Scrambled<int> m_larkvaneAds = 0;
    Scrambled<int> m_market = 0;
    Scrambled<float> m_musicVolume = 1.0f;
    Scrambled<float> m_soundVolume = 1.0f;
    Scrambled<int> m_language = 0;
    Scrambled<int> m_androidSdk = 0;
    std::array<Scrambled<bool>, kBookCount> m_tutorialPending{true, true, true};
    Scrambled<bool> m_debug = false;
    Scrambled<bool> m_movieFade = true;
    Scrambled<bool> m_moviePage = false;
    Scrambled<int> m_movieAuto = 0;
    Scrambled<int> m_avatarSaveMax = 1000;
    Scrambled<int> m_sceneSaveMax = 1000;
    Scrambled<int> m_movieSaveMax = 1000;
    std::array<bool, kWindowCount> m_windowOpen{};
    Destination m_destination = Destination::Menu;
    HandOver m_handOver;
};

} // namespace bb::core
