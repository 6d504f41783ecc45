#pragma once
// One file that holds every creation: the avatars, scenes and movies of a data folder with their
// numbers, the settings file, and a manifest (app version, counts, a size and a CRC-32 for each
// entry). A backup is a zip archive, written and read by libzip, one record at a time, so that
// neither side ever holds the archive in memory.
//
// A restore never harms what is already there. It trusts nothing in the file: every entry is read
// within the sizes its manifest gives, checked against its checksum and decoded as the app reads
// records before anything reaches a record folder; names in the archive are never used as paths.
// What passes is staged in the data folder's "Restoring" folder, and only once every entry was
// checked is each staged file renamed, never over anything, to the next free number after the
// records already there. So a restore killed at any point leaves the record folders as they were,
// or with whole restored records besides them; the staging folder it leaves is cleared by the
// next restore.
#include "base/Result.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb::backup {

/// The manifest's name inside the archive, and the most it may take.
inline constexpr std::string_view kManifestName = "manifest.txt";
inline constexpr std::size_t kMaxManifestBytes = std::size_t(1) << 20;
/// The settings file in the data folder, which a backup carries under the same name.
inline constexpr std::string_view kSettingsName = "prefs.dat";
/// The folder in the data folder where a restore stages what it checked.
inline constexpr std::string_view kStagingName = "Restoring";
/// An archive with more entries than this is no backup (one holds at most 3001 entries and its
/// manifest).
inline constexpr std::int64_t kMaxEntries = 10000;
/// A record entry whose data would unpack to more than this many times its packed size is
/// refused before it is unpacked: records never pack that well, zip bombs do.
inline constexpr std::int64_t kMaxPackingRatio = 200;

/// "BubbleBloom-backup-YYYYMMDD-HHMMSS.zip" for a moment, in local time.
std::string fileName(std::time_t when);

/// Called now and then with the part done, 0 to 1, on the thread that does the work.
using Progress = std::function<void(double)>;

/// One entry of a backup that was not written or not restored, and why.
struct Problem {
    std::string entry;  // "Scene 12", "the settings", or an archive entry's name as it is
    std::string why;
    /// "Scene 12: does not decode (…)".
    std::string describe() const { return entry + ": " + why; }
};

struct Counts {
    int avatars = 0;
    int scenes = 0;
    int movies = 0;
    int total() const { return avatars + scenes + movies; }
    bool operator==(const Counts&) const = default;
};

struct BackupReport {
    Counts counts;        // the records written into the archive
    bool settings = false;  // the settings file went in too
    std::uintmax_t bytes = 0;  // the archive's size
    std::string id;       // the backup's id, as its manifest gives it
};

/// Writes a backup of `dataDir` to `file`, which must not exist yet: the archive is written beside
/// it under a scratch name and moved to its name when whole, never over another file. Fails with
/// a message (and leaves no file) when a record cannot be read or the archive cannot be written.
Result<BackupReport> write(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                           const Progress& progress = {});

/// What to do with records of the backup that the folder holds already (the same bytes), as
/// after restoring the same backup twice or restoring onto the device that made it.
enum class Duplicates {
    Ask,   // restore nothing and report them, so that a person can choose
    Copy,  // restore them again, as copies
    Skip,  // restore only the others
};

struct RestoreOptions {
    Duplicates duplicates = Duplicates::Ask;
};

struct RestoreReport {
    enum class Outcome {
        Restored,  // every entry of the backup was restored
        Partly,    // some were, the rest are listed
        Nothing,   // the backup was read, but none of it was restored (all listed)
        AlreadyHere,  // Duplicates::Ask found records the folder holds already; nothing was written
        Refused,   // the file is no backup, or too damaged to read; nothing was written
    };
    Outcome outcome = Outcome::Refused;
    /// Why the file was refused (Outcome::Refused).
    std::string refused;
    Counts inBackup;      // what the manifest lists
    Counts restored;      // what was placed in the record folders
    Counts alreadyHere;   // what the folder held already (reported, skipped or copied)
    bool settings = false;  // the settings file was restored (only into a folder without one)
    /// The first new number of each kind (the numbers run on from it in the backup's order).
    Counts firstNumber;
    /// Entries that were damaged, foreign or missing, and so not restored.
    std::vector<Problem> damaged;
    /// Sound records that did not fit in their folder (kRecordsPerFolder).
    std::vector<Problem> didNotFit;
    std::string id;  // the backup's id, as its manifest gives it

    /// The lines a person reads: what was restored, then each problem.
    std::vector<std::string> describe() const;
};

/// Restores the backup `file` into `dataDir` (see the top of this file). Never fails: a file that
/// cannot be used at all gives Outcome::Refused with the reason.
RestoreReport restore(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                      const RestoreOptions& options = {}, const Progress& progress = {});

} // namespace bb::backup
