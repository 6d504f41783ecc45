/*
 * Turns the build's market number and the Android SDK level into decisions about where a capture
 * is saved and when permission matters, and builds the names, texts and links that go with a saved
 * file. The choice of branch is made in one place, and the saved message takes both its sentence
 * and its place from it. Paths are handled purely as text, so nothing here looks at the disk. Only
 * the namer keeps state between calls.
 */
#include "capture/CaptureRules.h"

#include "core/Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bb::capture {

using core::tr;

namespace {
constexpr int kIosMarket = 2;
constexpr int kFirstBridgeSdk = 29;      // Android 10: scoped storage, files go through the bridge
constexpr int kFirstNoPermissionSdk = 33; // Android 13: adding pictures needs no permission
} // namespace

// The market is tested first, so market 2 gives Album whatever SDK level is passed. The SDK tests
// run from newest to oldest: 33 gives AndroidBridge, 28 AndroidFolder and 0 Desktop.
Branch branchFor(int market, int androidSdk) {
    if (market == kIosMarket) return Branch::Album;
    if (androidSdk >= kFirstBridgeSdk) return Branch::AndroidBridge;
    if (androidSdk > 0) return Branch::AndroidFolder;
    return Branch::Desktop;
}

bool asksPermissionAtStart(int market, int androidSdk) {
    return market == kIosMarket || (androidSdk > 0 && androidSdk < kFirstNoPermissionSdk);
}

// Not the opposite of asksPermissionAtStart: on the desktop (market 0, SDK 0) both are false.
bool capturesWithoutPermission(int market, int androidSdk) {
    return market == 0 && androidSdk >= kFirstNoPermissionSdk;
}

std::filesystem::path sharedStorageRoot(const std::filesystem::path& dataFolder) {
    std::string path = dataFolder.string();
    // "/storage/emulated/0/Android/data/x" is cut to "/storage/emulated/0".
    auto at = path.find("/Android");
    return at == std::string::npos ? dataFolder : std::filesystem::path(path.substr(0, at));
}

std::string timeStampName(const std::tm& t) {
    char buf[32];
    // std::tm counts years from 1900 and months from 0, hence the two additions.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return buf;
}

std::string MediaNamer::next(const std::tm& local) {
    std::string name = timeStampName(local);
    // m_last keeps the bare time without its suffix, so a third call in the same second still
    // matches and gets "_2".
    if (name == m_last) return name + "_" + std::to_string(++m_repeats);
    m_last = name;
    m_repeats = 0;
    return name;
}

std::string progressText(float progress) {
    // A hair of rounding noise must not turn an exact 0.29 into "30 %".
    int percent = static_cast<int>(std::ceil(std::clamp(progress, 0.0f, 1.0f) * 100.0f - 1e-3f));
    // 0.291 shows as "30 %"; a progress of 0 gives the ceiling of -0.001, which is 0.
    return std::to_string(std::clamp(percent, 0, 100)) + " %";
}

const char* galleryFolder(Saved what) { return what == Saved::Picture ? kPictureFolder : kMovieFolder; }

const char* extensionOf(Saved what) {
    switch (what) {
    case Saved::Picture: return ".png";
    case Saved::Video: return ".mp4";
    case Saved::Movie:
    case Saved::Export: break;
    }
    return ".gif";
}

const char* mimeTypeOf(Saved what) {
    switch (what) {
    case Saved::Picture: return "image/png";
    case Saved::Video: return "video/mp4";
    case Saved::Movie:
    case Saved::Export: break;
    }
    return "image/gif";
}

std::string savedMessage(Saved what, int language, int market, int androidSdk, const std::string& desktopPlace) {
    // Sentence keys are chosen per kind, so an Export has its own wording although it shares the
    // movie folder.
    const bool picture = what == Saved::Picture;
    const char* album = picture ? "capture.pictureSavedAlbum"
                        : what == Saved::Movie ? "capture.movieSavedAlbum"
                        : what == Saved::Video ? "capture.videoSavedAlbum"
                                               : "capture.exportSavedAlbum";
    const char* folder = picture ? "capture.pictureSavedFolder"
                         : what == Saved::Movie ? "capture.movieSavedFolder"
                         : what == Saved::Video ? "capture.videoSavedFolder"
                                                : "capture.exportSavedFolder";
    const Branch branch = branchFor(market, androidSdk);
    const std::string sentence(tr(branch == Branch::Album ? album : folder, language));
    std::string place;
    switch (branch) {
    case Branch::Album: place = kAlbum; break;
    case Branch::AndroidBridge: place = "Pictures"; break;
    case Branch::AndroidFolder: place = galleryFolder(what); break;
    case Branch::Desktop: place = desktopPlace.empty() ? galleryFolder(what) : desktopPlace; break;
    }
    return sentence + "\n\n" + place;
}

std::string readablePlace(const std::filesystem::path& whole, const std::string& folder) {
    std::vector<std::string> parts;
    for (const auto& part : whole.lexically_normal()) {
        std::string name = part.string();
        // A trailing slash yields an empty part and an absolute path a "/" part; counting either
        // would shift the start computed below.
        if (!name.empty() && name != "/") parts.push_back(std::move(name));
    }
    // With five parts in "/home/kid/Pictures/BubbleBloom/Movies" and two in the gallery's folder,
    // output starts at index 5 - 2 - 1 = 2, "Pictures". The size test keeps the unsigned
    // subtraction from wrapping on short paths.
    std::size_t own = 0;
    for (const auto& part : std::filesystem::path(folder).lexically_normal())
        if (!part.empty() && part != "/") ++own;
    // The folder that holds the gallery's folders ("Pictures"), then the gallery's own.
    std::size_t from = parts.size() > own ? parts.size() - own - 1 : 0;
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (!out.empty()) out += " \u203A ";
        out += parts[i];
    }
    return out.empty() ? whole.string() : out;
}

std::string folderLink(const std::filesystem::path& whole) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // The bytes must be unsigned: a negative char would index outside kHex. A space becomes "%20",
    // and "é" in UTF-8 becomes "%C3%A9".
    for (unsigned char c : whole.lexically_normal().string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace bb::capture
