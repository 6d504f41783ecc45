/*
 * Turns a movie's hold times into a list of pictures, each a scene, a curtain opacity and a time,
 * and plays that list into a GIF recorder. Both forms of exportSteps and of start end in the one
 * taking milliseconds per frame. A routine run by the owner then draws the pictures through the
 * host, and its end callback frees the recorder and passes the file on. One export runs at a time.
 */
#include "capture/ExportPlayback.h"
#include "capture/MovieExport.h"

#include "engine/Controller.h"
#include "engine/Engine.h"
#include "platform/Platform.h"

#include <algorithm>
#include <utility>

namespace bb::capture {

namespace {
constexpr int kFadeCentiseconds = 20;
constexpr int kFadePictures = 4;
constexpr int kFadeStep = kFadeCentiseconds / kFadePictures;
} // namespace

int holdCentiseconds(int movieAuto) {
    switch (movieAuto) {
    case 1: return 100;
    case 2: return 300;
    case 3: return 600;
    default: return 200;
    }
}

std::vector<ExportStep> exportSteps(int frames, bool fade, int movieAuto) {
    // Centiseconds go in as milliseconds and round back unchanged; a negative count gives no
    // steps.
    return exportSteps(std::vector<int>(static_cast<std::size_t>(std::max(0, frames)), holdCentiseconds(movieAuto) * 10),
                       fade);
}

std::vector<ExportStep> exportSteps(const std::vector<int>& holdsMs, bool fade) {
    std::vector<ExportStep> out;
    const int frames = static_cast<int>(holdsMs.size());
    for (int i = 0; i < frames; ++i) {
        // Rounds to the nearest centisecond: 1234 ms gives 123 and 1235 ms gives 124. A negative
        // hold counts as 0.
        const int hold = (std::max(0, holdsMs[static_cast<std::size_t>(i)]) + 5) / 10;
        const bool opens = i == 0 || fade;
        const bool closes = i == frames - 1 || fade;
        int shown = hold;
        if (opens) {
            // The closed curtain is the change itself; then it opens over the new scene.
            for (int k = 0; k < kFadePictures; ++k)
                out.push_back({i, 1.0f - static_cast<float>(k) / kFadePictures, kFadeStep});
            shown -= kFadeCentiseconds;
        }
        // With fade on, a 1000 ms hold gives four opening pictures of 5, this one of 80 and three
        // closing ones of 5, so changes lie 115 apart. A 100 ms hold would leave -10 here and
        // shows for 5 instead.
        out.push_back({i, 0.0f, std::max(kFadeStep, shown)});
        if (closes) {
            // Closing ends where the next frame (or, as the GIF loops, the first) opens.
            for (int k = 1; k < kFadePictures; ++k) out.push_back({i, static_cast<float>(k) / kFadePictures, kFadeStep});
        }
    }
    return out;
}

MovieExport::MovieExport(engine::Controller& owner, MovieExportHost& host, int width, int height)
    : m_owner(owner), m_host(host), m_width(width), m_height(height) {}

MovieExport::~MovieExport() = default;

void MovieExport::start(int frames, bool fade, int movieAuto, Done done) {
    start(std::vector<int>(static_cast<std::size_t>(std::max(0, frames)), holdCentiseconds(movieAuto) * 10), fade,
          std::move(done));
}

void MovieExport::start(const std::vector<int>& holdsMs, bool fade, Done done) {
    // A call during an export is dropped without calling its done.
    if (m_busy) return;
    if (holdsMs.empty()) {
        done(Error{"the movie has no frames"});
        return;
    }
    m_busy = true;
    auto steps = exportSteps(holdsMs, fade);
    RecorderSettings settings;
    settings.width = m_width;
    settings.height = m_height;
    // Read before the steps are moved into the routine below. Being above 0, it overrides the
    // recorder's fps × seconds.
    settings.frames = static_cast<int>(steps.size());
    settings.loop = true;
    m_recorder = std::make_unique<GifRecorder>(m_owner.engine().jobs(), settings);
    m_owner.startRoutine(playIntoRecorder(m_owner, m_host, m_recorder, std::move(steps), &ExportStep::centiseconds,
                                          [this, done = std::move(done)](Result<std::vector<std::uint8_t>> file) {
                                              // The recorder goes and the busy flag falls before
                                              // done runs, so done may start the next export.
                                              m_recorder.reset();
                                              m_busy = false;
                                              done(std::move(file));
                                          }));
}


} // namespace bb::capture
