#pragma once
// This frame's keys and text, for controllers to check in their update.
#include "base/Geometry.h"
#include "engine/TwoFingers.h"
#include "platform/Input.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace bb::engine {

class InputState {
public:
    /// The back key (Escape, Android back) was pressed this frame.
    bool backPressed() const { return m_frame.backPressed; }
    /// Wheel steps this frame (positive = up).
    float scroll() const { return m_frame.scroll; }
    /// True when Shift was held while the wheel turned this frame.
    bool scrollShifted() const { return m_frame.scrollShifted; }
    /// Two fingers on the screen: their gesture as it stands this frame (TwoFingers.h).
    const std::optional<TwoFingerGesture>& twoFingers() const { return m_twoFingers; }
    /// Text committed this frame, in order.
    const std::vector<std::string>& text() const { return m_frame.text; }
    bool enterPressed() const { return m_frame.enter; }
    /// A key chord ("CTRL+Z") was pressed this frame (platform::InputFrame::shortcuts).
    bool shortcutPressed(std::string_view chord) const {
        for (const auto& s : m_frame.shortcuts)
            if (s == chord) return true;
        return false;
    }
    /// Files dropped on the window or chosen in a file chooser this frame, in order.
    const std::vector<std::string>& droppedFiles() const { return m_frame.droppedFiles; }
    /// The pointer, in canvas units, and whether it is held down.
    Vec2 pointerPosition() const { return m_pointer; }
    bool pointerHeld() const { return m_held; }
    /// A press began / ended this frame.
    bool pointerPressedThisFrame() const { return m_pressed; }
    bool pointerReleasedThisFrame() const { return m_released; }
    /// The whole frame as the platform gave it.
    const platform::InputFrame& frame() const { return m_frame; }

private:
    friend class Engine;
    platform::InputFrame m_frame;
    Vec2 m_pointer;
    std::optional<TwoFingerGesture> m_twoFingers;
    bool m_held = false;
    bool m_pressed = false;
    bool m_released = false;
};

} // namespace bb::engine
