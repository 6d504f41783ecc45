/*
 * Turns the app's audio calls into SDL2_mixer calls. A shared session object owns the subsystem
 * and the device; the player and the sounds it loads each hold a reference, so the last one to go
 * closes the device. Volumes, playing and paused are also kept as plain fields, which lets the
 * calls answer the same way when the session never opened. Separately, a post-mix hook on the
 * mixer's thread measures the finished output into two process-wide atomics, which takeOutputLevel
 * reads and resets.
 */
#include "platform/sdl/SdlAudio.h"

#include "base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace bb::platform::sdl {
namespace {

// Written by the mixer's thread, read by the app's; plain atomics need no lock.
std::atomic<int> g_outputPeak{0};
std::atomic<int> g_outputBuffers{0};

// The loop treats the stream as signed 16-bit samples, so it depends on the AUDIO_S16SYS format
// the device is opened with; bytes / 2 counts the samples of both channels together.
void meterOutput(void*, Uint8* stream, int bytes) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = 0;
    for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    int seen = g_outputPeak.load();
    // A failed exchange reloads `seen`, so the loop ends once the stored peak is at least this
    // one. With 500 seen and 900 measured, a reset to 0 in between makes the first try fail and
    // the next one store 900.
    while (peak > seen && !g_outputPeak.compare_exchange_weak(seen, peak)) {}
    g_outputBuffers.fetch_add(1);
}

} // namespace

/// The open mixer. Sounds keep it alive, so a chunk is never freed after the device closed.
class MixerSession {
public:
    // Each stage sets its flag only after it succeeds, so the destructor undoes exactly what was
    // reached: the subsystem can be up while the device is not.
    MixerSession() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::warn(std::string("No audio, the app goes on silently: ") + SDL_GetError());
            return;
        }
        m_subsystem = true;
        Mix_Init(MIX_INIT_OGG);
        // 1024 frames at 48000 Hz make one mixed buffer about 21 ms long.
        if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
            log::warn(std::string("No audio device, the app goes on silently: ") + Mix_GetError());
            return;
        }
        m_open = true;
        Mix_AllocateChannels(16);
        Mix_SetPostMix(meterOutput, nullptr);
    }
    ~MixerSession() {
        if (m_open) {
            // The hook goes first and playback stops before the device closes.
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            Mix_CloseAudio();
        }
        if (m_subsystem) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

    bool open() const { return m_open; }

private:
    bool m_subsystem = false;
    bool m_open = false;
};

namespace {

class SdlSound final : public Sound {
public:
    SdlSound(std::shared_ptr<MixerSession> session, Mix_Chunk* chunk) : m_session(std::move(session)), m_chunk(chunk) {}
    // The body runs before m_session is released, so the mixer is still open when the chunk is
    // freed.
    ~SdlSound() override {
        if (m_chunk) Mix_FreeChunk(m_chunk);
    }
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;
    Mix_Chunk* chunk() const { return m_chunk; }

private:
    std::shared_ptr<MixerSession> m_session;
    Mix_Chunk* m_chunk; // null when playing silently
};

// Clamps before scaling, so out-of-range volumes cannot leave 0..128: 0.3 gives 38.4, rounded to
// 38, and 1.7 gives 128.
int toMixer(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Without a device, a sound still has to exist as a file, so that a missing asset shows up the same.
Status checkReadable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"cannot read " + file.string()};
    return okStatus();
}

} // namespace

// The setters need the session in place, because they ask opened() before touching the mixer.
SdlAudio::SdlAudio(EventLog& log) : m_log(log), m_session(std::make_shared<MixerSession>()) {
    setMasterVolume(1.0f);
    setMusicVolume(1.0f);
}

// The track is freed here while m_session still holds the mixer open; sounds that outlive this
// object keep it open longer.
SdlAudio::~SdlAudio() {
    if (m_track) {
        Mix_HaltMusic();
        Mix_FreeMusic(static_cast<Mix_Music*>(m_track));
    }
}

bool SdlAudio::opened() const { return m_session->open(); }

Result<std::shared_ptr<Sound>> SdlAudio::loadSound(const std::filesystem::path& file) {
    if (!opened()) {
        auto readable = checkReadable(file);
        if (!readable) return readable.error();
        return std::shared_ptr<Sound>(std::make_shared<SdlSound>(m_session, nullptr));
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) return Error{"cannot load sound " + file.string() + ": " + Mix_GetError()};
    return std::shared_ptr<Sound>(std::make_shared<SdlSound>(m_session, chunk));
}

void SdlAudio::playSound(const Sound& sound, const std::string& name) {
    m_log.add("sound " + name);
    // The cast is unchecked: `sound` must come from loadSound. A silent sound has a null chunk and
    // is only logged.
    auto* chunk = static_cast<const SdlSound&>(sound).chunk();
    // When every channel is busy the new effect is dropped; a click more or less is not worth a stall.
    if (chunk) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::setMasterVolume(float volume) {
    m_master = std::clamp(volume, 0.0f, 1.0f);
    if (!opened()) return;
    // The mixer's master volume scales the effect channels only, never the music.
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    Mix_MasterVolume(toMixer(m_master));
#else
    Mix_Volume(-1, toMixer(m_master));
#endif
}

int SdlAudio::mixerMasterVolume() const {
    if (!opened()) return toMixer(m_master);
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    return Mix_MasterVolume(-1);
#else
    // Channel 0 can speak for the rest, since the setter gives all channels the same volume.
    return Mix_Volume(0, -1);
#endif
}

void SdlAudio::setMusicVolume(float volume) {
    m_music = std::clamp(volume, 0.0f, 1.0f);
    if (opened()) Mix_VolumeMusic(toMixer(m_music));
}

int SdlAudio::mixerMusicVolume() const { return opened() ? Mix_VolumeMusic(-1) : toMixer(m_music); }

Status SdlAudio::playMusic(const std::filesystem::path& file, const std::string& name) {
    if (!opened()) {
        auto readable = checkReadable(file);
        if (!readable) return readable;
    } else {
        // The new track loads before the old one is dropped, so a failed load leaves the current
        // music playing.
        Mix_Music* next = Mix_LoadMUS(file.string().c_str());
        if (!next) return Error{"cannot load music " + file.string() + ": " + Mix_GetError()};
        if (m_track) {
            Mix_HaltMusic();
            Mix_FreeMusic(static_cast<Mix_Music*>(m_track));
        }
        m_track = next;
        if (Mix_PlayMusic(next, -1) != 0) log::warn(std::string("Music did not start: ") + Mix_GetError());
        // Some decoders reset the volume when a track starts; ours must hold.
        Mix_VolumeMusic(toMixer(m_music));
    }
    m_playing = true;
    m_paused = false;
    m_log.add("music " + name);
    return okStatus();
}

void SdlAudio::pauseMusic() {
    if (opened()) Mix_PauseMusic();
    // Pausing while nothing plays leaves this false.
    m_paused = m_playing;
    m_log.add("music pause");
}

// The track stays loaded until the next playMusic or the destructor frees it.
void SdlAudio::stopMusic() {
    if (opened()) Mix_HaltMusic();
    m_playing = false;
    m_paused = false;
    m_log.add("music stop");
}

SdlAudio::OutputLevel SdlAudio::takeOutputLevel() {
    OutputLevel level;
    // The hook stores the peak before it counts the buffer, so reading the count first means the
    // peak covers every buffer counted.
    level.buffers = g_outputBuffers.exchange(0);
    level.peak = g_outputPeak.exchange(0);
    return level;
}

bool SdlAudio::musicPlaying() const { return m_playing && !m_paused; }

} // namespace bb::platform::sdl
