#pragma once
// Builds record streams byte by byte, and the crafted files that once cost the decoder the most
// memory or time for their size. Used by the tests, the records benchmark and the fuzz seeds.
#include "core/records/RecordCodec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bb::hostile {

inline constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kList =
    "System.Collections.Generic.List`1[[SSaveData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

struct S {
    std::string b;
    S& u8(int v) { return b += static_cast<char>(v), *this; }
    S& i32(std::int32_t v) {
        for (int k = 0; k < 4; ++k) b += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xff);
        return *this;
    }
    S& str(std::string_view t) {
        std::size_t n = t.size();
        do {
            auto x = static_cast<std::uint8_t>(n & 0x7f);
            n >>= 7;
            u8(n ? (x | 0x80) : x);
        } while (n);
        b += t;
        return *this;
    }
    S& raw(std::string_view t) { return b += t, *this; }
    RecordBytes bytes() const { return RecordBytes(b.begin(), b.end()); }
};

inline S header() { return S{}.u8(0).i32(1).i32(-1).i32(1).i32(0); }
inline S withLibrary() { return header().u8(12).i32(2).str(kLibrary); }

/// String arrays that each claim 2^31 - 1 elements in one null run: the reader once reserved
/// sixteen slots per input byte for such claims.
inline RecordBytes nullRunArrays(std::size_t targetBytes) {
    S s = header();
    for (std::int32_t id = 1; s.b.size() + 15 < targetBytes; ++id) s.u8(17).i32(id).i32(0x7fffffff).u8(14).i32(0x7fffffff);
    s.u8(11);
    return s.bytes();
}

/// One class with `members` distinct member names: the duplicate check once compared every name
/// with every other.
inline RecordBytes manyMembers(int members) {
    S s = withLibrary();
    s.u8(5).i32(1).str("SSaveData").i32(members);
    for (int i = 0; i < members; ++i) s.str("m" + std::to_string(i));
    for (int i = 0; i < members; ++i) s.u8(0);
    for (int i = 0; i < members; ++i) s.u8(1);
    s.i32(2);
    for (int i = 0; i < members; ++i) s.u8(0);
    s.u8(11);
    return s.bytes();
}

/// Objects of a class of one-byte members, each a few bytes in the file: the most member slots
/// per byte a stream can make the reader hold.
inline RecordBytes boolObjects(std::size_t targetBytes) {
    constexpr int kMembers = 64;
    S s = withLibrary();
    s.u8(5).i32(1).str("C").i32(kMembers);
    for (int i = 0; i < kMembers; ++i) s.str("b" + std::to_string(i));
    for (int i = 0; i < kMembers; ++i) s.u8(0);
    for (int i = 0; i < kMembers; ++i) s.u8(1);
    s.i32(2);
    for (int i = 0; i < kMembers; ++i) s.u8(0);
    for (std::int32_t id = 3; s.b.size() + 9 + kMembers < targetBytes; ++id) {
        s.u8(1).i32(id).i32(1);
        for (int i = 0; i < kMembers; ++i) s.u8(1);
    }
    s.u8(11);
    return s.bytes();
}

/// Empty strings, six bytes each: the most objects per byte.
inline RecordBytes tinyStrings(std::size_t targetBytes) {
    S s = header();
    for (std::int32_t id = 1; s.b.size() + 7 < targetBytes; ++id) s.u8(6).i32(id).str("");
    s.u8(11);
    return s.bytes();
}

/// A scene whose string array of `elements` entries all refer to one long text: building it would
/// copy the text for every entry.
inline RecordBytes sharedText(std::size_t textBytes, int elements) {
    S s = withLibrary();
    s.u8(5).i32(1).str("SSaveData").i32(2).str("SSceneImage").str("sEtc").u8(1).u8(6).i32(2);
    s.u8(6).i32(3).str(std::string(textBytes, 'A'));
    s.u8(9).i32(4);
    s.u8(17).i32(4).i32(elements);
    for (int i = 0; i < elements; ++i) s.u8(9).i32(3);
    s.u8(11);
    return s.bytes();
}

/// A scene claiming a string array of 2^31 - 1 elements in five bytes.
inline RecordBytes hugeSceneArray() {
    S s = withLibrary();
    s.u8(5).i32(1).str("SSaveData").i32(1).str("sEtc").u8(6).i32(2);
    s.u8(17).i32(3).i32(0x7fffffff).u8(14).i32(0x7fffffff);
    s.u8(11);
    return s.bytes();
}

/// The crafted files above at about `bytes` each, by name.
inline std::vector<std::pair<std::string, RecordBytes>> worstInputs(std::size_t bytes) {
    return {
        {"null-run arrays", nullRunArrays(bytes)},
        {"50000 members", manyMembers(50000)},
        {"one-byte members", boolObjects(bytes)},
        {"tiny strings", tinyStrings(bytes)},
        {"one text shared 2000 times", sharedText(bytes / 2, 2000)},
        {"a 2^31 array in a scene", hugeSceneArray()},
    };
}

} // namespace bb::hostile
