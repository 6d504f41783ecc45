#pragma once
// The desktop's gallery is the user's Pictures folder: relative folders ("BubbleBloom/Pictures")
// lie inside it, so the app's messages name places the user can open. Saving needs no permission.
#include "platform/EventLog.h"
#include "platform/Gallery.h"

#include <filesystem>

namespace bb::platform {

class DesktopGallery final : public Gallery {
public:
    DesktopGallery(EventLog& log, std::filesystem::path pictures) : m_log(log), m_pictures(std::move(pictures)) {}

    bool permissionGranted() override { return true; }
    void requestPermission() override {}
    Result<std::string> save(const std::vector<std::uint8_t>& bytes, const std::string& folder, const std::string& name,
                             const std::string& extension) override;
    std::string placeOf(const std::string& folder) const override;
#if defined(__EMSCRIPTEN__)
    // A browser's page has no file manager to show a folder in.
    bool opensFolders() const override { return false; }
#else
    // The desktop's link opener shows a "file://" folder in the file manager.
    bool opensFolders() const override { return true; }
#endif

private:
    EventLog& m_log;
    std::filesystem::path m_pictures;
};

} // namespace bb::platform
