#pragma once
// Whole-file reading and crash-safe writing.
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bb::files {

using Bytes = std::vector<std::uint8_t>;

/// Reads a whole file. Fails with a message naming the file.
Result<Bytes> readAll(const std::filesystem::path& path);
Result<std::string> readText(const std::filesystem::path& path);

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

} // namespace bb::files
