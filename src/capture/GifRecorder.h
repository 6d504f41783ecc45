#pragma once
// Records a GIF while the app goes on: the interface thread hands over each recorded frame, and
// a job encodes it at once against the frame before it, on whichever worker is free, so the
// frames are encoded side by side and never all held; their parts of the file are put in order as
// they arrive, and the progress and finally the file arrive at the jobs' delivery point. If the
// encoding falls a few frames behind, handing over waits for the oldest, which bounds the memory
// at the cost of a short stall (where the thread may not wait, the frames queue instead).
#include "base/Picture.h"
#include "base/Result.h"
#include "capture/GifEncoder.h"
#include "engine/Jobs.h"

#include <cstdint>
#include <map>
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
    /// Frames not yet encoded are dropped with an unfinished GIF; those being encoded finish on
    /// their workers unseen.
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
    bool canTakeFrame() const;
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
    /// Frames handed over whose encoding may be under way at once before handing over waits.
    int inFlightLimit() const { return m_limit; }

private:
    /// A frame's part of the file has arrived; it and any that waited for it go in, in order.
    void arrive(int index, Result<std::vector<std::uint8_t>> frameBytes);
    int inFlight() const { return m_recorded - m_arrived; }

    RecorderSettings m_settings;
    int m_wanted;
    int m_limit;
    int m_recorded = 0;
    int m_arrived = 0;  // frames whose encoding arrived (in any order)
    int m_mostQueued = 0;
    int m_encoded = 0;  // frames put in the file, and one more for the closed file
    GifOptions m_options;
    GifEncoder m_encoder;  // the file; touched on the interface thread only
    std::optional<Error> m_failed;
    std::map<int, std::vector<std::uint8_t>> m_early;  // frames that arrived before their turn
    std::shared_ptr<const Picture> m_previous;         // the last frame handed over
    std::vector<engine::JobId> m_jobIds;                // by frame
    std::optional<Result<std::vector<std::uint8_t>>> m_file;
    engine::Jobs& m_jobs;
    engine::JobOwner m_owner;  // last: no encoding delivers once the recorder starts going
};

} // namespace bb::capture
