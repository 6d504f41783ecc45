/*
 * Passes calls on to the Android bridge and turns its call-backs into captures on the target.
 * Whether the build has an Android side is settled once, at construction, and every later call
 * goes by that. Without one, saving returns an error while the other requests do nothing.
 */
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
    // The listener holds this object's address, so it must not outlive it; the destructor takes it
    // away.
    m_bridge.setListener([this](platform::BridgeCallback callback) {
        switch (callback) {
        case platform::BridgeCallback::Picture: callbackPicture({}); break;
        case platform::BridgeCallback::Movie: callbackMovie({}); break;
        case platform::BridgeCallback::Share: callbackShare({}); break;
        }
    });
}

PermissionCheck::~PermissionCheck() {
    // An unconnected object never set a listener, so it leaves the bridge's alone.
    if (m_connected) m_bridge.setListener({});
}

Status PermissionCheck::saveImageAndroid(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    // The market itself is not kept: 2 makes the free function refuse, and any other value lets
    // the call through.
    return capture::saveImageAndroid(m_bridge, m_connected ? 0 : 2, fileName, bytes);
}

void PermissionCheck::checkPermission(int flag) {
    if (m_connected) m_bridge.checkWriteExternalStorage(flag);
}

void PermissionCheck::sendShare(const std::string& imagePath, const std::string& text) {
    if (m_connected) m_bridge.sendShare(imagePath, text);
}

void PermissionCheck::checkAndroidSdk() {
    if (m_connected) m_bridge.checkAndroidSdk();
}

void PermissionCheck::callbackPicture(const std::string&) { m_target.processPicture(); }
void PermissionCheck::callbackMovie(const std::string&) { m_target.processMovie(); }
void PermissionCheck::callbackShare(const std::string&) { m_target.processShare(); }

} // namespace bb::capture
