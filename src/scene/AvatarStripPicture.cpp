/*
 * Reads a saved avatar into its compressed picture and pixel size at once, and leaves the decoding
 * to a source that a picture worker runs later. The two steps share only the Base64 text through a
 * shared pointer, so the source keeps working after the AvatarStripPicture it was made from is
 * gone.
 */
#include "scene/AvatarStripPicture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordPictures.h"

namespace bb {

Result<AvatarStripPicture> readAvatarStripPicture(const RecordFolder& folder, int number, std::string key) {
    auto bytes = folder.read(number);
    if (!bytes) return bytes.error();
    auto record = decodeAvatar(*bytes);
    if (!record) return record.error();
    if (!record->SAvatarImage || record->SAvatarImage->empty()) return Error{"the avatar has no picture"};
    if (auto fits = pictures::checkAvatarPicture(*record->SAvatarImage); !fits) return fits.error();
    auto size = png::readSizeBase64(*record->SAvatarImage);
    if (!size) return size.error();
    AvatarStripPicture picture;
    picture.key = std::move(key);
    // Moving the text out avoids copying a whole picture, but leaves the record's own text
    // unusable, so the limit check and the size reading have to come before this line.
    picture.base64 = std::make_shared<const std::string>(std::move(*record->SAvatarImage));
    picture.width = size->width;
    picture.height = size->height;
    return picture;
}

engine::PictureSource pictureSource(const std::shared_ptr<const AvatarStripPicture>& picture) {
    // Only the shared text is captured: the source runs on a worker and must not touch nodes.
    return [text = picture->base64]() -> Result<Picture> {
        auto png = base64::decode(*text);
        if (!png) return Error{std::string(kUnreadablePicture) + png.error().message};
        auto decoded = png::decode(*png, pictures::kAvatarMaxSide, pictures::kAvatarMaxSide);
        if (!decoded) return Error{std::string(kUnreadablePicture) + decoded.error().message};
        return decoded;
    };
}

} // namespace bb
