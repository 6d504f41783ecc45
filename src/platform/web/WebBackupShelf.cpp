// Implements: BackupShelf for the page (pre.js's Module.bbDeliver and Module.bbChooseBackup).
// Leaves out: a place the person picks for the download; the browser picks it.
#include "platform/web/WebBackupShelf.h"

#include "base/Files.h"
#include "platform/web/WebGallery.h"

#include <emscripten.h>

#include <cstring>
#include <system_error>

// EM_ASM names its arguments $0, $1, …, which the pedantic warnings take for identifiers.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace bb::platform::web {
namespace fs = std::filesystem;

namespace {

// Outside the data folder, so that neither a backup nor a picked file is sent to IndexedDB.
const fs::path kBackups = "/tmp/bubblebloom-backups";
const fs::path kPicked = "/tmp/bubblebloom-restore";

} // namespace

Result<fs::path> WebBackupShelf::folder() {
    std::error_code ec;
    fs::create_directories(kBackups, ec);
    if (!fs::is_directory(kBackups, ec)) return Error{"cannot make the folder " + kBackups.string()};
    return kBackups;
}

Result<std::string> WebBackupShelf::deliver(const fs::path& file) {
    auto bytes = files::readAll(file);
    std::error_code ec;
    fs::remove(file, ec);
    if (!bytes) return bytes.error();
    const std::string name = file.filename().string();
    const int how = MAIN_THREAD_EM_ASM_INT(
        { return Module.bbDeliver(HEAPU8.slice($0, $0 + $1), UTF8ToString($2), "application/zip", "", false); },
        bytes->data(), bytes->size(), name.c_str());
    if (how < 0) return Error{"the browser did not take " + name};
    m_log.add("backup " + name);
    return std::string(kDownloads) + "/" + name;
}

bool WebBackupShelf::choose() {
    m_log.add("choose-backup");
    // A file picked before and restored is not kept in memory.
    std::error_code ec;
    fs::remove_all(kPicked, ec);
    return MAIN_THREAD_EM_ASM_INT({ return Module.bbChooseBackup(UTF8ToString($0)); }, kPicked.c_str()) == 1;
}

std::vector<std::string> WebBackupShelf::takeChosen() {
    std::vector<std::string> out;
    while (true) {
        const int size = MAIN_THREAD_EM_ASM_INT(
            { return Module.bbChosen && Module.bbChosen.length ? lengthBytesUTF8(Module.bbChosen[0]) + 1 : 0; });
        if (size <= 0) break;
        std::string path(static_cast<std::size_t>(size), '\0');
        MAIN_THREAD_EM_ASM({ stringToUTF8(Module.bbChosen.shift(), $0, $1); }, path.data(), size);
        path.resize(std::strlen(path.c_str()));
        out.push_back(std::move(path));
    }
    return out;
}

} // namespace bb::platform::web
