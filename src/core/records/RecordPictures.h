#pragma once
// Limits on the pictures that records carry, checked on the PNG header before anything is decoded,
// so that a small file cannot make a list decode and hold a giant picture.
#include "base/Result.h"
#include "core/records/RecordLimits.h"
#include "core/records/Records.h"

#include <cstdint>
#include <string_view>

namespace bb::pictures {

/// An avatar picture is the figure as drawn on the screen plus a margin of a few pixels, so it is
/// never larger than the largest window the app runs in. 4096 a side covers every phone and tablet.
inline constexpr int kAvatarMaxSide = 4096;
/// A scene thumbnail is drawn at 296 x 296.
inline constexpr int kThumbnailSide = 296;

/// The pixels one avatar picture may have. The avatar editor crops its picture to the figure as
/// the window shows it: about 200 x 400 on a 540 x 960 window, 850 x 1700 when the canvas fills a
/// window 4096 pixels tall, the largest the side limit allows for. 2 Mpx (1024 x 2048) holds
/// that figure with room to spare, and keeps a scene's twenty pictures within 170 MB of pixels
/// where twenty pictures at the side limit took 1.3 GB.
inline constexpr std::int64_t kAvatarPicturePixels = std::int64_t(2) << 20;
/// The pixel budget of each record kind: an avatar holds one picture; a scene its thumbnail and
/// up to twenty avatar pictures; a movie frame is a scene, and frames are shown one at a time.
inline constexpr std::int64_t kAvatarPixels = kAvatarPicturePixels;
inline constexpr std::int64_t kScenePixels =
    std::int64_t(kThumbnailSide) * kThumbnailSide + limits::kAvatarsPerScene * kAvatarPicturePixels;
inline constexpr std::int64_t kFramePixels = kScenePixels;

/// Pixels handed out from one record's budget, in the order its pictures are read. A picture is
/// taken when it fits both the budget left and kAvatarPicturePixels; taking nothing costs nothing.
class PixelBudget {
public:
    explicit PixelBudget(std::int64_t pixels) : m_left(pixels) {}
    /// Takes a picture of w x h pixels, or refuses it (and takes nothing) when it does not fit.
    bool take(int width, int height, std::int64_t pictureLimit = kAvatarPicturePixels);
    std::int64_t left() const { return m_left; }

private:
    std::int64_t m_left;
};

/// Avatar pictures: the record's own and those a scene carries.
Status checkAvatarPicture(std::string_view base64Png);
/// Scene thumbnails.
Status checkThumbnail(std::string_view base64Png);

/// Leaves out (makes absent) every avatar picture of the record that its pixel budget cannot
/// hold, reading only the PNG headers; the thumbnail is counted first. Pictures whose header
/// cannot be read or that break the side limits are left for check() to report. Returns how
/// many were left out.
int fitBudget(ASaveData& avatar);
int fitBudget(SSaveData& scene);

/// Every picture of a record within its limits. An absent picture passes: the record format
/// allows it, and the screens draw nothing in its place.
Status check(const ASaveData& avatar);
Status check(const SSaveData& scene);
Status check(const MovieData& movie);

} // namespace bb::pictures
