/*
 * Measures the pictures of a record from their PNG headers and applies two kinds of limit. The
 * fitBudget() functions change the record: they empty the slots of avatar pictures that have too
 * many pixels. The check() functions change nothing and return an error for the first picture over
 * its side limit, with the place it was found put in front of the message.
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
// Passes success through and puts `what` before an error. Nested calls build a path, such as
// "frame 2: avatar picture 1: ...".
Status named(Status s, const std::string& what) {
    if (s) return s;
    return Error{what + ": " + s.error().message};
}
} // namespace

bool PixelBudget::take(int width, int height, std::int64_t pictureLimit) {
    // Widened before multiplying, so the product is not computed in int. With the default limit of
    // 2097152, 1024 x 2048 just fits and 1025 x 2048 (2099200) is refused.
    const std::int64_t pixels = std::int64_t(width) * height;
    if (pixels > pictureLimit || pixels > m_left) return false;
    m_left -= pixels;
    return true;
}

namespace {

// Takes an avatar picture from the budget; false when it must be left out. A picture whose
// header cannot be read, or that breaks the side limit, is kept for check() to report, so that
// such a record is still set aside as before.
bool fits(PixelBudget& budget, const std::string& base64Png) {
    auto size = png::readSizeBase64(base64Png);
    if (!size || !png::checkSize(*size, kAvatarMaxSide, kAvatarMaxSide)) return true;
    // The side limit alone lets 4096 x 4096 through; its 16777216 pixels are refused here.
    return budget.take(size->width, size->height);
}

} // namespace

int fitBudget(ASaveData& avatar) {
    PixelBudget budget(kAvatarPixels);
    if (!avatar.SAvatarImage || fits(budget, *avatar.SAvatarImage)) return 0;
    avatar.SAvatarImage.reset();
    return 1;
}

int fitBudget(SSaveData& scene) {
    PixelBudget budget(kScenePixels);
    // The result of take() is ignored on purpose: a thumbnail over 296 x 296 = 87616 pixels costs
    // nothing and stays in the record for check().
    if (scene.SSceneImage)
        if (auto size = png::readSizeBase64(*scene.SSceneImage))
            budget.take(size->width, size->height, std::int64_t(kThumbnailSide) * kThumbnailSide);
    int left = 0;
    if (scene.SAvatarImage)
        for (auto& picture : *scene.SAvatarImage)
            if (picture && !fits(budget, *picture)) {
                // Only the slot's content goes. The slot stays, so later pictures keep their index
                // and still match iAvatarX and the other arrays. A refused picture costs nothing,
                // so a smaller one after it may still fit.
                picture.reset();
                ++left;
            }
    return left;
}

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
            // Counts absent pictures too, so the number in the message is the slot's index from 0.
            ++i;
        }
    }
    return okStatus();
}

Status check(const MovieData& movie) {
    if (!movie.L_FrameData) return okStatus();
    std::size_t i = 0;
    for (const auto& frame : *movie.L_FrameData) {
        // FrameList refuses null frames, so the pointer needs no test here.
        if (auto s = check(*frame); !s) return named(s, "frame " + std::to_string(i));
        ++i;
    }
    return okStatus();
}

} // namespace bb::pictures
