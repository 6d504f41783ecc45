/*
 * Converts RGBA rows to Y, U and V planes in integer arithmetic, two rows at a time because two
 * luma rows share one chroma row. toYuv420 splits the picture into bands of whole row pairs and
 * runs convertRows on each, one of them on the calling thread. No two bands write the same row, so
 * they need no lock.
 */
#include "capture/YuvConverter.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace bb::capture {

namespace {

// BT.601 with the limited range (16-235 luma, 16-240 chroma), in 16-bit fixed point.
constexpr int fixed(double v) { return static_cast<int>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); }
// The luma weights add up to 219/255, so white gives 16 + 219 = 235 and black 16.
constexpr int kYr = fixed(0.299 * 219 / 255), kYg = fixed(0.587 * 219 / 255), kYb = fixed(0.114 * 219 / 255);
// Each chroma triple sums to exactly zero even after rounding, so any grey gives 128.
constexpr int kUr = fixed(-0.168736 * 224 / 255), kUg = fixed(-0.331264 * 224 / 255), kUb = fixed(0.5 * 224 / 255);
constexpr int kVr = fixed(0.5 * 224 / 255), kVg = fixed(-0.418688 * 224 / 255), kVb = fixed(-0.081312 * 224 / 255);
constexpr int kHalf = 1 << 15;

inline std::uint8_t luma(const std::uint8_t* p) {
    return static_cast<std::uint8_t>(16 + ((kYr * p[0] + kYg * p[1] + kYb * p[2] + kHalf) >> 16));
}

/// Rows [firstPair * 2, lastPair * 2) of the picture.
void convertRows(const Picture& picture, int width, const YuvPlanes& planes, int firstPair, int lastPair) {
    // Steps by the picture's own width, which may exceed the converted width.
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    for (int pair = firstPair; pair < lastPair; ++pair) {
        const std::uint8_t* top = picture.rgba.data() + stride * static_cast<std::size_t>(2 * pair);
        const std::uint8_t* bottom = top + stride;
        std::uint8_t* y0 = planes.y + static_cast<std::ptrdiff_t>(planes.yStride) * (2 * pair);
        std::uint8_t* y1 = y0 + planes.yStride;
        std::uint8_t* u = planes.u + static_cast<std::ptrdiff_t>(planes.uStride) * pair;
        std::uint8_t* v = planes.v + static_cast<std::ptrdiff_t>(planes.vStride) * pair;
        for (int x = 0; x < width; x += 2) {
            const std::uint8_t* a = top + x * 4;
            const std::uint8_t* b = bottom + x * 4;
            y0[x] = luma(a);
            y0[x + 1] = luma(a + 4);
            y1[x] = luma(b);
            y1[x + 1] = luma(b + 4);
            // The mean of the four, kept in quarters so no precision is lost before the matrix.
            const int r = a[0] + a[4] + b[0] + b[4];
            const int g = a[1] + a[5] + b[1] + b[5];
            const int bl = a[2] + a[6] + b[2] + b[6];
            // The sums are four times too large, so the shift is 18 instead of 16 and the rounding
            // half 4 * kHalf. Pure blue: 1020 * kUb shifts down to 112, giving 240.
            u[x / 2] = static_cast<std::uint8_t>(128 + ((kUr * r + kUg * g + kUb * bl + 4 * kHalf) >> 18));
            v[x / 2] = static_cast<std::uint8_t>(128 + ((kVr * r + kVg * g + kVb * bl + 4 * kHalf) >> 18));
        }
    }
}

} // namespace

void toYuv420(const Picture& picture, int width, int height, const YuvPlanes& planes, int threads) {
    const int pairs = height / 2;
    // A band has at least 16 pairs: 100 rows make 50 pairs, so 8 threads become 3 bands, 0-16,
    // 16-33 and 33-50.
    const int parts = std::clamp(threads, 1, std::max(1, pairs / 16));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(parts - 1));
    for (int k = 1; k < parts; ++k)
        helpers.emplace_back(convertRows, std::cref(picture), width, std::cref(planes), pairs * k / parts,
                             pairs * (k + 1) / parts);
    convertRows(picture, width, planes, 0, pairs / parts);
    // The helpers hold references to the picture and planes, so they must end before this returns.
    for (std::thread& t : helpers) t.join();
}

} // namespace bb::capture
