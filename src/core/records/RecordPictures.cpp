/*
 * Each check() walks the pictures a record carries and returns at the first failure, so an error
 * names one picture only. A movie hands its frames to the scene overload, which applies the two
 * single-picture checks, and named() adds the position on the way out.
 */
#include "core/records/RecordPictures.h"

#include "base/Png.h"

#include <string>

namespace bb::pictures {

Status checkAvatarPicture(std::string_view base64Png) {
    return png::checkBase64(base64Png, kAvatarMaxSide, kAvatarMaxSide);
}

Status checkThumbnail(std::string_view base64Png) { return png::checkBase64(base64Png, kThumbnailSide, kThumbnailSide); }

namespace {
// Success passes through. Prefixes nest from the outside in, as in "frame 2: avatar picture 0:
// ...".
Status named(Status s, const std::string& what) {
    if (s) return s;
    return Error{what + ": " + s.error().message};
}
} // namespace

Status check(const ASaveData& avatar) {
    if (!avatar.SAvatarImage) return okStatus();
    return named(checkAvatarPicture(*avatar.SAvatarImage), "the avatar picture");
}

Status check(const SSaveData& scene) {
    if (scene.SSceneImage)
        if (auto s = checkThumbnail(*scene.SSceneImage); !s) return named(s, "the scene thumbnail");
    if (scene.SAvatarImage) {
        std::size_t i = 0;
        for (const auto& picture : *scene.SAvatarImage) {
            if (picture)
                if (auto s = checkAvatarPicture(*picture); !s) return named(s, "avatar picture " + std::to_string(i));
            // Absent pictures are counted too, so the reported number is the real array index.
            ++i;
        }
    }
    return okStatus();
}

Status check(const MovieData& movie) {
    if (!movie.L_FrameData) return okStatus();
    std::size_t i = 0;
    for (const auto& frame : *movie.L_FrameData) {
        // The dereference relies on FrameList refusing null frames.
        if (auto s = check(*frame); !s) return named(s, "frame " + std::to_string(i));
        ++i;
    }
    return okStatus();
}

} // namespace bb::pictures
