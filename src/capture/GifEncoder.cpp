/*
 * Builds an animated GIF in memory, one frame at a time. addFrame() compares each frame with
 * m_previous, cuts out the rectangle that changed and hands it to writeFrame(), which chooses a
 * palette with libimagequant and writes the image through giflib. The first frame also triggers
 * start(), which opens the writer and puts out the file's header. finish() closes the file and
 * gives the bytes away, after which the encoder accepts no more frames.
 */
#include "capture/GifEncoder.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>

namespace bb::capture {

namespace {

// On a little-endian machine the fourth byte in memory, alpha, is the top byte of the word.
constexpr std::uint32_t kOpaque = 0xff000000u;

// Pixels as 32-bit words in memory order, with the alpha byte forced to opaque.
inline std::uint32_t opaqueWord(const std::uint8_t* p) {
    // memcpy reads the four bytes without requiring an aligned address.
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v | kOpaque;
}

// giflib's output callback: UserData is the vector given to EGifOpen(). giflib takes a return
// value other than length as a failed write.
int writeToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

std::string gifError(const char* what, int code) {
    // GifErrorString() returns null for a code it does not know.
    const char* why = GifErrorString(code);
    return std::string(what) + (why ? std::string(": ") + why : std::string());
}

// Owners of libimagequant's objects, so every exit frees them.
struct LiqAttr {
    liq_attr* p = liq_attr_create();
    ~LiqAttr() { if (p) liq_attr_destroy(p); }
};
struct LiqImage {
    liq_image* p = nullptr;
    ~LiqImage() { if (p) liq_image_destroy(p); }
};
struct LiqResult {
    liq_result* p = nullptr;
    ~LiqResult() { if (p) liq_result_destroy(p); }
};

} // namespace

// giflib keeps a pointer to bytes, so this object must not move while the file is open; the
// encoder holds it on the heap. Closing can still write, which works in the destructor because
// members are destroyed after its body.
struct GifEncoder::Writer {
    std::vector<std::uint8_t> bytes;
    GifFileType* gif = nullptr;
    ~Writer() {
        if (gif) EGifCloseFile(gif, nullptr);
    }
};

// A side of at least 1 keeps the pixel buffers from being empty and lets the comparison rely on a
// first pixel in each row.
GifEncoder::GifEncoder(int width, int height, GifOptions options)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_options(options) {}

GifEncoder::~GifEncoder() = default;

Status GifEncoder::start() {
    m_writer = std::make_unique<Writer>();
    int error = 0;
    m_writer->gif = EGifOpen(&m_writer->bytes, writeToVector, &error);
    if (!m_writer->gif) return Error{gifError("the GIF cannot start", error)};
    GifFileType* gif = m_writer->gif;
    // Selects the GIF89a version, which the loop and frame extensions need. The version is written
    // along with the screen description, so this comes first.
    EGifSetGifVersion(gif, true);
    // No global palette is given; each frame brings its own.
    if (EGifPutScreenDesc(gif, m_width, m_height, 8, 0, nullptr) == GIF_ERROR)
        return Error{gifError("the GIF's screen cannot be written", gif->Error)};
    if (m_options.loop) {
        // The application block browsers and viewers read as "repeat forever" (count 0).
        static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // The sub-block's id, then the repeat count in two bytes, low byte first.
        static const GifByteType kForever[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, sizeof kApp, kApp) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, sizeof kForever, kForever) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return Error{gifError("the GIF's loop cannot be written", gif->Error)};
    }
    // The first frame is not compared but fills every word. Compared words carry opaque alpha, so
    // a 0 could never pass for a pixel.
    m_previous.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    return okStatus();
}

