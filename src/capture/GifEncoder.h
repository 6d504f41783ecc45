#pragma once
// An animated GIF built one frame at a time, kept small: each frame stores only the rectangle
// that changed since the one before, with its unchanged pixels transparent, under a palette of its
// own that libimagequant chooses for just the changed pixels. Frames are treated as opaque.
//
// A frame's part of the file depends only on that frame and the one before it, so frames can be
// encoded side by side (`encodeFrame`, on any thread) and then put in order (`addEncoded`); that
// is how the recorder keeps every worker busy. `addFrame` does both for one caller.
//
// Memory: the previous frame (width × height × 4 bytes, kept by addFrame only) and the compressed
// file so far.
#include "base/Picture.h"
#include "base/Result.h"

#include <cstdint>
#include <vector>

namespace bb::capture {

struct GifOptions {
    int delayCentiseconds = 10;  // how long each frame shows (10 = ten frames a second)
    bool loop = true;            // plays again and again
    int speed = 8;               // libimagequant's speed, 1 (best) … 10 (fastest)
};

class GifEncoder {
public:
    GifEncoder(int width, int height, GifOptions options = {});
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    /// Adds the next frame; it must have the encoder's size. It shows for `delayCentiseconds`,
    /// or the options' delay when that is 0.
    Status addFrame(const Picture& frame, int delayCentiseconds = 0);
    /// One frame's bytes in the file (its timing, place, palette and compressed pixels), from the
    /// frame before it (nullptr for the first) and itself. Touches nothing else, so any thread may
    /// encode any frame; `width` and `height` are the file's.
    static Result<std::vector<std::uint8_t>> encodeFrame(const Picture* previous, const Picture& frame, int width,
                                                         int height, int delayCentiseconds, const GifOptions& options);
    /// Appends the next frame as `encodeFrame` made it (frames in their order).
    Status addEncoded(const std::vector<std::uint8_t>& frameBytes);
    /// Frames added so far.
    int frameCount() const { return m_frames; }
    /// Ends the file and hands it over; the encoder takes no more frames.
    Result<std::vector<std::uint8_t>> finish();

private:
    void start();

    int m_width;
    int m_height;
    GifOptions m_options;
    int m_frames = 0;
    bool m_finished = false;
    std::vector<std::uint8_t> m_bytes;  // the file so far
    Picture m_previous;                 // the last frame given to addFrame
};

} // namespace bb::capture
