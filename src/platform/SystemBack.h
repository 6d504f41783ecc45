#pragma once
// The system's back gesture where it does not arrive as a key: the browser's own back (its
// history), which the page turns into a request here. The frame's input takes it as the back key.
namespace bb::platform::systemBack {

/// Asks for one back key press (any thread).
void request();
/// True once for each request since the last call (the frame's input, once a frame).
bool take();

} // namespace bb::platform::systemBack
