#pragma once
// The manifest of a backup (Backup.h): a short text that lists every entry with its size and
// CRC-32, read before any entry. Internal to the backup code and its tests.
//
//   bubblebloom-backup 1
//   app 0.1
//   id 5f0c…(32 hex digits)
//   made 20270103-091928
//   avatars 2
//   scenes 1
//   movies 0
//   settings 1
//   Avatar/0 1834 9a3b00c1
//   Avatar/1 1790 0c11e2aa
//   Scene/0 40213 77aa01bc
//   prefs.dat 212 01020304
//   end
//
// The form is strict: a line out of place, a name that is not a record's, a number with a sign or
// a leading zero, a count that does not match its lines or a missing "end" make it damaged.
#include "base/Result.h"
#include "core/records/Backup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bb::backup {

inline constexpr int kFormat = 1;

enum class Kind { Avatar, Scene, Movie, Settings };

/// "Avatar", "Scene" or "Movie": the record folder, and the kind's word in messages.
std::string_view folderOf(Kind kind);

struct ManifestEntry {
    Kind kind = Kind::Avatar;
    int number = 0;  // the record's number in the folder it was backed up from
    std::uint64_t size = 0;
    std::uint32_t crc = 0;

    /// The entry's name in the archive: "Scene/12", "prefs.dat".
    std::string name() const;
    /// How messages name it: "Scene 12", "the settings".
    std::string label() const;
};

struct Manifest {
    std::string app;
    std::string id;
    std::string made;
    std::vector<ManifestEntry> entries;  // avatars, then scenes, then movies, then the settings

    Counts counts() const;
    bool settings() const;
    std::string text() const;
    static Result<Manifest> parse(std::string_view text);
};

} // namespace bb::backup
