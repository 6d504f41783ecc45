#pragma once
// A saved movie as an MP4 video, as playback shows it: every frame's scene rebuilt on the
// playback canvas through the same MovieExportHost as the GIF, held for its own length, the
// curtain opening on the first frame and closing on the last (and at every change with fade on)
// in as many pictures as a 30-a-second screen shows, and the studio's music under it, fading out
// at the end. Each picture goes to the recorder's worker while the next scene is rebuilt.
#include "base/Result.h"
#include "capture/MovieExport.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace bb::engine {
class Controller;
}

namespace bb::capture {

class VideoRecorder;

/// One picture of the video: frame `frame` under the curtain at `curtain` (0 open, 1 closed),
/// shown for `ms` milliseconds.
struct VideoStep {
    int frame = 0;
    float curtain = 0;
    int ms = 0;
};

/// The pictures of a movie whose frames last `lengthsMs`. The curtain's 0.2 s opening and closing
/// lie inside a frame's length, so the video lasts exactly the sum of the lengths (a frame too
/// short for its curtain gets one open picture of its own).
std::vector<VideoStep> videoSteps(const std::vector<int>& lengthsMs, bool fade);

/// Every frame the same length: the auto-advance time (1, 3, 6 s; 2 s when off), until a movie
/// carries lengths of its own.
std::vector<int> uniformLengthsMs(int frames, int movieAuto);

class VideoExport {
public:
    using Done = std::function<void(Result<std::vector<std::uint8_t>>)>;
    VideoExport(engine::Controller& owner, MovieExportHost& host);
    ~VideoExport();

    void setPictureSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    /// Starts the export; `music` is the sound track's file (empty: silent), `scratch` the file the
    /// encoder writes meanwhile. `done` gets the video's bytes or why there is none. Ignored while
    /// an export runs.
    void start(const std::vector<int>& lengthsMs, bool fade, std::filesystem::path music,
               std::filesystem::path scratch, Done done);
    bool busy() const { return m_busy; }
    float progress() const;

private:

    engine::Controller& m_owner;
    MovieExportHost& m_host;
    int m_width = 0;
    int m_height = 0;
    bool m_busy = false;
    std::unique_ptr<VideoRecorder> m_recorder;
};

} // namespace bb::capture
