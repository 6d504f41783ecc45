#pragma once
// Pictures, GIFs and exported movies in the browser, which has no gallery a page may write into:
// each file becomes a download (the browser's Downloads folder, which adds its own number to a
// name already taken), and the share button hands the picture to the system's share sheet
// through the Web Share API where the browser can share files, else downloads it too.
#include "platform/EventLog.h"
#include "platform/Gallery.h"
#include "platform/ShareSheet.h"

namespace bb::platform::web {

/// Where downloads go, as the saved message names it.
inline constexpr const char* kDownloads = "Downloads";

class WebGallery final : public Gallery {
public:
    explicit WebGallery(EventLog& log) : m_log(log) {}

    // A download needs no permission.
    bool permissionGranted() override { return true; }
    void requestPermission() override {}
    /// Hands the file to the browser as a download of `name` + `extension`; `folder` has no
    /// meaning there. Returns "Downloads/" and the file's name.
    Result<std::string> save(const std::vector<std::uint8_t>& bytes, const std::string& folder, const std::string& name,
                             const std::string& extension) override;
    /// "Downloads", whatever the folder.
    std::string placeOf(const std::string& folder) const override;

private:
    EventLog& m_log;
};

class WebShareSheet final : public ShareSheet {
public:
    explicit WebShareSheet(EventLog& log) : m_log(log) {}
    /// Opens the share sheet with the picture and the text where the browser shares files
    /// (logged as "share sheet NAME TEXT"), else downloads the picture ("share download NAME TEXT").
    Status share(const std::vector<std::uint8_t>& png, const std::string& name, const std::string& text) override;
    /// The same for a saved file, from its bytes (a download has no path the page could read).
    Status shareFile(const SharedFile& file, const std::string& text) override;

private:
    EventLog& m_log;
};

} // namespace bb::platform::web