// A delay of 0 or less means the one from the options, and 70000 is cut to 65535. The delay is
// left in m_frameDelay for writeFrame(). A frame must have exactly the encoder's size, since
// m_previous is indexed with the same offsets.
Status GifEncoder::addFrame(const Picture& frame, int delayCentiseconds) {
    if (m_finished) return Error{"the GIF is already finished"};
    // The file stores a frame's delay in 16 bits.
    m_frameDelay = std::clamp(delayCentiseconds > 0 ? delayCentiseconds : m_options.delayCentiseconds, 0, 65535);
    if (frame.width != m_width || frame.height != m_height ||
        frame.rgba.size() != static_cast<std::size_t>(m_width) * m_height * 4)
        return Error{"a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                         " does not fit a GIF of " + std::to_string(m_width) + " x " + std::to_string(m_height)};
    if (!m_writer) {
        auto started = start();
        if (!started) return started;
    }
    const std::uint8_t* src = frame.rgba.data();
    const bool first = m_frames == 0;

    // The rectangle around every pixel that differs from the frame before.
    int left = m_width, top = m_height, right = -1, bottom = -1;
    // The first frame has nothing below it, so it is written whole.
    if (first) {
        left = 0, top = 0, right = m_width - 1, bottom = m_height - 1;
    } else {
        for (int y = 0; y < m_height; ++y) {
            const std::uint8_t* row = src + static_cast<std::size_t>(y) * m_width * 4;
            const std::uint32_t* before = m_previous.data() + static_cast<std::size_t>(y) * m_width;
            int x0 = 0;
            while (x0 < m_width && opaqueWord(row + x0 * 4) == before[x0]) ++x0;
            // The row is unchanged and must not widen the rectangle. In other rows pixel x0 is
            // known to differ, so the scan from the right can stop there.
            if (x0 == m_width) continue;
            int x1 = m_width - 1;
            while (x1 > x0 && opaqueWord(row + x1 * 4) == before[x1]) --x1;
            left = std::min(left, x0);
            right = std::max(right, x1);
            top = std::min(top, y);
            // Rows are visited downwards, so the last changed one is the bottom. Changes at (3,1)
            // and (7,2) give left 3, top 1, right 7, bottom 2: a rectangle of 5 x 2.
            bottom = y;
        }
    }
    if (right < 0) {
        // Nothing moved: one transparent pixel keeps the frame and its time.
        m_rect.assign(4, 0);
        // Skipping the frame would shorten the animation, as its delay would be lost.
        auto written = writeFrame(m_rect.data(), 0, 0, 1, 1, true);
        if (written) ++m_frames;
        return written;
    }

    // The changed rectangle for the quantizer: changed pixels opaque, unchanged ones transparent,
    // so the palette is spent on what changed and the unchanged pixels show the frame below.
    const int w = right - left + 1, h = bottom - top + 1;
    m_rect.resize(static_cast<std::size_t>(w) * h * 4);
    bool hasTransparent = false;
    for (int y = 0; y < h; ++y) {
        // Rows of the frame and of m_previous are m_width pixels apart, while those of m_rect are
        // packed at w pixels.
        const std::uint8_t* row = src + (static_cast<std::size_t>(top + y) * m_width + left) * 4;
        std::uint32_t* before = m_previous.data() + static_cast<std::size_t>(top + y) * m_width + left;
        std::uint8_t* out = m_rect.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = opaqueWord(row + x * 4);
            if (!first && v == before[x]) {
                // Four zero bytes, so alpha 0 marks "unchanged"; writeFrame() looks for exactly
                // that value.
                std::memset(out + x * 4, 0, 4);
                hasTransparent = true;
            } else {
                std::memcpy(out + x * 4, &v, 4);
                // The next frame is compared with this one. Pixels outside the rectangle or equal
                // to the old ones already hold the right word.
                before[x] = v;
            }
        }
    }
    auto written = writeFrame(m_rect.data(), left, top, w, h, hasTransparent);
    if (written) ++m_frames;
    return written;
}

