#include "base/Base64.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BB_BASE64_SSSE3 1
#endif

// Pictures travel through here on every save and every list of saved records, a megabyte or more
// at a time, so both directions run a vector path of 12 bytes <-> 16 characters per step where
// the processor has one (SSSE3, checked once at run time), and otherwise table-driven scalar
// loops: two characters per look-up when encoding, one 32-bit table per character position when
// decoding, so that a whole quantum is checked with one test. Errors are rare, so the first sign
// of one hands the text to the careful decoder, which names the exact position.

namespace bb::base64 {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> makeReverse() {
    std::array<int, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kReverse = makeReverse();

// Two output characters for every 12-bit value, in memory order.
struct PairTable {
    std::array<char, 8192> c{};
    constexpr PairTable() {
        for (int i = 0; i < 4096; ++i) {
            c[2 * i] = kAlphabet[i >> 6];
            c[2 * i + 1] = kAlphabet[i & 63];
        }
    }
};
constexpr PairTable kPairs;

// A character's six bits placed where they belong in a 24-bit quantum, per position in the
// quantum; bit 31 marks a character outside the alphabet.
constexpr std::uint32_t kBad = 0x80000000u;
constexpr std::array<std::uint32_t, 256> makePlaced(int shift) {
    std::array<std::uint32_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = kReverse[c] < 0 ? kBad : static_cast<std::uint32_t>(kReverse[c]) << shift;
    return t;
}
constexpr auto kPlaced0 = makePlaced(18);
constexpr auto kPlaced1 = makePlaced(12);
constexpr auto kPlaced2 = makePlaced(6);
constexpr auto kPlaced3 = makePlaced(0);

// Encodes whole 3-byte groups; returns how many input bytes it used.
std::size_t encodeScalar(const std::uint8_t* in, std::size_t size, char* out) {
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3, out += 4) {
        std::uint32_t v = std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        std::memcpy(out, &kPairs.c[2 * (v >> 12)], 2);
        std::memcpy(out + 2, &kPairs.c[2 * (v & 0xfff)], 2);
    }
    return i;
}

// Decodes whole unpadded 4-character groups; returns how many characters it used, stopping
// early before the first group that holds anything outside the alphabet.
std::size_t decodeScalar(const char* in, std::size_t size, std::uint8_t* out) {
    std::size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(in);
    for (; i + 4 <= size; i += 4, out += 3) {
        std::uint32_t v = kPlaced0[s[i]] | kPlaced1[s[i + 1]] | kPlaced2[s[i + 2]] | kPlaced3[s[i + 3]];
        if (v & kBad) break;
        out[0] = static_cast<std::uint8_t>(v >> 16);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        out[2] = static_cast<std::uint8_t>(v);
    }
    return i;
}

#ifdef BB_BASE64_SSSE3
// 12 input bytes (of a 16-byte load) to 16 characters: spread each 3 bytes over 4 lanes, move
// the four 6-bit fields into place with two multiplies, then map field values to characters by
// range with one table of offsets.
__attribute__((target("ssse3"))) std::size_t encodeSsse3(const std::uint8_t* in, std::size_t size, char* out) {
    std::size_t i = 0;
    const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
    const __m128i shiftLut =
        _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                      '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    for (; i + 16 <= size; i += 12, out += 16) {
        __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), spread);
        const __m128i t0 = _mm_and_si128(v, _mm_set1_epi32(0x0fc0fc00));
        const __m128i t1 = _mm_mulhi_epu16(t0, _mm_set1_epi32(0x04000040));
        const __m128i t2 = _mm_and_si128(v, _mm_set1_epi32(0x003f03f0));
        const __m128i t3 = _mm_mullo_epi16(t2, _mm_set1_epi32(0x01000010));
        const __m128i fields = _mm_or_si128(t1, t3);
        __m128i range = _mm_subs_epu8(fields, _mm_set1_epi8(51));
        const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), fields);
        range = _mm_or_si128(range, _mm_and_si128(upper, _mm_set1_epi8(13)));
        const __m128i chars = _mm_add_epi8(_mm_shuffle_epi8(shiftLut, range), fields);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
    }
    return i;
}

