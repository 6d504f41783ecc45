#include "platform/sdl/FrameDamage.h"

#include <algorithm>
#include <cstring>

namespace bb::platform::sdl {
namespace {

// Beyond this many differences the comparison costs more than it saves: the frame is drawn whole.
constexpr int kMostEdits = 400;
// Each rectangle is a pass over the frame's drawings; a few cover any sensible change.
constexpr std::size_t kMostRects = 12;
// Past this share of the surface, drawing it whole costs little more and checks nothing.
constexpr double kWholeShare = 0.5;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    // One FNV-style step per 64-bit word, with a shift so that high bits reach the low ones.
    h ^= v;
    h *= 0x100000001b3ull;
    h ^= h >> 29;
    return h;
}

std::uint64_t rectBits(const RectI& r) {
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.x)) << 48) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.y)) << 32) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.w)) << 16) ^
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.h));
}

template <class T>
std::uint64_t bitsOf(T v) {
    std::uint64_t out = 0;
    std::memcpy(&out, &v, sizeof(T) < sizeof(out) ? sizeof(T) : sizeof(out));
    return out;
}

long long area(const RectI& r) { return r.empty() ? 0 : static_cast<long long>(r.w) * r.h; }

RectI unite(const RectI& a, const RectI& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const RectI& outer, const RectI& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

/// Marks the drawings of `a` and `b` that a longest common subsequence matches (Myers' diff,
/// O((n + m) d)). False when they differ in more than kMostEdits places.
bool match(const DrawKey* a, int n, const DrawKey* b, int m, std::vector<char>& inA, std::vector<char>& inB) {
    const int most = std::min(kMostEdits, n + m);
    const int offset = most + 1;
    std::vector<int> v(static_cast<std::size_t>(2 * most + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= most && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                   : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && a[x].sameDrawing(b[y])) ++x, ++y;
            v[offset + k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        trace.push_back(v);
    }
    if (found < 0) return false;
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& pv = trace[static_cast<std::size_t>(d - 1)];
        const int k = x - y;
        const int prevK = (k == -d || (k != d && pv[offset + k - 1] < pv[offset + k + 1])) ? k + 1 : k - 1;
        const int prevX = pv[offset + prevK];
        const int prevY = prevX - prevK;
        // The matched run after the edit, then the edit itself (a drawing only one frame has).
        const int startX = prevK == k + 1 ? prevX : prevX + 1;
        while (x > startX) {
            --x, --y;
            inA[static_cast<std::size_t>(x)] = inB[static_cast<std::size_t>(y)] = 1;
        }
        x = prevX;
        y = prevY;
    }
    while (x > 0 && y > 0) {
        --x, --y;
        inA[static_cast<std::size_t>(x)] = inB[static_cast<std::size_t>(y)] = 1;
    }
    return true;
}

void addRect(std::vector<RectI>& rects, RectI r) {
    if (r.empty()) return;
    // Rectangles that overlap or nearly touch are one pass instead of two.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const RectI u = unite(rects[i], r);
            if (area(u) <= area(rects[i]) + area(r) + 4096) {
                r = u;
                rects.erase(rects.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
}

} // namespace

bool intersectRects(const RectI& a, const RectI& b, RectI& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, x1 - x0, y1 - y0};
    return !out.empty();
}

void DrawKey::seal() {
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = mix(h, static_cast<std::uint64_t>(kind) | static_cast<std::uint64_t>(flip) << 8 |
                   static_cast<std::uint64_t>(r) << 16 | static_cast<std::uint64_t>(g) << 24 |
                   static_cast<std::uint64_t>(b) << 32 | static_cast<std::uint64_t>(a) << 40 |
                   static_cast<std::uint64_t>(clipped) << 48);
    h = mix(h, mode);
    h = mix(h, source);
    h = mix(h, rectBits(src));
    h = mix(h, rectBits(dst));
    h = mix(h, bitsOf(fx) | bitsOf(fy) << 32);
    h = mix(h, bitsOf(fw) | bitsOf(fh) << 32);
    h = mix(h, bitsOf(angle));
    if (clipped) h = mix(h, rectBits(clip));
    hash = h;
}

bool DrawKey::sameDrawing(const DrawKey& o) const {
    return hash == o.hash && kind == o.kind && flip == o.flip && r == o.r && g == o.g && b == o.b && a == o.a &&
           clipped == o.clipped && mode == o.mode && source == o.source && src == o.src && dst == o.dst &&
           fx == o.fx && fy == o.fy && fw == o.fw && fh == o.fh && angle == o.angle && (!clipped || clip == o.clip);
}

std::vector<RectI> damageBetween(const std::vector<DrawKey>& before, const std::vector<DrawKey>& after,
                                 const RectI& surface) {
    const std::vector<RectI> whole{surface};
    // The same start and end in both frames need no comparing.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].sameDrawing(after[head])) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].sameDrawing(after[after.size() - 1 - tail]))
        ++tail;
    const int n = static_cast<int>(before.size() - head - tail), m = static_cast<int>(after.size() - head - tail);
    std::vector<char> inA(static_cast<std::size_t>(n), 0), inB(static_cast<std::size_t>(m), 0);
    if (!match(before.data() + head, n, after.data() + head, m, inA, inB)) return whole;

    std::vector<RectI> rects;
    long long total = 0;
    auto take = [&](const DrawKey& k) {
        RectI r;
        if (!intersectRects(k.bounds, surface, r)) return;
        total += area(r);
        addRect(rects, r);
    };
    for (int i = 0; i < n; ++i)
        if (!inA[static_cast<std::size_t>(i)]) take(before[head + static_cast<std::size_t>(i)]);
    for (int i = 0; i < m; ++i)
        if (!inB[static_cast<std::size_t>(i)]) take(after[head + static_cast<std::size_t>(i)]);
    if (rects.empty()) return rects;

    // Too many passes: join the two whose union wastes least, until few enough are left.
    while (rects.size() > kMostRects) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long waste = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || waste < best) best = waste, bi = i, bj = j;
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
    // A drawing that may only be drawn whole widens every rectangle it touches to all of it.
    for (RectI& r : rects) {
        for (bool grew = true; grew;) {
            grew = false;
            for (const DrawKey& k : after) {
                RectI common;
                if (k.exact || !intersectRects(k.bounds, r, common) || contains(r, k.bounds)) continue;
                r = unite(r, k.bounds);
                grew = true;
            }
        }
    }
    long long covered = 0;
    for (const RectI& r : rects) covered += area(r);
    if (static_cast<double>(std::max(covered, total)) > kWholeShare * static_cast<double>(area(surface)))
        return whole;
    return rects;
}

} // namespace bb::platform::sdl
