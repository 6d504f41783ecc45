#pragma once
// Audio on SDL2_mixer.
//
// Implements: sound effects (Ogg Vorbis, WAV) on mixer channels under one master volume, and one
// looping music player whose volume is its own. Every call that the app makes of the device is
// written to the event log. When no audio device can be opened the same calls succeed silently,
// so the app behaves the same with or without sound.
// Leaves out: positional sound, cross-fades and streaming effects, which nothing in the app needs.
#include "platform/Audio.h"
#include "platform/EventLog.h"

#include <memory>

namespace bb::platform::sdl {

class MixerSession;

class SdlAudio final : public Audio {
public:
    explicit SdlAudio(EventLog& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// False when the mixer could not open a device and everything plays silently.
    bool opened() const;

    Result<std::shared_ptr<Sound>> loadSound(const std::filesystem::path& file) override;
    void playSound(const Sound& sound, const std::string& name) override;
    void setMasterVolume(float volume) override;
    float masterVolume() const override { return m_master; }

    Status playMusic(const std::filesystem::path& file, const std::string& name) override;
    void pauseMusic() override;
    void stopMusic() override;
    bool musicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return m_music; }

    /// The mixer's own volumes (0..128), as it applies them: for tests of their independence.
    int mixerMasterVolume() const;
    int mixerMusicVolume() const;

    /// What really went to the device since the last call: the loudest sample (0..32767) and
    /// how many mixed buffers that covers. Lets tests hear the result instead of trusting settings.
    struct OutputLevel {
        int peak = 0;
        int buffers = 0;
    };
    OutputLevel takeOutputLevel();

private:
    EventLog& m_log;
    std::shared_ptr<MixerSession> m_session;
    void* m_track = nullptr; // Mix_Music*, kept opaque so that this header needs no SDL
    bool m_playing = false;
    bool m_paused = false;
    float m_master = 1.0f;
    float m_music = 1.0f;
};

} // namespace bb::platform::sdl
