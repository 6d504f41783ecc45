#pragma once
// The rules of the scene editor's captures that depend only on the build and the device: where
// pictures and GIFs go, when the gallery permission is needed, how files are named, and the texts
// of the messages and of the share.
#include <ctime>
#include <filesystem>
#include <string>

namespace bb::capture {

/// Where a picture or GIF is saved.
enum class Branch {
    AndroidFolder,  // Android 9 and older: our own folder on shared storage
    AndroidBridge,  // Android 10 and later: the bytes go to the Android side
    Album,          // the iOS store build: the gallery's album
    Desktop,        // the desktop: the user's Pictures folder
};

/// The branch for a build (`market` 2 is the iOS store) on a device of `androidSdk` (0 off Android).
Branch branchFor(int market, int androidSdk);

/// True when the screen's start asks for the gallery permission (when it is not granted yet).
bool asksPermissionAtStart(int market, int androidSdk);
/// True when a capture starts without looking at the gallery permission (an Android store build
/// on Android 13 and later, which needs none to add pictures).
bool capturesWithoutPermission(int market, int androidSdk);

/// Gallery folders, relative to the shared storage root (Android) or the Pictures folder (desktop).
inline constexpr const char* kPictureFolder = "BubbleBloom/Pictures";
inline constexpr const char* kMovieFolder = "BubbleBloom/Movies";
inline constexpr const char* kAlbum = "BubbleBloom";

/// The shared storage root: the data folder cut before its first "/Android" (on Android the app's
/// data folder lies inside shared storage); the whole folder when it has none.
std::filesystem::path sharedStorageRoot(const std::filesystem::path& dataFolder);

/// "yyyyMMddHHmmss" of a local time.
std::string timeStampName(const std::tm& local);

/// Names by time that never repeat within a run: a second capture in the same second gets "_1",
/// the next "_2", and so on.
class MediaNamer {
public:
    std::string next(const std::tm& local);

private:
    std::string m_last;
    int m_repeats = 0;
};

/// The recording overlay's percentage: ceil(progress × 100) followed by " %".
std::string progressText(float progress);

/// What was saved: a picture, the scene editor's GIF, a movie exported from the studio as a GIF
/// (in the movie folder too, with a sentence of its own) or as an MP4 video.
enum class Saved { Picture, Movie, Export, Video };

/// The gallery folder of `what`: kPictureFolder for pictures, kMovieFolder for GIFs and videos.
const char* galleryFolder(Saved what);
/// ".png", ".gif" or ".mp4".
const char* extensionOf(Saved what);
/// The file's media type, for the share sheets.
const char* mimeTypeOf(Saved what);

/// The saved message: the sentence in `language`, a blank line, and the place, which names the
/// album on the iOS build, the shared "Pictures" collection from Android 10 on, the folder below
/// shared storage on older Android, and on the desktop `desktopPlace` (readablePlace of the
/// folder the file went to), so the user can find it.
std::string savedMessage(Saved what, int language, int market, int androidSdk, const std::string& desktopPlace);

/// A folder named as a person finds it in a file manager: the folder that holds the gallery's
/// `folder`, then the parts of `folder`, joined by " › " ("Pictures › BubbleBloom › Movies" for
/// "/home/kid/Pictures/BubbleBloom/Movies"), instead of a whole path.
std::string readablePlace(const std::filesystem::path& whole, const std::string& folder);

/// A "file://" link to a folder, with the bytes a link cannot hold (spaces, "#", "%", non-ASCII
/// letters) percent-encoded, for the device's link opener.
std::string folderLink(const std::filesystem::path& whole);

} // namespace bb::capture
