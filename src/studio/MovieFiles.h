#pragma once
// The movie folder as the studio and the movie editor use it: the list the studio shows (each
// movie's number, title and first-frame thumbnail), reading, writing, copying, deleting and
// retitling whole movie records. Built on the movie store, so nothing the child did not ask to
// delete is ever destroyed: unusable files are set aside in the broken folder.
#include "base/Result.h"
#include "core/records/RecordLimits.h"
#include "core/records/RecordStore.h"
#include "core/records/Records.h"

#include <memory>
#include <string>
#include <vector>

namespace bb::studio {

/// One row of the studio's movie list or of the movie editor's scene list.
struct ListEntry {
    int number = 0;
    std::string title;
    /// The first frame's (or the scene's) thumbnail: the Base64 text of its PNG, decoded only when
    /// a row shows it.
    std::shared_ptr<const std::string> thumbnail;
};

/// Why a movie record cannot be used; none when it can. A movie needs a frame 0 whose thumbnail
/// is a readable PNG within the thumbnail limits, and every picture within its limits.
Status usable(const MovieData& movie);

/// The first frame's thumbnail (Base64 text of a PNG), when the movie is usable().
Result<std::shared_ptr<const std::string>> thumbnailOf(const MovieData& movie);

/// The scene folder as the movie editor lists it: renumbered, every scene read in turn keeping
/// its title and thumbnail; scenes that do not decode, break their picture limits or have no
/// thumbnail are moved to the broken folder and the rest renumbered.
std::vector<ListEntry> listScenes(RecordStore<SSaveData>& scenes);

class MovieFiles {
public:
    explicit MovieFiles(const std::filesystem::path& dataDir) : m_store(dataDir) {}

    /// Puts the numbering right and returns the number of movie files.
    int renumber();
    /// Renumbers, then reads every movie in turn, keeping only its title and thumbnail so that a
    /// thousand long movies never sit in memory at once. Files that do not decode or are not
    /// usable() are moved to the broken folder and the rest renumbered.
    std::vector<ListEntry> list();

    bool has(int number) const { return m_store.has(number); }
    /// Reads and decodes movie `number` as the app reads records (within its limits: at most 30
    /// frames); an unusable record is an error too. `trimmed`, when given, says what was left out.
    Result<MovieData> read(int number, limits::Trimmed* trimmed = nullptr) const;
    /// Replaces (or creates) movie file `number` atomically.
    Status write(int number, const MovieData& movie);
    /// Writes a new movie, which never replaces a file: it takes the first free number from
    /// `number` on, and that number comes back.
    Result<int> writeNew(int number, const MovieData& movie);
    /// Copies movie `number`: the copy takes that number and the source moves up by one.
    Status copy(int number);
    /// Deletes movie `number` and renumbers.
    Status remove(int number);
    /// Sets the title of movie `number` and writes the whole record back, even what the app's
    /// reading leaves out of it.
    Status retitle(int number, const std::string& title);
    /// Moves movie `number` to the broken folder (it cannot be read) and renumbers.
    void setAside(int number, const std::string& why);

private:
    RecordStore<MovieData> m_store;
};

} // namespace bb::studio
