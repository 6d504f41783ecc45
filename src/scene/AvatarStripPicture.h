#pragma once
// What the avatar strip keeps of one saved avatar: the compressed picture exactly as the record
// carries it (Base64 PNG text) and its pixel size, never the decoded pixels. The avatar store reads
// and checks the file; what the strip keeps of it is made here, in one place; decoding the picture
// happens on the engine's job workers through pictureSource().
#include "base/Result.h"
#include "core/records/Records.h"
#include "engine/PictureCache.h"

#include <memory>
#include <string>
#include <string_view>

namespace bb::scene {

struct AvatarStripPicture {
    /// The picture's cache key: every slot and placed avatar that shows this picture shares it.
    std::string key;
    /// The record's picture, Base64 PNG text (kept as it is: a placed avatar's save stores it);
    /// null while the slot is away from the view.
    std::shared_ptr<const std::string> base64;
    int width = 0;
    int height = 0;
};

/// What the strip keeps of an avatar the store read within its picture limits: the record must
/// carry a picture, whose size its PNG header gives. Nothing is decoded beyond the header. The
/// key is left for the strip to give.
Result<AvatarStripPicture> avatarStripPicture(ASaveData&& record);

/// How the errors of pictureSource() begin: the record's picture itself is broken (as opposed to
/// a picture that could not be uploaded), so the file is set aside.
inline constexpr std::string_view kUnreadablePicture = "unreadable avatar picture: ";

/// Makes the picture on a job worker: the Base64 text and then the PNG are decoded there.
engine::PictureSource pictureSource(const std::shared_ptr<const AvatarStripPicture>& picture);

} // namespace bb::scene
