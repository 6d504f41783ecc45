#pragma once
// Frame time. In the window it follows the wall clock; off-screen every frame is exactly 1/60 s.
namespace bb::platform {

class Clock {
public:
    virtual ~Clock() = default;
    /// Called once at the start of each frame; returns the seconds since the previous frame.
    virtual double beginFrame() = 0;
    /// Seconds since start-up, as of the current frame.
    virtual double now() const = 0;
    virtual void setTargetFps(int fps) = 0;
    /// Waits out the rest of the frame when the display does not pace us (never off-screen).
    virtual void endFrame() = 0;
};

} // namespace bb::platform
