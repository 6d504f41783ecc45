#pragma once
// The movie and scene records as the studio reads and changes them. Besides the movie folder's
// code (MovieFiles), this is the one place of the studio that names the records' members.
#include "core/records/Records.h"
#include "studio/Thumbnails.h"

#include <algorithm>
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
