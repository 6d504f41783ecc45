#include "platform/desktop/RecordingAndroidBridge.h"

#include "platform/MediaFile.h"
#include "platform/desktop/RecordingShareSheet.h"

namespace bb::platform {

Status RecordingAndroidBridge::saveImage(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    // Android's media store keeps same-named files apart too, so the stand-in never overwrites.
    std::filesystem::path name(fileName);
    auto written = writeNewMediaFile(m_dataDir / "Pictures", name.stem().string(), name.extension().string(), bytes);
    if (!written) return written.error();
    m_log.add("bridge SaveImageAndroid " + written->filename().string() + " " + std::to_string(bytes.size()));
    return okStatus();
}

void RecordingAndroidBridge::checkWriteExternalStorage(int flag) {
    m_log.add("bridge CheckWriteExternalStorage " + std::to_string(flag));
}

void RecordingAndroidBridge::sendShare(const std::string& imagePath, const std::string& text) {
    m_log.add("bridge SendShare " + imagePath + " " + oneLine(text));
}

void RecordingAndroidBridge::checkAndroidSdk() { m_log.add("bridge CheckAndroidSDK"); }

bool RecordingAndroidBridge::deliver(BridgeCallback callback) {
    if (!m_listener) return false;
    // A copy, so a listener that removes itself does not destroy the function while it runs.
    auto listener = m_listener;
    listener(callback);
    return true;
}

} // namespace bb::platform
