#pragma once
// A video made while the app goes on, as the GIF recorder makes a GIF: the interface thread hands
// over each picture with its length, an ordered queue of jobs encodes them one after the other
// (at most three waiting, so the pictures are never all held), and the finished file arrives at
// the jobs' delivery point. The encoder writes a scratch file, which the last job reads back and
// removes; a recorder that goes drops what is not encoded yet and removes the scratch file.
#include "base/Picture.h"
#include "base/Result.h"
#include "capture/VideoEncoder.h"
#include "engine/Jobs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace bb::capture {

class VideoRecorder {
public:
    /// `frames` pictures will come; the encoder writes `scratch` meanwhile.
    VideoRecorder(engine::Jobs& jobs, const VideoOptions& options, int frames, std::filesystem::path scratch);
    ~VideoRecorder();
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    bool canTakeFrame() const { return m_queue.hasRoom(); }
    /// Hands over the next picture, shown for `durationMs` (ignored once every picture came).
    void addFrame(Picture frame, int durationMs);
    /// 0 … 1: pictures encoded, then the closed file.
    float progress() const;
    /// The file's bytes once the last picture is encoded and the file closed, or why there is none.
    std::optional<Result<std::vector<std::uint8_t>>> takeFile();
    /// Finishes the encoding in place and takes the file (off-screen runs).
    Result<std::vector<std::uint8_t>> waitForFile();
    int mostQueued() const { return m_mostQueued; }

private:
    struct Encoding;

    int m_wanted;
    int m_recorded = 0;
    int m_encoded = 0;
    int m_mostQueued = 0;
    std::optional<Result<std::vector<std::uint8_t>>> m_file;
    engine::Jobs& m_jobs;
    std::shared_ptr<Encoding> m_encoding;
    engine::JobQueue m_queue;
    engine::JobId m_lastJob = 0;
    engine::JobOwner m_owner;  // last: nothing delivers once the recorder starts going
};

} // namespace bb::capture
