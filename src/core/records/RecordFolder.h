#pragma once
// A numbered record folder ("Avatar", "Scene" or "Movie" inside the private data folder): one
// record per file, named by its number in decimal, 0 to n - 1 without gaps.
//
// Nothing here destroys a file the user did not ask to delete. Files that must leave the folder
// because their names are not numbers or because they do not decode are moved into
// "Broken/<folder name>" beside the record folders instead of being deleted, and every write
// replaces its file atomically. When something cannot be moved or renamed, it stays where it is
// and is skipped: no failure makes another record invisible, and writing a new record never
// replaces an existing file.
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bb {

class RecordFolder {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// The largest record file that is read. Real records stay far below it (a movie of 30 frames
    /// with their pictures is a few tens of megabytes); larger files are refused and set aside.
    static constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

    /// The folder `name` inside `dataDir`. Nothing is created until the first write.
    RecordFolder(std::filesystem::path dataDir, std::string name);

    const std::filesystem::path& path() const { return m_path; }
    /// Where files that had to leave this folder are kept: dataDir/Broken/<name>.
    const std::filesystem::path& brokenPath() const { return m_broken; }
    bool exists() const;

    /// Number of regular files directly in the folder (0 when it does not exist).
    int count() const;
    /// The names of those files, sorted by name.
    std::vector<std::string> names() const;
    /// The numbers of the record files (regular files named by a number), ascending. After a
    /// successful renumber() they are 0 .. n - 1.
    std::vector<int> numbers() const;
    /// True if a regular file with this number exists.
    bool has(int index) const;
    std::filesystem::path fileOf(int index) const;

    /// Restores the numbering: removes scratch files that a killed save left behind, moves files
    /// whose names are not 32-bit signed decimal integers to the broken folder (or leaves them
    /// in place, skipped, when that fails), moves other entries with number names (folders,
    /// pipes, links to them) out of the way, then renames the record files to 0 .. n - 1 by
    /// ascending value (equal values keep their order by name). A number held by an entry that
    /// cannot be moved is skipped. Never overwrites anything. Returns n, the number of records;
    /// fails only when a record file cannot be renamed, and then numbers() still lists them all.
    Result<int> renumber();

    /// Whole-file read of record `index`: a regular file of at most kMaxFileBytes.
    Result<Bytes> read(int index) const;
    /// The same into `buffer`, reusing its memory (a list reads all its files through one).
    Status read(int index, Bytes& buffer) const;
    /// Replaces record `index` atomically, creating the folder when needed.
    Status write(int index, const Bytes& bytes);
    /// Writes a new record at the first free number from `index` on, creating the folder when
    /// needed; never replaces an existing entry. Returns the number written.
    Result<int> writeNew(int index, const Bytes& bytes);
    /// Makes room at `index` by moving files index .. n - 1 up by one, from the top, then copies
    /// file index + 1 (the source) byte for byte to `index`. Renumbers first if needed.
    Status copy(int index);
    /// Deletes record `index` (the user asked for it). Leaves a gap: call renumber().
    Status remove(int index);
    /// Moves record `index`, which does not decode, to the broken folder under the name it had
    /// before this folder object last renumbered it. Leaves a gap: call renumber().
    Status quarantine(int index);

    /// The value of a record file name, when it is a 32-bit signed decimal integer.
    static std::optional<std::int32_t> parseNumber(const std::string& name);

private:
    Status moveToBroken(const std::filesystem::path& file, const std::string& keptName);
    void removeScratchFiles();

    std::filesystem::path m_path;
    std::filesystem::path m_broken;
    // Current name -> the name the file had before renumber() renamed it, so that a file set
    // aside afterwards keeps the name the user last saw in the folder.
    std::map<std::string, std::string> m_originalNames;
};

} // namespace bb
