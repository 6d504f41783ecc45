#pragma once
// How long each frame of a movie shows: its own length when the child gave it one, else the
// auto-advance setting's time. Playback waits for a tap where neither gives a time; an export,
// which cannot wait for a tap, holds such a frame kUntimedExportMs. Playback and every export
// (the GIF, a video) take the times from here, so a movie lasts the same everywhere.
#include "core/records/Records.h"
#include "studio/PlaybackOptions.h"

#include <vector>

namespace bb::studio {

/// What an exported frame without a time of its own shows for while auto advance is off.
inline constexpr int kUntimedExportMs = 2000;

/// The auto-advance setting's time in seconds; 0 when it is off.
double secondsOf(AutoAdvance a);

/// The seconds playback holds frame `frame` before it moves on by itself; 0 when it waits for a
/// tap.
double playbackSeconds(const MovieData& movie, int frame, AutoAdvance a);

/// Every frame's time in an exported movie, in milliseconds, in playing order (one entry a
/// frame; none for a movie without frames).
std::vector<int> frameLengthsMs(const MovieData& movie, const PlaybackOptions& options);

} // namespace bb::studio
