#include "scene/AvatarStripPicture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordPictures.h"

namespace bb::scene {

Result<AvatarStripPicture> avatarStripPicture(ASaveData&& record) {
    if (!record.SAvatarImage || record.SAvatarImage->empty()) return Error{"the avatar has no picture"};
    auto size = png::readSizeBase64(*record.SAvatarImage);
    if (!size) return size.error();
    AvatarStripPicture picture;
    picture.base64 = std::make_shared<const std::string>(std::move(*record.SAvatarImage));
    picture.width = size->width;
    picture.height = size->height;
    return picture;
}

engine::PictureSource pictureSource(const std::shared_ptr<const AvatarStripPicture>& picture) {
    // Only the shared text is captured: the source runs on a worker and must not touch nodes.
    return [text = picture->base64]() -> Result<Picture> {
        // Its file no longer read when the slot came back into view.
        if (!text) return Error{std::string(kUnreadablePicture) + "the record no longer reads"};
        auto png = base64::decode(*text);
        if (!png) return Error{std::string(kUnreadablePicture) + png.error().message};
        auto decoded = png::decode(*png, pictures::kAvatarMaxSide, pictures::kAvatarMaxSide);
        if (!decoded) return Error{std::string(kUnreadablePicture) + decoded.error().message};
        return decoded;
    };
}

} // namespace bb::scene
