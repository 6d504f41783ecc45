#include "capture/GifEncoder.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace bb::capture {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;
// The changed pixels go to the quantizer as rows of this many: any count fits, and the rows are
// enough for its remapping to share out.
constexpr int kPackedRow = 1024;
// What giflib writes before the first frame when it starts a stream: "GIF89a" and the screen.
constexpr std::size_t kGifLead = 13;

// Pixels as 32-bit words in memory order, with the alpha byte forced to opaque.
inline std::uint32_t opaqueWord(const std::uint8_t* p) {
    // memcpy reads the four bytes without requiring an aligned address.
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v | kOpaque;
}

void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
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

/// One image of the file: its control block (delay, transparency), its place and colour table,
/// and the LZW-compressed indices. giflib compresses it into a stream of its own, whose header
/// and trailer are left out, so that frames compress on several threads at once.
Result<std::vector<std::uint8_t>> writeImage(int screenW, int screenH, int left, int top, int w, int h,
                                             const GifColorType* colours, int colourCount, int transparent,
                                             int delay, const std::uint8_t* indices) {
    int tableSize = 2;
    while (tableSize < colourCount) tableSize *= 2;
    ColorMapObject* map = GifMakeMapObject(tableSize, nullptr);
    if (!map) return Error{"out of memory for a palette"};
    for (int i = 0; i < tableSize; ++i) map->Colors[i] = i < colourCount ? colours[i] : GifColorType{0, 0, 0};

    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(w) * h / 8 + 1024);
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, writeToVector, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return Error{gifError("the GIF cannot start", error)};
    }
    EGifSetGifVersion(gif, true);
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay;
    gcb.TransparentColor = transparent;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    bool ok = EGifPutScreenDesc(gif, screenW, screenH, 8, 0, nullptr) != GIF_ERROR &&
              EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR &&
              EGifPutImageDesc(gif, left, top, w, h, false, map) != GIF_ERROR &&
              EGifPutLine(gif, const_cast<GifByteType*>(indices), w * h) != GIF_ERROR;
    const int writeError = gif->Error;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR && ok) return Error{gifError("a frame could not be closed", error)};
    if (!ok) return Error{gifError("a frame could not be written", writeError)};
    // Closing adds the trailer, which the whole file gets once.
    if (bytes.size() < kGifLead + 1 || bytes.back() != ';') return Error{"a frame came out malformed"};
    bytes.pop_back();
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kGifLead));
    return bytes;
}

} // namespace

// A side of at least 1 keeps the pixel buffers from being empty and lets the comparison rely on a
// first pixel in each row.
GifEncoder::GifEncoder(int width, int height, GifOptions options)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_options(options) {}

GifEncoder::~GifEncoder() = default;

