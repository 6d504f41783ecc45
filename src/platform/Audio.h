#pragma once
// Sound effects under one master volume, and one music player with its own volume.
#include "base/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bb::platform {

class Sound {
public:
    virtual ~Sound() = default;
};

class Audio {
public:
    virtual ~Audio() = default;

    /// Loads a sound effect from a file (Ogg Vorbis or WAV).
    virtual Result<std::shared_ptr<Sound>> loadSound(const std::filesystem::path& file) = 0;
    /// Plays an effect from its start at the master volume. `name` is what the event log records.
    virtual void playSound(const Sound& sound, const std::string& name) = 0;
    /// Volume every effect follows (0..1); the music ignores it.
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    /// Starts a music clip from its beginning, looping; replaces what was playing.
    /// `name` is the clip's asset path, recorded in the event log.
    virtual Status playMusic(const std::filesystem::path& file, const std::string& name) = 0;
    virtual void pauseMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;
};

} // namespace bb::platform
