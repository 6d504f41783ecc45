// Restoring a backup (Backup.h). Three steps, and nothing reaches a record folder before the last:
// the manifest is read and checked, with the duplicates and the room in each folder, from its
// sizes and checksums alone; every entry it lists is unpacked within its size, checked and decoded,
// and staged; then the staged files are renamed into their folders.
#include "core/records/Backup.h"

#include "base/Files.h"
#include "core/records/BackupManifest.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordLimits.h"
#include "core/records/RecordPictures.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace bb::backup {
namespace fs = std::filesystem;

namespace {

// 1 MiB. restore() compares it with the listed size before the settings entry is unpacked, so a
// larger one never gets a buffer.
constexpr std::uint64_t kMaxSettingsBytes = 1 << 20;
// check() compares only this prefix. The trailing space is part of it, so a file that ends right
// after the word before it is refused.
constexpr std::string_view kSettingsHeader = "bubblebloom-prefs ";
// Foreign entries past this many are counted but not named, which bounds the report for an archive
// full of them.
constexpr std::size_t kMaxListedForeign = 20;

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 that the manifest's checksums are compared with. zlib takes the length as a uInt, so
// larger data goes in pieces of at most 1 GiB, each continuing from the crc of the last: 2.5 GiB
// takes three rounds. Empty data gives 0.
std::uint32_t crcOf(const std::uint8_t* data, std::size_t size) {
    uLong crc = crc32(0, nullptr, 0);
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, data, n);
        data += n;
        size -= n;
    }
    return static_cast<std::uint32_t>(crc);
}

// An archive entry's name as a message may show it: printable, and not too long.
std::string shown(const char* name) {
    std::string out;
    // Where char is signed, bytes of 0x80 and up compare below the space, so each byte of a
    // non-ASCII letter comes out as its own '?'. The cut at 80 counts bytes.
    for (const char* p = name; *p && out.size() < 80; ++p) out += (*p >= ' ' && *p != 0x7f) ? *p : '?';
    return out.empty() ? "(no name)" : out;
}

// The counter for a record kind, as a reference the caller can raise or assign. Anything that is
// neither avatar nor scene lands on movies, so Settings must be kept away from it, as restore()
// does.
int& countOf(Counts& c, Kind kind) {
    return kind == Kind::Avatar ? c.avatars : kind == Kind::Scene ? c.scenes : c.movies;
}

// Owns the libzip handle for one restore. open() has to return empty before read() may be called,
// since read() uses the handle without testing it.
class Archive {
public:
    ~Archive() {
        // Discarding closes the archive without writing any change back to the file.
        if (m_zip) zip_discard(m_zip);
    }

    // Why it cannot be opened, in words a parent reads; empty when it opened.
    std::string open(const fs::path& file) {
        // stat follows links, so a link to a regular file is accepted. A directory or a pipe is
        // turned away here, before libzip tries to open it.
        struct ::stat st {};
        if (::stat(file.c_str(), &st) != 0) return "it cannot be read: " + std::string(std::strerror(errno));
        if (!S_ISREG(st.st_mode)) return "it is not a file";
        int zerr = 0;
        m_zip = zip_open(file.c_str(), ZIP_RDONLY, &zerr);
        if (m_zip) return {};
        switch (zerr) {
        case ZIP_ER_NOZIP: return "it is not a backup of this app (not a zip archive, or one cut short)";
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF:
        case ZIP_ER_CRC: return "it is damaged or cut short";
        case ZIP_ER_MEMORY: return "there is not enough memory to read it";
        default: break;
        }
        // A failed zip_open leaves no handle to ask for a message, only the code, so a temporary
        // error object is built from it. Its text is copied into `why` before zip_error_fini
        // releases it.
        zip_error_t error;
        zip_error_init_with_code(&error, zerr);
        std::string why = "it cannot be read: " + std::string(zip_error_strerror(&error));
        zip_error_fini(&error);
        return why;
    }

