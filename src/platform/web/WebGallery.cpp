// Implements: Gallery and ShareSheet for the page (pre.js's Module.bbDeliver).
// Leaves out: albums and folders, which a page cannot choose; the browser picks the place.
#include "platform/web/WebGallery.h"

#include "platform/desktop/RecordingShareSheet.h"

#include <emscripten.h>

// EM_ASM names its arguments $0, $1, …, which the pedantic warnings take for identifiers.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace bb::platform::web {
namespace {

enum class Delivery { Download = 0, Share = 1 };

// The page's script runs on its main thread, which holds the document; a call from another
// thread (the GIF encoder's) waits there until the browser has the file. The answer is 1 when
// the share sheet took the file, 0 for a download, -1 when the page could not deliver it.
int deliver(const std::vector<std::uint8_t>& bytes, const std::string& file, const char* type, const std::string& text,
            Delivery how) {
    return MAIN_THREAD_EM_ASM_INT(
        {
            return Module.bbDeliver(HEAPU8.slice($0, $0 + $1), UTF8ToString($2), UTF8ToString($3), UTF8ToString($4),
                                    $5 !== 0);
        },
        bytes.data(), bytes.size(), file.c_str(), type, text.c_str(), static_cast<int>(how));
}

} // namespace

Result<std::string> WebGallery::save(const std::vector<std::uint8_t>& bytes, const std::string& folder,
                                     const std::string& name, const std::string& extension) {
    const std::string file = name + extension;
    const char* type = extension == ".gif" ? "image/gif" : extension == ".mp4" ? "video/mp4" : "image/png";
    if (deliver(bytes, file, type, "", Delivery::Download) < 0) return Error{"the browser did not take " + file};
    m_log.add("gallery save " + folder + " " + file + " " + std::to_string(bytes.size()));
    return std::string(kDownloads) + "/" + file;
}

std::string WebGallery::placeOf(const std::string&) const { return kDownloads; }

Status WebShareSheet::share(const std::vector<std::uint8_t>& png, const std::string& name, const std::string& text) {
    const std::string file = name + ".png";
    const int how = deliver(png, file, "image/png", text, Delivery::Share);
    if (how < 0) return Error{"the browser did not take " + file};
    m_log.add(std::string(how == 1 ? "share sheet " : "share download ") + file + " " + oneLine(text));
    return okStatus();
}

Status WebShareSheet::shareFile(const SharedFile& file, const std::string& text) {
    if (!file.bytes) return Error{"the page kept no copy of " + file.name};
    const int how = deliver(*file.bytes, file.name, file.mimeType.c_str(), text, Delivery::Share);
    if (how < 0) return Error{"the browser did not take " + file.name};
    m_log.add(std::string(how == 1 ? "share sheet " : "share download ") + file.name + " " + oneLine(text));
    return okStatus();
}

} // namespace bb::platform::web
