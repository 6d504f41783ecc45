#pragma once
// Reads, decodes and checks the scene files for the save/load list as background jobs on the
// engine's workers: one job a file, in the list's order (newest first, and the rows in view moved
// to the front whenever the list scrolls), while the pictures the screen asks for always go
// first. Only the title and the thumbnail's PNG bytes come back: the rest of each record (its
// avatar pictures) is dropped on the worker.
//
// The interface thread never waits for the checking, except off-screen, where each frame hands
// over the next fixed number of files in the list's order (finishing those only), so runs
// repeat exactly while the workers run ahead.
#include "base/Result.h"
#include "core/records/Records.h"
#include "engine/Jobs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bb::storage {

/// What the list needs of one scene file.
struct ListedScene {
    int number = 0;
    /// Empty when the file is usable; otherwise why it is not.
    std::string error;
    OptString title;
    /// The thumbnail as PNG bytes (decoded once to prove it is whole, then let go).
    std::shared_ptr<const std::vector<std::uint8_t>> thumbnail;
    int width = 0, height = 0;
};

/// The whole check of one file, as a worker runs it. `buffer` is reused from file to file.
ListedScene checkSceneFile(const std::filesystem::path& dataDir, int number, std::vector<std::uint8_t>& buffer);

class SceneListLoader {
public:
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

    /// Starts checking the files with these numbers, in this order.
    void start(std::vector<int> numbers);
    /// These files next (the rows now in view), in this order, before the rest.
    void prefer(const std::vector<int>& numbers);
    /// Once a frame: hands over what arrived (off-screen: the next batch, finished here).
    void pump(std::vector<ListedScene>& out);
    /// Checks every file still to check (this thread helps the workers; where it may not wait,
    /// it checks again itself the files a worker has begun) and hands all of it over.
    void finish(std::vector<ListedScene>& out);
    /// True while files remain to be handed over.
    bool busy() const { return !m_toHand.empty(); }

private:
    /// The checks of these files, where not yet delivered.
    std::vector<engine::JobId> checksOf(std::vector<int>::const_iterator from, std::vector<int>::const_iterator to) const;
    /// Moves the first `n` files still to hand over, all checked, to `out`.
    void handOver(std::vector<ListedScene>& out, std::size_t n);

    engine::Jobs& m_jobs;
    std::filesystem::path m_dataDir;
    bool m_headless;
    /// Files not yet handed over, in the order they are handed over off-screen.
    std::vector<int> m_toHand;
    std::size_t m_headlessBatch = kFirstHeadlessBatch;
    /// Each file's check, until it is handed over.
    std::unordered_map<int, engine::JobId> m_checks;
    /// Checked and not yet handed over.
    std::unordered_map<int, ListedScene> m_done;
    engine::JobOwner m_owner;  // last: no check delivers once the loader starts going
};

} // namespace bb::storage
