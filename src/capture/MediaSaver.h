#pragma once
// Saving pictures and GIFs where the device keeps them, for every screen that makes one (the
// scene editor's captures and the studio's movie export): the gallery permission rule, names by
// the local time that never repeat in a run, the branch by build and Android level, the media
// scan on old Android, and the message that says where the file went or why it did not.
//
// It never listens to the Android side's call-backs, so any number of screens may save through
// it while the scene editor's PermissionCheck alone starts captures from them.
#include "capture/CaptureHost.h"
#include "capture/CaptureRules.h"
#include "platform/ShareSheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bb::platform {
class Platform;
}

namespace bb::capture {

class MediaSaver {
public:
    explicit MediaSaver(platform::Platform& platform);

    // The build and the device, read when asked (the global object may change the market).
    int market() const;
    int androidSdk() const;
    Branch branch() const { return branchFor(market(), androidSdk()); }

    /// When a screen that saves starts: asks for the gallery permission where the build needs it.
    void askAtStart();
    /// True when a capture may start now. Otherwise the permission is requested and false comes
    /// back; the caller shows permissionFailed().
    bool permitted();

    /// The name of a new file of `what` ("yyyyMMddHHmmss", "_1" for a second in the same second).
    std::string nextName(Saved what);
    /// Saves the bytes as `name` plus the extension of `what`, by branch; false (logged) when
    /// they could not be stored. An old-Android picture's path goes to `androidFile` for the scan.
    bool save(Saved what, const std::vector<std::uint8_t>& bytes, const std::string& name,
              std::string* androidFile = nullptr);
    /// Hands the file saved last on with `text`: on Android through the bridge's share (a copy
    /// in the app's share folder where the media store holds the file), elsewhere through the
    /// share sheet (on the desktop the file manager at its folder). Fails when nothing was saved.
    Status shareSaved(const std::string& text);
    /// True once a file was saved and until a save fails.
    bool hasSaved() const { return m_saved.has_value(); }

    /// Tells the media index of a file written into shared storage; a failure is only logged,
    /// since the file is saved all the same.
    void announce(const std::string& androidFile);

    struct Outcome {
        CaptureMessage message;
        std::string text;
        /// A "file://" link to the folder the file went to, where the system can show it (the
        /// desktop); empty elsewhere.
        std::string folderLink = {};
    };
    /// The message after a save: where the file went, or that it could not be saved.
    Outcome outcome(Saved what, bool saved, int language) const;
    static Outcome permissionFailed(int language);

private:
    platform::Platform& m_platform;
    MediaNamer m_pictureNames;
    MediaNamer m_movieNames;
    /// The file saved last, with its bytes where the device gives no path to read (the page, the
    /// media store).
    std::optional<platform::SharedFile> m_saved;
};

} // namespace bb::capture
