#include "capture/GifRecorder.h"

#include "base/Blocking.h"

#include <algorithm>
#include <cmath>

namespace bb::capture {

namespace {
// Frames that may wait for the worker. Three full frames at 1080 x 1920 are 25 MB.
constexpr std::size_t kMaxQueued = 3;
} // namespace

GifRecorder::GifRecorder(const RecorderSettings& settings)
    : m_settings(settings),
      m_wanted(settings.frames > 0 ? settings.frames
                                   : std::max(1, static_cast<int>(std::lround(settings.fps * settings.seconds)))) {
    m_settings.fps = std::max(1, m_settings.fps);
    m_worker = std::thread([this] { work(); });
}

GifRecorder::~GifRecorder() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    m_worker.join();
}

bool GifRecorder::canTakeFrame() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size() < kMaxQueued;
}

void GifRecorder::addFrame(Picture frame, int delayCentiseconds) {
    if (full()) return;
    ++m_recorded;
    std::unique_lock<std::mutex> lock(m_mutex);
    // A thread that may not wait (the browser's main thread) queues past the limit instead.
    const bool mayWait = threads::mayBlock();
    m_changed.wait(lock, [this, mayWait] { return m_queue.size() < kMaxQueued || m_stop || !mayWait; });
    m_queue.push_back(Queued{std::move(frame), delayCentiseconds});
    m_mostQueued = std::max(m_mostQueued, static_cast<int>(m_queue.size()));
    lock.unlock();
    m_changed.notify_all();
}

float GifRecorder::progress() const {
    // Closing the file is quick but counts as one more step, so 100 % means the file is there.
    return static_cast<float>(m_encoded.load()) / static_cast<float>(m_wanted + 1);
}

std::optional<Result<std::vector<std::uint8_t>>> GifRecorder::takeFile() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file) return std::nullopt;
    auto file = std::move(m_file);
    m_file.reset();
    return file;
}

Result<std::vector<std::uint8_t>> GifRecorder::waitForFile() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_file.has_value() || m_stop; });
    if (!m_file) return Error{"the recording was stopped"};
    auto file = std::move(*m_file);
    m_file.reset();
    return file;
}

void GifRecorder::work() {
    GifOptions options;
    options.delayCentiseconds = static_cast<int>(std::lround(100.0 / m_settings.fps));
    options.loop = m_settings.loop;
    GifEncoder encoder(m_settings.width, m_settings.height, options);
    std::optional<Error> failed;
    for (int done = 0; done < m_wanted; ++done) {
        Queued frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_stop; });
            if (m_stop) return;
            frame = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_changed.notify_all();
        // After a failure the remaining frames are still taken, so the interface never waits on
        // a full queue; the error is reported with the file.
        if (!failed) {
            auto added = encoder.addFrame(frame.frame, frame.delayCentiseconds);
            if (!added) failed = added.error();
        }
        frame = {};
        m_encoded.fetch_add(1);
    }
    Result<std::vector<std::uint8_t>> file = failed ? Result<std::vector<std::uint8_t>>(*failed) : encoder.finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_file = std::move(file);
    }
    m_encoded.fetch_add(1);
    m_changed.notify_all();
}

} // namespace bb::capture
