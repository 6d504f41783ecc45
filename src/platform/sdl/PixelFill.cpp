#include "platform/sdl/PixelFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bb::platform::sdl {
namespace {

// x / 255 for every x up to 255 * 255, without a division (checked over the whole range).
inline std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

} // namespace

void blendFillArgb(std::uint8_t* pixels, int pitch, const RectI& area, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a) {
    const int x0 = area.x, y0 = area.y, w = area.w, h = area.h;
    if (w <= 0 || h <= 0) return;
    const std::uint32_t inva = 255u - a;
    // The colour is premultiplied once, as SDL does before its loop. In memory an ARGB8888
    // pixel is the bytes B, G, R, A.
    const std::uint32_t add[4] = {div255(std::uint32_t{b} * a), div255(std::uint32_t{g} * a),
                                  div255(std::uint32_t{r} * a), a};
    for (int y = y0; y < y0 + h; ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x0) * 4;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, each channel widened to 16 bits.
        const __m128i zero = _mm_setzero_si128();
        const __m128i k = _mm_set1_epi16(static_cast<short>(inva));
        const __m128i one = _mm_set1_epi16(1);
        const __m128i c = _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]),
                                         static_cast<short>(add[2]), static_cast<short>(add[3]),
                                         static_cast<short>(add[0]), static_cast<short>(add[1]),
                                         static_cast<short>(add[2]), static_cast<short>(add[3]));
        auto blend = [&](__m128i v) {
            __m128i p = _mm_mullo_epi16(v, k);
            p = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, one), _mm_srli_epi16(p, 8)), 8);
            return _mm_add_epi16(p, c);
        };
        for (; x + 4 <= w; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4));
            __m128i lo = blend(_mm_unpacklo_epi8(d, zero));
            __m128i hi = blend(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < w; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                std::uint8_t& v = row[x * 4 + ch];
                v = static_cast<std::uint8_t>(div255(inva * v) + add[ch]);
            }
    }
}

} // namespace bb::platform::sdl