    zip_t* zip() const { return m_zip; }

    // Unpacks entry `index` into `out`, which must come to exactly `size` bytes. Refuses, before
    // unpacking anything, links and other entries that are not plain files, locked entries, and
    // entries that would unpack to far more than they hold; and never unpacks more than `size`
    // bytes, whatever the archive claims.
    Status read(zip_uint64_t index, std::uint64_t size, Bytes& out) {
        // The checks run from the cheapest facts to the costly work: directory data first, then
        // the allocation, then the unpacking. After an error `out` may hold part of an entry and
        // must not be used.
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, index, 0, &st) != 0) return Error{"cannot be read"};
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
            // Archives written on Unix keep the file mode in the upper 16 bits of the attributes;
            // 0120777 there, for example, is a symbolic link. A type of 0 means the writer
            // recorded none, and the entry is taken as a plain file.
            const unsigned type = (attributes >> 16) & S_IFMT;
            if (type == S_IFLNK) return Error{"is a link, not a file, and was left out"};
            if (type != 0 && type != S_IFREG) return Error{"is not a file and was left out"};
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Error{"is locked with a password"};
        // An entry with no recorded size is refused as well. This comes before the resize below,
        // so the buffer is never larger than what both the archive and the caller state.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size != size) return Error{"is not the size the backup's list gives"};
        // Both sizes are capped so that they fit the signed arithmetic. The extra 65536 bytes
        // exempt small entries from the ratio: one of 60000 bytes passes however tightly it is
        // packed.
        if ((st.valid & ZIP_STAT_COMP_SIZE) &&
            static_cast<std::int64_t>(std::min<std::uint64_t>(st.size, INT64_MAX / 2)) >
                kMaxPackingRatio * static_cast<std::int64_t>(std::min<std::uint64_t>(st.comp_size, INT64_MAX / 1024)) + 65536)
            return Error{"would unpack to far more than it holds (a zip bomb?) and was left out"};
        try {
            // The buffer is reused from entry to entry, so this may shrink it as well as grow it.
            out.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            return Error{"needs more memory than there is"};
        }
        zip_file_t* f = zip_fopen_index(m_zip, index, 0);
        if (!f) return Error{"is damaged: " + std::string(zip_error_strerror(zip_get_error(m_zip)))};
        std::uint64_t at = 0;
        Status status = okStatus();
        // zip_fread may return less than asked, so each round asks for what remains. An entry of 0
        // bytes skips the loop and goes straight to the end check below.
        while (at < size) {
            const zip_int64_t n = zip_fread(f, out.data() + at, size - at);
            if (n < 0) {
                status = Error{"is damaged: " + std::string(zip_file_strerror(f))};
                break;
            }
            if (n == 0) {
                status = Error{"is damaged: it ends early"};
                break;
            }
            at += static_cast<std::uint64_t>(n);
        }
        // Reading on to the end is what makes libzip compare the entry's own CRC.
        if (status.ok()) {
            std::uint8_t more;
            // At the right place the extra read returns 0. A negative result is a failed checksum
            // or a broken stream, and a byte received means the entry runs on past its stated
            // size.
            const zip_int64_t n = zip_fread(f, &more, 1);
            if (n < 0) status = Error{"is damaged: " + std::string(zip_file_strerror(f))};
            else if (n > 0) status = Error{"is damaged: it holds more than the backup's list gives"};
        }
        // Failures above break out of the loop instead of returning, so the entry is closed on
        // each path once it has been opened.
        zip_fclose(f);
        return status;
    }

private:
    zip_t* m_zip = nullptr;
};

