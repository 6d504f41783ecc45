#pragma once
// Records a GIF while the app goes on: the interface thread hands over each recorded frame, a
// worker thread encodes it at once (so the frames are never all held), and the interface thread
// polls the progress and finally takes the file. If the worker falls more than a few frames
// behind, handing over waits for it, which bounds the memory at the cost of a short stall.
#include "base/Picture.h"
#include "base/Result.h"
#include "capture/GifEncoder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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
    explicit GifRecorder(const RecorderSettings& settings);
    /// Stops the worker; an unfinished GIF is dropped.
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

    /// True when a frame handed over now would not wait for the worker.
    bool canTakeFrame();
    /// Hands over the next frame (ignored once full), shown for `delayCentiseconds` or one frame
    /// time when 0. Interface thread.
    void addFrame(Picture frame, int delayCentiseconds = 0);
    /// Encoding done so far, 0 … 1 (the last step is closing the file).
    float progress() const;
    /// The file once every frame is encoded and it is closed, or the encoder's error; nothing yet
    /// while the worker is busy. Interface thread.
    std::optional<Result<std::vector<std::uint8_t>>> takeFile();
    /// Waits for the worker to finish the file and takes it (off-screen, where a frame waits for
    /// the work it started so that runs repeat exactly).
    Result<std::vector<std::uint8_t>> waitForFile();
    /// How many frames waited for encoding at most at one time (for the benchmark's notes).
    int mostQueued() const { return m_mostQueued; }

private:
    // What the worker and the recorder both hold. The worker keeps its own share, so on the
    // browser's main thread, which must neither join nor wait, the recorder can go while the
    // worker ends by itself.
    struct Shared {
        RecorderSettings settings;
        int wanted = 0;
        std::mutex mutex;
        std::condition_variable changed;
        struct Queued {
            Picture frame;
            int delayCentiseconds = 0;
        };
        std::deque<Queued> queue;
        bool stop = false;
        std::optional<Result<std::vector<std::uint8_t>>> file;
        std::atomic<int> encoded{0};
    };
    static void work(Shared& shared);

    RecorderSettings m_settings;
    int m_wanted;
    int m_recorded = 0;
    int m_mostQueued = 0;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

} // namespace bb::capture
