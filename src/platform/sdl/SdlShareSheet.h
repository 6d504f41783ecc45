#pragma once
// Sharing on the desktop, which has no share sheet: the screenshot is saved among the user's
// pictures ("BubbleBloom/Pictures" of the gallery), the text goes to the clipboard, and the
// picture opens in the desktop's default viewer, from where the user passes both on. A saved file
// is shown in the file manager (its folder opened), with the text on the clipboard.
#include "platform/EventLog.h"
#include "platform/Gallery.h"
#include "platform/ShareSheet.h"

namespace bb::platform::sdl {

class SdlShareSheet final : public ShareSheet {
public:
    SdlShareSheet(EventLog& log, Gallery& gallery) : m_log(log), m_gallery(gallery) {}
    Status share(const std::vector<std::uint8_t>& png, const std::string& name, const std::string& text) override;
    Status shareFile(const SharedFile& file, const std::string& text) override;

private:
    EventLog& m_log;
    Gallery& m_gallery;
};

} // namespace bb::platform::sdl
