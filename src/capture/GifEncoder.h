#pragma once
// An animated GIF built one frame at a time, kept small: each frame stores only the rectangle
// that changed since the one before, with its unchanged pixels transparent, under a palette of its
// own that libimagequant chooses for just the changed pixels (dithered only when the palette
// cannot hold them well). giflib writes the file into memory. Frames are treated as opaque.
//
// Memory: the previous frame (width × height × 4 bytes) and the compressed file so far; frames
// are not kept.
#include "base/Picture.h"
#include "base/Result.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bb::capture {

struct GifOptions {
    int delayCentiseconds = 10;  // how long each frame shows (10 = ten frames a second)
    bool loop = true;            // plays again and again
    int speed = 8;               // libimagequant's speed, 1 (best) … 10 (fastest)
    /// Above this quantization error (libimagequant's mean square error) a frame is dithered:
    /// its palette shows bands where smooth shades meet. Below it dithering only adds noise.
    double ditherAboveError = 6.0;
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
    /// Frames added so far.
    int frameCount() const { return m_frames; }
    /// Ends the file and hands it over; the encoder takes no more frames.
    Result<std::vector<std::uint8_t>> finish();

private:
    struct Writer;
    Status start();
    Status writeFrame(const std::uint8_t* rgba, int left, int top, int w, int h, bool hasTransparent);

    int m_width;
    int m_height;
    GifOptions m_options;
    int m_frames = 0;
    int m_frameDelay = 0; // the delay of the frame being written
    bool m_finished = false;
    std::unique_ptr<Writer> m_writer;
    std::vector<std::uint32_t> m_previous; // the last frame's pixels, opaque
    std::vector<std::uint8_t> m_rect;      // the changed rectangle handed to the quantizer
    std::vector<std::uint8_t> m_indices;   // its palette indices
};

} // namespace bb::capture
