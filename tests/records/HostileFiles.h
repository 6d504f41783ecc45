#pragma once
// Builds record streams byte by byte, and the crafted files that once cost the decoder the most
// memory or time for their size. Used by the tests, the records benchmark and the fuzz seeds.
#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"

#include <cstdint>
#include <memory>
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

// Records that stay within the format but claim more than the app could have made, written by the
// app's own codec.

/// A picture as records carry one, Base64 text of a PNG of `width` x `height` in one colour, so a
/// giant picture takes little room in the file.
inline std::string flatPicture(int width, int height, std::uint8_t alpha = 255) {
    Picture p(width, height);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = 200;
        p.rgba[i + 1] = 120;
        p.rgba[i + 2] = 60;
        p.rgba[i + 3] = alpha;
    }
    return base64::encode(*png::encode(p));
}

/// A scene as the editor saves one (arrays of 20 and 100), with a 296 x 296 thumbnail and
/// `avatars` avatars showing `picture`.
inline SSaveData sceneWithAvatars(int avatars, const std::string& picture) {
    SSaveData s;
    s.Init(20, 100);
    s.SSceneImage = flatPicture(296, 296);
    s.sSceneTitle = "Scene";
    s.iCountAvatar = avatars;
    for (int i = 0; i < avatars && i < 20; ++i) {
        (*s.SAvatarImage)[static_cast<std::size_t>(i)] = picture;
        (*s.iAvatarX)[static_cast<std::size_t>(i)] = 40 * i - 400;
    }
    return s;
}

/// A movie of `frames` frames that are all the one scene: the codec writes the scene once and
/// a reference for every frame, five bytes each (100 000 frames in about 500 KB).
inline RecordBytes movieOfOneScene(const SSaveData& scene, int frames) {
    MovieData m;
    m.sMovieTitle = "Long";
    auto frame = std::make_shared<const SSaveData>(scene);
    for (int i = 0; i < frames; ++i) m.L_FrameData->add(frame);
    return encode(m);
}

/// A scene of one speech bubble of each of `bubbles`, whose title and bubble texts are `text`.
inline SSaveData sceneWithTexts(const std::string& text, int bubbles) {
    SSaveData s = sceneWithAvatars(0, "");
    s.sSceneTitle = text;
    s.iCountSpeechBubble = bubbles;
    for (int i = 0; i < bubbles && i < 100; ++i) {
        (*s.sSpeechBubble)[static_cast<std::size_t>(i)] = "G0010";
        (*s.sSpeechBubbleText)[static_cast<std::size_t>(i)] = text;
    }
    return s;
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
