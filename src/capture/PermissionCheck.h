#pragma once
// The app's side of its Android bridge class: the calls into the Android side and the three
// call-backs from it, each of which starts a capture directly, without the permission check
// (the Android side only sends them once it holds the permission).
#include "platform/AndroidBridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bb::capture {

/// The captures a call-back can start.
class CaptureProcesses {
public:
    virtual ~CaptureProcesses() = default;
    virtual void processPicture() = 0;
    virtual void processMovie() = 0;
    virtual void processShare() = 0;
};

/// saveImageAndroid for a screen that has no PermissionCheck of its own (which would take over the
/// call-backs): the same call, refused on the iOS store build (`market` 2), which has no Android side.
Status saveImageAndroid(platform::AndroidBridge& bridge, int market, const std::string& fileName,
                        const std::vector<std::uint8_t>& bytes);

class PermissionCheck {
public:
    /// Connects to the Android side unless on the iOS store build (`market` 2), which has none.
    PermissionCheck(platform::AndroidBridge& bridge, int market, CaptureProcesses& target);
    ~PermissionCheck();
    PermissionCheck(const PermissionCheck&) = delete;
    PermissionCheck& operator=(const PermissionCheck&) = delete;

    /// Stores the bytes as a media file of that name in the shared Pictures collection.
    Status saveImageAndroid(const std::string& fileName, const std::vector<std::uint8_t>& bytes);
    void checkPermission(int flag);
    void sendShare(const std::string& imagePath, const std::string& text);
    void checkAndroidSdk();

    void callbackPicture(const std::string& ignored);
    void callbackMovie(const std::string& ignored);
    void callbackShare(const std::string& ignored);

    bool connected() const { return m_connected; }

private:
    platform::AndroidBridge& m_bridge;
    CaptureProcesses& m_target;
    bool m_connected;
};

} // namespace bb::capture