// Decoded as the app reads records, with its pictures within their limits: what a list keeps.
template <typename R>
Status usable(const Bytes& bytes) {
    // The decoded record is used only for the verdict and then dropped; what gets staged is the
    // original bytes, not a new encoding. Running out of memory fails this one entry and lets the
    // restore go on.
    try {
        auto record = decode<R>(bytes);
        if (!record) return Error{"does not decode: " + record.error().message};
        if (auto fits = pictures::check(*record); !fits) return Error{"cannot be used: " + fits.error().message};
        return okStatus();
    } catch (const std::bad_alloc&) {
        return Error{"needs more memory than there is"};
    }
}

// The last test before an entry is staged. Records are decoded in full, while settings leave the
// switch and are judged by their opening bytes alone.
Status check(Kind kind, const Bytes& bytes) {
    switch (kind) {
    case Kind::Avatar: return usable<ASaveData>(bytes);
    case Kind::Scene: return usable<SSaveData>(bytes);
    case Kind::Movie: return usable<MovieData>(bytes);
    case Kind::Settings: break;
    }
    // The length is tested first so that the view never reaches past the buffer: a file of 10
    // bytes is refused without being compared with the 18-byte header.
    if (bytes.size() < kSettingsHeader.size() ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), kSettingsHeader.size()) != kSettingsHeader)
        return Error{"is not a settings file of this app"};
    return okStatus();
}

// The records already in a folder, by size, so that finding one with a backed-up record's bytes
// reads only the files of that size.
class Present {
public:
    explicit Present(const RecordFolder& folder) {
        for (int number : folder.numbers()) {
            std::error_code ec;
            const auto size = fs::file_size(folder.fileOf(number), ec);
            if (!ec) m_bySize[size].push_back({folder.fileOf(number), std::nullopt});
            // Counted even when the size could not be read, because the file still takes up one of
            // the folder's places.
            ++m_count;
        }
    }
    int count() const { return m_count; }
    // Whether some file in the folder has this size and CRC; the bytes themselves are not
    // compared. A file's CRC is worked out the first time its size is asked for and then kept, so
    // many backed-up records of one size read it once.
    bool has(std::uint64_t size, std::uint32_t crc) {
        auto it = m_bySize.find(size);
        if (it == m_bySize.end()) return false;
        for (auto& [path, known] : it->second) {
            if (!known) {
                auto bytes = files::readAll(path, RecordFolder::kMaxFileBytes);
                known = bytes ? crcOf(bytes->data(), bytes->size()) : 0;
                if (!bytes) continue;
            }
            if (*known == crc) return true;
        }
        return false;
    }

private:
    std::map<std::uint64_t, std::vector<std::pair<fs::path, std::optional<std::uint32_t>>>> m_bySize;
    int m_count = 0;
};

// Writes one staged file under a name that must still be free: O_EXCL makes the open fail if
// anything is there, a link included.
Status writeStaged(const fs::path& path, const Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Error{"cannot be staged: " + std::string(std::strerror(errno))};
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        // A signal that interrupts the write before any byte went out is no failure, so the same
        // write is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first because close and unlink may overwrite errno. Removing the partial file
            // matters too: restore() gives the next entry the same name after a failure, and
            // O_EXCL would refuse it.
            const int e = errno;
            ::close(fd);
            ::unlink(path.c_str());
            return Error{"cannot be staged: " + std::string(std::strerror(e))};
        }
        at += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // write.
    if (::close(fd) != 0) return Error{"cannot be staged: " + std::string(std::strerror(errno))};
    return okStatus();
}

// The staged files reach the disk before any of them is renamed into a record folder, so that a
// rename never outlives its data after a power cut.
void flushStaged(const fs::path& staging) {
#ifdef __linux__
    // The descriptor only tells syncfs which file system is meant. That call flushes the whole of
    // it, so the staged files need no fsync one by one.
    const int fd = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
#else
    (void)staging;
    ::sync();
#endif
}

// An entry that passed every check and waits in the staging folder. The label is kept for the
// report in case the last step cannot place the file.
struct Staged {
    Kind kind;
    fs::path path;
    std::string label;
};

} // namespace

