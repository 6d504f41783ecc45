#pragma once
// Pictures in, an MP4 video out: H.264 (libx264, yuv420p, BT.601 tagged) with an AAC sound track,
// the index at the front of the file (+faststart) so a phone or a browser starts playing while
// it is still loading. That pair in that container plays on every phone, tablet and browser the
// app runs on, without anything to install.
//
// Each picture is encoded once and held for its own length (the stream's clock counts
// milliseconds), so a frame a child looks at for six seconds costs one picture, not 180; the
// sound is encoded alongside, up to the end of the picture just given, so the file grows in
// order and nothing but the encoders' own look-ahead is ever held.
#include "base/Picture.h"
#include "base/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bb::capture {

struct VideoOptions {
    /// The picture size; an odd width or height loses its last column or row (4:2:0 needs even).
    int width = 1080;
    int height = 1920;
    std::string preset = "veryfast";
    int crf = 23;
    /// At most this many pictures between two key frames.
    int gop = 60;
    /// The music under the video (empty: a silent sound track), looped to the video's length.
    std::filesystem::path music;
    /// The video's whole length, so the music fades out over its last `fadeOutMs`.
    int totalMs = 0;
    int fadeOutMs = 1500;
    int sampleRate = 44100;
    int audioBitRate = 128000;
};

class VideoEncoder {
public:
    /// Creates `file` (replacing a scratch file of that name) and opens the encoders.
    static Result<std::unique_ptr<VideoEncoder>> open(const std::filesystem::path& file, const VideoOptions& options);
    /// Closes what is open; a file not finished is left unplayable, for the caller to remove.
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    /// Adds a picture of the set size (other sizes are refused), shown for `durationMs`.
    Status addFrame(const Picture& picture, int durationMs);
    /// Flushes both encoders, ends the sound with the last picture and writes the index at the
    /// front. Nothing may be added afterwards.
    Status finish();
    /// The milliseconds added so far.
    long long elapsedMs() const;

private:
    struct State;
    explicit VideoEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace bb::capture
