/*
 * Walks and builds UTF-8 by hand. valid() and decode() share next(), which checks one sequence,
 * and differ in what they do when it reports 0. popBack() and length() do not decode; they only
 * tell continuation bytes (binary 10xxxxxx) from the others.
 */
#include "base/Utf8.h"

namespace bb::utf8 {
namespace {
// Decodes one code point at s[i]; returns its length, or 0 when malformed.
int next(std::string_view s, std::size_t i, char32_t& cp) {
    // char may be signed, and the comparisons and masks below need values from 0 to 255.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) { cp = c; return 1; }
    int len;
    char32_t min;
    // The lead byte's high bits give the length; min is the smallest code point that needs this
    // length. C0 80 decodes to 0, below 0x80, and is refused as overlong.
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (int k = 1; k < len; ++k) {
        unsigned char cc = b(i + k);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}
} // namespace

bool valid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        int n = next(s, i, cp);
        if (!n) return false;
        i += n;
    }
    return true;
}

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        int n = next(s, i, cp);
        // Skips a single byte, so reading resumes at the next possible start: E2 82 41 gives
        // U+FFFD, U+FFFD, 'A'.
        if (!n) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The lead byte takes the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Drops continuation bytes up to and including the byte that starts the sequence; an empty string
// stays empty.
void popBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace bb::utf8
