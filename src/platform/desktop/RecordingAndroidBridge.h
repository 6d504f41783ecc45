#pragma once
// The Android bridge of off-screen runs: stored media go to "Pictures/<name>" in the data folder
// (the stand-in for the shared Pictures collection), every call is one log line ("bridge
// SaveImageAndroid NAME BYTES", …), and tests deliver the Android side's call-backs with deliver().
#include "platform/AndroidBridge.h"
#include "platform/EventLog.h"

#include <filesystem>

namespace bb::platform {

class RecordingAndroidBridge final : public AndroidBridge {
public:
    RecordingAndroidBridge(EventLog& log, std::filesystem::path dataDir) : m_log(log), m_dataDir(std::move(dataDir)) {}

    Status saveImage(const std::string& fileName, const std::vector<std::uint8_t>& bytes) override;
    void checkWriteExternalStorage(int flag) override;
    void sendShare(const std::string& imagePath, const std::string& text) override;
    void checkAndroidSdk() override;
    void setListener(std::function<void(BridgeCallback)> listener) override { m_listener = std::move(listener); }

    /// Plays the Android side sending a call-back; false when nobody listens.
    bool deliver(BridgeCallback callback);

private:
    EventLog& m_log;
    std::filesystem::path m_dataDir;
    std::function<void(BridgeCallback)> m_listener;
};

} // namespace bb::platform
