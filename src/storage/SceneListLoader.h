#pragma once
// Reads, decodes and checks the scene files for the save/load list on the engine's picture
// workers, a few files at a time, newest first, so the rows on view fill first and the pictures
// the screen asks for never wait behind a thousand files. Only the title and the thumbnail's PNG
// bytes come back: the rest of each record (its avatar pictures) is dropped on the worker.
//
// Off-screen every batch is waited for and handed over in file order, so runs repeat exactly.
#include "base/Result.h"
#include "core/records/Records.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bb::engine {
class PicturePipeline;
}

namespace bb {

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

/// The whole check of one file, as a worker runs it (also the benchmark's unit of work).
ListedScene checkSceneFile(const std::filesystem::path& dataDir, int number);

class SceneListLoader {
public:
    /// `dataDir` holds the "Scene" folder; `headless` waits for every batch (repeatable runs).
    SceneListLoader(engine::PicturePipeline& pool, std::filesystem::path dataDir, bool headless);
    ~SceneListLoader();
    SceneListLoader(const SceneListLoader&) = delete;
    SceneListLoader& operator=(const SceneListLoader&) = delete;

    /// Starts checking the files with these numbers, in this order.
    void start(std::vector<int> numbers);
    /// Once a frame: hands over what finished and queues the next files.
    void pump(std::vector<ListedScene>& out);
    /// Waits for every file still to check and hands all of it over.
    void finish(std::vector<ListedScene>& out);
    /// True while files remain to be handed over.
    bool busy() const;

private:
    struct Shared;
    void topUp();
    void post(int number);

    engine::PicturePipeline& m_pool;
    std::filesystem::path m_dataDir;
    bool m_headless;
    std::vector<int> m_numbers;
    std::size_t m_next = 0;
    std::shared_ptr<Shared> m_shared;
    std::size_t m_inFlight = 0;
};

} // namespace bb