// Refused and AlreadyHere yield a single line and return. The other outcomes start with a summary
// and then add the duplicates, the settings and one line for each entry that failed or did not
// fit.
std::vector<std::string> RestoreReport::describe() const {
    std::vector<std::string> out;
    auto counts = [](const Counts& c) {
        return std::to_string(c.avatars) + " avatars, " + std::to_string(c.scenes) + " scenes and " +
               std::to_string(c.movies) + " movies";
    };
    switch (outcome) {
    case Outcome::Refused: out.push_back("This file cannot be restored: " + refused + "."); return out;
    case Outcome::AlreadyHere:
        out.push_back("This backup was restored here before: " + counts(alreadyHere) + " of it are here already. " +
                      "Nothing was restored.");
        return out;
    case Outcome::Restored: out.push_back("Restored " + counts(restored) + "."); break;
    case Outcome::Partly: out.push_back("Restored " + counts(restored) + "; the rest could not be restored."); break;
    case Outcome::Nothing: out.push_back("Nothing was restored."); break;
    }
    if (alreadyHere.total() > 0) out.push_back(counts(alreadyHere) + " were here already.");
    if (settings) out.push_back("The settings were restored.");
    for (const auto& p : damaged) out.push_back(p.describe());
    for (const auto& p : didNotFit) out.push_back(p.describe());
    return out;
}

