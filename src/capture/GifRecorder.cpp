#include "capture/GifRecorder.h"

#include <algorithm>
#include <cmath>

namespace bb::capture {

namespace {
// Frames being encoded or waiting for a worker, beyond the workers themselves: enough that no
// worker waits for the interface thread's next frame, few enough that a recording holds a handful
// of frames (each 8 MB at 1080 x 1920).
constexpr int kWaitingBeyondWorkers = 2;

GifOptions optionsFor(const RecorderSettings& settings) {
    GifOptions options;
    options.delayCentiseconds = static_cast<int>(std::lround(100.0 / std::max(1, settings.fps)));
    options.loop = settings.loop;
    return options;
}
} // namespace

GifRecorder::GifRecorder(engine::Jobs& jobs, const RecorderSettings& settings)
    : m_settings(settings),
      m_wanted(settings.frames > 0 ? settings.frames
                                   : std::max(1, static_cast<int>(std::lround(settings.fps * settings.seconds)))),
      m_limit(std::max(1, jobs.workerCount()) + kWaitingBeyondWorkers),
      m_options(optionsFor(settings)), m_encoder(settings.width, settings.height, m_options), m_jobs(jobs) {
    m_settings.fps = std::max(1, m_settings.fps);
}

GifRecorder::~GifRecorder() = default;

bool GifRecorder::canTakeFrame() const { return inFlight() < m_limit; }

void GifRecorder::addFrame(Picture frame, int delayCentiseconds) {
    if (full()) return;
    // The oldest frame still out is waited for (it and what came before it go into the file), so
    // the frames held stay bounded.
    while (inFlight() >= m_limit && m_jobs.mayWait()) {
        const engine::JobId oldest = m_jobIds[static_cast<std::size_t>(m_encoded)];
        if (!m_jobs.finish({oldest})) break;
    }
    auto current = std::make_shared<const Picture>(std::move(frame));
    const int index = m_recorded++;
    m_jobIds.push_back(m_jobs.submit(
        m_owner,
        // Both frames are let go on the worker as soon as this one is encoded.
        [previous = m_previous, current, w = m_settings.width, h = m_settings.height, delayCentiseconds,
         options = m_options] {
            return GifEncoder::encodeFrame(previous.get(), *current, w, h, delayCentiseconds, options);
        },
        [this, index](Result<std::vector<std::uint8_t>> bytes) { arrive(index, std::move(bytes)); }));
    // The last frame is compared with nothing after it.
    m_previous = full() ? nullptr : std::move(current);
    m_mostQueued = std::max(m_mostQueued, inFlight());
}

void GifRecorder::arrive(int index, Result<std::vector<std::uint8_t>> frameBytes) {
    ++m_arrived;
    if (!frameBytes) {
        // The remaining frames are still taken, so the interface never waits on a stalled
        // recording; the error is reported with the file.
        if (!m_failed) m_failed = frameBytes.error();
        frameBytes = std::vector<std::uint8_t>{};
    }
    m_early.emplace(index, std::move(*frameBytes));
    for (auto next = m_early.begin(); next != m_early.end() && next->first == m_encoded; next = m_early.begin()) {
        if (!m_failed)
            if (auto added = m_encoder.addEncoded(next->second); !added) m_failed = added.error();
        m_early.erase(next);
        ++m_encoded;
    }
    if (m_encoded == m_wanted) {
        m_file = m_failed ? Result<std::vector<std::uint8_t>>(*m_failed) : m_encoder.finish();
        ++m_encoded;
    }
}

float GifRecorder::progress() const {
    // Closing the file is quick but counts as one more step, so 100 % means the file is there.
    return static_cast<float>(m_encoded) / static_cast<float>(m_wanted + 1);
}

std::optional<Result<std::vector<std::uint8_t>>> GifRecorder::takeFile() {
    if (!m_file) return std::nullopt;
    auto file = std::move(m_file);
    m_file.reset();
    return file;
}

Result<std::vector<std::uint8_t>> GifRecorder::waitForFile() {
    if (full() && m_encoded < m_wanted) {
        std::vector<engine::JobId> rest(m_jobIds.begin() + m_encoded, m_jobIds.end());
        m_jobs.finish(rest);
    }
    if (auto file = takeFile()) return std::move(*file);
    return Error{"the recording was stopped"};
}

} // namespace bb::capture
