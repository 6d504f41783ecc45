#pragma once
// The app's own Android-side class (com.larkvane.plugin.PermissionCheck): its calls, and the
// call-backs it sends to the app. Off Android the platform gives a stand-in.
#include "base/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bb::platform {

/// The Android side's call-backs, each asking the scene editor to start one of its captures.
enum class BridgeCallback { Picture, Movie, Share };

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    /// Stores the bytes as the media file `fileName` (with its extension) in the shared Pictures
    /// collection (Android 10 and later).
    virtual Status saveImage(const std::string& fileName, const std::vector<std::uint8_t>& bytes) = 0;
    /// Asks the Android side to check (and with flag 1 request) the storage permission.
    virtual void checkWriteExternalStorage(int flag) = 0;
    /// Hands a stored picture and a text to Android's share sheet.
    virtual void sendShare(const std::string& imagePath, const std::string& text) = 0;
    /// Asks the Android side to report its API level.
    virtual void checkAndroidSdk() = 0;
    /// Who hears the call-backs; they arrive on the interface thread. Empty stops them.
    virtual void setListener(std::function<void(BridgeCallback)> listener) = 0;
};

} // namespace bb::platform