RestoreReport restore(const fs::path& dataDir, const fs::path& file, const RestoreOptions& options,
                      const Progress& progress) {
    // The refusals below fill in `refused` and return with the outcome as the report was created;
    // the other outcomes are assigned explicitly.
    RestoreReport report;
    Archive archive;
    if (auto why = archive.open(file); !why.empty()) {
        report.refused = why;
        return report;
    }
    zip_t* zip = archive.zip();
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    // The one beyond kMaxEntries is for the list of contents, which is an archive entry itself.
    if (entries < 0 || entries > kMaxEntries + 1) {
        report.refused = "it holds more entries than any backup of this app";
        return report;
    }

    // 1. The manifest, and from it alone the duplicates and the room.
    const zip_int64_t mi = zip_name_locate(zip, std::string(kManifestName).c_str(), 0);
    if (mi < 0) {
        report.refused = "it is not a backup of this app (it has no list of contents)";
        return report;
    }
    zip_stat_t mst;
    zip_stat_init(&mst);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(mi), 0, &mst) != 0 || !(mst.valid & ZIP_STAT_SIZE)) {
        report.refused = "its list of contents cannot be read";
        return report;
    }
    // Checked before the read, which allocates the whole stated size at once.
    if (mst.size > kMaxManifestBytes) {
        report.refused = "its list of contents is too large for a backup of this app";
        return report;
    }
    Bytes buffer;
    // The size passed here is the archive's own figure, so the size comparison in read() proves
    // nothing this time; its checks for links, packing ratio, early end, surplus and CRC still do.
    if (auto s = archive.read(static_cast<zip_uint64_t>(mi), mst.size, buffer); !s) {
        report.refused = "its list of contents " + s.error().message;
        return report;
    }
    auto parsed = Manifest::parse(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
    if (!parsed) {
        report.refused = parsed.error().message;
        return report;
    }
    const Manifest& manifest = *parsed;
    report.inBackup = manifest.counts();
    report.id = manifest.id;

    std::set<std::string> listed{std::string(kManifestName)};
    for (const auto& e : manifest.entries) listed.insert(e.name());
    // With 25 foreign entries the first 20 are named and one line speaks of 5 more. They go into
    // `damaged`, so a backup that carries any ends as Partly even if all its records were
    // restored.
    std::size_t foreign = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        if (name && listed.count(name)) continue;
        if (++foreign <= kMaxListedForeign)
            report.damaged.push_back({name ? shown(name) : "(no name)", "is not part of a backup and was left out"});
    }
    if (foreign > kMaxListedForeign)
        report.damaged.push_back({"and " + std::to_string(foreign - kMaxListedForeign) + " more entries",
                                  "are not part of a backup and were left out"});

    // The order matters: `folders` is filled in step with it, and the last step uses the numeric
    // value of a Kind as the index into `folders`. A new record kind must keep the two aligned.
    const std::array<Kind, 3> kinds{Kind::Avatar, Kind::Scene, Kind::Movie};
    std::vector<RecordFolder> folders;
    std::map<Kind, int> room;
    for (Kind kind : kinds) {
        folders.emplace_back(dataDir, std::string(folderOf(kind)));
        Present present(folders.back());
        // A folder may already hold more than the limit, and then the room is 0 and not negative.
        room[kind] = std::max(0, limits::kRecordsPerFolder - present.count());
        for (const auto& e : manifest.entries)
            if (e.kind == kind && present.has(e.size, e.crc)) ++countOf(report.alreadyHere, kind);
    }
    // Returns before the staging folder is touched, so asking leaves the data folder as it was.
    if (report.alreadyHere.total() > 0 && options.duplicates == Duplicates::Ask) {
        report.outcome = RestoreReport::Outcome::AlreadyHere;
        return report;
    }
    // Which of the duplicates to pass over, computed again per entry below (the cache above is
    // gone); only with Skip.
    std::vector<bool> skip(manifest.entries.size(), false);
    if (options.duplicates == Duplicates::Skip && report.alreadyHere.total() > 0) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            Present present(folders[k]);
            for (std::size_t i = 0; i < manifest.entries.size(); ++i)
                if (manifest.entries[i].kind == kinds[k] && present.has(manifest.entries[i].size, manifest.entries[i].crc))
                    skip[i] = true;
        }
    }
    std::error_code ec;
    // symlink_status looks at the name itself, so even a link that leads nowhere counts as
    // settings being here.
    const bool haveSettings = fs::exists(fs::symlink_status(dataDir / kSettingsName, ec));

    // 2. Every entry unpacked, checked and staged.
    const fs::path staging = dataDir / kStagingName;
    fs::remove_all(staging, ec);  // what a restore that was killed left
    fs::create_directories(staging, ec);
    // A link in place of the staging folder is refused, even one to a real directory, so staged
    // files cannot end up somewhere else.
    if (ec || !fs::is_directory(fs::symlink_status(staging, ec))) {
        report.refused = "the data folder cannot be written to: " + staging.string();
        return report;
    }
    std::uint64_t total = 0, done = 0;
    for (const auto& e : manifest.entries) total += e.size;
    std::vector<Staged> staged;
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const ManifestEntry& e = manifest.entries[i];
        // Added before the entry is dealt with, and for entries passed over too, so the sum always
        // reaches the total. Entries of 300 and 700 bytes report 0.285 and then 0.95; the rest is
        // left for the renaming.
        done += e.size;
        if (progress) progress(total ? 0.95 * static_cast<double>(done) / static_cast<double>(total) : 0.95);
        if (skip[i]) continue;
        if (e.kind == Kind::Settings) {
            if (haveSettings) continue;  // the settings here are kept
            if (e.size > kMaxSettingsBytes) {
                report.damaged.push_back({e.label(), "is larger than any settings file of this app"});
                continue;
            }
        } else if (room[e.kind] == 0) {
            report.didNotFit.push_back({e.label(), "does not fit: its folder holds " +
                                                       std::to_string(limits::kRecordsPerFolder) + " records already"});
            continue;
        }
        const zip_int64_t index = zip_name_locate(zip, e.name().c_str(), 0);
        if (index < 0) {
            report.damaged.push_back({e.label(), "is missing from the backup"});
            continue;
        }
        // Each check runs only if the one before it passed, so the first failure is the one
        // reported. The cheap checksum comes before the decoding.
        Status ok = archive.read(static_cast<zip_uint64_t>(index), e.size, buffer);
        if (ok && crcOf(buffer.data(), buffer.size()) != e.crc) ok = Error{"does not match its checksum"};
        if (ok) ok = check(e.kind, buffer);
        // The name is the entry's position in `staged`, not in the manifest. It does not advance
        // when an entry fails, so the next one takes the same name.
        fs::path path = staging / std::to_string(staged.size());
        if (ok) ok = writeStaged(path, buffer);
        if (!ok) {
            report.damaged.push_back({e.label(), ok.error().message});
            continue;
        }
        // Room is used up only by entries that were staged. With room for 2 avatars and 3 listed,
        // the third still fits if one of the others is damaged.
        if (e.kind != Kind::Settings) --room[e.kind];
        staged.push_back({e.kind, path, e.label()});
    }
    // Assigning an empty vector gives the memory back, which clear() would not do.
    buffer = Bytes{};
    flushStaged(staging);

    // 3. Renamed into place, after the records there, never over a file.
    std::map<Kind, std::int64_t> next;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto numbers = folders[k].numbers();
        // New records go after the highest number and gaps stay open: 0, 1 and 5 give 6. This
        // relies on numbers() being in ascending order. The sum is made in 64 bits because the
        // highest number may be INT32_MAX.
        next[kinds[k]] = numbers.empty() ? 0 : std::int64_t(numbers.back()) + 1;
        // Provisional, for a kind of which nothing gets placed; the first successful move below
        // replaces it with the number really used.
        countOf(report.firstNumber, kinds[k]) = static_cast<int>(next[kinds[k]]);
    }
    for (const Staged& s : staged) {
        if (s.kind == Kind::Settings) {
            auto moved = files::moveNoReplace(s.path, dataDir / kSettingsName);
            // True only if the file was really moved. Settings that turned up since the earlier
            // look stay as they are, and the staged copy goes with the staging folder.
            report.settings = moved && *moved;
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(s.kind);
        fs::create_directories(folders[k].path(), ec);
        bool placed = false;
        std::string why = "no free record number";
        // The 64-bit counter lets the loop end after INT32_MAX instead of overflowing. If the
        // search would start beyond that, the body never runs and `why` keeps its first text.
        for (std::int64_t n = next[s.kind]; n <= INT32_MAX; ++n) {
            const fs::path target = folders[k].fileOf(static_cast<int>(n));
            if (fs::exists(fs::symlink_status(target, ec))) continue;
            auto moved = files::moveNoReplace(s.path, target);
            // An error ends the search, since another number in the same folder is not expected to
            // help. A result of false moves on to the next number instead.
            if (!moved) {
                why = moved.error().message;
                break;
            }
            if (*moved) {
                if (countOf(report.restored, s.kind) == 0) countOf(report.firstNumber, s.kind) = static_cast<int>(n);
                ++countOf(report.restored, s.kind);
                // The next record of this kind starts its search here, so records keep the
                // manifest's order and taken numbers are not tried again.
                next[s.kind] = n + 1;
                placed = true;
                break;
            }
        }
        if (!placed) report.damaged.push_back({s.label, "could not be placed in its folder: " + why});
    }
    // Also deletes the staged files that could not be placed.
    fs::remove_all(staging, ec);
    if (progress) progress(1.0);

    const bool anyProblem = !report.damaged.empty() || !report.didNotFit.empty();
    // Nothing placed and nothing wrong means that every listed entry was passed over, as a
    // duplicate or as settings already here. That counts as Restored, while an empty manifest or
    // any problem gives Nothing.
    if (report.restored.total() == 0 && !report.settings)
        report.outcome = anyProblem || manifest.entries.empty() ? RestoreReport::Outcome::Nothing
                                                                : RestoreReport::Outcome::Restored;
    else
        report.outcome = anyProblem ? RestoreReport::Outcome::Partly : RestoreReport::Outcome::Restored;
    return report;
}

} // namespace bb::backup
