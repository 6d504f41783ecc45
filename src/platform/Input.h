#pragma once
// What the device reports each frame: one pointer (mouse or first touch), the back key, text.
#include "base/Geometry.h"

#include <string>
#include <vector>

namespace bb::platform {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    Vec2 position; // window pixels, origin top-left, y down
};

/// One finger of a touch screen. The first finger down also arrives as the pointer (the
/// mouse); the fingers' own stream is what tells two fingers apart.
struct FingerEvent {
    long long id = 0;  // the finger, as long as it touches
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;     // window pixels, origin top-left, y down
};

struct InputFrame {
    std::vector<PointerEvent> pointer; // in order
    std::vector<FingerEvent> fingers;  // every finger's touches, in order
    float scroll = 0;                  // wheel steps this frame, positive = up
    bool scrollShifted = false;        // Shift was held while the wheel turned
    Vec2 pointerPosition;              // latest known pointer position
    bool backPressed = false;          // Escape or the Android back key, pressed this frame
    // Key chords pressed this frame, as "CTRL+Z", "CTRL+SHIFT+Z", "CTRL+Y": the modifiers in
    // that order (CTRL stands for Cmd on a Mac too), then the key's name in capitals.
    std::vector<std::string> shortcuts;
    std::vector<std::string> text;     // committed text input (UTF-8), in order
    std::string composition;           // the IME's uncommitted text, empty when none
    bool backspace = false;            // delete one character in the focused field
    bool enter = false;                // finish text editing
    bool quitRequested = false;        // window closed
    bool paused = false;               // app sent to the background this frame
    bool resized = false;
    std::vector<std::string> droppedFiles; // files dropped on the window or chosen, in order
};

class Input {
public:
    virtual ~Input() = default;
    /// Opens the on-screen keyboard / IME for a field at `area` (window pixels).
    virtual void startTextInput(const RectI& area) = 0;
    virtual void stopTextInput() = 0;
    virtual bool textInputActive() const = 0;
    /// Distance in window pixels a pointer must travel before a press becomes a drag.
    virtual float dragThreshold() const = 0;
    /// Screens that want a steadier tap (the editors' grids) set their own distance.
    virtual void setDragThreshold(float pixels) = 0;
    /// The display's dots per inch (a phone-like 160 when the system does not say, and off-screen).
    virtual float dpi() const = 0;
};

} // namespace bb::platform
