// bubblebloom-records: looks into record files without the app.
//   decode FILE             prints the record as JSON (exit 1 when the file does not decode)
//   encode JSONFILE OUTFILE writes the record file for such JSON (exit 2 on bad input, no file)
//   check DIR               reads every file of a record folder as the app does and reports each
//                           (also what the app leaves out to keep it within its limits); changes nothing
//   backup DATA_DIR FILE    writes a backup of every avatar, scene and movie and the settings of a
//                           data folder to FILE (a zip; a folder gets the dated name inside it)
//   restore [--copies | --only-new] DATA_DIR FILE
//                           restores a backup into a data folder, after the records there
//
// backup and restore take the data folder's lock, as the app does, so they never run while the
// app is open on the same folder (exit 3). restore exits 0 when everything was restored, 1 when
// the file was refused or nothing was restored, 4 when only part was (the rest is listed), and 5
// when records of the backup are in the folder already: then nothing was written, and --copies
// restores them again as copies while --only-new restores only the others.
#include "RecordJson.h"

#include "base/Files.h"
#include "core/records/RecordFolder.h"
#ifdef BB_HAVE_BACKUP
#include "core/records/Backup.h"
#endif

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace bb;

namespace {

int usage() {
    std::cerr << "usage: bubblebloom-records decode FILE\n"
                 "       bubblebloom-records encode JSONFILE OUTFILE\n"
                 "       bubblebloom-records check DIR\n"
                 "       bubblebloom-records backup DATA_DIR FILE.zip\n"
                 "       bubblebloom-records restore [--copies | --only-new] DATA_DIR FILE.zip\n";
    return 2;
}

int decodeFile(const std::string& file) {
    auto bytes = files::readAll(file);
    if (!bytes) {
        std::cerr << bytes.error().message << "\n";
        return 1;
    }
    // The whole record, as the file holds it, even what the app would leave out.
    auto rec = decodeAny(*bytes, {.whole = true});
    if (!rec) {
        std::cerr << file << ": " << rec.error().message << "\n";
        return 1;
    }
    std::cout << recordjson::toJson(*rec).dump(2, ' ', false) << "\n";
    return 0;
}

int encodeFile(const std::string& jsonFile, const std::string& outFile) {
    auto text = files::readText(jsonFile);
    if (!text) {
        std::cerr << text.error().message << "\n";
        return 2;
    }
    recordjson::Json json;
    try {
        json = recordjson::Json::parse(*text);
    } catch (const std::exception& e) {
        std::cerr << jsonFile << ": not valid JSON: " << e.what() << "\n";
        return 2;
    }
    auto rec = recordjson::fromJson(json);
    if (!rec) {
        std::cerr << jsonFile << ": " << rec.error().message << "\n";
        return 2;
    }
    auto bytes = encode(*rec);
    if (auto s = files::writeAtomic(outFile, bytes); !s) {
        std::cerr << s.error().message << "\n";
        return 2;
    }
    return 0;
}

// The class a folder holds, from its name; any record class for other folders.
std::string_view expectedClass(const fs::path& dir) {
    std::string name = fs::path(dir).lexically_normal().filename().string();
    if (name.empty()) name = fs::path(dir).lexically_normal().parent_path().filename().string();
    if (name == "Avatar") return ASaveData::kClassName;
    if (name == "Scene") return SSaveData::kClassName;
    if (name == "Movie") return MovieData::kClassName;
    return {};
}

int checkFolder(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> names;
    int bad = 0;
    // Every entry is looked at with error codes: one whose status cannot be read (a link into a
    // folder this user may not search, say) is reported and the check goes on.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        std::string name = it->path().filename().string();
        bool regular = it->is_regular_file(sec);
        if (sec) {
            std::cout << name << ": cannot be examined: " << sec.message() << "\n";
            ++bad;
        } else if (regular) {
            names.push_back(name);
        }
    }
    if (ec) {
        std::cerr << "cannot list " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    std::sort(names.begin(), names.end());
    std::string_view want = expectedClass(dir);
    for (const auto& name : names) {
        auto bytes = files::readAll(fs::path(dir) / name, RecordFolder::kMaxFileBytes);
        std::string problem;
        limits::Trimmed trimmed;
        if (!bytes) {
            problem = bytes.error().message;
        } else if (auto rec = decodeAny(*bytes, {.trimmed = &trimmed}); !rec) {
            problem = rec.error().message;
        } else {
            std::string_view cls = std::visit([](const auto& r) { return std::decay_t<decltype(r)>::kClassName; }, *rec);
            if (!want.empty() && cls != want) problem = "holds a " + std::string(cls) + ", not a " + std::string(want);
        }
        if (problem.empty() && !RecordFolder::parseNumber(name)) problem = "the name is not a record number";
        std::cout << name << ": " << (problem.empty() ? "OK" : problem);
        if (problem.empty() && trimmed.any()) std::cout << " (the app reads it within its limits: " << trimmed.describe() << ")";
        std::cout << "\n";
        if (!problem.empty()) ++bad;
    }
    return bad ? 1 : 0;
}

#ifdef BB_HAVE_BACKUP
// The lock the app holds on its data folder (platform::kDataLockFile): one writer at a time.
constexpr const char* kDataLockFile = "bubblebloom.lock";

bool lockFolder(const fs::path& dataDir, files::FileLock& lock) {
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec)) {
        std::cerr << dataDir.string() << " is not a folder\n";
        return false;
    }
    auto taken = files::FileLock::tryTake(dataDir / kDataLockFile);
    if (!taken) {
        std::cerr << taken.error().message << "\n";
        return false;
    }
    if (!taken->held()) {
        std::cerr << "the app is open on " << dataDir.string() << "; close it first\n";
        return false;
    }
    lock = std::move(*taken);
    return true;
}

