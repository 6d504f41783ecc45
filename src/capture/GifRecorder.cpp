#include "capture/GifRecorder.h"

#include <algorithm>
#include <cmath>

namespace bb::capture {

namespace {
// Frames that may wait for the encoding. Three full frames at 1080 x 1920 are 25 MB.
constexpr std::size_t kMaxQueued = 3;
} // namespace

struct GifRecorder::Encoding {
    int width = 0, height = 0;
    GifOptions options;
    std::optional<GifEncoder> encoder;
    std::optional<Error> failed;

    void add(const Picture& frame, int delayCentiseconds) {
        if (!encoder) encoder.emplace(width, height, options);
        // After a failure the remaining frames are still taken, so the interface never waits on a
        // full queue; the error is reported with the file.
        if (failed) return;
        if (auto added = encoder->addFrame(frame, delayCentiseconds); !added) failed = added.error();
    }
    Result<std::vector<std::uint8_t>> close() {
        return failed ? Result<std::vector<std::uint8_t>>(*failed) : encoder->finish();
    }
};

GifRecorder::GifRecorder(engine::Jobs& jobs, const RecorderSettings& settings)
    : m_settings(settings),
      m_wanted(settings.frames > 0 ? settings.frames
                                   : std::max(1, static_cast<int>(std::lround(settings.fps * settings.seconds)))),
      m_jobs(jobs), m_encoding(std::make_shared<Encoding>()), m_queue(jobs, kMaxQueued) {
    m_settings.fps = std::max(1, m_settings.fps);
    m_encoding->width = m_settings.width;
    m_encoding->height = m_settings.height;
    m_encoding->options.delayCentiseconds = static_cast<int>(std::lround(100.0 / m_settings.fps));
    m_encoding->options.loop = m_settings.loop;
}

GifRecorder::~GifRecorder() = default;

void GifRecorder::addFrame(Picture frame, int delayCentiseconds) {
    if (full()) return;
    ++m_recorded;
    if (!full()) {
        m_lastJob = m_queue.submit(
            m_owner,
            [encoding = m_encoding, frame = std::move(frame), delayCentiseconds]() mutable {
                encoding->add(frame, delayCentiseconds);
                // The frame's pixels go here, on the worker, as soon as they are encoded.
                frame = {};
            },
            [this](Status) { ++m_encoded; });
    } else {
        // The last frame's job also closes the file.
        m_lastJob = m_queue.submit(
            m_owner,
            [encoding = m_encoding, frame = std::move(frame), delayCentiseconds]() mutable {
                encoding->add(frame, delayCentiseconds);
                frame = {};
                return encoding->close();
            },
            [this](Result<std::vector<std::uint8_t>> file) {
                m_encoded += 2;
                m_file = std::move(file);
            });
    }
    m_mostQueued = std::max(m_mostQueued, static_cast<int>(m_queue.waiting()));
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
    if (m_lastJob) m_jobs.finish({m_lastJob});
    if (auto file = takeFile()) return std::move(*file);
    return Error{"the recording was stopped"};
}

} // namespace bb::capture
