#pragma once
// What the benchmarks read of their own process and the pictures they draw to stand in for a
// child's: the figures come from the kernel's own account, and the pictures compress as drawn ones
// do, so a PNG of them is as large and as slow to decode as one the editor captures.
#include "base/Base64.h"
#include "base/Picture.h"
#include "base/Png.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace bb::bench {

/// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1 when it cannot be read.
inline long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = field + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

/// A Base64 PNG of soft colours with a little grain; with `alpha`, a figure-shaped opaque middle
/// with transparency around it, as an avatar picture has.
inline std::string drawnPicture(int w, int h, int seed, bool alpha = true) {
    Picture p(w, h);
    std::mt19937 rng(static_cast<unsigned>(seed));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.pixel(x, y);
            const int g = static_cast<int>(rng() % 6);
            px[0] = static_cast<std::uint8_t>((x * 255 / w + seed * 37 + g) % 256);
            px[1] = static_cast<std::uint8_t>((y * 255 / h + seed * 11 + g) % 256);
            px[2] = static_cast<std::uint8_t>((x + y + seed * 5) % 256);
            const long dx = x - w / 2, dy = y - h / 2;
            px[3] = !alpha || dx * dx * h * h + dy * dy * w * w < long(w) * w * h * h / 4 ? 255 : 0;
        }
    return base64::encode(*png::encode(p));
}

} // namespace bb::bench
