/*
 * Resamples, tints and mirrors a rectangle of RGBA pixels in two passes. bakeInto copies directly
 * when the size is unchanged; otherwise it premultiplies and resamples each source row to the
 * output width, then combines those rows down to the output height, and only there undoes the
 * premultiplying and applies tint and mirroring. makeTaps supplies the weights for both passes
 * through the same scratch arrays, so the across pass must end before the second call. bakePicture
 * wraps this with a scratch of its own.
 */
#include "platform/sdl/PictureBake.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bb::platform::sdl {
namespace {

/// For each output sample along one axis, the source samples it takes and their weights. When
/// shrinking, each output pixel averages the source pixels it covers, by how much of each it
/// covers; when enlarging, it interpolates between the two nearest. Filled into the scratch's
/// tap rows: per output sample `start` is its first entry in index/weight.
void makeTaps(int inLen, int outLen, BakeScratch& t) {
    // Clearing keeps the capacity, so later bakes with the same scratch can reuse the memory.
    t.tapStart.clear();
    t.tapIndex.clear();
    t.tapWeight.clear();
    t.tapStart.reserve(static_cast<std::size_t>(outLen) + 1);
    const float scale = static_cast<float>(inLen) / static_cast<float>(outLen);
    for (int i = 0; i < outLen; ++i) {
        t.tapStart.push_back(static_cast<int>(t.tapIndex.size()));
        const std::size_t first = t.tapWeight.size();
        float sum = 0;
        auto add = [&](int j, float w) {
            if (w <= 0) return;
            // Clamping repeats the edge sample where interpolation reaches past either end, which
            // keeps reads inside the source part.
            t.tapIndex.push_back(std::clamp(j, 0, inLen - 1));
            t.tapWeight.push_back(w);
            sum += w;
        };
        if (scale > 1) {
            // Output pixel i covers the source span from a to b, and each weight is the length of
            // the overlap. From 5 samples to 2 the scale is 2.5: pixel 0 takes samples 0, 1 and 2
            // with weights 1, 1 and 0.5, which become 0.4, 0.4 and 0.2 after the division below.
            const float a = static_cast<float>(i) * scale, b = a + scale;
            for (int j = static_cast<int>(std::floor(a)); static_cast<float>(j) < b; ++j)
                add(j, std::min(b, static_cast<float>(j + 1)) - std::max(a, static_cast<float>(j)));
        } else {
            // Pixel centres are lined up, not left edges. From 2 samples to 4, pixel 1 has its
            // centre at 0.25 and takes 0.75 of sample 0 and 0.25 of sample 1. At a scale of 1 the
            // fraction is 0, so each sample maps to itself with a single tap.
            const float centre = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
            const int j = static_cast<int>(std::floor(centre));
            const float f = centre - static_cast<float>(j);
            add(j, 1 - f);
            add(j + 1, f);
        }
        if (sum <= 0) { // never happens with a positive scale, but never divide by zero
            add(static_cast<int>(static_cast<float>(i) * scale), 1);
        }
        // Weights that sum to 1 keep a flat colour flat, whatever the span.
        for (std::size_t k = first; k < t.tapWeight.size(); ++k) t.tapWeight[k] /= sum;
    }
    // A closing entry, so that the taps of sample i run from tapStart[i] up to tapStart[i + 1] for
    // the last one too.
    t.tapStart.push_back(static_cast<int>(t.tapIndex.size()));
}

// Clamping comes before the half is added: the largest value is 255.5, which truncates to 255 and
// cannot wrap.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

template <class V> std::size_t bytesOf(const V& v) { return v.capacity() * sizeof(typename V::value_type); }

} // namespace

void BakeScratch::trim(std::size_t keepBytes) {
    // Capacity is counted, not size, since that is the memory held. Past the limit all the buffers
    // go together.
    const std::size_t held = bytesOf(row) + bytesOf(across) + bytesOf(acc) + bytesOf(tapStart) + bytesOf(tapIndex) +
                             bytesOf(tapWeight);
    if (held <= keepBytes) return;
    *this = BakeScratch{};
}

Picture bakePicture(const std::uint8_t* pixels, int pitch, const BakeRequest& q) {
    if (q.src.empty() || q.width <= 0 || q.height <= 0) return {};
    Picture out(q.width, q.height);
    BakeScratch scratch;
    bakeInto(pixels, pitch, q, scratch, out.rgba.data(), q.width * 4);
    return out;
}

