#pragma once
// What the avatar strip keeps of one saved avatar: the compressed picture exactly as the record
// carries it (Base64 PNG text) and its pixel size, never the decoded pixels. Reading an avatar
// file and checking it happens here, in one place; decoding the picture happens on the engine's
// picture workers through pngSource().
#include "base/Result.h"
#include "engine/PictureCache.h"

#include <memory>
#include <string>
#include <string_view>

namespace bb {

class RecordFolder;

struct AvatarStripPicture {
    /// The picture's cache key: every slot and placed avatar that shows this picture shares it.
    std::string key;
    /// The record's picture, Base64 PNG text (kept as it is: a placed avatar's save stores it).
    std::shared_ptr<const std::string> base64;
    int width = 0;
    int height = 0;
};

/// Reads avatar file `number` of `folder`: the record must decode and carry a picture whose PNG
/// header announces a size within the avatar picture limit. Nothing is decoded beyond the header.
Result<AvatarStripPicture> readAvatarStripPicture(const RecordFolder& folder, int number, std::string key);

/// How the errors of pictureSource() begin: the record's picture itself is broken (as opposed to
/// a picture that could not be uploaded), so the file is set aside.
inline constexpr std::string_view kUnreadablePicture = "unreadable avatar picture: ";

/// Makes the picture on a picture worker: the Base64 text and then the PNG are decoded there.
engine::PictureSource pictureSource(const std::shared_ptr<const AvatarStripPicture>& picture);

} // namespace bb
