#pragma once
// What the app itself can write into a record, so that reading never keeps more than that: a
// file may claim a hundred thousand frames or a megabyte title, but the screens that show it
// should only ever meet what the editors could have made.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bb::limits {

/// The editors' limits, the same as the global object's (iMaxAvatarCount, iMaxItemCount,
/// iMaxFrameCount): avatars in a scene, objects of each item kind in a scene, frames in a movie.
inline constexpr int kAvatarsPerScene = 20;
inline constexpr int kItemsPerKind = 100;
inline constexpr int kFramesPerMovie = 30;
/// The records a folder holds, the same for avatars, scenes and movies (the global object's
/// iAvatarSaveMax, iSceneSaveMax and iMovieSaveMax): a screen refuses a new record or a copy past it.
inline constexpr int kRecordsPerFolder = 1000;

/// The longest texts the text fields let the child type, in code points (the layouts' charLimit
/// of the save/load window's title, the movie title fields and the speech bubble's field).
inline constexpr std::size_t kSceneTitleLength = 24;
inline constexpr std::size_t kMovieTitleLength = 20;
inline constexpr std::size_t kBubbleTextLength = 40;

/// What reading a record left out to keep it within these limits and the picture budgets
/// (RecordPictures.h). Frames and objects past a limit are not read at all; texts are cut to
/// their field's length; avatar pictures over the budget are dropped before they are decoded.
struct Trimmed {
    std::int64_t frames = 0;    // frames past the movie's limit
    std::int64_t objects = 0;   // objects a scene counts past its limits (over all frames)
    std::int64_t entries = 0;   // array entries past the limits
    std::int64_t texts = 0;     // titles and bubble texts cut to their field's length
    std::int64_t pictures = 0;  // avatar pictures over the pixel budget, left out

    bool any() const { return frames || objects || entries || texts || pictures; }
    /// One line for the log, such as "99970 frames past the 30 a movie holds".
    std::string describe() const;
};

} // namespace bb::limits
