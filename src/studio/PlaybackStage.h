#pragma once
// What playback shows a frame on: the studio's own scene canvas. Each frame is rebuilt from its
// scene record with the same rebuild the scene editor's load uses, with touch handling off.
#include "core/records/Records.h"

namespace bb::studio {

class PlaybackStage {
public:
    virtual ~PlaybackStage() = default;
    /// Builds `frame` on the canvas, replacing the frame shown before.
    virtual void show(const FrameList::Frame& frame) = 0;
    /// Starts making what `frame` will need (its pictures, decoded on the job workers), so
    /// that showing it later does not hold up a frame of the interface.
    virtual void prepare(const FrameList::Frame& frame) = 0;
    /// Empties the canvas and drops what was prepared.
    virtual void clear() = 0;
};

} // namespace bb::studio
