/*
 * Turns a hex colour string into floats, two digits per channel, and leaves the caller's colour
 * untouched unless the whole string is valid.
 */
#include "base/Geometry.h"

#include <cstring>

namespace bb {
namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool parseHtmlColor(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    std::size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Six digits never reach the fourth entry, so alpha stays 1, opaque.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < n / 2; ++i) {
        int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        // The pair "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

} // namespace bb