int backupFolder(const fs::path& dataDir, fs::path file) {
    files::FileLock lock;
    if (!lockFolder(dataDir, lock)) return 3;
    std::error_code ec;
    if (fs::is_directory(file, ec)) file /= backup::fileName(std::time(nullptr));
    auto made = backup::write(dataDir, file);
    if (!made) {
        std::cerr << made.error().message << "\n";
        return 1;
    }
    const auto& c = made->counts;
    std::cout << "Backed up " << c.avatars << " avatars, " << c.scenes << " scenes and " << c.movies << " movies"
              << (made->settings ? " and the settings" : "") << " to " << file.string() << " (" << made->bytes
              << " bytes)\n";
    return 0;
}

int restoreBackup(const std::vector<std::string>& args) {
    backup::RestoreOptions options;
    std::vector<std::string> rest;
    for (const auto& a : args) {
        if (a == "--copies") options.duplicates = backup::Duplicates::Copy;
        else if (a == "--only-new") options.duplicates = backup::Duplicates::Skip;
        else rest.push_back(a);
    }
    if (rest.size() != 2) return usage();
    files::FileLock lock;
    if (!lockFolder(rest[0], lock)) return 3;
    const auto report = backup::restore(rest[0], rest[1], options);
    using Outcome = backup::RestoreReport::Outcome;
    const auto lines = report.describe();
    for (const auto& line : lines) (report.outcome == Outcome::Refused ? std::cerr : std::cout) << line << "\n";
    switch (report.outcome) {
    case Outcome::Restored: return 0;
    case Outcome::Partly: return 4;
    case Outcome::AlreadyHere:
        std::cout << "Run again with --copies to restore them as copies, or --only-new to restore only the others.\n";
        return 5;
    case Outcome::Nothing:
    case Outcome::Refused: break;
    }
    return 1;
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "decode") return decodeFile(args[1]);
    if (args.size() == 3 && args[0] == "encode") return encodeFile(args[1], args[2]);
    if (args.size() == 2 && args[0] == "check") return checkFolder(args[1]);
#ifdef BB_HAVE_BACKUP
    if (args.size() == 3 && args[0] == "backup") return backupFolder(args[1], args[2]);
    if (!args.empty() && args[0] == "restore") return restoreBackup({args.begin() + 1, args.end()});
#else
    if (!args.empty() && (args[0] == "backup" || args[0] == "restore")) {
        std::cerr << "this build has no backups (it was made without libzip)\n";
        return 2;
    }
#endif
    return usage();
}
