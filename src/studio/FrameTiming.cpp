/*
 * Turns a frame's own length, or else the auto-advance setting, into seconds for playback and
 * whole milliseconds for export.
 */
#include "studio/FrameTiming.h"

#include "studio/MovieRecord.h"

#include <array>
#include <cmath>

namespace bb::studio {

double secondsOf(AutoAdvance a) {
    // Indexed by the setting's number, so number 2 gives 3 seconds; a fifth setting would need a
    // fifth entry here.
    constexpr std::array<double, 4> kSeconds = {0, 1, 3, 6};
    return kSeconds[static_cast<std::size_t>(numberOf(a))];
}

double playbackSeconds(const MovieData& movie, int frame, AutoAdvance a) {
    const int own = frameLengthOf(movie, frame);
    return own != MovieData::kNoLength ? own : secondsOf(a);
}

std::vector<int> frameLengthsMs(const MovieData& movie, const PlaybackOptions& options) {
    std::vector<int> out;
    if (!movie.L_FrameData) return out;
    const int frames = frameCountOf(movie);
    out.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double seconds = playbackSeconds(movie, i, options.autoAdvance);
        // No time from either source becomes kUntimedExportMs; 3 seconds become 3000.
        out.push_back(seconds > 0 ? static_cast<int>(std::lround(seconds * 1000)) : kUntimedExportMs);
    }
    return out;
}

} // namespace bb::studio
