#pragma once
// Records a GIF while the app goes on: the interface thread hands over each recorded frame, and
// an ordered queue of jobs encodes them one after the other at once (so the frames are never all
// held); the progress and finally the file arrive at the jobs' delivery point. If the encoding
// falls more than a few frames behind, handing over waits for it, which bounds the memory at the
// cost of a short stall (where the thread may not wait, the frames queue instead).
#include "base/Picture.h"
#include "base/Result.h"
#include "capture/GifEncoder.h"
#include "engine/Jobs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace bb::capture {

struct RecorderSettings {
    int width = 1080;       // screen pixels
    int height = 1920;
    int fps = 10;
    double seconds = 4;
    bool loop = true;
    /// When above 0, the number of frames to encode instead of fps × seconds (a movie's frames,
    /// each with a delay of its own).
    int frames = 0;
};

class GifRecorder {
public:
    /// The frames are encoded as jobs of `jobs` (the engine's).
    GifRecorder(engine::Jobs& jobs, const RecorderSettings& settings);
    /// Frames not yet encoded are dropped with an unfinished GIF; one being encoded finishes on
    /// its worker unseen.
    ~GifRecorder();
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;

    const RecorderSettings& settings() const { return m_settings; }
    /// Frames the set duration holds (fps × seconds).
    int framesWanted() const { return m_wanted; }
    int framesRecorded() const { return m_recorded; }
    /// True once the set duration's frames are recorded.
    bool full() const { return m_recorded >= m_wanted; }
    /// When the next frame is due, in seconds since recording began.
    double nextFrameAt() const { return static_cast<double>(m_recorded) / m_settings.fps; }

    /// True when a frame handed over now would not wait for the encoding.
    bool canTakeFrame() const { return m_queue.hasRoom(); }
    /// Hands over the next frame (ignored once full), shown for `delayCentiseconds` or one frame
    /// time when 0. Interface thread.
    void addFrame(Picture frame, int delayCentiseconds = 0);
    /// Encoding delivered so far, 0 … 1 (the last step is closing the file).
    float progress() const;
    /// The file once every frame is encoded and it is closed, or the encoder's error; nothing
    /// before it has arrived. Interface thread.
    std::optional<Result<std::vector<std::uint8_t>>> takeFile();
    /// Finishes the encoding in place and takes the file (off-screen, where a frame waits for the
    /// work it started so that runs repeat exactly).
    Result<std::vector<std::uint8_t>> waitForFile();
    /// How many frames waited for encoding at most at one time (for the benchmark's notes).
    int mostQueued() const { return m_mostQueued; }

private:
    // The encoder, touched only by the queue's jobs: they run one at a time, in order.
    struct Encoding;

    RecorderSettings m_settings;
    int m_wanted;
    int m_recorded = 0;
    int m_mostQueued = 0;
    int m_encoded = 0;  // frames whose encoding arrived, and one more for the closed file
    std::optional<Result<std::vector<std::uint8_t>>> m_file;
    engine::Jobs& m_jobs;
    std::shared_ptr<Encoding> m_encoding;
    engine::JobQueue m_queue;
    engine::JobId m_lastJob = 0;
    engine::JobOwner m_owner;  // last: no encoding delivers once the recorder starts going
};

} // namespace bb::capture
