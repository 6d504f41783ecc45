#pragma once
// Lists the scene folder for the save/load list through the scene store's listing
// (RecordListing), stepped by background jobs on the engine's workers: one job a file, in the
// list's order (newest first, and the rows in view moved to the front whenever the list
// scrolls), while the pictures the screen asks for always go first. Only the title and the
// thumbnail's PNG bytes are kept: the rest of each record (its avatar pictures) is dropped on the
// worker. Files that cannot be used are set aside by the listing, which renumbers the folder once
// the last file is checked.
//
// The interface thread never waits for the checking, except off-screen, where each frame hands
// over the next fixed number of files in the list's order (finishing those only), so runs
// repeat exactly while the workers run ahead. Where the interface thread may not wait (the
// browser), the files are checked on it a few at a time instead, so no file is ever left to a
// worker that it would have to wait for.
#include "base/Result.h"
#include "core/records/RecordStore.h"
#include "core/records/Records.h"
#include "engine/Jobs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace bb::storage {

/// What the list keeps of one usable scene file.
struct ListedScene {
    OptString title;
    /// The thumbnail as PNG bytes (its header checked, its pixels decoded only when shown).
    std::shared_ptr<const std::vector<std::uint8_t>> thumbnail;
    int width = 0, height = 0;
};

/// What the list keeps of a scene record that decoded, or why the list cannot use it (such a
/// file is set aside like a damaged one).
Result<ListedScene> keepForList(SSaveData&& record);

class SceneListLoader {
public:
    using Listed = ListedRecord<ListedScene>;

    /// Files handed over in the first frame off-screen (the rows in view and then some); each
    /// later frame hands over twice as many as the one before. The window's first frames so
    /// wait for little, and a full folder is in within six frames.
    static constexpr std::size_t kFirstHeadlessBatch = 32;

    /// `dataDir` holds the "Scene" folder; `headless` hands over fixed batches (repeatable runs).
    SceneListLoader(engine::Jobs& jobs, std::filesystem::path dataDir, bool headless);
    /// Files not yet begun are dropped; one being checked finishes on its worker unseen.
    ~SceneListLoader();
    SceneListLoader(const SceneListLoader&) = delete;
    SceneListLoader& operator=(const SceneListLoader&) = delete;

    /// Renumbers the folder and starts checking its files, newest first. Returns the numbers
    /// listed, ascending (0 .. n − 1 once renumbered).
    const std::vector<int>& start();
    /// These files next (the rows now in view), in this order, before the rest.
    void prefer(const std::vector<int>& numbers);
    /// Once a frame: hands over what was kept since (off-screen: the next batch, finished here).
    void pump(std::vector<Listed>& out);
    /// Checks every file still to check (this thread helps the workers) and hands all of it over.
    void finish(std::vector<Listed>& out);
    /// True while files remain to be checked or handed over.
    bool busy() const { return m_shared && !m_finished; }
    /// After the listing: the number the file listed as `listed` has now, −1 when it is no
    /// longer listed (it was set aside, or could not be moved and was skipped).
    int numberNow(int listed) const { return m_shared ? m_shared->listing.numberNow(listed) : -1; }

private:
    /// The store and its listing, shared with the jobs: a check a worker has begun finishes on
    /// what it holds, also after the loader has gone.
    struct Shared {
        explicit Shared(const std::filesystem::path& dataDir) : store(dataDir), listing(store, keepForList) {}
        RecordStore<SSaveData> store;
        RecordListing<SSaveData, ListedScene> listing;
    };

    RecordListing<SSaveData, ListedScene>& listing() const { return m_shared->listing; }
    /// Until every file is checked and the folder renumbered: the workers' last steps finish
    /// (only where this thread may wait; elsewhere no worker steps).
    void settle();
    /// Off-screen: checks the first `n` files still to hand over and hands them over in order.
    void handOver(std::vector<Listed>& out, std::size_t n);
    /// Checks files on this thread for a few milliseconds (where no worker steps the listing).
    void stepHere();

    engine::Jobs& m_jobs;
    std::filesystem::path m_dataDir;
    bool m_headless;
    /// False where this thread may not wait: then every step runs on it.
    bool m_onWorkers = true;
    bool m_finished = false;
    std::shared_ptr<Shared> m_shared;
    /// Off-screen: files not yet handed over, in the order they are handed over.
    std::vector<int> m_toHand;
    std::size_t m_headlessBatch = kFirstHeadlessBatch;
    /// Off-screen: kept and not yet handed over.
    std::unordered_map<int, ListedScene> m_kept;
    engine::JobOwner m_owner;  // last: no step is begun once the loader starts going
};

} // namespace bb::storage
