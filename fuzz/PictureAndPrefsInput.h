#pragma once
// The checks of the fuzz target for the other user input the app reads: pictures carried in
// records (Base64 text, then the PNG header check, then the decode with the limit a list uses)
// and the preferences file. The first byte picks the path, so one corpus grows for all four:
//   0  the rest is PNG bytes, carried as Base64 text the way a record holds them;
//   1  the rest is the picture text itself;
//   2  the rest is a preferences file as it lies on the disk;
//   3  the rest is the body of a preferences file, given a valid header and check line, so that
//      mutations reach the line parser rather than stopping at the check.
// The tests run the kept regression inputs through the same checks.
#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordPictures.h"
#include "platform/Prefs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace bb::fuzzing {

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The path a list takes for a scene thumbnail: header first, then Base64, then the decode.
inline void picture(std::string_view text) {
    using namespace bb;
    Status avatar = pictures::checkAvatarPicture(text);
    Status thumb = pictures::checkThumbnail(text);
    if (thumb && !avatar) broken("a picture fits a thumbnail but not an avatar");
    auto bytes = base64::decode(text);
    // The header check reads only the first characters, so the rest may still be malformed.
    if (!bytes) return;
    auto again = base64::decode(base64::encode(*bytes));
    if (!again || *again != *bytes) broken("Base64 does not give back the bytes it came from");
    auto size = png::readSize(*bytes);
    auto pic = png::decode(*bytes, pictures::kThumbnailSide, pictures::kThumbnailSide);
    if (!pic) return;
    if (!size || !thumb) broken("a picture decoded though its header check failed");
    if (pic->width != size->width || pic->height != size->height) broken("decoded size differs from the header");
    if (pic->rgba.size() != std::size_t(pic->width) * std::size_t(pic->height) * 4) broken("pixel buffer size");
}

inline std::uint64_t fnv1a(std::string_view data) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : data) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

inline void prefs(std::string_view text) {
    std::map<std::string, std::variant<int, float, bool, std::string>> values;
    (void)bb::platform::Prefs::parse(text, values);
}

inline void prefsBody(std::string_view body) {
    std::string text = "bubblebloom-prefs 1\n";
    text += body;
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(fnv1a(text)));
    text += "check\t";
    text += check;
    text += '\n';
    prefs(text);
}

/// One input of the target: never crashes, leaks or breaks an invariant, whatever the bytes.
inline void pictureOrPrefsInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: picture(bb::base64::encode(data + 1, size - 1)); break;
    case 1: picture(rest); break;
    case 2: prefs(rest); break;
    default: prefsBody(rest); break;
    }
}

} // namespace bb::fuzzing
