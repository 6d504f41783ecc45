#pragma once
// Device services: data folder, language, display, links, quit, time, randomness.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace bb::platform {

class Device {
public:
    virtual ~Device() = default;
    /// The app's private data folder (exists after start-up).
    virtual const std::filesystem::path& dataDir() const = 0;
    /// The device language as a BCP 47 tag ("en-US", "ko", "zh-Hans", "zh-Hant-TW", "zh").
    virtual std::string languageTag() const = 0;
    virtual void setKeepAwake(bool on) = 0;
    /// Opens a link in the desktop's browser (off-screen: only logged).
    virtual void openUrl(const std::string& url) = 0;
    /// Asks the app to end after this frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    /// Local date and time.
    virtual std::tm localTime() const = 0;
    /// Uniform random integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int randomInt(int minInclusive, int maxExclusive) = 0;
    /// Android API level; 0 on other systems.
    virtual int androidSdk() const = 0;
};

} // namespace bb::platform
