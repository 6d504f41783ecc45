// Implements: ShareSheet for the desktop window (gallery file, clipboard, default viewer).
// Leaves out: a picker of target apps, which the desktop does not have.
#include "platform/sdl/SdlShareSheet.h"

#include "base/Log.h"
#include "platform/desktop/FileManager.h"
#include "platform/desktop/RecordingShareSheet.h"

#include <SDL.h>

namespace bb::platform::sdl {

Status SdlShareSheet::share(const std::vector<std::uint8_t>& png, const std::string& name, const std::string& text) {
    auto saved = m_gallery.save(png, "BubbleBloom/Pictures", name, ".png");
    if (!saved) return saved.error();
    m_log.add("share " + *saved + " " + oneLine(text));
    if (SDL_SetClipboardText(text.c_str()) != 0) log::warn(std::string("The share text is not on the clipboard: ") + SDL_GetError());
    // The file is already saved; a viewer that does not open is not worth a message.
    if (SDL_OpenURL(("file://" + *saved).c_str()) != 0) log::warn(std::string("The picture did not open: ") + SDL_GetError());
    return okStatus();
}

Status SdlShareSheet::shareFile(const SharedFile& file, const std::string& text) {
    if (file.path.empty()) return Error{"the file " + file.name + " has no place on this computer"};
    if (auto shown = showInFileManager(file.path); !shown) return shown;
    m_log.add("share file " + file.path + " " + file.mimeType + " " + oneLine(text));
    if (SDL_SetClipboardText(text.c_str()) != 0) log::warn(std::string("The share text is not on the clipboard: ") + SDL_GetError());
    return okStatus();
}

} // namespace bb::platform::sdl
