#pragma once
// A frame drawn with nothing but SDL2 and SDL_ttf, the way a small hand-written SDL app would
// draw it: a background, 40 sprites of 300 x 300, 300 small ones and 30 texts, every picture
// uploaded once and drawn at its own size, off-screen by SDL's software renderer. It is the
// yardstick the engine's frames are measured against.
#include <memory>

namespace bench {

class ReferenceFrame {
public:
    /// Everything is made here; ok() says whether it worked.
    ReferenceFrame(int width, int height);
    ~ReferenceFrame();
    ReferenceFrame(const ReferenceFrame&) = delete;
    ReferenceFrame& operator=(const ReferenceFrame&) = delete;

    bool ok() const;
    /// One whole frame: clear, every drawing, and the flush that makes it reach the surface.
    void draw();
    int drawCalls() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace bench
