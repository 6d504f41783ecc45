// Writing a backup: every record file and the settings go into the archive through sources that
// read the file while libzip packs it, so the archive is never held in memory and each file is
// read once. The manifest goes last, made when libzip asks for it, so that its checksums are
// those of the very bytes that went in.
#include "core/records/Backup.h"

#include "base/Files.h"
#include "core/records/BackupManifest.h"
#include "core/records/RecordFolder.h"

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#ifndef BB_APP_VERSION
#define BB_APP_VERSION "0"
#endif

namespace bb::backup {
namespace fs = std::filesystem;

namespace {

// The settings file is small; anything larger is not the app's.
constexpr std::uint64_t kMaxSettingsBytes = 1 << 20;

std::string randomId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

std::string stamp(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// What the sources share: the bytes packed so far, for the progress, and the first failure.
struct Shared {
    std::uint64_t total = 0;
    std::uint64_t done = 0;
    std::uint64_t reported = 0;
    const Progress* progress = nullptr;
    std::string failure;

    void add(std::uint64_t n) {
        done += n;
        if (*progress && (done - reported >= (std::uint64_t(1) << 20) || done == total)) {
            reported = done;
            (*progress)(total ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
        }
    }
};

zip_int64_t supported() {
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                          ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
}

zip_int64_t stat(void* data, zip_uint64_t len, std::uint64_t size, std::time_t mtime, zip_error_t* error) {
    auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, error);
    if (!st) return -1;
    zip_stat_init(st);
    st->size = size;
    st->mtime = mtime;
    st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return 0;
}

// A record file or the settings, read as libzip packs it. The size is the one listed in the
// manifest; a file that turns out longer or shorter changed while it was read and fails the backup.
struct FileSource {
    fs::path path;
    ManifestEntry* entry = nullptr;
    std::time_t mtime = 0;
    Shared* shared = nullptr;
    int fd = -1;
    std::uint64_t read = 0;
    std::uint32_t crc = 0;
    zip_error_t error{};

    zip_int64_t fail(const std::string& why) {
        if (shared->failure.empty()) shared->failure = entry->label() + ": " + why;
        zip_error_set(&error, ZIP_ER_READ, 0);
        return -1;
    }

    static zip_int64_t callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto& s = *static_cast<FileSource*>(self);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            s.fd = ::open(s.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
            if (s.fd < 0) return s.fail(std::string("cannot be read: ") + std::strerror(errno));
            s.read = 0;
            s.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
            return 0;
        case ZIP_SOURCE_READ: {
            const std::uint64_t want = std::min<std::uint64_t>(len, s.entry->size - s.read);
            if (want == 0) return 0;
            ssize_t got;
            do {
                got = ::read(s.fd, data, want);
            } while (got < 0 && errno == EINTR);
            if (got < 0) return s.fail(std::string("cannot be read: ") + std::strerror(errno));
            if (got == 0) return s.fail("changed while it was backed up");
            s.crc = static_cast<std::uint32_t>(crc32(s.crc, static_cast<const Bytef*>(data), static_cast<uInt>(got)));
            s.read += static_cast<std::uint64_t>(got);
            s.shared->add(static_cast<std::uint64_t>(got));
            return got;
        }
        case ZIP_SOURCE_CLOSE: {
            char more;
            const bool longer = s.read == s.entry->size && ::read(s.fd, &more, 1) > 0;
            ::close(s.fd);
            s.fd = -1;
            if (longer) return s.fail("changed while it was backed up");
            s.entry->crc = s.crc;
            return 0;
        }
        case ZIP_SOURCE_STAT: return stat(data, len, s.entry->size, s.mtime, &s.error);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&s.error, data, len);
        case ZIP_SOURCE_FREE:
            if (s.fd >= 0) ::close(s.fd);
            delete &s;
            return 0;
        case ZIP_SOURCE_SUPPORTS: return supported();
        default: zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }
};

// The manifest, made when libzip opens it: after every other entry was packed (entries are
// written in order), so its checksums are known. Its length does not depend on them (each is
// eight hex digits), so it is known before.
struct ManifestSource {
    const Manifest* manifest = nullptr;
    std::time_t mtime = 0;
    std::string text;
    std::size_t at = 0;
    zip_error_t error{};

    static zip_int64_t callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto& s = *static_cast<ManifestSource*>(self);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            s.text = s.manifest->text();
            s.at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const std::size_t n = std::min<std::size_t>(len, s.text.size() - s.at);
            std::memcpy(data, s.text.data() + s.at, n);
            s.at += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: return stat(data, len, s.manifest->text().size(), s.mtime, &s.error);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&s.error, data, len);
        case ZIP_SOURCE_FREE: delete &s; return 0;
        case ZIP_SOURCE_SUPPORTS: return supported();
        default: zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }
};

std::string zipMessage(zip_error_t* error) { return zip_error_strerror(error); }

