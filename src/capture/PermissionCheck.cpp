#include "capture/PermissionCheck.h"

namespace bb::capture {

Status saveImageAndroid(platform::AndroidBridge& bridge, int market, const std::string& fileName,
                        const std::vector<std::uint8_t>& bytes) {
    if (market == 2) return Error{"there is no Android side on this build"};
    return bridge.saveImage(fileName, bytes);
}

PermissionCheck::PermissionCheck(platform::AndroidBridge& bridge, int market, CaptureProcesses& target)
    : m_bridge(bridge), m_target(target), m_connected(market != 2) {
    if (!m_connected) return;
    m_bridge.setListener([this](platform::BridgeCallback callback) {
        switch (callback) {
        case platform::BridgeCallback::Picture: CallbackPicture({}); break;
        case platform::BridgeCallback::Movie: CallbackMoive({}); break;
        case platform::BridgeCallback::Share: CallbackShare({}); break;
        }
    });
}

PermissionCheck::~PermissionCheck() {
    if (m_connected) m_bridge.setListener({});
}

Status PermissionCheck::SaveImageAndroid(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    return saveImageAndroid(m_bridge, m_connected ? 0 : 2, fileName, bytes);
}

void PermissionCheck::CheckPermission(int flag) {
    if (m_connected) m_bridge.checkWriteExternalStorage(flag);
}

void PermissionCheck::SendShare(const std::string& imagePath, const std::string& text) {
    if (m_connected) m_bridge.sendShare(imagePath, text);
}

void PermissionCheck::CheckAndroidSDK() {
    if (m_connected) m_bridge.checkAndroidSdk();
}

void PermissionCheck::CallbackPicture(const std::string&) { m_target.ProcessPicture(); }
void PermissionCheck::CallbackMoive(const std::string&) { m_target.ProcessMovie(); }
void PermissionCheck::CallbackShare(const std::string&) { m_target.ProcessShare(); }

} // namespace bb::capture
