#pragma once
// Everything the app needs from the device, in one object built by main (windowed) or by the
// off-screen driver and the screen tests (headless).
#include "platform/AndroidBridge.h"
#include "platform/Audio.h"
#include "platform/BackupShelf.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/EventLog.h"
#include "platform/Gallery.h"
#include "platform/Input.h"
#include "platform/MediaScanner.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"
#include "platform/ShareSheet.h"
#include "platform/TextRasterizer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bb::platform {

struct PlatformOptions {
    bool headless = false;
    int width = 540;                     // window or off-screen surface size in pixels
    int height = 960;
    std::filesystem::path dataDir;       // empty = the desktop's preferences folder for the app
    std::string languageTag;             // empty = from the locale
    int androidSdk = 0;
    std::filesystem::path logFile;       // empty = no log file
    bool galleryRefused = false;         // the stand-in gallery answers that permission is refused
    bool mediaStandIns = false;          // stand-in media services in the window too (a device build)
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual Renderer& renderer() = 0;
    virtual TextRasterizer& text() = 0;
    virtual Audio& audio() = 0;
    virtual Input& input() = 0;
    virtual Device& device() = 0;
    virtual Clock& clock() = 0;
    virtual Prefs& prefs() = 0;
    virtual EventLog& log() = 0;
    // Media out of the app. Off-screen (and with mediaStandIns) these are stand-ins that log each
    // call and keep the files in the data folder; in the desktop window pictures go to the
    // user's Pictures folder.
    virtual Gallery& gallery() = 0;
    virtual ShareSheet& shareSheet() = 0;
    virtual AndroidBridge& androidBridge() = 0;
    virtual MediaScanner& mediaScanner() = 0;
    /// Where backups go and restores come from (off-screen: a stand-in in the data folder).
    virtual BackupShelf& backupShelf() = 0;
    virtual bool headless() const = 0;

    /// Collects this frame's input: the device's events, then the injected ones.
    virtual InputFrame pollInput() = 0;
    /// Queues synthetic input for the next pollInput (the off-screen driver and the screen tests).
    virtual void inject(const InputFrame& input) = 0;
};

/// The advisory lock file in the data folder. One running copy of the app holds it from start-up
/// to its end, so that two copies never write the same numbered records at once.
inline constexpr const char* kDataLockFile = "bubblebloom.lock";

/// Why the platform did not start.
enum class StartFailure {
    None,
    AlreadyOpen, // another running copy holds the data folder's lock; nothing was written
    Other,
};

/// Builds the SDL2 platform. Fails with a message when SDL cannot start, or when another copy of
/// the app already holds the data folder: then nothing has been written (no event log, no
/// preferences, no folder), and in the window a message box has told the user so.
std::unique_ptr<Platform> createSdlPlatform(const PlatformOptions& options, std::string& error,
                                            StartFailure* failure = nullptr);

} // namespace bb::platform
