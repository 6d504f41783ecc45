#pragma once
// A music file of the asset tree (Ogg Vorbis, MP3, …) read as PCM for a video's sound track:
// decoded a packet at a time by FFmpeg's libraries and resampled to stereo float at the rate
// asked for, starting again from the top when it ends, so a movie longer than the clip hears it
// loop as the app's music does. Only a packet's worth of samples is ever held.
#include "base/Result.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace bb::capture {

class MusicTrack {
public:
    /// Opens `file` and makes it come out as `sampleRate` Hz stereo; the error says why not.
    static Result<std::unique_ptr<MusicTrack>> open(const std::filesystem::path& file, int sampleRate);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    /// Appends `frames` stereo samples to `left` and `right`, looping the clip; silence once the
    /// file fails to give anything (a damaged stream plays silent rather than stopping the video).
    void read(int frames, std::vector<float>& left, std::vector<float>& right);

private:
    struct State;
    explicit MusicTrack(std::unique_ptr<State> state);
    /// Decodes the next packet into the pending samples; false at the end of the stream.
    bool decodeMore();

    std::unique_ptr<State> m_state;
};

} // namespace bb::capture