bool bakeInto(const std::uint8_t* pixels, int pitch, const BakeRequest& q, BakeScratch& scratch, std::uint8_t* out,
              int outPitch) {
    // An empty request returns before the output or the scratch is touched.
    if (q.src.empty() || q.width <= 0 || q.height <= 0) return false;
    const int sw = q.src.w, sh = q.src.h;
    const float tint[3] = {q.r / 255.0f, q.g / 255.0f, q.b / 255.0f};
    // Mirroring happens only in the write position, so sampling runs unmirrored. With a width of 4
    // and flipX, x = 0 lands in column 3.
    auto target = [&](int x, int y) {
        return out + static_cast<std::size_t>(q.flipY ? q.height - 1 - y : y) * outPitch +
               static_cast<std::size_t>(q.flipX ? q.width - 1 - x : x) * 4;
    };

    if (sw == q.width && sh == q.height) {
        // The same size: colour and mirror only, byte by byte.
        for (int y = 0; y < sh; ++y) {
            const std::uint8_t* row = pixels + static_cast<std::size_t>(q.src.y + y) * pitch + q.src.x * 4;
            for (int x = 0; x < sw; ++x) {
                const std::uint8_t* s = row + x * 4;
                std::uint8_t* d = target(x, y);
                for (int c = 0; c < 3; ++c) d[c] = toByte(s[c] * tint[c]);
                // Nothing is premultiplied on this path, so a fully transparent pixel keeps its
                // tinted colour, while the resampling path writes zeros for it.
                d[3] = s[3];
            }
        }
        return true;
    }

    // Premultiplied floats, resampled across and then down; each source row is premultiplied
    // into one row and resampled from there, so only the resampled rows are held whole.
    const bool resampleAcross = sw != q.width;
    PoolVector<float>& across = scratch.across;
    across.resize(static_cast<std::size_t>(q.width) * sh * 4);
    if (resampleAcross) {
        scratch.row.resize(static_cast<std::size_t>(sw) * 4);
        makeTaps(sw, q.width, scratch);
    }
    for (int y = 0; y < sh; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(q.src.y + y) * pitch + q.src.x * 4;
        float* line = across.data() + static_cast<std::size_t>(y) * q.width * 4;
        // When only the height changes, the premultiplied row goes straight into its place in
        // across and the tap loop is skipped.
        float* d = resampleAcross ? scratch.row.data() : line;
        for (int x = 0; x < sw; ++x) {
            // Colours stay on the 0 to 255 scale, weighted by alpha, so transparent pixels add no
            // colour to an average. Alpha itself is stored unscaled.
            const float a = row[x * 4 + 3] / 255.0f;
            for (int c = 0; c < 3; ++c) d[x * 4 + c] = row[x * 4 + c] * a;
            d[x * 4 + 3] = row[x * 4 + 3];
        }
        if (!resampleAcross) continue;
        for (int x = 0; x < q.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = scratch.tapStart[x]; k < scratch.tapStart[x + 1]; ++k) {
                const float* p = d + static_cast<std::size_t>(scratch.tapIndex[k]) * 4;
                const float w = scratch.tapWeight[k];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * w;
            }
            for (int c = 0; c < 4; ++c) line[x * 4 + c] = acc[c];
        }
    }

    // Replaces the column taps with row taps; from here the indices name rows of across.
    makeTaps(sh, q.height, scratch);
    PoolVector<float>& acc = scratch.acc;
    acc.resize(static_cast<std::size_t>(q.width) * 4);
    for (int y = 0; y < q.height; ++y) {
        // The one row of sums is reused for every output row, so it must start from zero each
        // time.
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (int k = scratch.tapStart[y]; k < scratch.tapStart[y + 1]; ++k) {
            const float* s = across.data() + static_cast<std::size_t>(scratch.tapIndex[k]) * q.width * 4;
            const float w = scratch.tapWeight[k];
            for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += s[i] * w;
        }
        for (int x = 0; x < q.width; ++x) {
            const float* p = acc.data() + static_cast<std::size_t>(x) * 4;
            std::uint8_t* d = target(x, y);
            const std::uint8_t a = toByte(p[3]);
            d[3] = a;
            // Catches every alpha below 0.5, zero included, so the division below never has a zero
            // divisor.
            if (a == 0) {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            // Undoes the premultiplying with the unrounded alpha. An opaque 200 averaged equally
            // with a transparent pixel gives colour 100 and alpha 127.5; k is 2 and the colour is
            // 200 again, before the tint.
            const float k = 255.0f / p[3];
            for (int c = 0; c < 3; ++c) d[c] = toByte(p[c] * k * tint[c]);
        }
    }
    return true;
}

} // namespace bb::platform::sdl
