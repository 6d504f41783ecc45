#pragma once
// Whole-file reading and crash-safe writing.
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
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

/// Writes a new file like writeAtomic, but never replaces anything: the finished file is linked to
/// `path` only when no entry of that name exists. Gives true when written, false when the name
/// was taken (nothing is changed then), an error for any other failure.
Result<bool> writeNew(const std::filesystem::path& path, const void* data, std::size_t size);

/// True for the name of a scratch file that writeAtomic or writeNew leaves behind when the
/// process dies during a save ("<name>.tmp<process id>_<counter>"); `process` gets its id.
bool isScratchName(std::string_view name, long* process = nullptr);

} // namespace bb::files