void GifEncoder::start() {
    static const char kHeader[] = "GIF89a";
    m_bytes.assign(kHeader, kHeader + 6);
    put16(m_bytes, m_width);
    put16(m_bytes, m_height);
    // No colour table for the whole file (every frame has its own); 8 bits of colour resolution.
    m_bytes.push_back(0x70);
    m_bytes.push_back(0);  // background
    m_bytes.push_back(0);  // pixel aspect: unspecified
    if (m_options.loop) {
        // The application block browsers and viewers read as "repeat forever" (count 0).
        static const std::uint8_t kLoop[] = {0x21, 0xff, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                             'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
        m_bytes.insert(m_bytes.end(), std::begin(kLoop), std::end(kLoop));
    }
}

Status GifEncoder::addFrame(const Picture& frame, int delayCentiseconds) {
    if (m_finished) return Error{"the GIF is already finished"};
    auto bytes = encodeFrame(m_frames > 0 ? &m_previous : nullptr, frame, m_width, m_height,
                             delayCentiseconds > 0 ? delayCentiseconds : m_options.delayCentiseconds, m_options);
    if (!bytes) return bytes.error();
    auto added = addEncoded(*bytes);
    if (added) m_previous = frame;
    return added;
}

Status GifEncoder::addEncoded(const std::vector<std::uint8_t>& frameBytes) {
    if (m_finished) return Error{"the GIF is already finished"};
    if (frameBytes.empty()) return Error{"an empty frame"};
    if (m_bytes.empty()) start();
    m_bytes.insert(m_bytes.end(), frameBytes.begin(), frameBytes.end());
    ++m_frames;
    return okStatus();
}

Result<std::vector<std::uint8_t>> GifEncoder::encodeFrame(const Picture* previous, const Picture& frame, int width,
                                                          int height, int delayCentiseconds,
                                                          const GifOptions& options) {
    const std::size_t size = static_cast<std::size_t>(width) * height;
    if (frame.width != width || frame.height != height || frame.rgba.size() != size * 4)
        return Error{"a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                     " does not fit a GIF of " + std::to_string(width) + " x " + std::to_string(height)};
    if (previous && (previous->width != width || previous->height != height || previous->rgba.size() != size * 4))
        previous = nullptr;
    // The file stores a frame's delay in 16 bits.
    const int delay = std::clamp(delayCentiseconds > 0 ? delayCentiseconds : options.delayCentiseconds, 0, 65535);
    const std::uint8_t* src = frame.rgba.data();
    const std::uint8_t* before = previous ? previous->rgba.data() : nullptr;

    // The rectangle around every pixel that differs from the frame before.
    int left = width, top = height, right = -1, bottom = -1;
    if (!before) {
        left = 0, top = 0, right = width - 1, bottom = height - 1;
    } else {
        for (int y = 0; y < height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width * 4;
            const std::uint8_t* now = src + row;
            const std::uint8_t* was = before + row;
            int x0 = 0;
            while (x0 < width && opaqueWord(now + x0 * 4) == opaqueWord(was + x0 * 4)) ++x0;
            if (x0 == width) continue;
            int x1 = width - 1;
            while (x1 > x0 && opaqueWord(now + x1 * 4) == opaqueWord(was + x1 * 4)) --x1;
            left = std::min(left, x0);
            right = std::max(right, x1);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) {
        // Nothing moved: one transparent pixel keeps the frame and its time.
        const GifColorType none[2] = {{0, 0, 0}, {0, 0, 0}};
        const std::uint8_t index = 0;
        return writeImage(width, height, 0, 0, 1, 1, none, 2, 0, delay, &index);
    }

    // Only the changed pixels go to the quantizer, packed, so the palette is spent on what
    // changed and the work is what changed; the unchanged ones become the transparent entry and
    // show the frame below.
    const int w = right - left + 1, h = bottom - top + 1;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
    std::vector<liq_color> changed;
    changed.reserve(before ? std::min<std::size_t>(indices.size(), 1u << 16) : indices.size());
    bool hasTransparent = false;
    for (int y = 0; y < h; ++y) {
        const std::size_t at = (static_cast<std::size_t>(top + y) * width + left) * 4;
        const std::uint8_t* now = src + at;
        std::uint8_t* mark = indices.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = opaqueWord(now + x * 4);
            if (before && v == opaqueWord(before + at + x * 4)) {
                mark[x] = 0;
                hasTransparent = true;
            } else {
                mark[x] = 1;
                changed.push_back(liq_color{now[x * 4], now[x * 4 + 1], now[x * 4 + 2], 255});
            }
        }
    }
    const std::size_t count = changed.size();
    // Whole rows for the quantizer: the last one is filled with copies of the last pixel, which
    // weigh nothing beside the rest and are never used.
    const std::size_t rows = (count + kPackedRow - 1) / kPackedRow;
    const liq_color last = changed.back();
    changed.resize(rows * kPackedRow, last);
    const int packedW = count < static_cast<std::size_t>(kPackedRow) ? static_cast<int>(count) : kPackedRow;
    const int packedH = static_cast<int>(count < static_cast<std::size_t>(kPackedRow) ? 1 : rows);

    LiqAttr attr;
    if (!attr.p) return Error{"the palette chooser cannot start"};
    liq_set_speed(attr.p, std::clamp(options.speed, 1, 10));
    // One entry stays free for the unchanged pixels.
    liq_set_max_colors(attr.p, hasTransparent ? 255 : 256);
    LiqImage image;
    image.p = liq_image_create_rgba(attr.p, changed.data(), packedW, packedH, 1.0);
    if (!image.p) return Error{"the palette chooser refused a frame"};
    LiqResult result;
    if (liq_image_quantize(image.p, attr.p, &result.p) != LIQ_OK || !result.p)
        return Error{"no palette was found for a frame"};
    // Error diffusion would add noise that costs size and, pixel for pixel, accuracy; and packed
    // pixels have no neighbours to spread it to.
    liq_set_dithering_level(result.p, 0.0f);
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(packedW) * packedH);
    if (liq_write_remapped_image(result.p, image.p, packed.data(), packed.size()) != LIQ_OK)
        return Error{"a frame could not be mapped to its palette"};
    const liq_palette* palette = liq_get_palette(result.p);
    const int colours = static_cast<int>(palette->count);

    // Each colour becomes the exact mean of the pixels drawn with it: that is the colour closest
    // to all of them, and it keeps flat colours exact where the quantizer's rounding is off by one.
    std::uint64_t sums[256][3] = {};
    std::uint32_t uses[256] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const int index = packed[i];
        sums[index][0] += changed[i].r;
        sums[index][1] += changed[i].g;
        sums[index][2] += changed[i].b;
        ++uses[index];
    }
    GifColorType table[256];
    for (int i = 0; i < colours; ++i) {
        const liq_color c = palette->entries[i];
        table[i] = GifColorType{c.r, c.g, c.b};
        if (const std::uint64_t n = uses[i]; n > 0)
            table[i] = GifColorType{static_cast<GifByteType>((sums[i][0] + n / 2) / n),
                                    static_cast<GifByteType>((sums[i][1] + n / 2) / n),
                                    static_cast<GifByteType>((sums[i][2] + n / 2) / n)};
    }
    const int transparent = hasTransparent ? colours : NO_TRANSPARENT_COLOR;
    if (hasTransparent) table[colours] = GifColorType{0, 0, 0};

    // The packed indices back into the rectangle, in the order they were taken out.
    const std::uint8_t* next = packed.data();
    const auto clear = static_cast<std::uint8_t>(hasTransparent ? colours : 0);
    for (std::uint8_t& index : indices) index = index ? *next++ : clear;
    return writeImage(width, height, left, top, w, h, table, colours + (hasTransparent ? 1 : 0), transparent, delay,
                      indices.data());
}

Result<std::vector<std::uint8_t>> GifEncoder::finish() {
    if (m_finished) return Error{"the GIF is already finished"};
    if (m_frames == 0) return Error{"a GIF needs at least one frame"};
    m_finished = true;
    m_bytes.push_back(';');
    m_previous = {};
    return std::move(m_bytes);
}

} // namespace bb::capture
