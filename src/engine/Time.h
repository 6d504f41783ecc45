#pragma once
// Frame time, read once per frame by the engine and shared by everything that moves.
#include <cstdint>

namespace bb::engine {

/// Which clock a timed thing follows: game time is scaled by the time scale, real time is not.
enum class TimeKind { Game, Real };

struct FrameTime {
    float delta = 0;          // game seconds since the previous frame (real delta times timeScale)
    float realDelta = 0;      // seconds since the previous frame, unscaled
    double time = 0;          // game seconds since start-up
    double realTime = 0;      // real seconds since start-up
    std::int64_t frameCount = 0; // frames begun so far (1 during the first frame)
    float timeScale = 1;      // the scale applied to this frame's game delta

    /// The delta of the given clock.
    float deltaOf(TimeKind kind) const { return kind == TimeKind::Game ? delta : realDelta; }
};

} // namespace bb::engine