// Expects w * h packed pixels whose alpha is 0 or 255, an open m_writer and the delay in
// m_frameDelay. It maps the pixels to palette indices, refines the palette, then writes the
// control block and the image.
Status GifEncoder::writeFrame(const std::uint8_t* rgba, int left, int top, int w, int h, bool hasTransparent) {
    LiqAttr attr;
    if (!attr.p) return Error{"the palette chooser cannot start"};
    liq_set_speed(attr.p, std::clamp(m_options.speed, 1, 10));
    liq_set_max_colors(attr.p, 256);
    LiqImage image;
    // libimagequant keeps the pointer and does not copy, so rgba has to stay unchanged until the
    // image is destroyed.
    image.p = liq_image_create_rgba(attr.p, rgba, w, h, 1.0);
    if (!image.p) return Error{"the palette chooser refused a frame"};
    LiqResult result;
    if (liq_image_quantize(image.p, attr.p, &result.p) != LIQ_OK || !result.p)
        return Error{"no palette was found for a frame"};
    // Error diffusion adds noise that costs size and, pixel for pixel, accuracy; it is worth it
    // only where the palette is too coarse for the frame's shades.
    const double error = liq_get_quantization_error(result.p);
    // Dithering is applied during remapping, so the level must be set before the indices are
    // written.
    liq_set_dithering_level(result.p, error > m_options.ditherAboveError ? 1.0f : 0.0f);
    m_indices.resize(static_cast<std::size_t>(w) * h);
    if (liq_write_remapped_image(result.p, image.p, m_indices.data(), m_indices.size()) != LIQ_OK)
        return Error{"a frame could not be mapped to its palette"};
    // Read after remapping, which can still adjust the palette. The result owns it, so the pointer
    // lives as long as result does.
    const liq_palette* palette = liq_get_palette(result.p);
    const int count = static_cast<int>(palette->count);

    // One fully transparent entry stands for every unchanged pixel.
    int transparent = NO_TRANSPARENT_COLOR;
    if (hasTransparent) {
        // The quantizer decides where a transparent colour lands in the palette, so its index has
        // to be searched for; the first entry with alpha below 128 is taken.
        for (int i = 0; i < count; ++i)
            if (palette->entries[i].a < 128) {
                transparent = i;
                break;
            }
    }
    // Each colour becomes the exact mean of the pixels drawn with it: that is the colour closest
    // to all of them, and it keeps flat colours exact where the quantizer's rounding is off by one.
    std::uint64_t sums[256][3] = {};
    std::uint32_t uses[256] = {};
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        // Unchanged pixels hold zeros in place of a colour and would pull the mean towards black.
        if (p[3] == 0) continue;
        const int index = m_indices[i];
        sums[index][0] += p[0];
        sums[index][1] += p[1];
        sums[index][2] += p[2];
        ++uses[index];
    }
    // GIF colour tables have a power of two entries, and giflib makes no map of another size: 5
    // colours need a table of 8.
    int tableSize = 2;
    while (tableSize < count) tableSize *= 2;
    ColorMapObject* map = GifMakeMapObject(tableSize, nullptr);
    if (!map) return Error{"out of memory for a palette"};
    for (int i = 0; i < tableSize; ++i) {
        // Entries past the palette's end are filled with black; no index points to them.
        const liq_color c = i < count ? palette->entries[i] : liq_color{0, 0, 0, 255};
        map->Colors[i] = GifColorType{c.r, c.g, c.b};
        if (i < count && uses[i] > 0) {
            const std::uint64_t n = uses[i];
            // Adding n / 2 rounds to the nearest value: 10, 11 and 11 sum to 32, and (32 + 1) / 3
            // is 11.
            map->Colors[i] = GifColorType{static_cast<GifByteType>((sums[i][0] + n / 2) / n),
                                          static_cast<GifByteType>((sums[i][1] + n / 2) / n),
                                          static_cast<GifByteType>((sums[i][2] + n / 2) / n)};
        }
    }
    // A frame can name only one transparent index, so pixels on any other transparent entry are
    // moved to it.
    if (transparent != NO_TRANSPARENT_COLOR) {
        for (auto& index : m_indices)
            if (palette->entries[index].a < 128) index = static_cast<std::uint8_t>(transparent);
    }

    GifFileType* gif = m_writer->gif;
    GraphicsControlBlock gcb{};
    // The picture stays on screen after its time. The next frame depends on this, because its
    // transparent pixels show what lies below.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = m_frameDelay;
    gcb.TransparentColor = transparent;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    // The control block applies to the image that follows, so it goes first; the chain stops at
    // the first failure. All w * h indices go out in one call.
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR &&
              EGifPutImageDesc(gif, left, top, w, h, false, map) != GIF_ERROR &&
              EGifPutLine(gif, m_indices.data(), w * h) != GIF_ERROR;
    // The image description made its own copy of the map, so ours is freed whether or not the
    // writes succeeded.
    GifFreeMapObject(map);
    if (!ok) return Error{gifError("a frame could not be written", gif->Error)};
    return okStatus();
}

Result<std::vector<std::uint8_t>> GifEncoder::finish() {
    if (m_finished) return Error{"the GIF is already finished"};
    if (m_frames == 0) return Error{"a GIF needs at least one frame"};
    // Set before closing, so a failed close also ends the encoder. A call without frames returns
    // earlier and leaves it open for more.
    m_finished = true;
    int error = 0;
    GifFileType* gif = m_writer->gif;
    // Taken out of the writer so that its destructor does not close the file a second time.
    m_writer->gif = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) return Error{gifError("the GIF could not be closed", error)};
    // Closing writes the GIF's last byte through writeToVector(), so the bytes are complete only
    // from here on.
    std::vector<std::uint8_t> bytes = std::move(m_writer->bytes);
    m_writer.reset();
    // Gives the comparison buffer's memory back, as no frame can follow.
    m_previous = {};
    return bytes;
}

} // namespace bb::capture
