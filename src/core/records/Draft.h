#pragma once
// Drafts: the unsaved work of the scene editor and the avatar editor, kept in files of their own
// so that a crash, a kill or a quit does not lose it. A draft is never a record: it lives in the
// "Drafts" folder beside the record folders, under its own name per editor, and nothing here
// ever writes into a record folder.
//
// A draft file is a small header, the work as a record stream (the same codec as the saved
// files, so it comes back exactly), the picture the start's question shows (PNG) and a CRC-32
// over all of it: a file cut short or changed is seen as damaged, set aside into
// "Broken/Drafts" like a damaged record, and not offered.
#include "base/Result.h"
#include "core/records/Records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bb {

/// Which editor a draft belongs to.
enum class DraftKind { Scene, Avatar };

/// One editor's unsaved work.
struct Draft {
    DraftKind kind = DraftKind::Scene;
    /// The saved file the work came from (the scene or avatar number it was loaded from or last
    /// saved to), or −1 for work that was never saved.
    int source = -1;
    /// The work itself: `scene` for a scene draft, `avatar` for an avatar draft.
    SSaveData scene;
    ASaveData avatar;
    /// A small picture of the work (PNG), for the question; may be empty.
    std::vector<std::uint8_t> picture;
};

/// The largest picture side a draft keeps, and the largest draft file read.
inline constexpr int kDraftPictureSide = 512;
inline constexpr std::size_t kMaxDraftBytes = std::size_t(64) << 20;

/// The draft file's bytes.
std::vector<std::uint8_t> encodeDraft(const Draft& draft);
/// Reads a draft file as the app reads records (within their limits). Anything cut, changed or
/// not decoding gives an error saying what.
Result<Draft> decodeDraft(std::span<const std::uint8_t> bytes);

/// The drafts of one data folder.
class DraftStore {
public:
    explicit DraftStore(std::filesystem::path dataDir);

    /// dataDir/Drafts
    const std::filesystem::path& folder() const { return m_folder; }
    /// The file of a kind's draft ("Drafts/Scene.draft", "Drafts/Avatar.draft").
    std::filesystem::path fileOf(DraftKind kind) const;
    bool has(DraftKind kind) const;

    /// Writes the draft atomically (a scratch file in the folder, flushed, renamed over the
    /// previous draft of its kind), creating the folder when needed.
    Status write(const Draft& draft) const;
    /// Encodes and writes in one go (what a worker runs).
    Status write(DraftKind kind, std::span<const std::uint8_t> bytes) const;
    /// The kind's draft, or none when there is none. A damaged draft is set aside (see
    /// setAside) and gives none; the error only says why, for tests and logs.
    std::optional<Draft> read(DraftKind kind) const;
    /// Every usable draft, the most recently written first; damaged ones are set aside on the way,
    /// and the scratch files of writes that other processes left unfinished are removed.
    std::vector<Draft> offered() const;
    /// Removes the kind's draft (declined, saved, or thrown away on purpose). True when none is left.
    bool remove(DraftKind kind) const;
    /// Moves a damaged draft to "Broken/Drafts", under its name (or with a counter when that is
    /// taken), never over a file, and logs it in the record folders' wording. One that cannot be
    /// moved stays, is not offered, and the next draft of its kind replaces it.
    void setAside(DraftKind kind, const std::string& why) const;
    /// Removes the scratch files that killed writes of other processes left in the folder.
    void removeScratchFiles() const;

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_broken;
};

/// "scene" or "avatar", for logs.
const char* draftName(DraftKind kind);

} // namespace bb