// Adds a source as a packed entry marked as a plain file, so that unpacking tools make it one.
Status addEntry(zip_t* zip, const std::string& name, zip_source_t* source, bool pack) {
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Error{"cannot add " + name + ": " + zipMessage(zip_get_error(zip))};
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // The fastest packing: record files are mostly Base64 text of PNG pictures, which deflate
    // shrinks by a quarter at any level, so a higher one only costs time.
    if (zip_set_file_compression(zip, i, pack ? ZIP_CM_DEFLATE : ZIP_CM_STORE, pack ? 1 : 0) != 0 ||
        zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) != 0)
        return Error{"cannot add " + name + ": " + zipMessage(zip_get_error(zip))};
    return okStatus();
}

struct Listed {
    fs::path path;
    std::time_t mtime = 0;
};

} // namespace

std::string fileName(std::time_t when) { return "BubbleBloom-backup-" + stamp(when) + ".zip"; }

Result<BackupReport> write(const fs::path& dataDir, const fs::path& file, const Progress& progress) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return Error{file.string() + " exists already; choose another name"};

    // What goes in: every record file by number, then the settings.
    Manifest manifest;
    manifest.app = BB_APP_VERSION;
    manifest.id = randomId();
    manifest.made = stamp(std::time(nullptr));
    std::vector<Listed> listed;
    auto take = [&](Kind kind, int number, const fs::path& path, std::uint64_t max) -> Status {
        struct ::stat st {};
        if (::stat(path.c_str(), &st) != 0) return Error{path.string() + ": " + std::strerror(errno)};
        if (!S_ISREG(st.st_mode)) return okStatus();
        if (static_cast<std::uint64_t>(st.st_size) > max)
            return Error{ManifestEntry{kind, number}.label() + " is larger than any the app writes"};
        manifest.entries.push_back({kind, number, static_cast<std::uint64_t>(st.st_size), 0});
        listed.push_back({path, st.st_mtime});
        return okStatus();
    };
    for (Kind kind : {Kind::Avatar, Kind::Scene, Kind::Movie}) {
        RecordFolder folder(dataDir, std::string(folderOf(kind)));
        for (int number : folder.numbers())
            if (auto s = take(kind, number, folder.fileOf(number), RecordFolder::kMaxFileBytes); !s) return s.error();
    }
    if (fs::is_regular_file(dataDir / kSettingsName, ec))
        if (auto s = take(Kind::Settings, 0, dataDir / kSettingsName, kMaxSettingsBytes); !s) return s.error();

    Shared shared;
    shared.progress = &progress;
    for (const auto& e : manifest.entries) shared.total += e.size;

    // Written under a scratch name beside the file, then moved to its name, never over a file.
    fs::path scratch = file;
    scratch += ".part" + std::to_string(::getpid());
    fs::remove(scratch, ec);
    int zerr = 0;
    zip_t* zip = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, zerr);
        std::string why = zipMessage(&error);
        zip_error_fini(&error);
        return Error{"cannot write " + file.string() + ": " + why};
    }
    auto abandon = [&](const std::string& why) -> Result<BackupReport> {
        zip_discard(zip);
        std::error_code rec;
        fs::remove(scratch, rec);
        return Error{why};
    };
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        auto* source = new FileSource;
        source->path = listed[i].path;
        source->entry = &manifest.entries[i];
        source->mtime = listed[i].mtime;
        source->shared = &shared;
        zip_error_init(&source->error);
        zip_source_t* zs = zip_source_function(zip, &FileSource::callback, source);
        if (!zs) {
            delete source;
            return abandon("cannot write " + file.string() + ": " + zipMessage(zip_get_error(zip)));
        }
        if (auto s = addEntry(zip, manifest.entries[i].name(), zs, manifest.entries[i].kind != Kind::Settings); !s)
            return abandon(s.error().message);
    }
    auto* ms = new ManifestSource;
    ms->manifest = &manifest;
    ms->mtime = std::time(nullptr);
    zip_error_init(&ms->error);
    zip_source_t* zs = zip_source_function(zip, &ManifestSource::callback, ms);
    if (!zs) {
        delete ms;
        return abandon("cannot write " + file.string() + ": " + zipMessage(zip_get_error(zip)));
    }
    if (auto s = addEntry(zip, std::string(kManifestName), zs, false); !s) return abandon(s.error().message);

    if (zip_close(zip) != 0) {
        std::string why = shared.failure.empty() ? zipMessage(zip_get_error(zip)) : shared.failure;
        return abandon("the backup was not made: " + why);
    }
    auto moved = files::moveNoReplace(scratch, file);
    if (!moved || !*moved) {
        fs::remove(scratch, ec);
        return Error{moved ? file.string() + " exists already; choose another name"
                           : "cannot write " + file.string() + ": " + moved.error().message};
    }
    BackupReport report;
    report.counts = manifest.counts();
    report.settings = manifest.settings();
    report.bytes = fs::file_size(file, ec);
    report.id = manifest.id;
    return report;
}

} // namespace bb::backup
