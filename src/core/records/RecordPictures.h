#pragma once
// Limits on the pictures that records carry, checked on the PNG header before anything is decoded,
// so that a small file cannot make a list decode and hold a giant picture.
#include "base/Result.h"
#include "core/records/Records.h"

#include <string_view>

namespace bb::pictures {

/// An avatar picture is the figure as drawn on the screen plus a margin of a few pixels, so it is
/// never larger than the largest window the app runs in. 4096 a side covers every phone and tablet.
inline constexpr int kAvatarMaxSide = 4096;
/// A scene thumbnail is drawn at 296 x 296.
inline constexpr int kThumbnailSide = 296;

/// Avatar pictures: the record's own and those a scene carries.
Status checkAvatarPicture(std::string_view base64Png);
/// Scene thumbnails.
Status checkThumbnail(std::string_view base64Png);

/// Every picture of a record within its limits. An absent picture passes: the record format
/// allows it, and the screens draw nothing in its place.
Status check(const ASaveData& avatar);
Status check(const SSaveData& scene);
Status check(const MovieData& movie);

} // namespace bb::pictures
