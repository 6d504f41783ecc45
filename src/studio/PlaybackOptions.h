#pragma once
// The three playback options of the studio, which the global object keeps from run to run, and
// which the export of a movie as a GIF follows as playback does.

namespace bb::studio {

/// How long playback holds each frame before it moves on by itself (the global object keeps it
/// as its number, 0 … 3).
enum class AutoAdvance { Off, OneSecond, ThreeSeconds, SixSeconds };

struct PlaybackOptions {
    /// Each change of frame happens behind the curtain (else at once).
    bool fade = true;
    /// The page number shows while a movie plays.
    bool pageNumber = false;
    AutoAdvance autoAdvance = AutoAdvance::Off;
};

/// The option's number, as the global object and the capture's export count it.
inline int numberOf(AutoAdvance a) { return static_cast<int>(a); }

} // namespace bb::studio
