#pragma once
// Scene thumbnails as the studio's lists keep them: the Base64 text of the PNG, shared, decoded
// on a job worker only while a row shows it.
#include "base/Base64.h"
#include "engine/Image.h"
#include "engine/Node.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bb::studio {

using Thumbnail = std::shared_ptr<const std::string>;

/// Shows `thumbnail` on `image`. The key names the shared text itself, which the picture's
/// source holds for as long as the picture exists, so one key can never mean two pictures, and
/// rows showing the same thumbnail share one picture.
inline void showThumbnail(engine::Image& image, const Thumbnail& thumbnail) {
    if (!thumbnail) {
        image.setTexture(nullptr);
        return;
    }
    image.setPictureSource("studio-thumbnail/" + std::to_string(reinterpret_cast<std::uintptr_t>(thumbnail.get())) +
                               "/" + std::to_string(thumbnail->size()),
                           [thumbnail]() -> Result<std::vector<std::uint8_t>> { return base64::decode(*thumbnail); });
}

/// A row's thumbnail: `thumbnail` shown on `image` while the row is in view (`on`); out of view,
/// or without a thumbnail, the image holds no picture and is hidden.
inline void showRowThumbnail(engine::Image& image, const Thumbnail& thumbnail, bool on) {
    if (!on || !thumbnail) {
        image.setTexture(nullptr);
        image.node().setActive(false);
        return;
    }
    image.node().setActive(true);
    showThumbnail(image, thumbnail);
}

} // namespace bb::studio
