#pragma once
// Writing a new media file without ever replacing one: the gallery stand-ins and the app's own
// shared-storage folder use it.
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bb::platform {

/// The first free path among `folder`/`name` + `extension`, then `name` + "_1", "_2", … .
std::filesystem::path freeMediaPath(const std::filesystem::path& folder, const std::string& name,
                                    const std::string& extension);

/// Creates `folder` when missing and writes the bytes to its first free path (crash-safe).
/// Returns the path written.
Result<std::filesystem::path> writeNewMediaFile(const std::filesystem::path& folder, const std::string& name,
                                                const std::string& extension, const std::vector<std::uint8_t>& bytes);

} // namespace bb::platform
