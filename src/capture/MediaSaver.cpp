#include "capture/MediaSaver.h"

#include "base/Log.h"
#include "capture/PermissionCheck.h"
#include "core/AppConfig.h"
#include "core/Singleton.h"
#include "core/Texts.h"
#include "platform/MediaFile.h"
#include "platform/Platform.h"

namespace bb::capture {

using core::Singleton;
using core::tr;
using core::appConfig;

MediaSaver::MediaSaver(platform::Platform& platform) : m_platform(platform) {}

int MediaSaver::market() const {
    return Singleton::instance ? Singleton::instance->market() : appConfig().market;
}

int MediaSaver::androidSdk() const { return m_platform.device().androidSdk(); }

void MediaSaver::askAtStart() {
    auto& gallery = m_platform.gallery();
    if (asksPermissionAtStart(market(), androidSdk()) && !gallery.permissionGranted()) gallery.requestPermission();
}

bool MediaSaver::permitted() {
    if (capturesWithoutPermission(market(), androidSdk())) return true;
    auto& gallery = m_platform.gallery();
    if (gallery.permissionGranted()) return true;
    gallery.requestPermission();
    return false;
}

std::string MediaSaver::nextName(Saved what) {
    return (what == Saved::Picture ? m_pictureNames : m_movieNames).next(m_platform.device().localTime());
}

bool MediaSaver::save(Saved what, const std::vector<std::uint8_t>& bytes, const std::string& name,
                      std::string* androidFile) {
    const bool picture = what == Saved::Picture;
    const std::string extension = extensionOf(what);
    m_saved.reset();
    // Where the file landed, for a share from its message (empty where the device keeps it out of
    // the app's reach).
    std::string landed;
    Status status = okStatus();
    switch (branch()) {
    case Branch::AndroidFolder: {
        std::filesystem::path folder =
            sharedStorageRoot(m_platform.device().dataDir()) / galleryFolder(what);
        if (picture) {
            // Old Android: the app writes into its own shared folder and then tells the media index.
            auto written = platform::writeNewMediaFile(folder, name, extension, bytes);
            if (written && androidFile) *androidFile = written->string();
            if (written) landed = written->string();
            if (!written) status = written.error();
        } else {
            auto savedAt = m_platform.gallery().save(bytes, folder.string(), name, extension);
            if (savedAt) landed = *savedAt;
            if (!savedAt) status = savedAt.error();
        }
        break;
    }
    case Branch::AndroidBridge:
        status = saveImageAndroid(m_platform.androidBridge(), market(), name + extension, bytes);
        break;
    case Branch::Album:
    case Branch::Desktop: {
        const std::string folder = branch() == Branch::Album ? kAlbum : galleryFolder(what);
        auto savedAt = m_platform.gallery().save(bytes, folder, name, extension);
        if (savedAt) landed = *savedAt;
        if (!savedAt) status = savedAt.error();
        break;
    }
    }
    if (!status) {
        log::warn("saving " + name + extension + ": " + status.error().message);
        return false;
    }
    // The bytes are kept only where a share needs them: the page's downloads and the media store
    // leave the app no file to read (a video can be tens of megabytes).
#if defined(__EMSCRIPTEN__)
    const bool keepBytes = true;
#else
    const bool keepBytes = branch() == Branch::AndroidBridge || landed.empty();
#endif
    m_saved = platform::SharedFile{landed, name + extension, mimeTypeOf(what),
                                   keepBytes ? std::make_shared<const std::vector<std::uint8_t>>(bytes) : nullptr};
    return true;
}

Status MediaSaver::shareSaved(const std::string& text) {
    if (!m_saved) return Error{"nothing was saved to share"};
    const platform::SharedFile& file = *m_saved;
    switch (branch()) {
    case Branch::AndroidFolder:
        // Old Android: the file lies in shared storage, where the share sheet reads it.
        m_platform.androidBridge().sendShare(file.path, text);
        return okStatus();
    case Branch::AndroidBridge: {
        if (!file.bytes) return Error{"the saved file was not kept for sharing"};
        // The media store keeps its copy out of the app's reach: the sheet gets a copy in the
        // app's own share folder, as a shared screenshot is.
        auto copy = platform::writeNewMediaFile(m_platform.device().dataDir() / "Share",
                                                std::filesystem::path(file.name).stem().string(),
                                                std::filesystem::path(file.name).extension().string(), *file.bytes);
        if (!copy) return copy.error();
        m_platform.androidBridge().sendShare(copy->string(), text);
        return okStatus();
    }
    case Branch::Album:
    case Branch::Desktop: break;
    }
    return m_platform.shareSheet().shareFile(file, text);
}

void MediaSaver::announce(const std::string& androidFile) {
    auto scanned = m_platform.mediaScanner().scanFile("file://" + androidFile);
    if (!scanned) log::warn("media scan: " + scanned.error().message);
}

MediaSaver::Outcome MediaSaver::outcome(Saved what, bool saved, int language) const {
    if (!saved) return {CaptureMessage::SaveFailed, std::string(tr("capture.saveFailed", language))};
    const platform::Gallery& gallery = m_platform.gallery();
    const std::string whole = gallery.placeOf(galleryFolder(what));
    const bool desktop = branch() == Branch::Desktop;
    return {what == Saved::Picture ? CaptureMessage::PictureSaved : CaptureMessage::MovieSaved,
            savedMessage(what, language, market(), androidSdk(), readablePlace(whole, galleryFolder(what))),
            desktop && gallery.opensFolders() ? folderLink(whole) : std::string()};
}

MediaSaver::Outcome MediaSaver::permissionFailed(int language) {
    return {CaptureMessage::PermissionFailed, std::string(tr("capture.failPermission", language))};
}

} // namespace bb::capture