// 16 characters to 12 bytes: classify every character by its two nibbles (any character outside
// the alphabet, '=' included, sets a bit in both tables), turn characters into their 6-bit values
// with one offset per range, then pack four fields into three bytes with two multiply-adds.
__attribute__((target("ssse3"))) std::size_t decodeSsse3(const char* in, std::size_t size, std::uint8_t* out) {
    std::size_t i = 0;
    const __m128i lutLo = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                                        0x1B, 0x1B, 0x1A);
    const __m128i lutHi = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                                        0x10, 0x10, 0x10);
    const __m128i lutRoll = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i pack = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m128i nibble = _mm_set1_epi8(0x0f);
    // Each step stores 16 bytes of which 12 count, so it needs 4 bytes of room past its output.
    for (; i + 16 <= size && (i + 16) / 4 * 3 + 4 <= size / 4 * 3; i += 16, out += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i hiNibble = _mm_and_si128(_mm_srli_epi32(v, 4), nibble);
        const __m128i loNibble = _mm_and_si128(v, nibble);
        const __m128i lo = _mm_shuffle_epi8(lutLo, loNibble);
        const __m128i hi = _mm_shuffle_epi8(lutHi, hiNibble);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(lo, hi), _mm_setzero_si128())) != 0xffff) break;
        const __m128i isSlash = _mm_cmpeq_epi8(v, _mm_set1_epi8('/'));
        const __m128i roll = _mm_shuffle_epi8(lutRoll, _mm_add_epi8(isSlash, hiNibble));
        const __m128i fields = _mm_add_epi8(v, roll);
        const __m128i pairs = _mm_maddubs_epi16(fields, _mm_set1_epi32(0x01400140));
        const __m128i words = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(words, pack));
    }
    return i;
}

bool haveSsse3() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return have;
}
#endif

std::size_t encodeBulk(const std::uint8_t* in, std::size_t size, char* out) {
    std::size_t done = 0;
#ifdef BB_BASE64_SSSE3
    if (haveSsse3()) done = encodeSsse3(in, size, out);
#endif
    return done + encodeScalar(in + done, size - done, out + done / 3 * 4);
}

std::size_t decodeBulk(const char* in, std::size_t size, std::uint8_t* out) {
    std::size_t done = 0;
#ifdef BB_BASE64_SSSE3
    if (haveSsse3()) done = decodeSsse3(in, size, out);
#endif
    return done + decodeScalar(in + done, size - done, out + done / 4 * 3);
}

// The careful decoder: character by character, naming the position of the first fault.
Error decodeError(std::string_view text) {
    if (text.size() % 4 != 0) return Error{"Base64: length is not a multiple of 4"};
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                bool last = i + 4 == text.size();
                if (!last || k < 2) return Error{"Base64: misplaced padding at " + std::to_string(i + k)};
                ++pad;
            } else {
                if (pad) return Error{"Base64: data after padding at " + std::to_string(i + k)};
                if (kReverse[static_cast<unsigned char>(c)] < 0)
                    return Error{"Base64: invalid character at " + std::to_string(i + k)};
            }
        }
    }
    return Error{"Base64: malformed text"};
}
} // namespace

std::string encode(const std::uint8_t* data, std::size_t size) {
    std::string out((size + 2) / 3 * 4, '\0');
    std::size_t i = encodeBulk(data, size, out.data());
    char* o = out.data() + i / 3 * 4;
    if (std::size_t rest = size - i) {
        std::uint32_t v = std::uint32_t(data[i]) << 16;
        if (rest == 2) v |= std::uint32_t(data[i + 1]) << 8;
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

Result<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0) return decodeError(text);
    if (text.empty()) return std::vector<std::uint8_t>{};
    // The last group may carry padding; everything before it is plain alphabet.
    const std::size_t pad = text[text.size() - 1] == '=' ? (text[text.size() - 2] == '=' ? 2 : 1) : 0;
    const std::size_t body = text.size() - 4;
    std::vector<std::uint8_t> out(text.size() / 4 * 3 - pad);
    if (decodeBulk(text.data(), body, out.data()) != body) return decodeError(text);
    const unsigned char* last = reinterpret_cast<const unsigned char*>(text.data() + body);
    std::uint32_t v = kPlaced0[last[0]] | kPlaced1[last[1]];
    if (pad < 2) v |= kPlaced2[last[2]];
    if (pad < 1) v |= kPlaced3[last[3]];
    if (v & kBad) return decodeError(text);
    std::uint8_t* o = out.data() + body / 4 * 3;
    o[0] = static_cast<std::uint8_t>(v >> 16);
    if (pad < 2) o[1] = static_cast<std::uint8_t>(v >> 8);
    if (pad < 1) o[2] = static_cast<std::uint8_t>(v);
    return out;
}

} // namespace bb::base64
