#include "capture/ExportPlayback.h"
#include "capture/VideoExport.h"

#include "capture/VideoRecorder.h"
#include "engine/Controller.h"
#include "engine/Engine.h"

#include <algorithm>

namespace bb::capture {

namespace {
constexpr int kCurtainMs = 200;
// Pictures of one curtain movement: as many as a 30-a-second screen shows in 0.2 s.
constexpr int kCurtainPictures = 6;

/// Length of the k-th of n equal parts of `ms`, in whole milliseconds that add up to `ms`.
int part(int ms, int k, int n) { return ms * (k + 1) / n - ms * k / n; }
} // namespace

std::vector<int> uniformLengthsMs(int frames, int movieAuto) {
    return std::vector<int>(static_cast<std::size_t>(std::max(0, frames)), holdCentiseconds(movieAuto) * 10);
}

std::vector<VideoStep> videoSteps(const std::vector<int>& lengthsMs, bool fade) {
    std::vector<VideoStep> out;
    const int frames = static_cast<int>(lengthsMs.size());
    for (int i = 0; i < frames; ++i) {
        const int length = std::max(1, lengthsMs[static_cast<std::size_t>(i)]);
        const bool last = i == frames - 1;
        const bool opens = i == 0 || fade;
        const bool closes = last || fade;
        // The closed curtain is the change itself; closing towards the next frame stops one
        // picture short of closed, since that frame's opening starts closed. The movie's end
        // shows the curtain closed.
        const int closing = closes ? (last ? kCurtainPictures : kCurtainPictures - 1) : 0;
        const int curtainMs = (opens ? kCurtainMs : 0) + (closes ? kCurtainMs * closing / kCurtainPictures : 0);
        if (length < curtainMs + kCurtainMs / kCurtainPictures) {
            out.push_back({i, 0.0f, length});
            continue;
        }
        if (opens)
            for (int k = 0; k < kCurtainPictures; ++k)
                out.push_back({i, 1.0f - static_cast<float>(k) / kCurtainPictures, part(kCurtainMs, k, kCurtainPictures)});
        out.push_back({i, 0.0f, length - curtainMs});
        for (int k = 1; k <= closing; ++k)
            out.push_back({i, static_cast<float>(k) / kCurtainPictures, part(kCurtainMs, k - 1, kCurtainPictures)});
    }
    return out;
}

VideoExport::VideoExport(engine::Controller& owner, MovieExportHost& host) : m_owner(owner), m_host(host) {}

VideoExport::~VideoExport() = default;

float VideoExport::progress() const { return m_recorder ? m_recorder->progress() : (m_busy ? 0.0f : 1.0f); }

void VideoExport::start(const std::vector<int>& lengthsMs, bool fade, std::filesystem::path music,
                        std::filesystem::path scratch, Done done) {
    if (m_busy) return;
    if (lengthsMs.empty()) {
        done(Error{"the movie has no frames"});
        return;
    }
    m_busy = true;
    auto steps = videoSteps(lengthsMs, fade);
    VideoOptions options;
    options.width = m_width;
    options.height = m_height;
    options.music = std::move(music);
    for (const VideoStep& step : steps) options.totalMs += step.ms;
    m_recorder = std::make_unique<VideoRecorder>(m_owner.engine().jobs(), options, static_cast<int>(steps.size()),
                                                 std::move(scratch));
    m_owner.startRoutine(playIntoRecorder(m_owner, m_host, m_recorder, std::move(steps), &VideoStep::ms,
                                          [this, done = std::move(done)](Result<std::vector<std::uint8_t>> file) {
                                              m_recorder.reset();
                                              m_busy = false;
                                              done(std::move(file));
                                          }));
}

} // namespace bb::capture
