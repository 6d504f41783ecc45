#pragma once
// The system's share sheet: hands a screenshot, or a file the app saved, and a text to whatever
// app the user picks.
#include "base/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bb::platform {

/// A file the app saved (a picture, a GIF, a video), to be handed on as it is.
struct SharedFile {
    /// Where it lies, when the device gave a path (empty for a download or a media store entry).
    std::string path;
    /// Its name with the extension, as the receiving app shows it.
    std::string name;
    std::string mimeType;
    /// Its bytes, for a device that hands on bytes rather than a path (the browser).
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    /// Shares a screenshot (PNG bytes, to be stored as `name` + ".png") with `text`. Fails when
    /// the screenshot cannot be stored for the sheet.
    virtual Status share(const std::vector<std::uint8_t>& png, const std::string& name, const std::string& text) = 0;
    /// Hands a saved file on with `text`. Fails when the file cannot be offered.
    virtual Status shareFile(const SharedFile& file, const std::string& text) = 0;
};

} // namespace bb::platform
