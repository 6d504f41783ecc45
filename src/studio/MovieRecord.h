#pragma once
// The movie and scene records as the studio reads and changes them. Besides the movie folder's
// code (MovieFiles), this is the one place of the studio that names the records' members.
#include "core/records/Records.h"
#include "studio/Thumbnails.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace bb::studio {

/// A movie's frames in playing order. Every movie the studio holds has its list: a new one is
/// made with it, and a file without one is not a usable movie (MovieFiles).
inline FrameList& framesOf(MovieData& movie) { return *movie.L_FrameData; }
inline const FrameList& framesOf(const MovieData& movie) { return *movie.L_FrameData; }
inline int frameCountOf(const MovieData& movie) { return static_cast<int>(movie.L_FrameData->size()); }
/// True when the record has a frame to show (a record read from a file may have no list at all).
inline bool hasFrames(const MovieData& movie) { return movie.L_FrameData && !movie.L_FrameData->empty(); }

inline std::string titleOf(const MovieData& movie) { return movie.sMovieTitle.value_or(std::string()); }
inline void setTitle(MovieData& movie, std::string title) { movie.sMovieTitle = std::move(title); }

/// Frame i's own length in seconds (one of MovieData::kFrameLengths), or MovieData::kNoLength when
/// it follows the auto-advance setting; a movie from before the lengths has none.
inline int frameLengthOf(const MovieData& movie, int frame) {
    return frame < 0 ? MovieData::kNoLength : movie.frameLength(static_cast<std::size_t>(frame));
}
/// The length a tap on a frame's length button gives next: 1, 2, 3, 6 seconds, then none (the
/// auto-advance setting) and round again.
inline int followingLength(int seconds) {
    const auto& lengths = MovieData::kFrameLengths;
    const auto* at = std::find(std::begin(lengths), std::end(lengths), seconds);
    if (at == std::end(lengths)) return lengths[0];
    ++at;
    return at == std::end(lengths) ? MovieData::kNoLength : *at;
}
inline void setFrameLengthOf(MovieData& movie, int frame, int seconds) {
    if (frame < 0) return;
    // A movie without lengths keeps its bytes until a frame is given one.
    if (!movie.iFrameLength && MovieData::allowedLength(seconds) == MovieData::kNoLength) return;
    movie.setFrameLength(static_cast<std::size_t>(frame), seconds);
}

// The lengths run beside the frames: every edit of the frame list does the same to the lengths
// that are there, so a length stays with its frame.

/// A frame was inserted at `frame` with `seconds` (kNoLength for a new one, its source's for a copy).
inline void insertFrameLength(MovieData& movie, int frame, int seconds) {
    if (frame < 0) return;
    const auto at = static_cast<std::size_t>(frame);
    if (movie.iFrameLength && movie.iFrameLength->size() > at) {
        movie.iFrameLength->insert(movie.iFrameLength->begin() + frame, MovieData::allowedLength(seconds));
        return;
    }
    // The entries end before it: the frame has none unless it gets one.
    setFrameLengthOf(movie, frame, seconds);
}
inline void removeFrameLength(MovieData& movie, int frame) {
    if (frame < 0 || !movie.iFrameLength || movie.iFrameLength->size() <= static_cast<std::size_t>(frame)) return;
    movie.iFrameLength->erase(movie.iFrameLength->begin() + frame);
}
inline void swapFrameLengths(MovieData& movie, int a, int b) {
    const int la = frameLengthOf(movie, a), lb = frameLengthOf(movie, b);
    if (la == lb) return;
    setFrameLengthOf(movie, a, lb);
    setFrameLengthOf(movie, b, la);
}

/// The title of the scene a frame shows.
inline std::string sceneTitleOf(const SSaveData& scene) { return scene.sSceneTitle.value_or(std::string()); }

/// A frame's own thumbnail, sharing the frame record rather than copying its text; none when it
/// has none.
inline Thumbnail frameThumbnail(const FrameList::Frame& frame) {
    return frame && frame->SSceneImage ? Thumbnail(frame, &*frame->SSceneImage) : nullptr;
}

/// The pictures (Base64 PNG text) of the avatars a scene record places, as the record holds them:
/// each stays valid while the record lives.
inline std::vector<const std::string*> avatarPicturesOf(const SSaveData& scene) {
    std::vector<const std::string*> out;
    if (!scene.SAvatarImage) return out;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, scene.iCountAvatar)),
                                             scene.SAvatarImage->size());
    for (std::size_t i = 0; i < count; ++i)
        if (const OptString& stored = (*scene.SAvatarImage)[i]) out.push_back(&*stored);
    return out;
}

} // namespace bb::studio
