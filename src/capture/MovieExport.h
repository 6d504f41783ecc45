#pragma once
// A saved movie as an animated GIF, as playback shows it: every frame's scene rebuilt on a
// playback canvas and held as long as playback holds it (the caller gives each frame's time), the
// curtain opening on the first frame and closing after the last, and with fade on closing and
// opening again at every change. Each picture goes to the recorder's worker while the next scene
// is rebuilt, so the frames are never all held.
#include "base/Picture.h"
#include "base/Result.h"
#include "capture/GifRecorder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace bb::engine {
class Controller;
}

namespace bb::capture {

/// How long a frame shows, in hundredths of a second: 1, 3 or 6 s for auto advance 1, 2 or 3, and
/// 2 s when auto advance is off (a child taps on when ready; a GIF cannot wait for a tap).
int holdCentiseconds(int movieAuto);

/// One picture of the GIF: frame `frame`'s scene under the curtain at `curtain` opacity (0 open,
/// 1 closed), shown for `centiseconds`.
struct ExportStep {
    int frame = 0;
    float curtain = 0;
    int centiseconds = 0;
};

/// The pictures of a movie whose frame i shows for holdsMs[i] milliseconds (kept to whole
/// hundredths, as a GIF counts). A curtain fade takes 0.2 s in four pictures; as in playback the
/// hold runs from the change, alongside the curtain opening.
std::vector<ExportStep> exportSteps(const std::vector<int>& holdsMs, bool fade);
/// The same for a movie of `frames` frames all held as auto advance `movieAuto` holds them.
std::vector<ExportStep> exportSteps(int frames, bool fade, int movieAuto);

/// The playback canvas the export draws through.
class MovieExportHost {
public:
    virtual ~MovieExportHost() = default;
    /// Rebuilds frame `frame`'s scene on the playback canvas.
    virtual void showFrame(int frame) = 0;
    /// Sets the curtain's opacity (0 hidden).
    virtual void setCurtain(float opacity) = 0;
    /// The playback canvas with its curtain, at the picture size in pixels.
    virtual Picture renderPlayback() = 0;
};

class MovieExport {
public:
    using Done = std::function<void(Result<std::vector<std::uint8_t>>)>;
    /// `owner` runs the routine; pictures are `width` × `height` pixels.
    MovieExport(engine::Controller& owner, MovieExportHost& host, int width, int height);
    ~MovieExport();

    /// The pictures of the exports started from now on are `width` × `height` pixels.
    void setPictureSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    /// Starts the export of a movie whose frame i shows holdsMs[i] milliseconds; `done` gets the
    /// GIF or why there is none. Ignored while an export runs.
    void start(const std::vector<int>& holdsMs, bool fade, Done done);
    /// The same for `frames` frames all held as auto advance `movieAuto` holds them.
    void start(int frames, bool fade, int movieAuto, Done done);
    bool busy() const { return m_busy; }
    /// 0 … 1: the pictures encoded so far, the closed file last.
    float progress() const { return m_recorder ? m_recorder->progress() : (m_busy ? 0.0f : 1.0f); }

private:

    engine::Controller& m_owner;
    MovieExportHost& m_host;
    int m_width;
    int m_height;
    bool m_busy = false;
    std::unique_ptr<GifRecorder> m_recorder;
};

} // namespace bb::capture
