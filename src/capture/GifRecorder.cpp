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
                                   : std::max(1, static_cast<int>(std::lround(settings.fps * settings.seconds)))),
      m_shared(std::make_shared<Shared>()) {
    m_settings.fps = std::max(1, m_settings.fps);
    m_shared->settings = m_settings;
    m_shared->wanted = m_wanted;
    m_worker = std::thread([shared = m_shared] { work(*shared); });
    // The browser's main thread may not join, and letting go of a thread that has already ended
    // joins it; this one cannot have ended yet, since it waits for its first frame.
    if (!threads::mayBlock()) m_worker.detach();
}

GifRecorder::~GifRecorder() {
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->queue.clear();
    }
    m_shared->changed.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

bool GifRecorder::canTakeFrame() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->queue.size() < kMaxQueued;
}

void GifRecorder::addFrame(Picture frame, int delayCentiseconds) {
    if (full()) return;
    ++m_recorded;
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    Shared& shared = *m_shared;
    // A thread that may not wait (the browser's main thread) queues past the limit instead.
    if (threads::mayBlock())
        shared.changed.wait(lock, [&shared] { return shared.queue.size() < kMaxQueued || shared.stop; });
    shared.queue.push_back(Shared::Queued{std::move(frame), delayCentiseconds});
    m_mostQueued = std::max(m_mostQueued, static_cast<int>(shared.queue.size()));
    lock.unlock();
    shared.changed.notify_all();
}

float GifRecorder::progress() const {
    // Closing the file is quick but counts as one more step, so 100 % means the file is there.
    return static_cast<float>(m_shared->encoded.load()) / static_cast<float>(m_wanted + 1);
}

std::optional<Result<std::vector<std::uint8_t>>> GifRecorder::takeFile() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_shared->file) return std::nullopt;
    auto file = std::move(m_shared->file);
    m_shared->file.reset();
    return file;
}

Result<std::vector<std::uint8_t>> GifRecorder::waitForFile() {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    Shared& shared = *m_shared;
    shared.changed.wait(lock, [&shared] { return shared.file.has_value() || shared.stop; });
    std::optional<Result<std::vector<std::uint8_t>>> file = std::move(shared.file);
    shared.file.reset();
    lock.unlock();
    if (!file) return Error{"the recording was stopped"};
    return std::move(*file);
}

void GifRecorder::work(Shared& shared) {
    GifOptions options;
    options.delayCentiseconds = static_cast<int>(std::lround(100.0 / shared.settings.fps));
    options.loop = shared.settings.loop;
    GifEncoder encoder(shared.settings.width, shared.settings.height, options);
    std::optional<Error> failed;
    for (int done = 0; done < shared.wanted; ++done) {
        Shared::Queued frame;
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.changed.wait(lock, [&shared] { return !shared.queue.empty() || shared.stop; });
            if (shared.stop) return;
            frame = std::move(shared.queue.front());
            shared.queue.pop_front();
        }
        shared.changed.notify_all();
        // After a failure the remaining frames are still taken, so the interface never waits on
        // a full queue; the error is reported with the file.
        if (!failed) {
            auto added = encoder.addFrame(frame.frame, frame.delayCentiseconds);
            if (!added) failed = added.error();
        }
        frame = {};
        shared.encoded.fetch_add(1);
    }
    Result<std::vector<std::uint8_t>> file = failed ? Result<std::vector<std::uint8_t>>(*failed) : encoder.finish();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.file = std::move(file);
    }
    shared.encoded.fetch_add(1);
    shared.changed.notify_all();
}

} // namespace bb::capture
