#pragma once
// A numbered record folder ("Avatar", "Scene" or "Movie" inside the private data folder): one
// record per file, named by its number in decimal, 0 to n - 1 without gaps.
//
// Nothing here destroys a file the user did not ask to delete. Files that must leave the folder
// because their names are not numbers or because they do not decode are moved into
// "Broken/<folder name>" beside the record folders instead of being deleted, and every write
// replaces its file atomically.
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bb {

class RecordFolder {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// The folder `name` inside `dataDir`. Nothing is created until the first write.
    RecordFolder(std::filesystem::path dataDir, std::string name);

    const std::filesystem::path& path() const { return m_path; }
    /// Where files that had to leave this folder are kept: dataDir/Broken/<name>.
    const std::filesystem::path& brokenPath() const { return m_broken; }
    bool exists() const;

    /// Number of files directly in the folder (0 when it does not exist).
    int count() const;
    /// The names of those files, sorted by name.
    std::vector<std::string> names() const;
    /// True if the file with this number exists.
    bool has(int index) const;
    std::filesystem::path fileOf(int index) const;

    /// Restores the numbering: moves files whose names are not 32-bit signed decimal integers to
    /// the broken folder, then renames the rest to 0 .. n - 1 by ascending value (equal values keep
    /// their order by name). Never overwrites a file. Returns n.
    Result<int> renumber();

    /// Whole-file read of record `index`.
    Result<Bytes> read(int index) const;
    /// Replaces record `index` atomically, creating the folder when needed.
    Status write(int index, const Bytes& bytes);
    /// Makes room at `index` by moving files index .. n - 1 up by one, from the top, then copies
    /// file index + 1 (the source) byte for byte to `index`. Renumbers first if needed.
    Status copy(int index);
    /// Deletes record `index` (the user asked for it). Leaves a gap: call renumber().
    Status remove(int index);
    /// Moves record `index`, which does not decode, to the broken folder. Leaves a gap: call renumber().
    Status quarantine(int index);

    /// The value of a record file name, when it is a 32-bit signed decimal integer.
    static std::optional<std::int32_t> parseNumber(const std::string& name);

private:
    Status moveToBroken(const std::filesystem::path& file);

    std::filesystem::path m_path;
    std::filesystem::path m_broken;
};

} // namespace bb
