#pragma once
// Whole-file reading and crash-safe writing.
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb::files {

using Bytes = std::vector<std::uint8_t>;

/// No limit on the size of a file to read (for the app's own files).
inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

/// Reads a whole regular file of at most `maxBytes` bytes. Fails with a message naming the file.
/// The file is opened without blocking and its type and size are checked on the open file before
/// anything is read, so a pipe, a device or a link to one never blocks or floods the app, and a
/// file that is too large is refused without reading it. Running out of memory is a failure too.
Result<Bytes> readAll(const std::filesystem::path& path, std::size_t maxBytes = kNoLimit);
Result<std::string> readText(const std::filesystem::path& path, std::size_t maxBytes = kNoLimit);
/// The same into `buffer`, whose memory is reused: reading many files one after another through
/// one buffer allocates (and faults in) the memory once rather than once per file.
Status readInto(const std::filesystem::path& path, Bytes& buffer, std::size_t maxBytes = kNoLimit);

/// Writes a whole file atomically: a temporary file in the same folder is written, flushed to the
/// disk and renamed over the target, so a crash or a full disk leaves either the old or the new
/// file whole, never a cut one. The temporary file is removed when anything fails.
Status writeAtomic(const std::filesystem::path& path, const void* data, std::size_t size);
inline Status writeAtomic(const std::filesystem::path& path, const Bytes& data) {
    return writeAtomic(path, data.data(), data.size());
}
inline Status writeAtomic(const std::filesystem::path& path, const std::string& data) {
    return writeAtomic(path, data.data(), data.size());
}

/// Writes a new file like writeAtomic, but never replaces anything: the finished file is moved to
/// `path` with moveNoReplace. Gives true when written, false when the name was taken (nothing is
/// changed then, and no scratch file is left), an error for any other failure.
Result<bool> writeNew(const std::filesystem::path& path, const void* data, std::size_t size);
inline Result<bool> writeNew(const std::filesystem::path& path, const Bytes& data) {
    return writeNew(path, data.data(), data.size());
}

/// Renames `from` (a file, a folder or any other entry) to `to` only when no entry named `to`
/// exists, in a way that no other writer can come between the check and the move. Gives true
/// when moved, false when `to` was taken (nothing is changed then), an error for any other
/// failure. Both names must be on one file system.
///
/// The first way the file system allows is used, chosen by the error each one gives, not by the
/// build: the kernel's rename without replacing (Linux), else a hard link to the new name and
/// the removal of the old one, else, where neither exists (the browser's file system refuses
/// links with "Too many links"), an empty entry created at the new name only when it is free,
/// as a claim, and then a rename over that claim. With the last way a crash between the claim
/// and the rename leaves an empty file (or an empty folder) under the new name; a list that
/// reads it sets it aside like any record that does not decode.
Result<bool> moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// True for the name of a scratch file that writeAtomic or writeNew leaves behind when the
/// process dies during a save ("<name>.tmp<process id>_<counter>"); `process` gets its id.
bool isScratchName(std::string_view name, long* process = nullptr);

/// An advisory lock on a file (flock), held for as long as the object lives and released by the
/// system when the process ends in any way, a crash or a kill included. It keeps out only other
/// takers of the same lock, in this process or another; nothing else is stopped from opening
/// the file. The file stays when the lock goes: removing it would let two takers lock two
/// different files of the same name.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    bool held() const { return m_fd >= 0; }
    /// The process id the holder wrote into the file, 0 when unknown (read by a refused taker).
    long holder() const { return m_holder; }

    /// Takes the lock on `path` without waiting, creating the file when it is missing; the
    /// holder writes its process id into it. Gives a held lock, or one that is not held (with
    /// the holder's id when it can be read) when someone else has it; an error when the file
    /// cannot be opened.
    static Result<FileLock> tryTake(const std::filesystem::path& path);

private:
    int m_fd = -1;
    long m_holder = 0;
};

/// Called after every change these functions make (writeAtomic, writeNew, moveNoReplace) once
/// the file is in place, and by code that removes files itself (changed()). A store that keeps
/// its files elsewhere too (the browser's IndexedDB) sends them on from here, right after each
/// write and before the app reports it done. Empty by default; set once at start-up.
void setChangeListener(std::function<void()> listener);
/// Tells the listener that a file was changed or removed by other means.
void changed();

/// Hooks for tests; the app leaves them empty.
namespace seams {
/// Runs just before a finished file is moved to its final name (by writeAtomic, writeNew and
/// moveNoReplace), with that name, so that a test can play another writer that takes the name
/// between a check and the move.
extern std::function<void(const std::filesystem::path&)> beforePlacing;
/// When not 0, moveNoReplace acts as if the kernel's rename without replacing, or the hard link,
/// had failed with this error, as on a file system that lacks them, so that every way is tested.
extern int renameNoReplaceError;
extern int linkError;
} // namespace seams

} // namespace bb::files
