/*
 * Turns pictures handed over on the interface thread into the bytes of a video, encoding them in
 * background jobs. Each addFrame submits one job to an ordered queue, and the job of the last
 * expected picture also closes the file and reads it back. The jobs work on a shared Encoding,
 * while the counters and the result change only in addFrame, in the deliveries and in takeFile. A
 * failure travels the same way and comes out where the bytes would.
 */
#include "capture/VideoRecorder.h"

#include "base/Files.h"

#include <algorithm>
#include <system_error>

namespace bb::capture {

namespace {
// Pictures that may wait for the encoder: three at 1080 x 1920 are 25 MB.
constexpr std::size_t kMaxQueued = 3;
} // namespace

// Every job holds this through a shared_ptr, so it outlives the recorder while a job still runs.
// It has no lock: the queue runs its jobs one after the other.
struct VideoRecorder::Encoding {
    VideoOptions options;
    std::filesystem::path scratch;
    std::unique_ptr<VideoEncoder> encoder;
    std::optional<Error> failed;
    bool opened = false;

    void add(const Picture& frame, int durationMs) {
        // After a failure the remaining pictures are still taken, so the interface never waits on
        // a full queue; the error comes with the file.
        if (failed) return;
        if (!opened) {
            opened = true;
            auto made = VideoEncoder::open(scratch, options);
            if (!made) {
                failed = made.error();
                return;
            }
            encoder = std::move(*made);
        }
        if (auto added = encoder->addFrame(frame, durationMs); !added) failed = added.error();
    }

    Result<std::vector<std::uint8_t>> close() {
        Result<std::vector<std::uint8_t>> out = failed ? Result<std::vector<std::uint8_t>>(*failed)
                                                       : Result<std::vector<std::uint8_t>>(Error{"no pictures"});
        if (!failed && encoder) {
            if (auto finished = encoder->finish(); !finished) {
                out = finished.error();
            } else {
                // The encoder lets go of the scratch file before it is read.
                encoder.reset();
                out = readBack();
            }
        }
        // After a failure the encoder may still have the file open, so it goes before the removal.
        encoder.reset();
        remove();
        return out;
    }

    Result<std::vector<std::uint8_t>> readBack() const {
        auto bytes = files::readAll(scratch);
        if (!bytes) return Error{"the finished video cannot be read back: " + bytes.error().message};
        return std::move(*bytes);
    }

    void remove() const {
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
    }

    ~Encoding() {
        // A recording dropped half way leaves no scratch file behind.
        encoder.reset();
        remove();
    }
};

VideoRecorder::VideoRecorder(engine::Jobs& jobs, const VideoOptions& options, int frames,
                             std::filesystem::path scratch)
    : m_wanted(std::max(1, frames)), m_jobs(jobs), m_encoding(std::make_shared<Encoding>()),
      m_queue(jobs, kMaxQueued) {
    m_encoding->options = options;
    m_encoding->scratch = std::move(scratch);
}

VideoRecorder::~VideoRecorder() = default;

// Does not ask for room itself; the caller checks canTakeFrame() first.
void VideoRecorder::addFrame(Picture frame, int durationMs) {
    if (m_recorded >= m_wanted) return;
    ++m_recorded;
    if (m_recorded < m_wanted) {
        m_lastJob = m_queue.submit(
            m_owner,
            [encoding = m_encoding, frame = std::move(frame), durationMs]() mutable {
                encoding->add(frame, durationMs);
                // Frees the pixels at once, not when the job object goes.
                frame = {};
            },
            [this](Status) { ++m_encoded; });
    } else {
        m_lastJob = m_queue.submit(
            m_owner,
            [encoding = m_encoding, frame = std::move(frame), durationMs]() mutable {
                encoding->add(frame, durationMs);
                frame = {};
                return encoding->close();
            },
            [this](Result<std::vector<std::uint8_t>> file) {
                // One for the picture, one for the closed file: with 4 pictures, progress goes
                // 1/5, 2/5, 3/5, then 5/5.
                m_encoded += 2;
                m_file = std::move(file);
            });
    }
    m_mostQueued = std::max(m_mostQueued, static_cast<int>(m_queue.waiting()));
}

float VideoRecorder::progress() const {
    return static_cast<float>(m_encoded) / static_cast<float>(m_wanted + 1);
}

std::optional<Result<std::vector<std::uint8_t>>> VideoRecorder::takeFile() {
    if (!m_file) return std::nullopt;
    auto file = std::move(m_file);
    // A moved-from optional still holds a value; without the reset a second call would return an
    // emptied file.
    m_file.reset();
    return file;
}

// Only the last expected picture's job yields a file, so stopping short of that count, or having
// taken the file already, ends in the error.
Result<std::vector<std::uint8_t>> VideoRecorder::waitForFile() {
    if (m_lastJob) m_jobs.finish({m_lastJob});
    if (auto file = takeFile()) return std::move(*file);
    return Error{"the recording was stopped"};
}

} // namespace bb::capture
