#include "base/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace bb::utf8 {
namespace {
// Decodes one code point at s[i]; returns its length, or 0 when malformed.
int next(std::string_view s, std::size_t i, char32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) { cp = c; return 1; }
    int len;
    char32_t min;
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

// Making a character iterator loads ICU's rules; each thread keeps one.
icu::BreakIterator* graphemes() {
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return it.get();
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

std::size_t cutLengthBytes(std::string_view s, std::size_t maxCodePoints) {
    // Every code point takes at least one byte, so a text this short is within the limit.
    if (s.size() <= maxCodePoints) return s.size();
    // Whether a grapheme ends after code point n depends on what comes before it and on the one
    // code point after it, never on more, so the first maxCodePoints + 1 code points decide.
    std::vector<UChar> units;
    std::vector<std::size_t> byteOf; // the byte offset in s of each unit's code point
    std::size_t i = 0, count = 0, candidate = 0, candidateUnit = 0;
    while (i < s.size() && count <= maxCodePoints) {
        char32_t cp;
        int n = next(s, i, cp);
        if (!n) {
            cp = 0xFFFD;
            n = 1;
        }
        if (count == maxCodePoints) {
            candidate = i;
            candidateUnit = units.size();
        }
        if (cp < 0x10000) {
            units.push_back(static_cast<UChar>(cp));
            byteOf.push_back(i);
        } else {
            units.push_back(static_cast<UChar>(0xD7C0 + (cp >> 10)));
            units.push_back(static_cast<UChar>(0xDC00 | (cp & 0x3FF)));
            byteOf.push_back(i);
            byteOf.push_back(i);
        }
        i += static_cast<std::size_t>(n);
        ++count;
    }
    if (count <= maxCodePoints) return s.size();
    icu::BreakIterator* it = graphemes();
    // Without ICU's data there are no grapheme rules to follow: the cut falls between code points.
    if (!it) return candidate;
    icu::UnicodeString text(false, units.data(), static_cast<int32_t>(units.size()));
    it->setText(text);
    auto at = static_cast<int32_t>(candidateUnit);
    if (it->isBoundary(at)) return candidate;
    int32_t before = it->preceding(at);
    return before == icu::BreakIterator::DONE || before <= 0 ? 0 : byteOf[static_cast<std::size_t>(before)];
}

std::string cutToLength(std::string_view s, std::size_t maxCodePoints) {
    return std::string(s.substr(0, cutLengthBytes(s, maxCodePoints)));
}

} // namespace bb::utf8
